/*
 * Defines three company tables for fund payments: the amount setup per fund, the bank
 * transactions, and the links that join a transaction to a remittance journal by record id and
 * batch id. Constant field and key lists feed a layout for each table, and the table classes add
 * behaviour on top. The setup table works out its amount as percentages change, and checks the
 * record in Validate. The other two show values they do not store: the transaction looks up its
 * union's name, and the link copies journal columns from the posted head, through a head table it
 * opens on first need and closes along with itself.
 */
#include "tables/or/or_fund_payments.h"

#include <cmath>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/identity_numbers.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/company_lookups.h"
#include "lookups/donation_lookups.h"
#include "lookups/public_lookups.h"
#include "tables/or/or_tables.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kSetupFields[] = {ZV_ORFUNSET_FIELDS(ZV_FIELD_DECL)};
// The second key lacks kdDuplicates, so a fund cannot hold the same sequence number twice.
// InternalPost below renumbers a record that moves to another fund. The key on start date lets
// several rows of a fund begin on the same day.
constexpr TzvKeyDecl kSetupKeys[] = {
    {0, {AutoInc("RecordID")}},
    {kdModifiable, {AltCollate("FundCode"), "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("FundCode"), "StartDate"}},
};
constexpr TzvFieldDecl kBankFields[] = {ZV_ORBATRAN_FIELDS(ZV_FIELD_DECL)};
// Apart from the record number, these keys allow duplicates, so a union and fund can have several
// payments on one date.
constexpr TzvKeyDecl kBankKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("MembershipCompany"), AltCollate("FundID"), "PaymentDate"}},
    {kdDuplicates | kdModifiable, {"Status", "PaymentDate"}},
    {kdDuplicates | kdModifiable, {"BatchNumber"}},
};
constexpr TzvFieldDecl kORFundPaymentsLinkFields[] = {ZV_ORBALINK_FIELDS(ZV_FIELD_DECL)};
// The links can be walked from either side: from a journal batch and fund code, or from a bank
// transaction. Both keys allow duplicates, so one journal can have several transactions and the
// reverse.
constexpr TzvKeyDecl kORFundPaymentsLinkKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"JournalBatchID", AltCollate("JournalFundCode")}},
    {kdDuplicates | kdModifiable, {"BankTransRecordId", "JournalBatchID"}},
};

}  // namespace

