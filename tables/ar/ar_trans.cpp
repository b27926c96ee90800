/*
 * Gives the customer ledger its stored shape, its indexes and its columns, and fits the customer
 * side into the shared open-item ledger base. The base does the general work and turns to
 * overrides here for what differs: the rules record, the due date and the balance, settlement and
 * second ledger tables it works with. The Create accessors hand those same companions back under
 * their customer types. A balance rebuild uses PostWithoutBalance to rewrite an entry and
 * UpdateBalance to add it afterwards. After a post is written, AfterPostWrite decides whether the
 * invoice's payment plan is to be cancelled.
 */
#include "tables/ar/ar_trans.h"

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/convert.h"
#include "foundation/date_time.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/ar/ar_balance.h"
#include "tables/ar/ar_ledger_values.h"
#include "tables/ar/ar_settled.h"
#include "tables/ar/ar_terms.h"
#include "tables/base/higher_modules.h"
#include "tables/ge/feature_switches.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

// Expanded from the same field list as the slots of ARTransObject, so a field is added or moved in
// the header's macro and both follow.
constexpr TzvFieldDecl kARTransFields[] = {ZV_ARTRANS_FIELDS(ZV_FIELD_DECL)};

// The position in this array is the index number, counted from 0: (Customer, InvoiceNumber,
// JournalDate) stands fourteenth and is therefore kByCustomerInvoiceNumberJournalDate = 13. A key
// put in the middle would shift each later one away from the header's constants. Apart from
// RecordId the keys allow duplicates, so finding a key gives the first of possibly several
// entries.
constexpr TzvKeyDecl kARTransKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Origin", "HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable,
     {AltCollate("Customer"), "JournalDate", "Origin", "HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable,
     {AltCollate("Dim1"), AltCollate("Customer"), "JournalDate", "Origin", "HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable,
     {"JournalDate", AltCollate("Customer"), "Origin", "HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("Voucher"), "JournalDate"}},
    {kdDuplicates | kdModifiable, {"JournalDate", AltCollate("Voucher")}},
    {kdDuplicates | kdModifiable, {"ABSAmount", "JournalDate"}},
    {kdDuplicates | kdModifiable,
     {AltCollate("Customer"), AltCollate("Voucher"), "JournalDate", "Origin", "HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable,
     {AltCollate("Dim1"), AltCollate("Customer"), AltCollate("Voucher"), "JournalDate", "Origin", "HeadId",
      "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("Dim1"), "JournalDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Dim2"), "JournalDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Dim3"), "JournalDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Customer"), AltCollate("InvoiceNumber"), "JournalDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Customer"), "SettledType", "JournalDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Customer"), "StatementNumber", "JournalDate"}},
    {kdDuplicates | kdModifiable, {"RecordModified"}},
    {kdDuplicates | kdModifiable, {AltCollate("Reference"), AltCollate("Customer")}},
};

}  // namespace

// constinit makes the compiler build the layout before any code runs, so other static objects may
// refer to it whatever the order in which the source files are initialised.
constinit const TzvTableLayout kARTransLayout{
    .PhysicalName = "ARTRANS", .TableId = IDTABLEARTRANSACTIONS, .DisplayName = "Skuldunautahreyfingar",
    .Fields = kARTransFields, .RecordLength = 546, .Keys = kARTransKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARTransClass};


namespace {

// Text that does not convert gives 0 instead of raising an error, so a caller cannot tell an
// unreadable number from a real 0.
int32_t IntOf(const std::string& text) {
  int32_t value = 0;
  return TryStrToInt(_BOff_(text), value) ? value : 0;
}

// The party and record-type fields are given by name, as text. Renaming Customer or ARRecordType
// in the header's field list means changing the text here too, for the compiler will not notice
// the difference.
const TzvOpenItemRules kRules{.PartyField = "Customer",
                              .RecordTypeField = "ARRecordType",
                              .TableId = IDTABLEARTRANSACTIONS,
                              .SettleZeroKeepsId = true,
                              .DeletesMemo = true};

}  // namespace

ZV_TABLE_CLASS(_TTableARTrans, kTzvTableClass);

_TTableARTrans::_TTableARTrans(TzvDatabase* database) : TzvRecordTable(database, kARTransLayout) {}

_TTableARTrans::~_TTableARTrans() = default;

const TzvOpenItemRules& _TTableARTrans::Rules() const { return kRules; }

// Two special results come through from ARCustomerDueDate: an unknown customer gives back the date
// itself, while a customer without a usable payment term gives 0, meaning no due date.
uint32_t _TTableARTrans::PartyDueDate(TzvDefaultDatabase& db, const std::string& customer, uint32_t date) {
  return ARCustomerDueDate(db, customer, date);
}

void _TTableARTrans::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  ARTransObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  o.Customer->Viewid = IDTABLEARCUSTOMERS;
  o.Dim3->Viewid = IDTABLEDOFUNDS;
  // An entry carries its own posting group only where a claim may have several.
  if (GLSveitMultiCustLedgerCodes(db))
    o.CustLedgerCode->Viewid = IDTABLEARLEDGERCODES;
  else
    HideField(o.CustLedgerCode);
  ArSetAmountDecimals(db, o.InterestAmount, true);
  // The exchange-difference bookkeeping belongs to the revaluation run, not to a person.
  for (TzvField* f : {o.FixedFiller, o.ExchAdjusted, o.LastExchAdj, o.ExchStatus}) HideField(f);
  // ItemReceiver is a calculated column and has no slot in fObj, so it is looked up by name and
  // passed over when the table does not have it.
  if (TzvField* f = FieldByNameZv("ItemReceiver")) f->Viewid = IDTABLEARITEMRECEIVER;
}

// Adds the columns that are shown with an entry but not stored in it. Each row of the list becomes
// one lookup field; a new column needs a row here and code that fills it.
void _TTableARTrans::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  struct TCalc {
    const char* Name;
    const char* Label;
    int32_t TextNumber;
    TFieldType Type;
    int Size;
  };
  // The names are what other code finds the columns by, so they must stay as they are; the labels
  // are only captions. A text number of 0 marks a caption without an entry in the user texts.
  static constexpr TCalc kCalc[] = {
      {"MemoText", "MemoText", 0, ftString, 2001},
      {"ItemReceiver", "Vörumóttakandi", 3021927, ftString, 31},
      {"IRName", "Vörumót. nafn", 3021928, ftString, 31},
      {"IRAddress1", "Vörumót. heimili 1", 3021929, ftString, 31},
      {"IRZipCode", "Vörumót. póstnr.", 3021931, ftString, 11},
      {"Debet", "Debet", 0, ftFloat, 8},
      {"Credit", "Kredit", 3021543, ftFloat, 8},
      {"TurnOver", "Velta", 3024191, ftFloat, 8},
      {"Payments", "Innborganir", 3024192, ftFloat, 8},
      {"OutStanding", "Eftirstövar", 3037098, ftFloat, 8},
      {"OrderNumber", "Pöntunarnúmer", 3028593, ftString, 21},
      {"Goodsmarking", "Vörumerking", 3028769, ftString, 31},
      {"InvoiceUserName", "Stofnandi reiknings", 3030249, ftString, 21},
      {"SalesOrder", "Frá sölupöntun", 3036796, ftInteger, 4},
      {"ProjectNumber", "Verknúmer", 3047789, ftString, 13},
      {"SettleDate", "Jöfnunardagur", 3033431, ftDateTime, 8},
      {"ClaimNumber", "Kröfunúmer", 3040328, ftInteger, 4},
      {"InvoiceText1", "Skýringartexti 1", 3041105, ftString, 2001},
      {"InvoiceFirstItemDesc", "Reikningslína", 3041120, ftString, 41},
      {"PosInvoiceNumber", "Reiknr. annað kerfi", 3045744, ftInteger, 4},
  };
  // With a text number the label goes through zvFormatString under that number; with 0, as for
  // Debet, it is used exactly as written.
  for (const TCalc& c : kCalc)
    AddLookupField(c.Name, c.TextNumber ? zvFormatString(c.Label, {}, c.TextNumber) : std::string(c.Label), c.Type,
                   c.Size, nullptr, false, 0, 0);
}

// ---- auxiliary tables

std::unique_ptr<TzvOpenItemBalanceTable> _TTableARTrans::MakeBalanceTable() {
  return std::make_unique<_TTableARCustomerBalance>(Database());
}
std::unique_ptr<_TTableBaseSettleTable> _TTableARTrans::MakeSettledTable() {
  return std::make_unique<_TTableARSettled>(Database());
}
// The ledger companion is a second object of this same class. Searching or scrolling it leaves the
// record this table stands on, and any edit under way, untouched.
std::unique_ptr<TzvOpenItemLedgerTable> _TTableARTrans::MakeLedgerTable() {
  return std::make_unique<_TTableARTrans>(Database());
}

// The casts in these three accessors are unchecked and hold because the Make functions above
// create exactly these types. If one of those is changed to return another class, its accessor
// must change with it.
_TTableARTrans& _TTableARTrans::CreateArTransTable() { return static_cast<_TTableARTrans&>(LedgerCompanion()); }
_TTableARSettled& _TTableARTrans::CreateArSettledTable() { return static_cast<_TTableARSettled&>(SettledCompanion()); }
_TTableARCustomerBalance& _TTableARTrans::CreateARCustomerBalance() {
  return static_cast<_TTableARCustomerBalance&>(BalanceCompanion());
}

TSalesPaymentPlans& _TTableARTrans::PaymentPlans() {
  if (!fPaymentPlans) fPaymentPlans = gSalesPaymentPlans(Database());
  return *fPaymentPlans;
}

// ---- post

void _TTableARTrans::UpdateBalance() { MoveBalance(false, false); }

// The flag has to be set before Post, as the balances are moved during the post. It is switched
// through a local TzvTableState whose life covers the whole call. The caller then owes the entry
// to the balances and adds it with UpdateBalance.
void _TTableARTrans::PostWithoutBalance() {
  TzvTableState state;
  state.Switch(fSkipBalance, true);
  Post();
}

// A fully settled card invoice needs its payment plan no more.
void _TTableARTrans::AfterPostWrite() {
  ARTransObject& o = *fObj;
  // All three conditions must hold: the entry comes from a sales invoice, is fully settled and has
  // sequence number 0. An entry of the same head with sequence number 1, for instance, returns
  // here, so settling it does not touch the plan. The test looks at the state after the post and
  // not at what changed, so posting a settled invoice again repeats the cancelling.
  if (o.Origin->AsInteger() != _cbSOInvoice || o.SettledType->AsInteger() != _cbFullySettled ||
      o.SequenceNumber->AsInteger() != 0)
    return;
  // The ledger keeps the invoice number as text while the plans are found by integer, hence the
  // conversion.
  PaymentPlans().CancelOfSettledInvoice(IntOf(o.InvoiceNumber->AsString()), GetDefaultDatabase(*this).UserId());
}

}  // namespace zv
