/*
 * Keeps the member fees: what a member pays for a subscription, from when, how often and through
 * which payer. Each row is stored with its own fields and shown with text looked up in the
 * registers of items, fee types, subscription heads, customers and memos. Several checks leave the
 * shared customer table on the row they found, and the code after them reads that row, so the
 * order of checks matters. Validate and InternalPost share fMemberHold, and posting writes the
 * customer's fields, the fee and its memo in one transaction. A fee that charge lines refer to by
 * batch key can't be deleted.
 */
#include "tables/or/or_member_fees.h"

#include <utility>

#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/table_registry.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/date_time.h"
#include "foundation/exception.h"
#include "foundation/identity_numbers.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/crm_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/member_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_customer.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/crm_person.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/number_series.h"
#include "tables/ge/person_link.h"
#include "tables/gl/gl_currency.h"
#include "tables/or/member_lock.h"
#include "tables/or/or_member_fee_trans.h"
#include "tables/or/or_subscriptions.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_values.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFeeFields[] = {ZV_ORMEMBERFEE_FIELDS(ZV_FIELD_DECL)};
// The position in this list is the index number, counted from zero: Payer, Member is index 3 and
// BatchKey is index 14. Putting a new key anywhere but at the end renumbers those after it.
// BatchKey allows duplicates, so a lookup by it alone may meet several members.
constexpr TzvKeyDecl kFeeKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Member", "DateFrom"}},
    {kdDuplicates | kdModifiable, {AltCollate("Feetype"), "Member"}},
    {kdDuplicates | kdModifiable, {"Payer", "Member"}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemNumber"), "Member"}},
    {kdDuplicates | kdModifiable, {AltCollate("PaymentMode"), "Member"}},
    {kdDuplicates | kdModifiable, {"DateFrom", "Member"}},
    {kdDuplicates | kdModifiable, {"DateTo", "Member"}},
    {kdDuplicates | kdModifiable, {"FeeHeadNumber", "Member"}},
    {kdDuplicates | kdModifiable, {AltCollate("CampaignId"), "Member"}},
    {kdDuplicates | kdModifiable, {AltCollate("Feetype"), "IsDisabled", "Member"}},
    {kdDuplicates | kdModifiable, {"DateLastPayed", "Member"}},
    {kdDuplicates | kdModifiable, {AltCollate("MemberName")}},
    // The fees a member pays, his own or others' (the payer's view of index 3).
    {kdDuplicates | kdModifiable, {"Payer", "Member"}},
    {kdDuplicates | kdModifiable, {"BatchKey"}},
};

constexpr int32_t kBatchKeySeries = 44;  // "OR-SUBSCRIPTIONBATCHKEY"

// The sixteen customer fields a fee row shows and writes back, in this order.
constexpr const char* kLinkedCustomerFields[] = {
    "Name", "Address1", "Address2", "Address3", "Address4", "ZipCode", "CountryCode", "Group",
    "Tag", "Phone", "PhoneLocal", "PhoneMobile", "Telex", "Fax", "Email", "URL"};

// Gives the name of the column on the fee row that mirrors a customer field: "Name" becomes
// "ARLinkName". "URL" is the one exception and becomes "ARLinkUrl", so go through this function
// instead of joining the prefix by hand.
std::string LinkFieldName(const char* customerField) {
  return std::string("ARLink") + (std::string(customerField) == "URL" ? "Url" : customerField);
}

// Searches the customer layout for an exact name match and returns nullptr when there is none.
// DoCreateCalcFields then falls back to the bare field name as label and to a width of 51.
const TzvFieldDecl* CustomerFieldDecl(const char* name) {
  for (const TzvFieldDecl& d : kARCustomerLayout.Fields)
    if (std::string(d.Name) == name) return &d;
  return nullptr;
}

// Fields hidden while subscriptions are counted in issues: they belong to dated fees.
constexpr const char* kDateModeFields[] = {"DateLastPayed", "IsTrial", "TrialDateExpires", "TrialItemNumber",
                                           "RateIntervalType", "RateMonth", "RateSplit", "IntrestRate"};

}  // namespace

