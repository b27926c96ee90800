#include "tables/ar/ar_trans.h"

#include <cmath>

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/convert.h"
#include "foundation/date_time.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/ar/ar_balance.h"
#include "tables/ar/ar_ledger_values.h"
#include "tables/ar/ar_operations.h"
#include "tables/ar/ar_settled.h"
#include "tables/ar/ar_terms.h"
#include "tables/base/base_transaction.h"
#include "tables/base/higher_modules.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/memo_services.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kARTransFields[] = {ZV_ARTRANS_FIELDS(ZV_FIELD_DECL)};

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

constinit const TzvTableLayout kARTransLayout{
    .PhysicalName = "ARTRANS", .TableId = IDTABLEARTRANSACTIONS, .DisplayName = "Skuldunautahreyfingar",
    .Fields = kARTransFields, .RecordLength = 546, .Keys = kARTransKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARTransClass};


namespace {

constexpr int32_t kMemoMiscId = 100;

// What chooses the balance rows and months of an entry.
struct BucketValues {
  std::string Customer;
  double Amount = 0;
  uint32_t JournalDate = 0;
  std::string Dims[3];
  int32_t DebCred = 0;
  int32_t Kind = 0;
};

BucketValues ReadBucketValues(ARTransObject& o) {
  return {o.Customer->AsString(),
          o.Amount->AsFloat(),
          o.JournalDate->AsDate(),
          {o.Dim1->AsString(), o.Dim2->AsString(), o.Dim3->AsString()},
          o.DebCred->AsInteger(),
          o.ARRecordType->AsInteger()};
}

// The kind of entry and its side choose buckets too: a change of either alone moves the amount.
bool SameBuckets(const BucketValues& a, const BucketValues& b) {
  return a.Customer == b.Customer && a.Amount == b.Amount && a.JournalDate == b.JournalDate &&
         a.Dims[0] == b.Dims[0] && a.Dims[1] == b.Dims[1] && a.Dims[2] == b.Dims[2] && a.DebCred == b.DebCred &&
         a.Kind == b.Kind;
}

int32_t IntOf(const std::string& text) {
  int32_t value = 0;
  return TryStrToInt(_BOff_(text), value) ? value : 0;
}

}  // namespace

ZV_TABLE_CLASS(_TTableARTrans, kTzvTableClass);

_TTableARTrans::_TTableARTrans(TzvDatabase* database) : TzvRecordTable(database, kARTransLayout) {}

_TTableARTrans::~_TTableARTrans() = default;

void _TTableARTrans::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  ARTransObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Customer numbers and vouchers are numbers kept as text: right-justified they sort as numbers.
  o.Customer->StringRJust = true;
  o.Voucher->StringRJust = true;
  o.Customer->Viewid = IDTABLEARCUSTOMERS;
  o.Dim3->Viewid = 11012;
  // An entry carries its own posting group only where a claim may have several.
  if (GLSveitMultiCustLedgerCodes(db))
    o.CustLedgerCode->Viewid = 8450;
  else
    HideField(o.CustLedgerCode);
  for (TzvField* f : {o.InputAmount, o.ABSAmount, o.Amount, o.SettleAmount, o.InterestAmount})
    ArSetAmountDecimals(db, f, true);
  for (TzvField* f : {o.CurAmount, o.SettleCurAmount}) ArSetAmountDecimals(db, f, false);
  ArSetExchangeDecimals(o.Exchange);
  // A rate or a settled part added up over entries means nothing.
  o.Exchange->FieldOptions = foSumKindNone;
  o.SettleAmount->FieldOptions = foSumKindNone;
  o.SettleCurAmount->FieldOptions = foSumKindNone;
  // The exchange-difference bookkeeping belongs to the revaluation run, not to a person.
  for (TzvField* f : {o.FixedFiller, o.ExchAdjusted, o.LastExchAdj, o.ExchStatus}) HideField(f);
  fMemoText = FieldByNameZv("MemoText");
  if (fMemoText) fMemoText->RecordModifiedOnChange = true;
  for (const char* amount : {"Debet", "Credit", "TurnOver", "Payments"})
    if (TzvField* f = FieldByNameZv(amount)) ArSetAmountDecimals(db, f, true);
  if (TzvField* f = FieldByNameZv("OutStanding")) ArSetAmountDecimals(db, f, false);
  if (TzvField* f = FieldByNameZv("ItemReceiver")) f->Viewid = IDTABLEARITEMRECEIVER;
}

