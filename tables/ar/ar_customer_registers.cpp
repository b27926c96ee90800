/*
 * Binds five receivables tables to their physical layouts and adds rules that guard two of them.
 * The field lists from the header are expanded into constexpr declarations, which join the key
 * lists in the layout objects that the constructors hand to the base record table. Field creation
 * then adds right-justification and lookup views to some of the fields. Validation of payment
 * modes and down payments runs the base checks first, gathers its own failures in a rule list and
 * closes it with End. Deleting a down payment unlinks its payment authorisations in the same
 * transaction.
 */
#include "tables/ar/ar_customer_registers.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/receivable_lookups.h"
#include "lookups/sales_lookups.h"
#include "tables/ar/ar_ledger_codes.h"
#include "tables/ar/ar_rules.h"
#include "tables/ar/ar_ports.h"
#include "tables/base/base_transaction.h"
#include "tables/base/field_views.h"
#include "vocabulary/combo_types_0300_0399.h"

namespace zv {

namespace {

// Expanded from the same macro that builds ARDoctorObject, so a field added in the header reaches
// both. The RecordLength in the layout below is a separate number and does not follow by itself.
constexpr TzvFieldDecl kDoctorFields[] = {ZV_ARDOCTOR_FIELDS(ZV_FIELD_DECL)};
// The position in the list is the index number, counted from 0. Index 1 lacks kdDuplicates, so a
// Number can occur once, while the names in index 2 may repeat.
constexpr TzvKeyDecl kDoctorKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {AltCollate("Name")}},
};
constexpr TzvFieldDecl kExtraLineFields[] = {ZV_AREXTRAJOURNALLINE_FIELDS(ZV_FIELD_DECL)};
// Indexes 3 and 4 both lead with ValidSeqNumber and differ in what follows: 3 runs journal by
// journal, 4 by sequence number across journals. Index 5 orders a journal's lines whatever their
// ValidSeqNumber.
constexpr TzvKeyDecl kExtraLineKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"JournalHeadId", "JournalFixedLineId", "ARTransactionRecordId"}},
    {kdDuplicates | kdModifiable, {"ARTransactionRecordId"}},
    {kdDuplicates | kdModifiable, {"ValidSeqNumber", "JournalHeadId", "JournalSeqNumber"}},
    {kdDuplicates | kdModifiable, {"ValidSeqNumber", "JournalSeqNumber", "JournalHeadId"}},
    {kdDuplicates | kdModifiable, {"JournalHeadId", "JournalSeqNumber"}},
};
constexpr TzvFieldDecl kUserFields[] = {ZV_ARUSER_FIELDS(ZV_FIELD_DECL)};
// Uniqueness lies in the pair, so the same ID may stand under two customers but not twice under
// one. Index 2 turns the pair round to find the customers of an ID.
constexpr TzvKeyDecl kUserKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"Customer", AltCollate("ID")}},
    {kdDuplicates | kdModifiable, {AltCollate("ID"), "Customer"}},
};
constexpr TzvFieldDecl kPaymentModeFields[] = {ZV_ARCUSTOMERSPAYMENTMODES_FIELDS(ZV_FIELD_DECL)};
// Index 1 admits each combination of the three codes once. Index 2 holds the same codes with the
// customer last, for finding the customers of a posting group and payment mode.
constexpr TzvKeyDecl kPaymentModeKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"CustomerNumber", AltCollate("CustLedgerCode"), AltCollate("PaymentMode")}},
    {kdDuplicates | kdModifiable, {AltCollate("CustLedgerCode"), AltCollate("PaymentMode"), "CustomerNumber"}},
};
constexpr TzvFieldDecl kDownPaymentFields[] = {ZV_ARDOWNPAYMENT_FIELDS(ZV_FIELD_DECL)};
// Apart from RecordId every key allows duplicates, so a customer can have several down payments on
// one date and a voucher number can recur.
constexpr TzvKeyDecl kDownPaymentKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"CustomerNumber", "TransactionDate"}},
    {kdDuplicates | kdModifiable, {"Voucher"}},
    {kdDuplicates | kdModifiable, {"TransactionDate", "CustomerNumber"}},
};


}  // namespace

