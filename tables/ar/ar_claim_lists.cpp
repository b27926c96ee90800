#include "tables/ar/ar_claim_lists.h"

#include "engine/table_ids.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kServiceFields[] = {ZV_ARBANKSERVICEID_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kServiceKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("ID")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
    {kdDuplicates | kdModifiable, {"BankAccount"}},
};
constexpr TzvFieldDecl kBatchFields[] = {ZV_ARCLAIMBATCH_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kBatchKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"BatchNumberOld"}},
    {kdDuplicates | kdModifiable, {"BatchStatus", "BatchNumber"}},
    {kdDuplicates | kdModifiable, {"RecordCreated"}},
    {kdDuplicates | kdModifiable, {"BatchNumber"}},
};

}  // namespace

constinit const TzvTableLayout kARBankServiceIDLayout{
    .PhysicalName = "ARBSID", .TableId = IDTABLEARBANKSERVICEID, .DisplayName = "Auðkenni innheimtukerfis",
    .Fields = kServiceFields, .RecordLength = 368, .Keys = kServiceKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableARBankServiceIDClass};
constinit const TzvTableLayout kARClaimBatchLayout{
    .PhysicalName = "ARCLABAT", .TableId = IDTABLEARCLAIMBATCH, .DisplayName = "Kröfubunkar",
    .Fields = kBatchFields, .RecordLength = 389, .Keys = kBatchKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableARClaimBatchClass};

ZV_TABLE_CLASS(_TTableARBankServiceID, kTzvTableClass);
ZV_TABLE_CLASS(_TTableARClaimBatch, kTzvTableClass);

_TTableARBankServiceID::_TTableARBankServiceID(TzvDatabase* d) : TzvRecordTable(d, kARBankServiceIDLayout) {}
_TTableARClaimBatch::_TTableARClaimBatch(TzvDatabase* d) : TzvRecordTable(d, kARClaimBatchLayout) {}

}  // namespace zv