ZV_TABLE_CLASS(_TTableORMemberFee, kTzvTableClass);

// constinit makes the compiler set this up before any run-time initialisation, so other static
// objects can use the layout whatever order they are built in.
constinit const TzvTableLayout kORMemberFeeLayout{
    .PhysicalName = "ORMEMFEE", .TableId = IDTABLEORMEMBERFEE, .DisplayName = "Félagsgjöld",
    .Fields = kFeeFields, .Keys = kFeeKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableORMemberFeeClass};

_TTableORMemberFee::_TTableORMemberFee(TzvDatabase* database)
    : TzvRecordTable(database, kORMemberFeeLayout), fCRMPerson(std::make_unique<TCRMPerson>(*this)) {
  UseDefaultRec = true;
  ChangeLogEntryIDField = "RecordID";
}

// Defaulted here, where crm_person.h is included, because destroying fCRMPerson needs the complete
// TCRMPerson type.
_TTableORMemberFee::~_TTableORMemberFee() = default;

// Gives the whole number, unmasked. Text meant for display comes from MaskedCreditCardNumber,
// which passes the same value through LastFourShown.
std::string _TTableORMemberFee::CreditCardNumber() { return Obj().CreditCardNumber->AsString(); }
void _TTableORMemberFee::SetCreditCardNumber(const std::string& number) { Obj().CreditCardNumber->SetAsString(number); }
std::string _TTableORMemberFee::MaskedCreditCardNumber() { return LastFourShown(Obj().CreditCardNumber->AsString()); }

// Adds columns that are not stored with the fee. They are only declared here; DoOnLookupfields
// fills them for the current row, and InternalPost writes the memo and the customer's columns to
// their own tables.
void _TTableORMemberFee::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  fCRMPerson->DoCreateCalcFields("", "");
  AddLookupField("ItemDescription", zvFormatString("Vörulýsing", {}, 3025303), ftString, 41, nullptr, false, 0, 0);
  AddLookupField("FeeTypeDescription", zvFormatString("Tegund gjalds", {}, 3025304), ftString, 61, nullptr, false, 0,
                 0);
  AddLookupField("FeeHeadDescription", zvFormatString("Áskrift heiti", {}, 3025732), ftString, 41, nullptr, false, 0,
                 0);
  for (const char* name : kLinkedCustomerFields) {
    // Label and width come from the customer table's own declaration, so the two stay in step. A
    // declared size of 50, for example, gives a column of 51.
    const TzvFieldDecl* d = CustomerFieldDecl(name);
    const std::string label = d != nullptr && d->Label != nullptr ? zvFormatString(d->Label, {}, d->LabelTextNo) : name;
    AddLookupField(LinkFieldName(name), label, ftString, d != nullptr ? d->Size + 1 : 51, nullptr, false, 0, 0);
  }
  AddLookupField("Memo", zvFormatString("Minnisbók", {}, 3029705), ftString, 2001, nullptr, false, 0, 0);
  AddLookupField("DateLastInvoice", zvFormatString("Síðasti reikningur", {}, 3030156), ftDate, 4, nullptr, false, 0,
                 0);
}

