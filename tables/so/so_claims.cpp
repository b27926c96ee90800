/*
 * Binds the claim fields and keys into one layout, which the constructor passes to the record
 * table; no calculation is added here.
 */
#include "tables/so/so_claims.h"

#include "engine/table_class.h"
#include "engine/table_ids.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kClaimFields[] = {ZV_SOCLAIM_FIELDS(ZV_FIELD_DECL)};
// HeadId allows duplicates since one head can have several claims; its position is kByHead.
constexpr TzvKeyDecl kClaimKeys[] = {{0, {AutoInc("RecordId")}}, {kdDuplicates | kdModifiable, {"HeadId"}}};

}  // namespace

constinit const TzvTableLayout kSOClaimLayout{
    .PhysicalName = "SOCLAIM", .TableId = IDTABLESOCLAIM, .DisplayName = "Kröfur sölureikninga",
    .Fields = kClaimFields, .RecordLength = 213, .Keys = kClaimKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSOClaimClass};

ZV_TABLE_CLASS(_TTableSOClaim, kTzvTableClass);

_TTableSOClaim::_TTableSOClaim(TzvDatabase* database) : TzvRecordTable(database, kSOClaimLayout) {}

}  // namespace zv
