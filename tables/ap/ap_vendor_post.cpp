// The vendor file's calculated columns, rules, post and delete: the memo and the quality-check
// row kept in step with the vendor, the guard against deleting a vendor with ledger entries and
// the cascade that removes what hangs on it.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table_assign.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/amounts.h"
#include "foundation/identity_numbers.h"
#include "foundation/misc_cons.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/payables_lookups.h"
#include "lookups/public_lookups.h"
#include "lookups/receivable_lookups.h"
#include "lookups/stock_lookups.h"
#include "tables/ap/ap_balance.h"
#include "tables/ap/ap_contacts.h"
#include "tables/ap/ap_trans.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ar/ar_rules.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/base/lock_until_commit.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/memo_tables.h"
#include "vocabulary/combo_types_0100_0199.h"

namespace zv {

namespace {

// The id under which the vendor's memo is both read and written; the two calls must agree, or a
// saved memo would not be found again.
constexpr int32_t kMemoId = 100;

// The order matters: the first seven are check boxes captioned by their position, the last is free
// text. The same array drives the creating, reading, change test and writing of the quality row.
const char* const kQualityColumns[] = {"QualityCheckBox1", "QualityCheckBox2", "QualityCheckBox3",
                                       "QualityCheckBox4", "QualityCheckBox5", "QualityCheckBox6",
                                       "QualityCheckBoxMisc", "QualityCheckBoxMiscText"};

using Exists = bool (*)(TzvDefaultDatabase&, const std::string&, bool);

// Gives the employee lookup the exact signature of Exists, so that it can stand in the rule lists
// beside the other lookups.
bool EmployeeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return GeEmployeeExists(db, number, raiseIfNot);
}

// A reference that must exist when given: the field, its lookup and the message.
struct Reference {
  // The field whose value is looked up, and the one a failure is reported on.
  TzvField* Field;
  // Called with raiseIfNot false, so a missing value comes back as an answer and the remaining
  // rules are still asked.
  Exists Lookup;
  // Holds one %s, which takes the refused value.
  const char* Text;
  // Passed to zvFormatString along with Text, so the two must be changed as a pair.
  int32_t TextNumber;
};

}  // namespace

// Defined here because destroying the two unique_ptr members needs the complete types of what they
// own.
_TTableAPVendor::~_TTableAPVendor() = default;

// Declares the columns that DoOnLookupfields fills. The names must match those used there and in
// InternalPost, which find the fields by name.
void _TTableAPVendor::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("Memo", "Memo", ftString, 2001, nullptr, false, 0, 0);
  AddLookupField("TheCity", zvFormatString("Staður", {}, 3022736), ftString, 41, nullptr, false, 0, 0);
  AddLookupField("VendorBalanceAmount", zvFormatString("Staða", {}, 3031686), ftFloat, 8, nullptr, false, 0, 0);
  // Position 0 is QualityCheckBox1 with text 1, and position 6 is QualityCheckBoxMisc with text 7.
  // The eighth name is a string column and is therefore added after the loop.
  for (int i = 0; i < 7; ++i)
    AddLookupField(kQualityColumns[i], QualityControlTexts(i + 1, IDTABLEAPVENDORS), ftBoolean, 0, nullptr, false, 0,
                   0);
  AddLookupField("QualityCheckBoxMiscText", "", ftString, 41, nullptr, false, 0, 0);
}

