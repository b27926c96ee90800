/*
 * Defines the DOTRANS file with its layout, keys and field settings, and fills the name columns
 * shown beside the codes of a row. DoCreateCalcFields adds those columns and DoOnLookupfields
 * fills them from the current record. The four shared names go through NameOf, which keeps a
 * private table for each kind of name and remembers the last record found. The donations' class
 * runs the shared steps first and then fills three columns of its own through look-up functions on
 * the default database.
 */
#include "tables/or/or_fund_transactions.h"

#include <algorithm>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "foundation/text_helpers.h"
#include "foundation/utf8.h"
#include "lookups/donation_lookups.h"
#include "tables/ar/ar_contacts.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/memo_services.h"
#include "tables/or/or_funds.h"
#include "tables/or/or_grants.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kORFundTransactionsFields[] = {ZV_DOTRANS_FIELDS(ZV_FIELD_DECL)};
// A key's position here is its index number, so the order must match kDoTransByFund,
// kDoTransBySupporter and kDoTransByFundGrant. Index 3 leads with the fund, which lets
// or_funds.cpp find a fund's rows from the fund code alone.
constexpr TzvKeyDecl kORFundTransactionsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Fund"), "ReceivingDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Supporter"), "ReceivingDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Fund"), AltCollate("Grant"), "GrantApplication"}},
};

}  // namespace

// A gift names its supporter by number; his delete is refused while gifts name him, and so is his
// new number. A member's number that no supporter holds names nothing held.
constexpr TzvReferenceDecl kDoTransReferences[] = {
    {"Supporter", IDTABLEDOSUPPORTERS, kDoSupporterNumberIndex, {}, false, /*KeepsKey=*/true}};

ZV_TABLE_CLASS(_TTableOrFundTrans, kTzvTableClass);
ZV_TABLE_CLASS(_TTableDoTransaction, kTzvTableClass);

constinit const TzvTableLayout kDoTransLayout{
    .PhysicalName = "DOTRANS", .TableId = IDTABLEDOTRANSACTIONS, .DisplayName = "Sjóðafærslur",
    .Fields = kORFundTransactionsFields, .Keys = kORFundTransactionsKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableOrFundTransClass, .References = kDoTransReferences};

_TTableOrFundTrans::_TTableOrFundTrans(TzvDatabase* database) : TzvRecordTable(database, kDoTransLayout) {}
_TTableOrFundTrans::~_TTableOrFundTrans() = default;

// Replaces the inherited validation: the base class's Validate is not called.
void _TTableOrFundTrans::Validate(std::vector<std::string>*) {}

namespace {

constexpr const char* kFundName = "FundName";
constexpr const char* kGrantName = "GrantName";
constexpr const char* kBatchCustomerName = "BatchCustomerName";
constexpr const char* kBatchWorkplaceIdName = "BatchWorkplaceIdName";

}  // namespace

void _TTableOrFundTrans::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField(kFundName, zvFormatString("Heiti sjóðs", {}, 3022817), ftString, 31, nullptr, false, 0, 0);
  AddLookupField(kGrantName, zvFormatString("Heiti styrks", {}, 3022818), ftString, 31, nullptr, false, 0, 0);
  AddLookupField(kBatchCustomerName, zvFormatString("Heiti viðskiptam.", {}, 3022819), ftString, 31, nullptr, false,
                 0, 0);
  AddLookupField(kBatchWorkplaceIdName, zvFormatString("Heiti vinnust.", {}, 3022820), ftString, 31, nullptr, false,
                 0, 0);
}

// The first call for a source makes its table, opens it and sets its index once, so a source must
// stay with one TTable and one index. A later call with an equal key returns the kept name; any
// other key is searched for and counted in fNameReads, found or not. Rows with funds 10, 10 and
// 20, all found, cost two reads.
template <class TTable, int ByKey>
std::string _TTableOrFundTrans::NameOf(NameSource& source, const std::vector<std::string>& key, const char* nameField) {
  if (!source.Table) {
    source.Table = std::make_unique<TTable>(Database());
    source.Table->Open();
    source.Table->SetIndexNumber(ByKey);
  } else if (source.Key.size() == key.size() &&
             std::equal(key.begin(), key.end(), source.Key.begin(), [](const std::string& a, const std::string& b) {
               // The sizes were compared first, since std::equal takes the length from key alone
               // and would read past a shorter source.Key.
               return StringMin(_BOff_(a), _BOff_(b)) == 0;
             })) {
    return source.Name;
  }
  ++fNameReads;
  std::vector<Variant> values(key.begin(), key.end());
  // Only a record found is kept: a key missed now may be made later, and is read again.
  const bool found = source.Table->Findkey(values);
  // After a miss Key has no parts, while each caller passes one or two, so the size test fails and
  // the next row searches again.
  source.Key = found ? key : std::vector<std::string>();
  source.Name = found ? source.Table->FieldByNameZv(nameField)->AsString() : "";
  return source.Name;
}

