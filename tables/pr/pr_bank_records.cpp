/*
 * Defines three payroll tables, from their fields and keys to the rules run when a record is
 * changed, checked or deleted. A bank payment record owns its breakdown lines: it opens the detail
 * table when first asked for it, and its delete clears the lines before the record itself. A
 * deduction is filled in step by step: a change of payment code or employee copies looked-up
 * values into the record, and Validate later judges whatever the fields then hold.
 */
#include "tables/pr/pr_bank_records.h"

#include <iterator>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/payroll_lookups.h"
#include "lookups/public_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/pr/pr_rules.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kBankFields[] = {ZV_PRBANKTRANSACTIONSRECORDS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kBankKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"PayRunYear", "PayRunNumber", "Employee"}},
    {kdDuplicates | kdModifiable, {"Employee"}},
};

constexpr TzvFieldDecl kDetailFields[] = {ZV_PRBANKTRANSDETAILS_FIELDS(ZV_FIELD_DECL)};
// Both parts together must be unique, as duplicates are not allowed: a record's lines share HeadId
// and differ in SequenceNumber.
constexpr TzvKeyDecl kDetailKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
};

// A detail is a line of its bank payment record (the record's delete takes its details).
constexpr TzvReferenceDecl kDetailReferences[] = {
    {"HeadId", IDTABLEPRBANKTRANSACTIONRECORDS, _TTablePrBankTransactionsRecords::kByRecordId, {}, true}};

constexpr TzvFieldDecl kDeductionFields[] = {ZV_PRDEDUCTION_FIELDS(ZV_FIELD_DECL)};
// A key's position here is its index number, which callers use through constants such as
// kPrDeductionByPayRun (6). Add new keys at the end, since one put in the middle would shift the
// numbers after it.
constexpr TzvKeyDecl kDeductionKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employee", "Date"}},
    {kdDuplicates | kdModifiable, {"PaymentCode", "Date"}},
    {kdDuplicates | kdModifiable, {"Date", "Employee"}},
    {kdDuplicates | kdModifiable, {"PaymentStatus", "Date"}},
    {kdDuplicates | kdModifiable, {"FishingPrepayID", "Employee"}},
    {kdDuplicates | kdModifiable, {"PayRunYear", "PayRunNumber"}},
    {kdDuplicates | kdModifiable, {"BatchNumber"}},
    {kdDuplicates | kdModifiable, {"PaymentDate"}},
    {kdDuplicates | kdModifiable, {"Employee", "PayRunYear", "PayRunNumber"}},
};
// Ten keys make index 9 the last one. This catches a key added or removed without its constant,
// but not two keys that change places.
static_assert(std::size(kDeductionKeys) == kPrDeductionByEmployeePayRun + 1);

}  // namespace

// Only the address of the class info defined further down is needed here, so constinit holds and
// the layout is ready before any run-time initialiser uses it.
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
    .Class = &k_TTablePrBankTransDetailsClass, .References = kDetailReferences};

ZV_TABLE_CLASS(_TTablePrBankTransDetails, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrBankTransactionsRecords, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePrDeduction, kTzvTableClass);

_TTablePrBankTransactionsRecords::_TTablePrBankTransactionsRecords(TzvDatabase* database)
    : TzvRecordTable(database, kPrBankTransactionsRecordsLayout) {}

_TTablePrBankTransactionsRecords::~_TTablePrBankTransactionsRecords() = default;

// The table is kept in fDetails only once it is open. If Open throws, fDetails stays empty and the
// next call starts afresh instead of returning a closed table.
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
  // Fetched before the transaction begins, so that a first use opens the detail table outside it.
  _TTablePrBankTransDetails& details = GetTablePrBankTransDetails();
  RunInTransaction(Database(), [&] {
    TzvTableState state(details);
    // Only HeadId, the key's first part, is given, and both ends are equal, so the range holds the
    // lines of this record whatever their sequence numbers.
    state.Index(_TTablePrBankTransDetails::kByHeadIdSequenceNumber).Range({Variant(recordId)}, {Variant(recordId)});
    for (details.First(); !details.IsEmpty() && !details.Eof();) details.Delete();
    // The record goes last and in the same transaction, so a failure here also brings its lines
    // back.
    TzvRecordTable::InternalDelete();
  });
}

_TTablePrBankTransDetails::_TTablePrBankTransDetails(TzvDatabase* database)
    : TzvRecordTable(database, kPrBankTransDetailsLayout) {
  // Index 0 is (HeadId, SequenceNumber), the one that line numbers within a record follow. It must
  // change along with kDetailKeys if the key moves.
  SetSeqNumberIndexNumer(0);
}

// Employee numbers are numbers kept as text: right-justified they sort as numbers.
void _TTablePrBankTransactionsRecords::DoCreateFields() {
  // The base call comes first, because it makes the fields that the next lines set.
  TzvRecordTable::DoCreateFields();
  Obj().Employee->StringRJust = true;
  HideField(Obj().NotUsed_BatchNumber);
}

_TTablePrDeduction::_TTablePrDeduction(TzvDatabase* database) : TzvRecordTable(database, kPrDeductionLayout) {}