// Sets up display, pick lists and secrecy once the base class has created the fields; the pointers
// in fObj are used from here on, so the base call must stay first.
void _TTableORMemberFee::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  ORMemberFeeObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  o.Member->StringRJust = true;
  o.Member->LookupChangeField = true;
  fCRMPerson->DoCreateFields();
  fCRMPerson->SetActive(true);
  SetPercentDecimals(o.DiscountPercent);
  SetPercentDecimals(o.IntrestRate);
  SetAmountDecimals(db, o.Amount, false);
  o.Feetype->Viewid = IDTABLEORFEETYPE;
  o.ItemNumber->Viewid = IDTABLEINITEMS;
  o.TrialItemNumber->Viewid = IDTABLEINITEMS;
  o.PaymentMode->Viewid = IDTABLEARPAYMENTMODES;
  o.PaymentTerm->Viewid = IDTABLEARPAYMENTTERMS;
  o.CampaignId->Viewid = IDTABLECRMCAMPAIGNS;
  o.FeeHeadNumber->Viewid = IDTABLEORFEEHEAD;
  o.CreditCardExpDate->DisplayFormat = "mm/yyyy";
  o.CreditCardNumber->SecretExport = TzvField::TzvSecretExport::LastFour;
  // The expiry belongs to the card as its number does: masked wherever shown, never change-logged,
  // left out of exports.
  o.CreditCardExpDate->SecretValue = true;
  o.CreditCardExpDate->SecretExport = TzvField::TzvSecretExport::LeftOut;
  o.IsDoNotCall->SetDisplayLabel(zvFormatString("Bann við símhringingu", {}, 3043688));
  TzvField* dims[] = {o.Dim1, o.Dim2, o.Dim3};
  const bool shown[] = {Dim1Visible(db), Dim2Visible(db), Dim3Visible(db)};
  for (int i = 0; i < 3; ++i) {
    // Counts up from the first dimension's table id, which requires the ids of the three dimension
    // tables to be consecutive.
    dims[i]->Viewid = IDTABLEGEDIMENSION1 + i;
    if (!shown[i]) HideField(dims[i]);
  }
  SetPartyViews();
  // Any build type other than 0 means issues. Hiding the fields does not switch off their rules:
  // Validate still reads RateIntervalType, RateMonth and RateSplit.
  if (db.GetGeCtrlNumber(setting::kOrSubscriptionBuildType) != 0)
    for (const char* name : kDateModeFields) HideField(FieldByNameZv(name));
  // Three person types may pay; each is stored as its type's own number, not its place in the list.
  o.PayerType->SetComboValueList({{kPayerCustomer, zvFormatString("Skuldunautur", {}, 3028763)},
                                  {kPayerMember, GetComboValuesByKey(kComboKeyCRMLinkType, kPayerMember, false, true)},
                                  {kPayerRelative, GetComboValuesByKey(kComboKeyCRMLinkType, kPayerRelative, false, true)}});
  // The memo lives outside the fee's own fields and is written by InternalPost, so editing nothing
  // but the memo must still count as a change to the record.
  if (TzvField* memo = FieldByNameZv("Memo")) memo->RecordModifiedOnChange = true;
  // The customer's columns start hidden and are neither read nor written until a caller turns them
  // on.
  SetArLinkFieldsActive(false);
}

// Members, or customers while the rows of a subscription head are edited; the payer is a person of
// the payer type.
void _TTableORMemberFee::SetPartyViews() {
  // The subscription head's number can be set before the fields exist. Nothing is lost by
  // returning, since DoCreateFields calls this method again.
  if (!fObj) return;
  ORMemberFeeObject& o = *fObj;
  // InternalPost also reads this view id to decide which register gives the member's name, so it
  // is more than a display setting.
  o.Member->Viewid = fRunnedFromORFeeHeadNumber.empty() ? IDTABLEORMEMBER : IDTABLEARCUSTOMERS;
  o.Payer->Viewid = IDTABLEGEPERSON;
  o.Payer->SubViewid = o.PayerType->AsInteger();
}

// The flag and the visibility change together: while it is off, DoOnLookupfields does not fill the
// columns and InternalPost does not write them back to the customer.
void _TTableORMemberFee::SetArLinkFieldsActive(bool value) {
  fArLinkFieldsActive = value;
  for (const char* name : kLinkedCustomerFields)
    if (TzvField* f = FieldByNameZv(LinkFieldName(name))) f->SetSystemState(value ? 0 : sfsNOTVisible);
}

void _TTableORMemberFee::SetRunnedFromORFeeHeadNumber(const std::string& number) {
  // Must be stored first, because both calls below read it. Defaults are filled only while a row
  // is being inserted, so an existing fee keeps its item and payment mode; an empty number returns
  // the view to members.
  fRunnedFromORFeeHeadNumber = number;
  SetPartyViews();
  if (!number.empty() && State() == dsInsert) SetDefaultNumbers();
}