// The class line has to come first, because the layout takes the address of the k...Class object
// named after cls. The designated initializers must follow the member order of TzvTableLayout.
#define ZV_OR_PAYMENT_LAYOUT(layout, stem, id, name, fields, keys, cls)                                  \
  ZV_TABLE_CLASS(cls, kTzvTableClass);                                                                   \
  constinit const TzvTableLayout layout{.PhysicalName = stem, .TableId = id, .DisplayName = name,       \
                                        .Fields = fields, .Keys = keys, .Folder = TzvDataFolder::Company, \
                                        .Class = &k##cls##Class};

ZV_OR_PAYMENT_LAYOUT(kORFundAmountSetupLayout, "ORFUNSET", IDTABLEORFUNDAMOUNTSETUP, "Upphæðir sjóða", kSetupFields,
                     kSetupKeys, _TTableORFundAmountSetup)
ZV_OR_PAYMENT_LAYOUT(kORBankTransactionsRecordsLayout, "ORBATRAN", IDTABLEORBANKTRANSACTIONSRECORDS,
                     "Bankafærslur sjóða", kBankFields, kBankKeys, _TTableORBankTransactionsRecords)
ZV_OR_PAYMENT_LAYOUT(kORJournalBankTransLinkLayout, "ORBALINK", IDTABLEORJOURNALBANKTRANSLINK,
                     "Tengsl skilagreina og bankafærslna", kORFundPaymentsLinkFields, kORFundPaymentsLinkKeys, _TTableORJournalBankTransLink)

#undef ZV_OR_PAYMENT_LAYOUT

_TTableORFundAmountSetup::_TTableORFundAmountSetup(TzvDatabase* database)
    : TzvRecordTable(database, kORFundAmountSetupLayout) {
  SetSeqNumberIndexNumer(kByFund);
}

void _TTableORFundAmountSetup::DoCreateFields() {
  // The base call creates the fields that fObj points to, so it must run before they are adjusted.
  TzvRecordTable::DoCreateFields();
  ORFundAmountSetupObject& o = *fObj;
  o.FundCode->Viewid = o.CriteriaFund->Viewid = IDTABLEDOFUNDS;
  o.BankCode->Viewid = IDTABLEBANKS;
  o.CompanyLinkType->FieldOptions = foBookingCompanyType;
  o.Amount->Decimals = o.PercentDaypay->Decimals = 4;
}

void _TTableORFundAmountSetup::DoOnNewRecord() {
  // The base goes first, so that the amount type set below is the one a new record starts with.
  TzvRecordTable::DoOnNewRecord();
  fObj->AmountType->SetAsInteger(kAmountFromPercentages);
}

void _TTableORFundAmountSetup::InternalPost() {
  // Only an edited record has an earlier fund to compare with.
  if (State() == dsEdit) {
    const std::vector<Variant> old = OldFieldValues();
    const int n = FieldNumber(*fObj->FundCode);
    // The index is checked before the old values are read. Trimming both codes keeps a mere
    // difference in blanks from counting as a move to another fund and costing the record its
    // place.
    if (n >= 0 && n < static_cast<int>(old.size()) &&
        StringMin(_BOff_(old[static_cast<size_t>(n)].ToString()), _BOff_(fObj->FundCode->AsString())) != 0)
      StampSeqNumberAtEnd();
  }
  // Posting comes last, so that a new sequence number is written together with the changed fund
  // code.
  TzvRecordTable::InternalPost();
}

void _TTableORFundAmountSetup::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  ORFundAmountSetupObject& o = *fObj;
  // Amount is not among the fields that start a calculation, so setting it below does not start
  // another one.
  if (&field != o.AmountType && &field != o.PercentDayAndOvertime && &field != o.PercentDaypay &&
      &field != o.FundPerCent)
    return;
  const int32_t type = o.AmountType->AsInteger();
  if (type == kAmountFromPercentages) {
    double amount = o.PercentDayAndOvertime->AsFloat() * o.PercentDaypay->AsFloat();
    const double divisor = o.FundPerCent->AsFloat();
    // With 0.5 and 80 the product is 40, and a FundPerCent of 4 makes it 10. A divisor of 0 counts
    // as not filled in and is skipped, and dividing by 1 would change nothing.
    if (!IsZero(divisor) && !IsZero(divisor - 1)) amount /= divisor;
    o.Amount->SetAsFloat(amount);
    return;
  }
  // The other amount types do not use the percentages, so a percentage entered under them is put
  // back to 0. An amount typed by hand stays, except under kNoAmount.
  for (TzvField* f : {o.PercentDayAndOvertime, o.PercentDaypay, o.FundPerCent}) f->SetAsFloat(0);
  if (type == kNoAmount) o.Amount->SetAsFloat(0);
}