void _TTablePrDeduction::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  PRDeductionObject& o = Obj();
  o.Employee->StringRJust = true;
  // The three fields given a view id are the ones whose codes Validate looks up: employee, payment
  // code and bank.
  o.Employee->Viewid = IDTABLEGEEMPLOYEES;
  o.PaymentCode->Viewid = IDTABLEPRGENERALPAYMENTCODES;
  o.BankCode->Viewid = IDTABLEBANKS;
  HideField(o.NotUsed_BatchNumber);
}

// Fields set here are copies taken at the moment of the change, so a later edit of the employee or
// payment code does not reach deductions already made.
void _TTablePrDeduction::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  PRDeductionObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (&field == o.PaymentCode) {
    o.PaymentCodeDescription->SetAsString(PrGeneralPaymentCodeDescription(db, o.PaymentCode->AsString()));
    return;
  }
  // An unknown employee leaves the earlier copies standing, and Validate refuses the number later.
  // The exists call must stay ahead of the reads below: they do no search of their own and take
  // the shared employee table's current row.
  if (&field != o.Employee || !GeEmployeeExists(db, o.Employee->AsString(), false)) return;
  TzvTable& employees = db.SharedTable(IDTABLEGEEMPLOYEES);
  auto read = [&](const char* name) { return employees.FieldByNameZv(name)->AsString(); };
  o.EmployeeName->SetAsString(read("Name"));
  // One flag picks all four bank fields, so the bank, account group, account and owner come from
  // the same account and are never mixed.
  const bool second = employees.FieldByNameZv("UseBank2ForFishingPrepay")->AsBoolean();
  o.BankCode->SetAsString(read(second ? "Bank2Code" : "BankCode"));
  o.BankAccGroup->SetAsString(read(second ? "Bank2AccGroup" : "BankAccGroup"));
  o.BankAccount->SetAsString(read(second ? "Bank2Account" : "BankAccount"));
  o.SSNumber->SetAsString(read(second ? "Bank2AccOwnerSSnumer" : "BankAccOwnerSSnumer"));
  // An account without a registered owner is taken as the employee's own. Reference gets the
  // employee's number in either case, so a payment to someone else's account still tells whose pay
  // it came from.
  if (BOff(o.SSNumber->AsString()).empty()) o.SSNumber->SetAsString(read("SSNumber"));
  o.Reference->SetAsString(read("SSNumber"));
}

// Blank is tested before unknown in each chain, so a field gets one message at most and an empty
// code is not reported as missing from its table.
void _TTablePrDeduction::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  PRDeductionObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TPrRules rules(*this);
  const std::string employee = o.Employee->AsString();
  if (PrBlank(o.Employee))
    rules.Fail(o.Employee, zvFormatString("Nauðsynlegt að fylla út launþega", {}, 3029859));
  else if (!GeEmployeeExists(db, employee, false))
    rules.Fail(o.Employee, zvFormatString("Launþeginn %s er ekki til", {_BOff_(employee)}, 3029860));
  const std::string code = o.PaymentCode->AsString();
  if (PrBlank(o.PaymentCode))
    rules.Fail(o.PaymentCode, zvFormatString("Nauðsynlegt að fylla út launalið", {}, 3029861));
  else if (!PrGeneralPaymentCodeExists(db, code, false))
    rules.Fail(o.PaymentCode, zvFormatString("Launaliðurinn %s er ekki til", {_BOff_(code)}, 3029862));
  const uint32_t date = o.Date->AsDate();
  // Date 0 is an empty date and must be caught first, as it would otherwise count as past. Today
  // itself passes; yesterday does not.
  if (date == 0)
    rules.Fail(o.Date, zvFormatString("Nauðsynlegt að fylla út dagsetningu", {}, 3029944));
  else if (date < MachineDate())
    rules.Fail(o.Date, zvFormatString("Dagsetningin %s er í fortíðinni", {FormattedDate(date)}, 3029945));
  if (o.Amount->AsFloat() <= 0) rules.Fail(o.Amount, zvFormatString("Upphæð er ekki lögleg", {}, 3029946));
  const std::string bank = o.BankCode->AsString();
  if (PrBlank(o.BankCode))
    rules.Fail(o.BankCode, zvFormatString("Nauðsynlegt að fylla út bankanúmer", {}, 3029863));
  else if (!BankExists(db, bank, false))
    rules.Fail(o.BankCode, zvFormatString("Bankinn %s er ekki til", {_BOff_(bank)}, 3029864));
  // The account group and number are only required to be filled in; of the bank details, the bank
  // code alone is looked up.
  if (PrBlank(o.BankAccGroup))
    rules.Fail(o.BankAccGroup, zvFormatString("Nauðsynlegt að fylla út höfuðbók", {}, 3029865));
  if (PrBlank(o.BankAccount))
    rules.Fail(o.BankAccount, zvFormatString("Nauðsynlegt að fylla út bankareikning", {}, 3029866));
  if (PrBlank(o.SSNumber)) rules.Fail(o.SSNumber, zvFormatString("Nauðsynlegt að fylla út kennitölu", {}, 3029867));
  // Must stay last: a rule placed after it would come too late to be raised with the others.
  rules.Raise();
}

}  // namespace zv