void _TTableORMemberFee::SetDefaultNumbers() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The check also leaves the shared head table on the row it found, which the reads below rely
  // on. When the head is not there, the fee's fields are left alone; when it is, both are
  // overwritten, even by empty defaults.
  if (!ORFeeHeadExists(db, fRunnedFromORFeeHeadNumber)) return;
  TzvTable& head = db.SharedTable(IDTABLEORFEEHEAD);
  fObj->ItemNumber->SetAsString(head.FieldByNameZv("DefaultInItem")->AsString());
  fObj->PaymentMode->SetAsString(head.FieldByNameZv("DefaultPaymentMode")->AsString());
}

void _TTableORMemberFee::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  // Only the type is preset. Payer may stay empty, and Validate then skips the payer's checks and
  // looks at whether the member himself is blocked.
  fObj->PayerType->SetAsInteger(kPayerMember);
}

void _TTableORMemberFee::DoAfterInsert() {
  TzvRecordTable::DoAfterInsert();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  SetDefaultNumbers();
  fObj->DateFrom->SetAsDateTime(LocalNow());
  // Drawn when the insert begins, so the fee has its key before it is posted. Charge lines refer
  // to the fee by this key, and 0 stands for no fee.
  fObj->BatchKey->SetAsInteger(GetNextGeNumbers(db, kBatchKeySeries));
}

// Fills in fields that follow from the one just changed. A payment mode is only suggested when the
// field is empty, so one already chosen stays; if the member's mode was filled in first, entering
// a payer later does not replace it.
void _TTableORMemberFee::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  ORMemberFeeObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (&field == o.Member) {
    // The existence check has to come first: it puts the shared customer table on the member's
    // row, from which the payment mode is then read.
    if (ORMemberExists(db, o.Member->AsString(), false) && o.PaymentMode->AsString().empty())
      o.PaymentMode->SetAsString(db.SharedTable(IDTABLEARCUSTOMERS).FieldByNameZv("PaymentMode")->AsString());
  } else if (&field == o.PayerType) {
    o.Payer->SubViewid = o.PayerType->AsInteger();
  } else if (&field == o.CreditCardNumber) {
    // The type follows the number on each change; Validate refuses a row that has a card type but
    // no number.
    o.CreditCardType->SetAsInteger(GetCreditcardtype(o.CreditCardNumber->AsString()));
  } else if (&field == o.Payer) {
    const int32_t type = o.PayerType->AsInteger();
    // A relative is left out because his number is not looked up among the customers, so there is
    // no payment mode to take.
    if ((type == kPayerCustomer || type == kPayerMember) && CustomerExists(db, o.Payer->AsString(), false) &&
        o.PaymentMode->AsString().empty())
      o.PaymentMode->SetAsString(db.SharedTable(IDTABLEARCUSTOMERS).FieldByNameZv("PaymentMode")->AsString());
  }
}

