#include "tables/pr/pr_bank_records.h"

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "tables/base/base_transaction.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kBankFields[] = {ZV_PRBANKTRANSACTIONSRECORDS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kBankKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"PayRunYear", "PayRunNumber", "Employee"}},
    {kdDuplicates | kdModifiable, {"Employee"}},
};

constexpr TzvFieldDecl kDetailFields[] = {ZV_PRBANKTRANSDETAILS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kDetailKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
};

constexpr TzvFieldDecl kDeductionFields[] = {ZV_PRDEDUCTION_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kDeductionKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employee", "Date"}},
    {kdDuplicates | kdModifiable, {"PayRunYear", "PayRunNumber"}},
};

}  // namespace

constinit const TzvTableLayout kPrBankTransactionsRecordsLayout{
    .PhysicalName = "PRBATRAN", .TableId = IDTABLEPRBANKTRANSACTIONRECORDS, .DisplayName = "Bankafærslur launa",
    .Fields = kBankFields, .Keys = kBankKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrBankTransactionsRecordsClass};
constinit const TzvTableLayout kPrDeductionLayout{
    .PhysicalName = "PRDEDUCT", .TableId = IDTABLEPRDEDUCTION, .DisplayName = "Frádráttur",
    .Fields = kDeductionFields, .Keys = kDeductionKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrDeductionClass};

constinit const TzvTableLayout kPrBankTransDetailsLayout{
    .PhysicalName = "PRBATRDE", .TableId = IDTABLEPRBANKTRANSDETAILS, .DisplayName = "Sundurliðun bankafærslna launa",
    .Fields = kDetailFields, .Keys = kDetailKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePrBankTransDetailsClass};

ZV_TABLE_CLASS(_TTablePrBankTransDetails, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrBankTransactionsRecords, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrDeduction, kTzvTableClass);

_TTablePrBankTransactionsRecords::_TTablePrBankTransactionsRecords(TzvDatabase* database)
    : TzvRecordTable(database, kPrBankTransactionsRecordsLayout) {}

_TTablePrBankTransactionsRecords::~_TTablePrBankTransactionsRecords() = default;

_TTablePrBankTransDetails& _TTablePrBankTransactionsRecords::GetTablePrBankTransDetails() {
  if (!fDetails) {
    auto details = std::make_unique<_TTablePrBankTransDetails>(Database());
    details->Open();
    fDetails = std::move(details);
  }
  return *fDetails;
}

// The details go without asking theirs: they are only the record's breakdown.
void _TTablePrBankTransactionsRecords::InternalDelete() {
  const int32_t recordId = Obj().RecordId->AsInteger();
  _TTablePrBankTransDetails& details = GetTablePrBankTransDetails();
  RunInTransaction(Database(), [&] {
    TzvTableState state(details);
    state.Index(0).Range({Variant(recordId)}, {Variant(recordId)});
    for (details.First(); !details.IsEmpty() && !details.Eof();) details.Delete();
    TzvRecordTable::InternalDelete();
  });
}

_TTablePrBankTransDetails::_TTablePrBankTransDetails(TzvDatabase* database)
    : TzvRecordTable(database, kPrBankTransDetailsLayout) {
  SetSeqNumberIndexNumer(0);
}

// Employee numbers are numbers kept as text: right-justified they sort as numbers.
void _TTablePrBankTransactionsRecords::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  Obj().Employee->StringRJust = true;
  HideField(Obj().NotUsed_BatchNumber);
}

_TTablePrDeduction::_TTablePrDeduction(TzvDatabase* database) : TzvRecordTable(database, kPrDeductionLayout) {}

void _TTablePrDeduction::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  Obj().Employee->StringRJust = true;
  HideField(Obj().NotUsed_BatchNumber);
}

}  // namespace zv