void _TTableARTrans::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  struct TCalc {
    const char* Name;
    const char* Label;
    int32_t TextNumber;
    TFieldType Type;
    int Size;
  };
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
  for (const TCalc& c : kCalc)
    AddLookupField(c.Name, c.TextNumber ? zvFormatString(c.Label, {}, c.TextNumber) : std::string(c.Label), c.Type,
                   c.Size, nullptr, false, 0, 0);
}

void _TTableARTrans::ActivateViewFilter(const std::string& currencyCode) {
  fViewFilterCurrencyCode = currencyCode;
  SetOnFilterRecord([this](TDataSet&, bool& accept) {
    accept = fObj->SettledType->AsInteger() != _cbFullySettled &&
             (fViewFilterCurrencyCode.empty() ||
              StringMin(fObj->CurrencyCode->AsString(), fViewFilterCurrencyCode) == 0);
  });
  if (Active()) {
    fObj->CurrencyCode->SetActive(true);
    fObj->SettledType->SetActive(true);
  }
}

// ---- auxiliary tables

_TTableARTrans& _TTableARTrans::CreateArTransTable() {
  if (!fArTrans) {
    auto t = std::make_unique<_TTableARTrans>(Database());
    t->Open();
    fArTrans = std::move(t);
  }
  return *fArTrans;
}

_TTableARSettled& _TTableARTrans::CreateArSettledTable() {
  if (!fArSettled) {
    auto t = std::make_unique<_TTableARSettled>(Database());
    t->Open();
    fArSettled = std::move(t);
  }
  return *fArSettled;
}

_TTableARCustomerBalance& _TTableARTrans::CreateARCustomerBalance() {
  if (!fBalance) {
    auto t = std::make_unique<_TTableARCustomerBalance>(Database());
    t->Open();
    fBalance = std::move(t);
  }
  return *fBalance;
}

TzvTable& _TTableARTrans::CreateSoPaymentplanTable() {
  if (!fPaymentPlan)
    fPaymentPlan = OpenHigherTable(Database(), IDTABLESOPAYMENTPLANHEAD, "Payment plans of a customer transaction");
  return *fPaymentPlan;
}

// ---- field changes

void _TTableARTrans::NormaliseCurrency() {
  ARTransObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (ArIsLocalCurrency(db, o.CurrencyCode->AsString())) {
    o.CurrencyCode->SetAsString(ArLocalCurrency(db));
    o.Exchange->SetAsFloat(1);
  }
}