void _TTableORMemberFee::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  ORMemberFeeObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (fCRMPerson->Active()) fCRMPerson->DoOnLookupfields(_cbCRMLTCustomers, o.Member->AsString(), "");
  if (fArLinkFieldsActive) RefreshLinkFields();
  const int32_t recordId = o.RecordId->AsInteger();
  if (TzvField* memo = FieldByNameZv("Memo"); memo != nullptr && memo->Active()) {
    // A row without a record id has no stored memo yet, so the column is emptied instead of
    // keeping the previous row's text.
    memo->SetAsString(recordId != 0 ? GetGeMemo(db, TableID(), recordId, kMemoMiscId, 0) : "");
    // Loading the text is not an edit. Without this reset InternalPost would take the loaded memo
    // for a changed one and write it back.
    memo->SetModified(false);
  }
  if (TzvField* f = FieldByNameZv("ItemDescription"); f != nullptr && f->Active())
    f->SetAsString(ItemCodeName(db, o.ItemNumber->AsString()));
  if (TzvField* f = FieldByNameZv("FeeTypeDescription"); f != nullptr && f->Active())
    f->SetAsString(ORFeeTypeName(db, o.Feetype->AsString()));
  if (TzvField* f = FieldByNameZv("FeeHeadDescription"); f != nullptr && f->Active())
    f->SetAsString(ORFeeHeadName(db, o.FeeHeadNumber->AsString()));
  if (TzvField* last = FieldByNameZv("DateLastInvoice"); last != nullptr && last->Active() && recordId != 0) {
    // Cleared first, so a fee without an invoice does not show the date of the row before. The
    // invoice's number travels in the field's Tag beside the date shown.
    last->Tag = 0;
    last->SetAsInteger(0);
    if (TzvTable* invoice = OrSubscriptionInvoice(db, recordId, o.FeeHeadNumber->AsString(), o.Member->AsString())) {
      last->SetAsInteger(invoice->FieldByNameZv("InvoiceDate")->AsInteger());
      last->Tag = invoice->FieldByNameZv("InvoiceNumber")->AsInteger();
    }
  }
}

// ---- the customer's fields on the row

void _TTableORMemberFee::RefreshLinkFields() {
  // Opened on first use and kept. Being the fee table's own instance, it can be positioned without
  // moving the shared customer table that the checks read from.
  if (!fTableARCustomer) CreateOpenTable(Database(), &k_TTableARCustomerClass, fTableARCustomer);
  TzvTable& customers = *fTableARCustomer;
  customers.SetIndexNumber(_TTableARCustomer::kByNumber);
  if (!customers.Findkey({Variant(fObj->Member->AsString())})) return;
  for (const char* name : kLinkedCustomerFields)
    if (TzvField* f = FieldByNameZv(LinkFieldName(name)))
      f->SetAsString(customers.FieldByNameZv(name)->AsString());
}

// One changed column is enough to answer true, and PostLinkFields then writes all sixteen back,
// changed or not.
bool _TTableORMemberFee::LinkFieldsModified() {
  for (const char* name : kLinkedCustomerFields)
    if (TzvField* f = FieldByNameZv(LinkFieldName(name)); f != nullptr && f->Modified()) return true;
  return false;
}

void _TTableORMemberFee::PostLinkFields() {
  if (!fTableARCustomer) CreateOpenTable(Database(), &k_TTableARCustomerClass, fTableARCustomer);
  auto& customers = static_cast<_TTableARCustomer&>(*fTableARCustomer);
  customers.SetIndexNumber(_TTableARCustomer::kByNumber);
  if (customers.Findkey({Variant(fObj->Member->AsString())})) {
    // Takes the flag off in its destructor, so it is cleared even when Edit or Post throws.
    // Otherwise the customer table, which stays open, would go on believing that a fee is updating
    // it.
    struct Updating {
      _TTableARCustomer& Customers;
      ~Updating() { Customers.SetUpdatingFromORMemberFee(false); }
    } updating{customers};
    customers.SetUpdatingFromORMemberFee(true);
    customers.Edit();
    for (const char* name : kLinkedCustomerFields)
      customers.FieldByNameZv(name)->SetAsString(FieldByNameZv(LinkFieldName(name))->AsString());
    customers.Post();
    // The fee stores its own copy of the name, which index 12 sorts on. Since this runs before the
    // base post, a changed name is saved with the fee.
    fObj->MemberName->SetAsString(customers.FieldByNameZv("Name")->AsString());
  }
  for (const char* name : kLinkedCustomerFields)
    if (TzvField* f = FieldByNameZv(LinkFieldName(name))) f->SetModified(false);
}

// ---- finding rows

