/*
 * Describes the pay-run table to the engine, building its fields from the macro in the header and
 * binding them with the keys and the class in one layout that the constructor passes on.
 */
#include "tables/pr/pr_pay_runs.h"

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kPayRunFields[] = {ZV_PRPAYRUN_FIELDS(ZV_FIELD_DECL)};
// The positions are those of kByRecordId (0), kPrPayRunByNumberYear (1) and kPrPayRunByYearNumber
// (2).
constexpr TzvKeyDecl kPayRunKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"Number", "Year"}},
    {kdModifiable, {"Year", "Number"}},
};

}  // namespace

constinit const TzvTableLayout kPrPayRunLayout{
    .PhysicalName = "PRPAYRUN", .TableId = IDTABLEPRPAYRUN, .DisplayName = "Launakeyrslur",
    .Fields = kPayRunFields, .Keys = kPayRunKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrPayRunClass};

ZV_TABLE_CLASS(_TTablePrPayRun, kTzvTableClass);

_TTablePrPayRun::_TTablePrPayRun(TzvDatabase* database) : TzvRecordTable(database, kPrPayRunLayout) {}

}  // namespace zv