void _TTableOrFundTrans::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  DoTransObject& o = *fObj;
  // The value comes as a callable, so that the search inside it runs only once the field is known
  // to exist and be active.
  auto fill = [&](const char* field, auto&& value) {
    if (TzvField* f = FieldByNameZv(field); f != nullptr && f->Active()) f->SetAsString(value());
  };
  const std::string fund = o.Fund->AsString(), grant = o.Grant->AsString(), customer = o.BatchCustomer->AsString();
  fill(kFundName, [&] { return NameOf<_TTableDoFund, _TTableDoFund::kByCode>(fFunds, {fund}, "Name"); });
  fill(kGrantName, [&] {
    // A row without a grant gets an empty name without touching fGrants, so rows of one fund with
    // grant A, none and A again cost one read.
    return BOff(grant).empty()
               ? std::string()
               : NameOf<_TTableORGrant, _TTableORGrant::kByFundGrant>(fGrants, {fund, grant}, "Description");
  });
  fill(kBatchCustomerName, [&] {
    return BOff(customer).empty()
               ? std::string()
               : NameOf<_TTableARCustomer, _TTableARCustomer::kByNumber>(fCustomers, {customer}, "Name");
  });
  fill(kBatchWorkplaceIdName, [&] {
    // A workplace is found under its customer, so the test is on the customer and both values form
    // the key.
    return BOff(customer).empty() ? std::string()
                                  : NameOf<_TTableARWorkPlace, _TTableARWorkPlace::kByCustomerNumber>(
                                        fWorkplaces, {customer, o.BatchWorkplaceId->AsString()}, "Name");
  });
}

void _TTableOrFundTrans::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  DoTransObject& o = *fObj;
  for (TzvField* f : {o.Supporter, o.BatchCustomer, o.BatchWorkplaceId}) f->StringRJust = true;
  o.Supporter->Viewid = o.BatchCustomer->Viewid = IDTABLEARCUSTOMERS;
  o.Fund->Viewid = IDTABLEDOFUNDS;
  o.Appeal->Viewid = IDTABLEDOAPPEALS;
  o.BatchWorkplaceId->Viewid = IDTABLEARWORKPLACE;
  o.Dim1->Viewid = IDTABLEGEDIMENSION1;
  o.Dim2->Viewid = IDTABLEGEDIMENSION2;
  o.GLIncomeAccount->Viewid = o.GLContraAccount->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  o.CurrencyCode->Viewid = IDTABLECURRENCYHEADS;
  o.GLBankAccount->Viewid = IDTABLEGLBANKACCOUNTS;
  o.Grant->Viewid = IDTABLEORGRANT;
}

namespace {

// Each text serves as the field's name and as the text given for its caption, so a new wording
// also renames the field for code that finds it by name.
constexpr const char* kSupporterName = "Supporter name";
constexpr const char* kDetailText = "Detail text";
constexpr const char* kSupporterEmail = "Supporter email";
constexpr size_t kDetailTextSize = 2000;

}  // namespace

_TTableDoTransaction::_TTableDoTransaction(TzvDatabase* database) : _TTableOrFundTrans(database) {}

void _TTableDoTransaction::DoCreateCalcFields() {
  _TTableOrFundTrans::DoCreateCalcFields();
  AddLookupField(kSupporterName, zvFormatString(kSupporterName, {}, 3025704), ftString, 51, nullptr, false, 0, 0);
  AddLookupField(kDetailText, zvFormatString(kDetailText, {}, 3025897), ftString, 2001, nullptr, false, 0, 0);
  AddLookupField(kSupporterEmail, zvFormatString(kSupporterEmail, {}, 3028265), ftString, 101, nullptr, false, 0, 0);
}

void _TTableDoTransaction::DoOnLookupfields() {
  _TTableOrFundTrans::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  DoTransObject& o = *fObj;
  // DoCreateCalcFields adds these three fields, so f is used with no null test.
  if (TzvField* f = FieldByNameZv(kSupporterName); f->Active()) f->SetAsString(DoSupporterName(db, o.Supporter->AsString()));
  if (TzvField* f = FieldByNameZv(kDetailText); f->Active())  // cut in letters: the memo is UTF-8
    f->SetAsString(Utf8Cut(GetGeMemo(db, IDTABLEDOTRANSACTIONS, o.RecordId->AsInteger(), 0, 0), kDetailTextSize));
  if (TzvField* f = FieldByNameZv(kSupporterEmail); f->Active())
    f->SetAsString(DoSupporterEmail(db, o.Supporter->AsString()));
}

}  // namespace zv
