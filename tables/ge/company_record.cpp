/*
 * Describes the GECOMP record to the engine and sets up a base table class and a derived one over
 * that single layout.
 */
#include "tables/ge/company_record.h"

#include "engine/table_ids.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kGeCompanyFields[] = {ZV_GECOMPANY_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kGeCompanyKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("CompanyId")}},
};

}  // namespace

// RecordLength is given outright and has to agree with the size of GeCompanyRec::Bytes, into which
// CompanyRecord copies the fixed part.
constinit const TzvTableLayout kGeCompanyLayout{
    .PhysicalName = "GECOMP", .TableId = IDTABLEGECOMPANY, .DisplayName = "Fyrirtæki",
    .Fields = kGeCompanyFields, .RecordLength = 781, .Keys = kGeCompanyKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableGeCompClass};

const TzvTableClassInfo k_TBaseTableGeCompClass{"_TBaseTableGeComp", &kTzvTableClass, nullptr};
ZV_TABLE_CLASS(_TTableGeComp, k_TBaseTableGeCompClass);

_TBaseTableGeComp::_TBaseTableGeComp(TzvDatabase* database) : TzvRecordTable(database, kGeCompanyLayout) {}

}  // namespace zv