void _TTableORFundAmountSetup::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  ORFundAmountSetupObject& o = *fObj;
  std::string messages;
  TField* first = nullptr;
  // Remembers the first field that failed, which goes to the closing call together with the
  // collected texts.
  auto fail = [&](TzvField* field, const std::string& text) {
    if (first == nullptr) first = field;
    ThrowOrAddValidateMessage(text, field, messages);
  };
  auto missing = [&](TzvField* f, int32_t textId) {
    fail(f, zvFormatString("\"%s\" \"%s\" er ekki til.", {f->DisplayLabel(), f->DisplayText()}, textId));
  };
  if (!DoFundExists(db, o.FundCode->AsString(), false)) missing(o.FundCode, 3024144);
  // A date of 0 means not filled in. The start is required, while an end of 0 leaves the period
  // open; an end on the same day as the start passes.
  if (o.StartDate->AsInteger() == 0)
    fail(o.StartDate, zvFormatString("Fylla þarf út \"%s\".", {o.StartDate->DisplayLabel()}, 3024145));
  else if (o.EndDate->AsInteger() > 0 && o.EndDate->AsInteger() < o.StartDate->AsInteger())
    fail(o.EndDate, zvFormatString("\"%s\" þarf að koma seinna fyrir en \"%s\".",
                                   {o.EndDate->DisplayLabel(), o.StartDate->DisplayLabel()}, 3024146));
  // The criteria fund is optional and is looked up only when filled in, unlike the fund code
  // above.
  if (!BOff(o.CriteriaFund->AsString()).empty() && !DoFundExists(db, o.CriteriaFund->AsString(), false))
    missing(o.CriteriaFund, 3022780);
  const double amount = o.Amount->AsFloat();
  // The chain reports at most one of these faults at a time. An amount of 100 passes and 100.5
  // does not; PercentDaypay has the same limits, while PercentDayAndOvertime only has to be above
  // 0.
  if (o.AmountType->AsInteger() == kAmountFromPercentages) {
    if (amount <= 0 || amount > 100)
      fail(o.Amount, zvFormatString("\"%s\" þarf að vera á bilinu 0..100.", {o.Amount->DisplayLabel()}, 3024148));
    else if (o.PercentDayAndOvertime->AsFloat() <= 0)
      fail(o.PercentDayAndOvertime,
           zvFormatString("\"%s\" þarf að stærra en 0.", {o.PercentDayAndOvertime->DisplayLabel()}, 3045344));
    else if (o.PercentDaypay->AsFloat() <= 0 || o.PercentDaypay->AsFloat() > 100)
      fail(o.PercentDaypay,
           zvFormatString("\"%s\" þarf að vera á bilinu 0..100.", {o.PercentDaypay->DisplayLabel()}, 3024150));
  } else if (amount <= 0) {
    fail(o.Amount, zvFormatString("\"%s\" þarf að vera á hærri en 0.", {o.Amount->DisplayLabel()}, 3024151));
  }
  if (!LegalPersonalIdNumber(o.SSNumber->AsString()))
    fail(o.SSNumber, zvFormatString("\"%s\" er ekki lögleg kennitala.", {o.SSNumber->DisplayLabel()}, 3024152));
  if (!BankExists(db, o.BankCode->AsString(), false)) missing(o.BankCode, 3024153);
  // Each field is paired with its own text number, so the two share one check but keep separate
  // messages.
  for (auto [f, textId] : {std::pair{o.BankAccount, 3024154}, std::pair{o.BankAccGroup, 3024155}})
    if (BOff(f->AsString()).empty())
      fail(f, zvFormatString("\"%s\" \"%s\" þarf að fylla út.", {f->DisplayLabel(), f->DisplayText()}, textId));
  ThrowValidateMessageIfNeeded(messages, first);
}

namespace {

// Used both to create the lookup field and to find it again, so the two places cannot drift apart.
constexpr const char* kORFundPaymentsMembershipCompanyName = "MembershipCompanyName";

// The link's journal fields: name, label (text id), kind and the posted head's field.
struct JournalColumn {
  const char* Name;
  const char* Label;
  int32_t TextId;
  TFieldType Type;
  // For text columns this is one more than the characters held, so 21 takes a 20-character code.
  int Size;
  // Looked up by name on the posted head, so it must match a field there.
  const char* HeadField;
};
// One loop creates the columns from these rows and another fills them, so a new row is enough to
// show another head value. Its type has to suit the head field it copies.
constexpr JournalColumn kJournalColumns[] = {
    {"JournalCustomer", "Launagreiðandi", 3025788, ftString, 13, "Customer"},
    {"JournalCustomerName", "Nafn", 3025789, ftString, 31, "CustomerName"},
    // As wide as the head's code it shows (20 characters): a narrower column would refuse it.
    {"JournalMembershipCompany", "Aðildarfélag", 3025790, ftString, 21, "MembershipCompany"},
    {"JournalTotalAmount", "Samtals upphæð", 3025791, ftFloat, 8, "TotalAmount"},
    {"JournalDateFrom", "Tímabil frá", 3025792, ftDate, 4, "DateFrom"},
    {"JournalDateTo", "Tímabil til", 3025793, ftDate, 4, "DateTo"},
    {"JournalLinkBatchID", "Tengd skilagrein", 3027501, ftInteger, 4, "LinkBatchId"},
};

}  // namespace