// constinit demands constant initialisation, so the layouts are ready before any dynamic
// initialiser runs. Only the address of the class info is taken, which lets its definition come
// further down.
constinit const TzvTableLayout kARDoctorsLayout{
    .PhysicalName = "ARDOCTOR", .TableId = IDTABLEARDOCTORS, .DisplayName = "Læknar",
    .Fields = kDoctorFields, .RecordLength = 767, .Keys = kDoctorKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARDoctorsClass};
// The 188 bytes are the 102-byte header plus 86 of fields: five 4-byte integers or flags, two
// 8-byte amounts and 50 of filler.
constinit const TzvTableLayout kARExtraJournalLineLayout{
    .PhysicalName = "ARJEXTL", .TableId = IDTABLEARJOURNALEXTRALINE, .DisplayName = "Aukalínur dagbóka",
    .Fields = kExtraLineFields, .RecordLength = 188, .Keys = kExtraLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARExtraJournalLineClass};
constinit const TzvTableLayout kARUsersLayout{
    .PhysicalName = "ARUSERS", .TableId = IDTABLEARUSERS, .DisplayName = "Notendur skuldunauta",
    .Fields = kUserFields, .RecordLength = 102 + 13 + 31 + 61 + 1 + 359, .Keys = kUserKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableARUsersClass};
// The third 5 in the sum is the five one-byte send flags, not another code; the total is 155
// bytes.
constinit const TzvTableLayout kArCustomersPaymentModesLayout{
    .PhysicalName = "ARCUSTPM", .TableId = IDTABLEARCUSTOMERSPAYMENTMODES,
    .DisplayName = "Greiðslumátar skuldunauta", .Fields = kPaymentModeFields,
    .RecordLength = 102 + 13 + 5 + 5 + 5 + 25, .Keys = kPaymentModeKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableArCustomersPaymentModesClass};
// The 16 covers the four 4-byte integers from PaymentTypeid to PaymentsClaimsRecordId, which makes
// 326 bytes in all.
constinit const TzvTableLayout kArDownPaymentsLayout{
    .PhysicalName = "ARDPAYM", .TableId = IDTABLEARDOWNPAYMENTS, .DisplayName = "Innborganir skuldunauta",
    .Fields = kDownPaymentFields, .RecordLength = 102 + 13 + 4 + 8 + 16 + 21 + 61 + 13 + 88,
    .Keys = kDownPaymentKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableArDownPaymentsClass};

ZV_TABLE_CLASS(_TTableARDoctors, kTzvTableClass);
ZV_TABLE_CLASS(_TTableARExtraJournalLine, kTzvTableClass);
ZV_TABLE_CLASS(_TTableARUsers, kTzvTableClass);
ZV_TABLE_CLASS(_TTableArCustomersPaymentModes, kTzvTableClass);
ZV_TABLE_CLASS(_TTableArDownPayments, kTzvTableClass);

_TTableARDoctors::_TTableARDoctors(TzvDatabase* d) : TzvRecordTable(d, kARDoctorsLayout) {}
_TTableARExtraJournalLine::_TTableARExtraJournalLine(TzvDatabase* d) : TzvRecordTable(d, kARExtraJournalLineLayout) {}
_TTableARUsers::_TTableARUsers(TzvDatabase* d) : TzvRecordTable(d, kARUsersLayout) { UseDefaultRec = true; }
_TTableArCustomersPaymentModes::_TTableArCustomersPaymentModes(TzvDatabase* d)
    : TzvRecordTable(d, kArCustomersPaymentModesLayout) {
  UseDefaultRec = true;
}
_TTableArDownPayments::_TTableArDownPayments(TzvDatabase* d) : TzvRecordTable(d, kArDownPaymentsLayout) {}

// The base call has to come first, because the lines after it set properties on the field objects.
void _TTableARUsers::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Customer->StringRJust = true;
  fObj->Customer->Viewid = IDTABLEARCUSTOMERS;
}

void _TTableArCustomersPaymentModes::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->CustomerNumber->StringRJust = true;
  fObj->CustomerNumber->Viewid = IDTABLEARCUSTOMERS;
  fObj->CustLedgerCode->Viewid = IDTABLEARLEDGERCODES;
  fObj->PaymentMode->Viewid = IDTABLEARPAYMENTMODES;
}