bool _TTableORMemberFee::FindRecord(int32_t batchKey, const std::string& member) {
  // Looks for the member among the fees that share the batch key, and stops on the matching row.
  // The range is lifted before returning, but the table stays on the batch-key index, so a caller
  // that needs another order must set it again.
  SetIndexNumber(kByBatchKey);
  SetRange({Variant(batchKey)}, {Variant(batchKey)});
  bool found = false;
  for (First(); !Eof(); Next())
    if (StringMin(_BOff(fObj->Member->AsString()), _BOff(member)) == 0) {
      found = true;
      break;
    }
  CancelRange();
  return found;
}

// ---- rules

namespace {

// Empty when no charge line names the fee's batch key, else why the fee must stay.
std::string ORMemberFeeChargedText(TzvDefaultDatabase& db, int32_t batchKey) {
  // Charge lines that name no fee also carry 0, so searching for 0 could find charges that have
  // nothing to do with this fee and block its deletion.
  if (batchKey == 0 || !TableHasTransactions(db, &k_TTableORMemberFeeTransClass, _TTableORMemberFeeTrans::kByBatchKey,
                                             {Variant(batchKey)}))
    return "";
  return zvFormatString("Viðkomandi hefur greiðsluhreyfingar.", {}, 3025268);
}

// The validation's message of a register's number that is not there.
std::string NotThere(TzvField* field) {
  // Quotes the field's label and its displayed value. InternalPost hands the same text to the
  // member hold, so a missing member is reported in the same words in both places.
  return zvFormatString("\"%s\" \"%s\" er ekki til.", {field->DisplayLabel(), field->GetDisplayText()}, 3022750);
}

}  // namespace

// The base class's refusal and its text take precedence. After that an empty text means the fee
// may go; InternalDelete repeats the charge check for callers that skip this one.
bool _TTableORMemberFee::CanDelete(std::string& errorText) {
  if (!TzvRecordTable::CanDelete(errorText)) return false;
  errorText = ORMemberFeeChargedText(GetDefaultDatabase(*this), fObj->BatchKey->AsInteger());
  return errorText.empty();
}