_TTableORBankTransactionsRecords::_TTableORBankTransactionsRecords(TzvDatabase* database)
    : TzvRecordTable(database, kORBankTransactionsRecordsLayout) {}

void _TTableORBankTransactionsRecords::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->NotUsed_BatchNumber->SetVisible(false);
  fObj->CompanyLinkType->FieldOptions = foBookingCompanyType;
  fObj->MembershipCompany->Viewid = IDTABLEMEMBERSHIPCOMPANY;
  fObj->FundID->Viewid = IDTABLEDOFUNDS;
}

void _TTableORBankTransactionsRecords::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  // The name is not stored with the transaction; DoOnLookupfields fills it in for the current
  // record.
  AddLookupField(kORFundPaymentsMembershipCompanyName, zvFormatString("Nafn félags", {}, 3026315), ftString, 61, nullptr, false, 0,
                 0);
}

void _TTableORBankTransactionsRecords::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  // The union's name is looked up only when the column is active, which spares a read for each
  // record otherwise.
  if (TzvField* f = FieldByNameZv(kORFundPaymentsMembershipCompanyName); f->Active())
    f->SetAsString(MembershipCompanyName(GetDefaultDatabase(*this), fObj->MembershipCompany->AsString()));
}

_TTableORJournalBankTransLink::_TTableORJournalBankTransLink(TzvDatabase* database)
    : TzvRecordTable(database, kORJournalBankTransLinkLayout) {}
_TTableORJournalBankTransLink::~_TTableORJournalBankTransLink() = default;

_TTableORPostedJournalHead& _TTableORJournalBankTransLink::GetTableORPostedJournalHead() {
  // Created on first use and kept for later records, so that a walk through the links does not
  // build a head table for each one.
  if (!fHeads) {
    fHeads = std::make_unique<_TTableORPostedJournalHead>(Database());
    // Only stored head values are shown; the head's own calculations read these links again.
    fHeads->DoSkipLookupAndCalcFields = true;
  }
  // InternalClose closes the heads without freeing them. When the link table is used again they
  // are reopened here, and the batch index is chosen anew for the Findkey in DoOnLookupfields.
  if (!fHeads->Active()) {
    fHeads->Open();
    fHeads->SetIndexNumber(_TTableORJournalHead::kByBatch);
  }
  return *fHeads;
}

void _TTableORJournalBankTransLink::InternalClose() {
  // The heads do not exist if no journal column was ever needed, hence the null test.
  if (fHeads && fHeads->Active()) fHeads->Close();
  TzvRecordTable::InternalClose();
}

void _TTableORJournalBankTransLink::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  for (const JournalColumn& c : kJournalColumns)
    AddLookupField(c.Name, zvFormatString(c.Label, {}, c.TextId), c.Type, c.Size, nullptr, false, 0, 0);
}

void _TTableORJournalBankTransLink::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  bool any = false;
  // When no journal column is active, the method leaves before the head table is created or
  // opened.
  for (const JournalColumn& c : kJournalColumns) any = any || FieldByNameZv(c.Name)->Active();
  if (!any) return;
  _TTableORPostedJournalHead& heads = GetTableORPostedJournalHead();
  // One search by batch serves all the journal columns of this record.
  const bool found = heads.Findkey({Variant(fObj->JournalBatchID->AsInteger())});
  for (const JournalColumn& c : kJournalColumns) {
    TzvField* f = FieldByNameZv(c.Name);
    if (!f->Active()) continue;
    // Without a posted head the columns are cleared, so that values from the previously shown link
    // do not linger. Copying as a variant carries dates and numbers over without a detour through
    // text.
    if (found)
      f->SetAsVariant(heads.FieldByNameZv(c.HeadField)->AsVariant());
    else
      f->Clear();
  }
}

}  // namespace zv