void _TTableARTrans::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  ARTransObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const bool exchange = &field == o.Exchange;
  auto rate = [&] {
    if (IsZero(o.Exchange->AsFloat())) o.Exchange->SetAsFloat(1);
    return o.Exchange->AsFloat();
  };
  auto currencyDecimals = [&] { return static_cast<int16_t>(ArCurrencyDecimals(db, o.CurrencyCode->AsString())); };
  const auto companyDecimals = [&] { return static_cast<int16_t>(ArCurrencyDecimals(db, "")); };
  if (exchange && IsZero(o.Exchange->AsFloat())) o.Exchange->SetAsFloat(1);
  if (&field == o.Amount || exchange) {
    NormaliseCurrency();
    const double r = rate();
    o.CurAmount->SetAsFloat(RoundNumber(o.Amount->AsFloat() / r, currencyDecimals()));
  }
  if (&field == o.CurAmount || &field == o.Amount || exchange) {
    const double r = rate();
    const double cur = o.CurAmount->AsFloat();
    o.Amount->SetAsFloat(RoundNumber(cur * r, companyDecimals()));
    o.ABSAmount->SetAsFloat(std::fabs(cur));
    o.DebCred->SetAsInteger(cur < 0 ? 1 : 0);
    o.InputAmount->SetAsFloat(cur);
  }
  if (&field == o.JournalDate || &field == o.Customer) {
    const uint32_t date = o.JournalDate->AsDate();
    o.DueDate->SetAsDate(date != 0 ? ARCustomerDueDate(db, o.Customer->AsString(), date) : 0);
  }
  if (&field == o.SettleAmount || exchange) {
    NormaliseCurrency();
    const double r = rate();
    o.SettleCurAmount->SetAsFloat(RoundNumber(o.SettleAmount->AsFloat() / r, currencyDecimals()));
  }
  if (&field == o.SettleCurAmount || &field == o.SettleAmount || exchange) {
    const double r = rate();
    o.SettleAmount->SetAsFloat(RoundNumber(o.SettleCurAmount->AsFloat() * r, companyDecimals()));
    if (IsZero(o.SettleAmount->AsFloat()) && NotZero(o.CurAmount->AsFloat())) o.SettledType->SetAsInteger(0);
  }
  if (&field == o.SettledType && o.SettledType->AsInteger() == 0) {
    o.SettleAmount->SetAsFloat(0);
    o.SettleCurAmount->SetAsFloat(0);
    o.SettledId->SetAsInteger(0);
  }
}

// ---- post and delete

// A memo change belongs to one edit: a text set and cancelled must never reach the next post.
void _TTableARTrans::InternalEdit() {
  TzvRecordTable::InternalEdit();
  if (fMemoText) fMemoText->SetModified(false);
}

void _TTableARTrans::InternalInsert() {
  TzvRecordTable::InternalInsert();
  if (fMemoText) fMemoText->SetModified(false);
}

void _TTableARTrans::InternalCancel() {
  TzvRecordTable::InternalCancel();
  if (fMemoText) fMemoText->SetModified(false);
}

void _TTableARTrans::InternalUpdateBalance(bool editState, bool isDelete) {
  if (fSkipBalance) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  auto move = [&](const BucketValues& v, double amount) {
    // An entry without a date belongs to no month, so no balance row can hold it; its post and
    // its delete both pass the balances by.
    if (IsZero(amount) || v.JournalDate == 0) return;
    _TTableARCustomerBalance& balance = CreateARCustomerBalance();
    const std::string period = std::to_string(ArAccountPeriodIdForDate(db, v.JournalDate, false));
    const int month = DateMonth(v.JournalDate);
    balance.UpdateBalance(period, v.Customer, 0, "", month, amount, v.DebCred, v.Kind);
    for (int32_t level = 1; level <= 3; ++level)
      if (!v.Dims[level - 1].empty())
        balance.UpdateBalance(period, v.Customer, level, v.Dims[level - 1], month, amount, v.DebCred, v.Kind);
  };
  const BucketValues now = ReadBucketValues(*fObj);
  if (editState) {
    TDataSetState saved = SetTempState(dsOldValue);
    BucketValues old;
    try {
      old = ReadBucketValues(*fObj);
    } catch (...) {
      RestoreState(saved);
      throw;
    }
    RestoreState(saved);
    if (SameBuckets(old, now)) return;
    move(old, -old.Amount);
  }
  move(now, isDelete ? -now.Amount : now.Amount);
}

void _TTableARTrans::UpdateBalance() { InternalUpdateBalance(false, false); }

void _TTableARTrans::PostWithoutBalance() {
  fSkipBalance = true;
  try {
    Post();
  } catch (...) {
    fSkipBalance = false;
    throw;
  }
  fSkipBalance = false;
}