// Gathers failures so that several can be reported together, except that a missing member or a
// refused blocked one ends the checks at once.
void _TTableORMemberFee::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  ORMemberFeeObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string messages;
  TzvField* first = nullptr;
  auto fail = [&](const std::string& message, TzvField* field) {
    // Remembered before the message is raised or added, so the closing throw points to the
    // earliest failing field, not the last.
    if (first == nullptr) first = field;
    ThrowOrAddValidateMessage(message, field, messages);
  };
  auto notExists = [&](TzvField* f) { fail(NotThere(f), f); };
  const std::string member = o.Member->AsString();
  const bool memberExists = fRunnedFromORFeeHeadNumber.empty() ? ORMemberExists(db, member, false)
                                                               : ARCustomerExists(db, member, false);
  // Tells the hold which member passed, or an empty string when none did. InternalPost uses the
  // same hold when it ties the fee to the member.
  fMemberHold.Validated(memberExists ? member : std::string());
  // The checks cannot go on without a member, because the blocked check below reads the customer
  // row that the existence check has just found.
  if (!memberExists) {
    notExists(o.Member);
    ThrowValidateMessageIfNeeded(messages, first);
    return;
  }
  const std::string payer = o.Payer->AsString();
  // The member's own block matters only when he pays himself; with a payer named, the payer's
  // block is tested further down instead.
  if (payer.empty() && !SkipBlockedValidate &&
      db.SharedTable(IDTABLEARCUSTOMERS).FieldByNameZv("Blocked")->AsBoolean()) {
    // With no question handler attached the answer is no, so code running without a user is
    // refused unless it sets SkipBlockedValidate.
    const bool goOn =
        OnShowQuestionBox &&
        OnShowQuestionBox(zvFormatString("%s \"%s\" er lokaður. Viltu halda áfram?",
                                         {o.Member->DisplayLabel(), o.Member->GetDisplayText()}, 3045278));
    if (!goOn) {
      fail(zvFormatString("Áskrifandi \"%s\" er lokaður.", {o.Member->GetDisplayText()}, 3039744), o.Member);
      ThrowValidateMessageIfNeeded(messages, first);
      return;
    }
  }
  // Dates are compared as whole numbers, with 0 for an empty one. An empty end date leaves the fee
  // open-ended, and an end equal to the start is accepted: from 100, an end of 100 passes and 99
  // fails.
  const int32_t from = o.DateFrom->AsInteger();
  const int32_t to = o.DateTo->AsInteger();
  if (from == 0) fail(zvFormatString("Fylla þarf út %s", {o.DateFrom->DisplayLabel()}, 3024140), o.DateFrom);
  if (to != 0 && to < from)
    fail(zvFormatString("%s þarf að koma fyrir seinna en %s", {o.DateTo->DisplayLabel(), o.DateFrom->DisplayLabel()},
                        3024141),
         o.DateTo);
  if (!payer.empty()) {
    const int32_t type = o.PayerType->AsInteger();
    if (!CRMLinkExists(db, type, payer)) {
      notExists(o.Payer);
    } else if (type == kPayerCustomer || type == kPayerMember) {
      // Besides checking, this moves the shared customer table from the member to the payer, so
      // the Blocked field read next is the payer's.
      if (!ARCustomerExists(db, payer, false, true))
        notExists(o.Payer);
      else if (!SkipBlockedValidate && db.SharedTable(IDTABLEARCUSTOMERS).FieldByNameZv("Blocked")->AsBoolean())
        fail(zvFormatString("\"%s\" \"%s\" er lokaður.", {o.Payer->DisplayLabel(), o.Payer->GetDisplayText()}, 3039745),
             o.Payer);
    }
  }
  if (!BOff(o.ItemNumber->AsString()).empty() && !ItemCodeExists(db, o.ItemNumber->AsString(), false))
    notExists(o.ItemNumber);
  if (LessThanZero(o.Amount->AsFloat()))
    fail(zvFormatString("\"%s\" má ekki vera mínustala.", {o.Amount->DisplayLabel()}, 3024142), o.Amount);
  if (!o.PaymentMode->AsString().empty() && !ARPaymentModesExists(db, o.PaymentMode->AsString(), false))
    notExists(o.PaymentMode);
  const double discount = o.DiscountPercent->AsFloat();
  // The extra 0.001 lets a rounding error just above 100 through: 100.0005 passes, while 100.01
  // leaves about -0.009 and is refused.
  if (discount < 0 || 100.001 - discount < 0)
    fail(zvFormatString("\"%s\" þarf að vera á bilinu 0 til 100.", {o.DiscountPercent->DisplayLabel()}, 3024143),
         o.DiscountPercent);
  const int32_t months = o.RateMonth->AsInteger();
  switch (o.RateIntervalType->AsInteger()) {
    // Months per instalment times the number of instalments must fit in a year: 3 * 4 = 12 passes,
    // 3 * 5 = 15 is refused. The product is only tested once the months are at least 1.
    case kYearly:
      if (months < 1)
        fail(zvFormatString("\"%s\" þarf að vera stærra en 0 fyrir árleg gjöld.", {o.RateMonth->DisplayLabel()},
                            3025430),
             o.RateMonth);
      else if (months * o.RateSplit->AsInteger() > 12)
        // The rule refuses, so its message says the product may not exceed a year.
        fail(zvFormatString("\"%s\" * \"%s\" má ekki fara yfir 12 mánuði (ár).",
                            {o.RateMonth->DisplayLabel(), o.RateSplit->DisplayLabel()}, 3039901),
             o.RateMonth);
      break;
    // Only the lower limit applies here; RateSplit is not looked at for monthly fees.
    case kMonthly:
      if (months < 1)
        fail(zvFormatString("\"%s\" þarf að vera stærra en 0 fyrir mánaðarleg gjöld.", {o.RateMonth->DisplayLabel()},
                            3025431),
             o.RateMonth);
      break;
    default: break;
  }
  if (o.CreditCardType->AsInteger() != _cbNoCreditCard && o.CreditCardNumber->AsString().empty())
    fail(zvFormatString("Nauðsynlegt er að fylla út kortanúmer", {}, 3025397), o.CreditCardNumber);
  ThrowValidateMessageIfNeeded(messages, first);
}