// Fills the calculated columns for the current record. Memo, city and balance are looked up only
// when their column is active, so a hidden balance costs no pass over the balance table.
void _TTableAPVendor::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APVendorObject& o = *fObj;
  // Answers null for a column that is missing as well as for one that is inactive, so callers need
  // a single test.
  auto active = [this](const char* name) -> TzvField* {
    TzvField* f = FieldByNameZv(name);
    return f != nullptr && f->Active() ? f : nullptr;
  };
  const int32_t recordId = o.RecordId->AsInteger();
  if (TzvField* f = active("Memo")) {
    f->SetAsString(GetGeMemo(db, IDTABLEAPVENDORS, recordId, kMemoId, 0));
    // InternalPost takes a modified memo as one the user changed. Without this reset a memo just
    // loaded could be written back on a post that never touched it.
    f->SetModified(false);
  }
  if (TzvField* f = active("TheCity")) f->SetAsString(PostCodeName(db, o.ZipCode->AsString()));
  if (TzvField* f = active("VendorBalanceAmount")) {
    // The total rows (record type 0) of every account period; the dimension rows split the same sums.
    auto& balances = static_cast<_TTableAPVendorBalance&>(CreateApBalTable());
    const std::string number = o.Number->AsString();
    balances.SetIndexNumber(_TTableAPVendorBalance::kByPartyRecordTypeDim);
    // Both ends are equal, which limits the walk to this vendor's rows of record type 0.
    balances.SetRange({Variant(number), Variant(0)}, {Variant(number), Variant(0)});
    double sum = 0;
    // Sums debit less credit over the twelve months of each row: a debit of 100 in one month and a
    // credit of 250 in another give -150. A vendor without rows shows 0.
    for (balances.First(); !balances.Eof(); balances.Next())
      for (int month = 1; month <= 12; ++month)
        sum += balances.GetDebet(month)->AsFloat() - balances.GetCredit(month)->AsFloat();
    // Rounded once, after the whole sum, to the number of decimals the column shows, so that no
    // rounding error builds up month by month.
    f->SetAsFloat(RoundNumber(sum, static_cast<int16_t>(f->Decimals)));
  }
  // Null when quality control is off; the quality columns are then left unfilled.
  if (fQualityRows) fQualityRows->Read(*this, IDTABLEAPVENDORS, recordId, kQualityColumns);
}

// Creates and opens the table once and then hands out the same one, which this object owns.
// Callers set their own index and range on it before reading.
TzvTable& _TTableAPVendor::CreateApBalTable() {
  if (!fApBalTable) {
    fApBalTable = std::make_unique<_TTableAPVendorBalance>(Database());
    fApBalTable->Open();
    // DoOnLookupfields reads the debit and credit of all twelve months, so both columns of each
    // month are made active here.
    for (int month = 1; month <= 12; ++month) {
      auto& balances = static_cast<_TTableAPVendorBalance&>(*fApBalTable);
      balances.GetDebet(month)->SetActive(true);
      balances.GetCredit(month)->SetActive(true);
    }
  }
  return *fApBalTable;
}

// Finds a vendor by number and then compares record ids, relying on the lookup to leave the shared
// vendor table on the row it found. Thus a vendor saved again under its own number is not refused
// by itself. Validate asks this first, and InternalPost again under the hold.
std::string _TTableAPVendor::NumberTakenRefusal() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (!VendorExists(db, fObj->Number->AsString(), false) ||
      db.SharedTable(IDTABLEAPVENDORS).FieldByNameZv("RecordId")->AsInteger() == fObj->RecordId->AsInteger())
    return {};
  return zvFormatString("Þegar er til lánardrottinn með þessu númeri.", {}, 3037001);
}

