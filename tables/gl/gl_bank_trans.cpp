#include "tables/gl/gl_bank_trans.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kBankTransFields[] = {ZV_GLBTRANS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kBankTransKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"HeadId", "BankDate"}},
    {kdDuplicates | kdModifiable, {"HeadId", "Amount"}},
    {kdDuplicates | kdModifiable, {"HeadId", AltCollate("Reference")}},
    {kdDuplicates | kdModifiable, {"HeadId", AltCollate("TransactionKey")}},
    {kdDuplicates | kdModifiable, {"HeadId", "IsBankSettled"}},
    {kdDuplicates | kdModifiable, {"HeadId", "PostStatus"}},
    {kdDuplicates | kdModifiable, {AltCollate("Customer"), "BankDate"}},
    {kdDuplicates | kdModifiable, {"HeadId", "JournalTransferStatus", "BankDate"}},
};
constexpr TzvFieldDecl kSettleLineFields[] = {ZV_BASELINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kSettleLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"HeadId", "Origin", "OriginRecordId"}},
};

}  // namespace

ZV_TABLE_CLASS(_TTableGlBankTrans, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGLBankSettlementLine, kTzvTableClass);

constinit const TzvTableLayout kGlBankTransLayout{
    .PhysicalName = "GLBTRANS", .TableId = IDTABLEGLBANKTRANSACTIONS, .DisplayName = "Bankahreyfingar",
    .Fields = kBankTransFields, .Keys = kBankTransKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGlBankTransClass};
constinit const TzvTableLayout kGLBankSettlementLineLayout{
    .PhysicalName = "BASELINE", .TableId = IDTABLEBANKACCSETTLELINES, .DisplayName = "Afstemmingarlínur banka",
    .Fields = kSettleLineFields, .Keys = kSettleLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGLBankSettlementLineClass};

_TTableGlBankTrans::_TTableGlBankTrans(TzvDatabase* database) : TzvRecordTable(database, kGlBankTransLayout) {}

void _TTableGlBankTrans::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // Customer numbers are numbers kept as text: right-justified they sort as numbers.
  fObj->Customer->StringRJust = true;
}

_TTableGLBankSettlementLine::_TTableGLBankSettlementLine(TzvDatabase* database)
    : TzvRecordTable(database, kGLBankSettlementLineLayout) {}

}  // namespace zv