// The three codes are tested independently, so one pass can report a fault in each. Within a code
// the blank test shields the lookup: an empty field gets only the "must not be empty" message.
void _TTableArCustomersPaymentModes::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ArCustomersPaymentModesObject& o = Obj();
  TzvRuleList rules(*this);
  const std::string customer = o.CustomerNumber->AsString();
  if (IsBlank(customer))
    rules.Fail(o.CustomerNumber, zvFormatString("Reiturinn Skuldunautur má ekki vera tómur", {}, 3044575));
  else if (!ARCustomerExists(db, customer, false))
    rules.Fail(o.CustomerNumber, zvFormatString("Skuldunauturinn %s er ekki til.", {_BOff_(customer)}, 3044576));
  const std::string ledgerCode = o.CustLedgerCode->AsString();
  if (IsBlank(ledgerCode))
    rules.Fail(o.CustLedgerCode, zvFormatString("Reiturinn Bókunarflokkur má ekki vera tómur", {}, 3044577));
  else if (!CustomerLedgerCodeExists(db, ledgerCode, false))
    rules.Fail(o.CustLedgerCode, zvFormatString("Bókunarflokkurinn %s er ekki til.", {ledgerCode}, 3044578));
  const std::string mode = o.PaymentMode->AsString();
  if (IsBlank(mode))
    rules.Fail(o.PaymentMode, zvFormatString("Reiturinn Greiðslumáti má ekki vera tómur", {}, 3044579));
  else if (!ARPaymentModesExists(db, mode, false))
    rules.Fail(o.PaymentMode, zvFormatString("Greiðslumátinn %s er ekki til.", {mode}, 3044580));
  rules.End();
}

void _TTableArDownPayments::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->CustomerNumber->StringRJust = true;
  fObj->CustomerNumber->Viewid = IDTABLEARCUSTOMERS;
  fObj->Voucher->StringRJust = true;
}

// The customer tests form a chain from blank to unknown to lacking a posting group, so the first
// that fails is the only one reported for that field.
void _TTableArDownPayments::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ArCustDownPaymentObject& o = Obj();
  TzvRuleList rules(*this);
  // Each rule marks its own field, so the raised error points at the last one that failed.
  const std::string customer = o.CustomerNumber->AsString();
  if (IsBlank(customer))
    rules.FailMarking(o.CustomerNumber, zvFormatString("Reiturinn Skuldunautur má ekki vera tómur", {}, 3044575));
  else if (!ARCustomerExists(db, customer, false))
    rules.FailMarking(o.CustomerNumber, zvFormatString("Skuldunauturinn %s er ekki til.", {_BOff_(customer)}, 3044576));
  else if (ArCustomerLedgerCode(db, customer) == nullptr)
    rules.FailMarking(o.CustomerNumber,
                      zvFormatString("Enginn bókunarflokkur á þessu skuldunaut %s", {_BOff_(customer)}, 3047512));
  const int32_t paymentTypeId = o.PaymentTypeid->AsInteger();
  // Type 0 means no type was given and skips the lookup. The amount is tested only once the type
  // has passed: an unknown type with amount -5 reports the type alone, while type 0 with amount 0
  // reports the amount.
  if (paymentTypeId != 0 && !SORUPaymentModeExists(db, paymentTypeId, false)) {
    rules.FailMarking(o.PaymentTypeid, notexistsText(o.PaymentTypeid->DisplayLabel(), _BOff_(o.PaymentTypeid->GetDisplayText())));
  } else if (!GreaterThanZero(o.Amount->AsFloat())) {
    rules.FailMarking(o.Amount, zvFormatString("Upphæð verður að vera hærri en 0", {}, 3047513));
  }
  rules.End();
}

void _TTableArDownPayments::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The id is read while the record is still there, since the unlinking needs it as the key to the
  // authorisations.
  const int32_t recordId = Obj().RecordId->AsInteger();
  // One transaction holds both steps, so authorisations are not left unlinked from a down payment
  // whose deletion failed.
  RunInTransaction(Database(), [&] {
    gUnlinkPaymentAuthorisations(db, _cbzvPosCTDeposit, recordId);
    TzvRecordTable::InternalDelete();
  });
}

}  // namespace zv