// Collects failures in a rule list instead of stopping at the first, and closes the list with End.
// The reference lists run in the order written, with the single tests for mail, bank, X400 and EAN
// between them, so moving a list changes the order in which failures are recorded.
void _TTableAPVendor::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APVendorObject& o = *fObj;
  TzvRuleList rules(*this);
  const std::string number = o.Number->AsString();
  if (IsBlank(number)) {
    rules.Fail(o.Number, zvFormatString("Slá verður inn númer lánardrottins.", {}, 3037000));
  } else {
    if (const std::string taken = NumberTakenRefusal(); !taken.empty()) rules.Fail(o.Number, taken);
    // Set even when the number was found taken; it records that the question was asked, not how it
    // was answered. A blank number does not set it.
    fNumberValidated = true;
  }
  // An empty reference passes, since these fields are optional; only a value that its lookup
  // cannot find fails.
  auto check = [&](const Reference& r) {
    const std::string value = r.Field->AsString();
    if (!value.empty() && !r.Lookup(db, value, false)) rules.Fail(r.Field, zvFormatString(r.Text, {value}, r.TextNumber));
  };
  const Reference before[] = {
      {o.CountryCode, &CountryExists, "Landið %s er ekki til.", 3037003},
      {o.CountyCode, &CountyExists, "Sveitarfélagið %s er ekki til.", 3037004},
      {o.Group, &VendorGroupExists, "Flokkurinn %s er ekki til.", 3037005}};
  for (const Reference& r : before) check(r);
  if (const std::string mail = o.Email->AsString(); !mail.empty() && !ValidEmailAddress(mail))
    rules.Fail(o.Email, zvFormatString("Netfangið \"%s\" er ekki löglegt.", {mail}, 3024189));
  const Reference references[] = {
      {o.LedgerCode, &VendorLedgerCodeExists, "Bókunarflokkurinn %s er ekki til.", 3037006},
      {o.Deliverer, &ARDelivererExists, "Flutningsaðilinn %s er ekki til.", 3037007},
      {o.TermOfDelivery, &ARDeliveryTermsExists, "Afhendingarskilmálinn %s er ekki til.", 3037008},
      {o.DeliveryMode, &ARDeliveryModesExists, "Afhendingarmátinn %s er ekki til.", 3037009},
      {o.InterestTerm, &APInterestTermExists, "Vaxtaskilmálinn %s er ekki til.", 3037010},
      {o.PaymentTerm, &ARPaymentTermsExists, "Greiðsluskilmálinn %s er ekki til.", 3037011},
      {o.PaymentMode, &ARPaymentModesExists, "Greiðslumátinn %s er ekki til.", 3037012},
      {o.Customer, &CustomerExists, "Skuldunauturinn %s er ekki til.", 3037013},
      {o.Warehouse, &WarehouseExists, "Birgðageymslan %s er ekki til.", 3037014},
      {o.CurrencyCode, &CurrencyExists, "Gjaldmiðillinn %s er ekki til.", 3037015}};
  for (const Reference& r : references) check(r);
  // BankCode is looked up only when the system country is Iceland, whereas HandleBankCode in the
  // next list is checked in any country.
  if (db.SystemCountryIsIceLand()) check({o.BankCode, &BankExists, "Bankinn %s er ekki til.", 3037016});
  const Reference after[] = {
      {o.Approverer, &EmployeeExists, "Samþykkjandinn %s er ekki til.", 3037018},
      {o.Approverer2, &EmployeeExists, "Samþykkjandi nr. 2 %s er ekki til.", 3040881},
      {o.Approverer3, &EmployeeExists, "Samþykkjandi nr. 3 %s er ekki til.", 3040882},
      {o.PurchasePerson, &PurchasePersonExists, "Innkaupastjórinn %s er ekki til.", 3037019},
      {o.HandleBankCode, &BankExists, "Bankinn %s er ekki til.", 3037017},
      {o.LinkPostVendor, &VendorExists, "Lánardrottinn %s er ekki til.", 3037020},
      {o.ExpenceAccount, &AccountExists, "Gjaldalykillinn %s er ekki til.", 3037021},
      {o.ExpenceDim1, &Dim1Exists, "Gjaldadeildin %s er ekki til.", 3046321},
      {o.ExpenceDim2, &Dim2Exists, "Gjaldaverkefnið %s er ekki til.", 3046322}};
  for (const Reference& r : after) check(r);
  if (const std::string x400 = o.X400Address->AsString(); !x400.empty() && !ValidX400Address(x400))
    rules.Fail(o.X400Address, zvFormatString("X400 addressa %s er ekki lögleg.", {x400}, 3028482));
  if (const std::string ean = o.EANNumber->AsString(); !IsBlank(ean) && !ValidEANNumber(ean))
    rules.Fail(o.EANNumber, zvFormatString("EAN kennitala skal innihalda 13 tölustafi.", {}, 3006157));
  // A dimension is checked only while it is visible, so a leftover value in a hidden one cannot
  // block a save the user has no way to correct. Values of blanks alone count as not given.
  const struct {
    bool InUse;
    Reference Rule;
  } dims[] = {{Dim1Visible(db), {o.Dim1, &Dim1Exists, "Deildin %s er ekki til.", 3037062}},
              {Dim2Visible(db), {o.Dim2, &Dim2Exists, "Verkefnið %s er ekki til.", 3037063}},
              {Dim3Visible(db), {o.Dim3, &Dim3Exists, "Viðfangsefnið %s er ekki til.", 3037064}}};
  for (const auto& d : dims)
    if (d.InUse && !IsBlank(d.Rule.Field->AsString())) check(d.Rule);
  rules.End();
}

namespace {

// The refusal of a vendor whose ledger entries would lose him; empty when he has none.
std::string VendorEntriesRefusal(TzvDefaultDatabase& db, const std::string& number) {
  if (!TableHasTransactions(db, &k_TTableAPTransClass, _TTableAPTrans::kByPartyJournalDateOrigin, {Variant(number)})) return {};
  return zvFormatString("Lánardrottinn á sér hreyfingar og því má ekki fella hann!", {}, 3006329);
}

}  // namespace