void _TTableARTrans::InternalPost() {
  ARTransObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (ArIsLocalCurrency(db, o.CurrencyCode->AsString())) {
    // The post settles the currency only; the field rules are for what a user enters, and would
    // turn the side of an entry booked from a credit invoice after its amount.
    AssignValueNoChangeEvent(o.CurrencyCode, Variant(ArLocalCurrency(db)));
    AssignValueNoChangeEvent(o.Exchange, Variant(1.0));
    AssignValueNoChangeEvent(o.CurAmount, Variant(o.Amount->AsFloat()));
  }
  const bool editing = State() == dsEdit;
  int32_t dissolve = 0;
  if (editing && o.ARRecordType->AsInteger() != 6 && !fIsSettling) {
    const double settleAmount = o.SettleAmount->AsFloat();
    const double settleCurAmount = o.SettleCurAmount->AsFloat();
    const int32_t settledId = o.SettledId->AsInteger();
    TDataSetState saved = SetTempState(dsOldValue);
    double oldSettleAmount = 0, oldSettleCurAmount = 0;
    int32_t oldSettledId = 0;
    try {
      oldSettleAmount = o.SettleAmount->AsFloat();
      oldSettleCurAmount = o.SettleCurAmount->AsFloat();
      oldSettledId = o.SettledId->AsInteger();
    } catch (...) {
      RestoreState(saved);
      throw;
    }
    RestoreState(saved);
    const bool unchanged = !NotZero(settleAmount - oldSettleAmount) && !NotZero(settleCurAmount - oldSettleCurAmount) &&
                           o.SettledType->AsInteger() != 0 && settledId == oldSettledId;
    if (!unchanged) dissolve = oldSettledId;
  }
  const bool memoChanged = fMemoText != nullptr && fMemoText->Modified();
  const std::string memo = memoChanged ? fMemoText->AsString() : std::string();
  RunInTransaction(Database(), [&] {
    InternalUpdateBalance(editing, false);
    TzvRecordTable::InternalPost();
    const int32_t recordId = o.RecordId->AsInteger();
    if (memoChanged) InsertUpdateGeMemo(db, IDTABLEARTRANSACTIONS, recordId, kMemoMiscId, 0, memo, 0, Database());
    if (dissolve != 0 && !db.fInSettleDissolve) {
      // Through this object's own second ledger: the post may come through the shared ledger
      // object, which the dissolve must not move under it.
      _TTableARTrans& other = CreateArTransTable();
      other.SetIndexNumber(0);
      SettleDissolve(db, CreateArSettledTable(), other, recordId, dissolve);
    }
    if (o.Origin->AsInteger() == 3 && o.SettledType->AsInteger() == _cbFullySettled &&
        o.SequenceNumber->AsInteger() == 0) {
      TzvTable& plans = CreateSoPaymentplanTable();
      plans.SetIndexNumber(1);
      if (plans.Findkey({Variant(false), Variant(IntOf(o.InvoiceNumber->AsString()))})) {
        plans.Edit();
        plans.FieldByNameZv("Canceled")->SetAsBoolean(true);
        plans.FieldByNameZv("CancelDate")->SetAsDateTime(LocalNow());
        plans.FieldByNameZv("CanceledBy")->SetAsString(db.UserId());
        plans.FieldByNameZv("CancelText")->SetAsString("Reikningur jafnaður að fullu");
        plans.Post();
      }
    }
  });
  if (fMemoText) fMemoText->SetModified(false);
}

void _TTableARTrans::InternalDelete() {
  ARTransObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  RunInTransaction(Database(), [&] {
    const int32_t settledId = o.SettledId->AsInteger();
    const int32_t recordId = o.RecordId->AsInteger();
    InternalUpdateBalance(false, true);
    DeleteGeMemo(db, IDTABLEARTRANSACTIONS, recordId, Database());
    TzvRecordTable::InternalDelete();
    if (settledId != 0 && !db.fInSettleDissolve) {
      _TTableARTrans& other = CreateArTransTable();
      other.SetIndexNumber(0);
      SettleDissolve(db, CreateArSettledTable(), other, recordId, settledId);
    }
  });
}

}  // namespace zv