// ---- post and delete

void _TTableORMemberFee::InternalPost() {
  ORMemberFeeObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (State() == dsInsert) {
    const std::string member = o.Member->AsString();
    // The view id set by SetPartyViews tells which register the number belongs to. For a member,
    // the check leaves the shared customer table on his row, and the name is read from there.
    if (o.Member->Viewid == IDTABLEORMEMBER && ORMemberExists(db, member, false))
      o.MemberName->SetAsString(db.SharedTable(IDTABLEARCUSTOMERS).FieldByNameZv("Name")->AsString());
    else
      o.MemberName->SetAsString(ARCustomerName(db, member));
  }
  bool linking = State() == dsInsert;
  if (State() == dsEdit) {
    const std::vector<Variant> old = OldFieldValues();
    const int n = FieldNumber(*o.Member);
    // An edit counts as linking only when the member differs from the stored one. The bounds test
    // covers a missing set of old values, which leaves linking false.
    linking = n >= 0 && n < static_cast<int>(old.size()) && old[static_cast<size_t>(n)].ToString() != o.Member->AsString();
  }
  TzvField* memo = FieldByNameZv("Memo");
  // Taken before anything is posted, because a lookup refresh along the way would reload the
  // stored memo and clear the modified mark.
  const bool memoModified = memo != nullptr && memo->Active() && memo->Modified();
  const std::string memoText = memoModified ? memo->AsString() : "";
  // The order matters: the member is held first, then the customer's fields are written, since
  // that may change MemberName, then the fee itself, and last the memo, which needs the fee's
  // record id.
  RunInTransaction(Database(), [&] {
    if (linking) HoldMemberUntilTransactionEnds(fMemberHold, db, o.Member->AsString(), NotThere(o.Member));
    if (fArLinkFieldsActive && LinkFieldsModified()) PostLinkFields();
    TzvRecordTable::InternalPost();
    if (memoModified) {
      // Read after the base post because RecordId is an auto-increment field, so a new fee may
      // have no number before then.
      const int32_t recordId = o.RecordId->AsInteger();
      InsertUpdateGeMemo(db, TableID(), recordId, kMemoMiscId, 0, memoText,
                         GeMemoPageName(db, TableID(), recordId, kMemoMiscId, 0), 0, Database());
    }
  });
}

void _TTableORMemberFee::InternalDelete() {
  // Both keys are read while the fee is still the current row; they identify its links, memo and
  // charges below.
  const int32_t recordId = fObj->RecordId->AsInteger();
  const int32_t batchKey = fObj->BatchKey->AsInteger();
  RunInTransaction(Database(), [&] {
    // Its charge lines find their fee by its batch key: whoever deletes, asking CanDelete or not,
    // a charged fee stays.
    if (const std::string charged = ORMemberFeeChargedText(GetDefaultDatabase(*this), batchKey); !charged.empty())
      throw Exception(charged);
    if (!fTableGePersonLink) CreateOpenTable(Database(), GetzvTableClassFromId(IDTABLEGEPERSONLINK), fTableGePersonLink);
    TzvTable& links = *fTableGePersonLink;
    links.SetIndexNumber(_TTableGePersonLink::kByORMemFeeRecordId);
    links.SetRange({Variant(recordId)}, {Variant(recordId)});
    // There is no Next here: deleting a row brings the following one into its place, so stepping
    // as well would skip every other link.
    for (links.First(); !links.Eof();) links.Delete();
    links.CancelRange();
    DeleteGeMemo(GetDefaultDatabase(*this), TableID(), recordId, Database(), kMemoMiscId, -1);
    // The fee goes last, after its person links and memo, so that nothing is left pointing to a
    // record that is gone.
    TzvRecordTable::InternalDelete();
  });
}

}  // namespace zv