// Lets a caller learn the refusal as text without an exception. InternalDelete asks the same
// question again inside its transaction, so skipping this call does not get past the rule.
bool _TTableAPVendor::CanDelete(std::string& errorText) {
  if (std::string refusal = VendorEntriesRefusal(GetDefaultDatabase(*this), fObj->Number->AsString()); !refusal.empty()) {
    errorText = std::move(refusal);
    return false;
  }
  errorText.clear();
  return true;
}

// Settles what has changed before the transaction starts, then writes the record first and its
// memo and quality row after it.
void _TTableAPVendor::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APVendorObject& o = *fObj;
  TzvField* memo = FieldByNameZv("Memo");
  const bool memoChanged = memo != nullptr && memo->Modified();
  const bool qualityChanged = std::any_of(std::begin(kQualityColumns), std::end(kQualityColumns), [this](const char* n) {
    const TzvField* f = FieldByNameZv(n);
    return f != nullptr && f->Modified();
  });
  // Refreshed on each post so that it follows a changed Number: a right-justified "   1234" is
  // stored here as "1234".
  o.BOffNumber->SetAsString(_BOff(o.Number->AsString()));
  const std::string number = o.Number->AsString();
  // An insert counts as a new number. For an edit, the old value at the position of the Number
  // field is compared with the present one, so changing only the address takes no hold.
  bool numberNew = State() == dsInsert;
  if (!numberNew) {
    const std::vector<Variant> old = OldFieldValues();
    TzvFieldList& fields = zvFieldList();
    for (int i = 0; i < fields.Count() && static_cast<size_t>(i) < old.size(); ++i)
      if (fields.Fields(i) == o.Number) numberNew = old[static_cast<size_t>(i)].ToString() != number;
  }
  // Read and cleared before anything can fail, so one validation serves one post attempt; after a
  // failed post the flag is down until Validate runs again.
  const bool numberValidated = std::exchange(fNumberValidated, false);
  // The record, its memo and its quality row go together: a failure after the record would
  // otherwise leave half a post behind.
  RunInTransaction(Database(), [&] {
    // A number new to this record is looked for again under its hold: two users giving it to two
    // vendors at once would otherwise both find it free (the number key takes duplicates).
    if (numberNew) {
      const TKeyValueHold hold(*this, "number " + _BOff_(number));
      // The question is repeated only if Validate asked it before. A post without validation takes
      // the hold but is not refused for a taken number.
      if (const std::string taken = numberValidated ? NumberTakenRefusal() : std::string(); !taken.empty())
        RefuseAtTheWrite(*this, taken, o.Number);
    }
    TzvRecordTable::InternalPost();
    // Read after the record is written, so that the memo and quality row of a new vendor are keyed
    // by the id the stored record carries.
    const int32_t recordId = o.RecordId->AsInteger();
    if (memoChanged)
      InsertUpdateGeMemo(db, IDTABLEAPVENDORS, recordId, kMemoId, 0, memo->AsString(), _cbGEMemoPrintWithLine,
                         Database());
    if (qualityChanged && fQualityRows) fQualityRows->Write(*this, IDTABLEAPVENDORS, recordId, kQualityColumns);
  });
}

// Number and record id are copied first, as the dependent rows are found by one or the other:
// contacts by number, quality row and file links by id. The vendor itself goes last.
void _TTableAPVendor::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string number = fObj->Number->AsString();
  const int32_t recordId = fObj->RecordId->AsInteger();
  // The memo and the balance rows stay: they are history of the number.
  RunInTransaction(Database(), [&] {
    // His ledger entries find him by his number: whoever deletes, asking CanDelete or not, a
    // vendor with entries stays.
    if (std::string refusal = VendorEntriesRefusal(db, number); !refusal.empty()) throw Exception(refusal);
    TableDeleteTransactions(db, &k_TTableAPContactClass, _TTableAPContact::kByVendorNumber, {Variant(number)});
    if (fQualityRows) fQualityRows->Delete(IDTABLEAPVENDORS, recordId);
    // The links are keyed by table and record id on index 1 (index 2 is the path index).
    TableDeleteTransactions(db, &k_TTableGeFileLinkClass, _TTableGeFileLink::kByTableIdTableRecordIdMiscId,
                            {Variant(IDTABLEAPVENDORS), Variant(recordId)});
    TzvRecordTable::InternalDelete();
  });
}

}  // namespace zv
