#include "tables/ap/ap_trans.h"

#include <cmath>

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "tables/ap/ap_balance.h"
#include "tables/ap/ap_invoice_head.h"
#include "tables/ap/ap_invoice_line.h"
#include "tables/ap/ap_numbers.h"
#include "tables/ap/ap_settled.h"
#include "tables/ar/ar_ledger_values.h"
#include "tables/ar/ar_operations.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/memo_services.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kAPTransFields[] = {ZV_APTRANS_FIELDS(ZV_FIELD_DECL)};

constexpr TzvKeyDecl kAPTransKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Origin", "HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable,
     {AltCollate("Vendor"), "JournalDate", "Origin", "HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable,
     {AltCollate("Dim1"), AltCollate("Vendor"), "JournalDate", "Origin", "HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable,
     {"JournalDate", AltCollate("Vendor"), "Origin", "HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("Voucher"), "JournalDate"}},
    {kdDuplicates | kdModifiable, {"JournalDate", AltCollate("Voucher")}},
    {kdDuplicates | kdModifiable, {"ABSAmount", "JournalDate"}},
    {kdDuplicates | kdModifiable,
     {AltCollate("Vendor"), AltCollate("Voucher"), "JournalDate", "Origin", "HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable,
     {AltCollate("Dim1"), AltCollate("Vendor"), AltCollate("Voucher"), "JournalDate", "Origin", "HeadId",
      "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("Dim1"), "JournalDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Dim2"), "JournalDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Dim3"), "JournalDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Vendor"), AltCollate("InvoiceNumber"), "JournalDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Vendor"), "SettledType", "JournalDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Reference")}},
    {kdDuplicates | kdModifiable, {"RecordModified"}},
};

}  // namespace

constinit const TzvTableLayout kAPTransLayout{
    .PhysicalName = "APTRANS", .TableId = IDTABLEAPTRANSACTIONS, .DisplayName = "Lánardrottnahreyfingar",
    .Fields = kAPTransFields, .RecordLength = 579, .Keys = kAPTransKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableAPTransClass};

namespace {

constexpr int32_t kMemoMiscId = 100;
constexpr int32_t kOriginAPInvoice = 9;
constexpr int32_t kExchangeRateDifference = 6;

// What chooses the balance rows and months of an entry.
struct BucketValues {
  std::string Vendor;
  double Amount = 0;
  uint32_t JournalDate = 0;
  std::string Dims[3];
  int32_t DebCred = 0;
  int32_t Kind = 0;
};

BucketValues ReadBucketValues(APTransObject& o) {
  return {o.Vendor->AsString(),
          o.Amount->AsFloat(),
          o.JournalDate->AsDate(),
          {o.Dim1->AsString(), o.Dim2->AsString(), o.Dim3->AsString()},
          o.DebCred->AsInteger(),
          o.APRecordType->AsInteger()};
}

// The kind of entry and its side choose buckets too: a change of either alone moves the amount.
bool SameBuckets(const BucketValues& a, const BucketValues& b) {
  return a.Vendor == b.Vendor && a.Amount == b.Amount && a.JournalDate == b.JournalDate && a.Dims[0] == b.Dims[0] &&
         a.Dims[1] == b.Dims[1] && a.Dims[2] == b.Dims[2] && a.DebCred == b.DebCred && a.Kind == b.Kind;
}

template <class T>
T& Companion(std::unique_ptr<T>& slot, TzvDatabase* database) {
  if (!slot) {
    auto t = std::make_unique<T>(database);
    t->Open();
    slot = std::move(t);
  }
  return *slot;
}

}  // namespace

ZV_TABLE_CLASS(_TTableAPTrans, kTzvTableClass);

_TTableAPTrans::_TTableAPTrans(TzvDatabase* database) : TzvRecordTable(database, kAPTransLayout) {}

_TTableAPTrans::~_TTableAPTrans() = default;

void _TTableAPTrans::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  APTransObject& o = *fObj;
  // Vendor numbers and vouchers are numbers kept as text: right-justified they sort as numbers.
  o.Vendor->StringRJust = true;
  o.Voucher->StringRJust = true;
  o.Vendor->Viewid = IDTABLEAPVENDORS;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  for (TzvField* f : {o.InputAmount, o.ABSAmount, o.Amount, o.SettleAmount}) ArSetAmountDecimals(db, f, true);
  for (TzvField* f : {o.CurAmount, o.SettleCurAmount}) ArSetAmountDecimals(db, f, false);
  ArSetExchangeDecimals(o.Exchange);
  // A rate or a settled part added up over entries means nothing.
  o.Exchange->FieldOptions = foSumKindNone;
  o.SettleAmount->FieldOptions = foSumKindNone;
  o.SettleCurAmount->FieldOptions = foSumKindNone;
  fMemoText = FieldByNameZv("MemoText");
  if (fMemoText) fMemoText->RecordModifiedOnChange = true;
  for (const char* amount : {"Debet", "Credit", "TurnOver", "Payments"})
    if (TzvField* f = FieldByNameZv(amount)) ArSetAmountDecimals(db, f, true);
  if (TzvField* f = FieldByNameZv("OutStanding")) ArSetAmountDecimals(db, f, false);
}

void _TTableAPTrans::DoCreateCalcFields() {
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
      {"OutStanding", "Eftirstöðvar", 3022112, ftFloat, 8},
      {"Debet", "Debet", 0, ftFloat, 8},
      {"Credit", "Kredit", 3022113, ftFloat, 8},
      {"TurnOver", "Velta", 3024752, ftFloat, 8},
      {"Payments", "Greiðslur", 3024753, ftFloat, 8},
      {"VendorName", "Nafn lánardrottins", 3038154, ftString, 31},
      {"InvoiceFirstItemDesc", "Reikningslína", 3041119, ftString, 41},
  };
  for (const TCalc& c : kCalc)
    AddLookupField(c.Name, c.TextNumber ? zvFormatString(c.Label, {}, c.TextNumber) : std::string(c.Label), c.Type,
                   c.Size, nullptr, false, 0, 0);
}

void _TTableAPTrans::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APTransObject& o = *fObj;
  auto active = [&](const char* name) -> TzvField* {
    TzvField* f = FieldByNameZv(name);
    return f != nullptr && f->Active() ? f : nullptr;
  };
  if (fMemoText != nullptr && fMemoText->Active()) {
    fMemoText->SetAsString(GetGeMemo(db, IDTABLEAPTRANSACTIONS, o.RecordId->AsInteger(), kMemoMiscId, 0));
    fMemoText->SetModified(false);
  }
  const double amount = o.Amount->AsFloat();
  if (TzvField* f = active("OutStanding")) f->SetAsFloat(amount - o.SettleAmount->AsFloat());
  if (o.DebCred->AsInteger() == 0) {
    if (TzvField* f = active("Debet")) f->SetAsFloat(amount);
  } else if (TzvField* f = active("Credit")) {
    f->SetAsFloat(-amount);
  }
  const bool invoice = o.Origin->AsInteger() == kOriginAPInvoice;
  if (invoice) {
    if (TzvField* f = active("TurnOver")) f->SetAsFloat(-amount);
  } else if (amount > 0) {
    if (TzvField* f = active("Payments")) f->SetAsFloat(amount);
  }
  if (TzvField* f = active("VendorName")) f->SetAsString(VendorName(db, o.Vendor->AsString()));
  if (TzvField* f = active("InvoiceFirstItemDesc"); f && invoice) {
    CreateInvoiceTables();
    fPostedHead->SetIndexNumber(1);
    if (fPostedHead->Findkey({Variant(o.Vendor->AsString()), Variant(o.InvoiceNumber->AsString())})) {
      const int32_t headId = fPostedHead->Obj().RecordId->AsInteger();
      fPostedLine->SetIndexNumber(0);
      fPostedLine->FindNearest({Variant(headId)}, true);
      if (!fPostedLine->Eof() && fPostedLine->Obj().HeadId->AsInteger() == headId)
        f->SetAsString(fPostedLine->Obj().Text->AsString());
    }
  }
}

// ---- companion tables

_TTableAPVendorBalance& _TTableAPTrans::CreateAPCustomerBalance() { return Companion(fBalance, Database()); }
_TTableAPSettled& _TTableAPTrans::CreateAPSettledTable() { return Companion(fSettled, Database()); }
_TTableAPTrans& _TTableAPTrans::CreateAPTransTable() { return Companion(fOther, Database()); }

void _TTableAPTrans::CreateInvoiceTables() {
  Companion(fPostedHead, Database());
  Companion(fPostedLine, Database());
}

// ---- field changes

void _TTableAPTrans::NormaliseCurrency() {
  APTransObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (ArIsLocalCurrency(db, o.CurrencyCode->AsString())) {
    o.CurrencyCode->SetAsString(ArLocalCurrency(db));
    o.Exchange->SetAsFloat(1);
  }
}

void _TTableAPTrans::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  APTransObject& o = *fObj;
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
  if (&field == o.JournalDate || &field == o.Vendor) {
    const uint32_t date = o.JournalDate->AsDate();
    o.DueDate->SetAsDate(date != 0 ? APVendorDueDate(db, o.Vendor->AsString(), date) : 0);
  }
  bool settledTypeCleared = false;
  if (&field == o.SettleAmount || exchange) {
    NormaliseCurrency();
    const double r = rate();
    o.SettleCurAmount->SetAsFloat(RoundNumber(o.SettleAmount->AsFloat() / r, currencyDecimals()));
  }
  if (&field == o.SettleCurAmount || &field == o.SettleAmount || exchange) {
    const double r = rate();
    o.SettleAmount->SetAsFloat(RoundNumber(o.SettleCurAmount->AsFloat() * r, companyDecimals()));
    if (IsZero(o.SettleAmount->AsFloat()) && o.SettledType->AsInteger() != 0) {
      o.SettledType->SetAsInteger(0);
      // The engine does not run the rules again for a field set here, yet an entry no longer
      // settled must not keep the id of its settlement.
      settledTypeCleared = true;
    }
  }
  if ((&field == o.SettledType || settledTypeCleared) && o.SettledType->AsInteger() == 0) {
    o.SettleAmount->SetAsFloat(0);
    o.SettleCurAmount->SetAsFloat(0);
    o.SettledId->SetAsInteger(0);
  }
}

// ---- post and delete

// A memo change belongs to one edit: a text set and cancelled must never reach the next post.
void _TTableAPTrans::InternalEdit() {
  TzvRecordTable::InternalEdit();
  if (fMemoText) fMemoText->SetModified(false);
}

void _TTableAPTrans::InternalInsert() {
  TzvRecordTable::InternalInsert();
  if (fMemoText) fMemoText->SetModified(false);
}

void _TTableAPTrans::InternalCancel() {
  TzvRecordTable::InternalCancel();
  if (fMemoText) fMemoText->SetModified(false);
}

void _TTableAPTrans::InternalUpdateBalance(bool negate) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  auto move = [&](const BucketValues& v, double amount) {
    if (IsZero(amount) || v.JournalDate == 0) return;
    _TTableAPVendorBalance& balance = CreateAPCustomerBalance();
    const std::string period = std::to_string(ArAccountPeriodIdForDate(db, v.JournalDate, false));
    const int month = DateMonth(v.JournalDate);
    balance.UpdateBalance(period, v.Vendor, 0, "", month, amount, v.DebCred, v.Kind);
    for (int32_t level = 1; level <= 3; ++level)
      if (!v.Dims[level - 1].empty())
        balance.UpdateBalance(period, v.Vendor, level, v.Dims[level - 1], month, amount, v.DebCred, v.Kind);
  };
  const BucketValues now = ReadBucketValues(*fObj);
  if (State() == dsEdit && !negate) {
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
  move(now, negate ? -now.Amount : now.Amount);
}

void _TTableAPTrans::InternalPost() {
  APTransObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (ArIsLocalCurrency(db, o.CurrencyCode->AsString())) {
    // The post settles the currency only; the field rules are for what a user enters.
    AssignValueNoChangeEvent(o.CurrencyCode, Variant(ArLocalCurrency(db)));
    AssignValueNoChangeEvent(o.Exchange, Variant(1.0));
    AssignValueNoChangeEvent(o.CurAmount, Variant(o.Amount->AsFloat()));
  }
  int32_t dissolve = 0;
  if (State() == dsEdit && o.APRecordType->AsInteger() != kExchangeRateDifference && !fIsSettling) {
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
    // The settlement holds while its amounts and its id are what they were: an edit of the text
    // or the memo of a settled entry must not undo the settlement.
    const bool unchanged = !NotZero(settleAmount - oldSettleAmount) && !NotZero(settleCurAmount - oldSettleCurAmount) &&
                           o.SettledType->AsInteger() != 0 && settledId == oldSettledId;
    if (!unchanged) dissolve = oldSettledId;
  }
  const bool memoChanged = fMemoText != nullptr && fMemoText->Modified();
  const std::string memo = memoChanged ? fMemoText->AsString() : std::string();
  RunInTransaction(Database(), [&] {
    InternalUpdateBalance(false);
    TzvRecordTable::InternalPost();
    const int32_t recordId = o.RecordId->AsInteger();
    if (memoChanged) InsertUpdateGeMemo(db, IDTABLEAPTRANSACTIONS, recordId, kMemoMiscId, 0, memo, 0, Database());
    if (dissolve != 0 && !db.fInSettleDissolve) {
      _TTableAPTrans& other = CreateAPTransTable();
      other.SetIndexNumber(0);
      SettleDissolve(db, CreateAPSettledTable(), other, recordId, dissolve);
    }
  });
  if (fMemoText) fMemoText->SetModified(false);
}

void _TTableAPTrans::InternalDelete() {
  APTransObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  RunInTransaction(Database(), [&] {
    const int32_t settledId = o.SettledId->AsInteger();
    const int32_t recordId = o.RecordId->AsInteger();
    InternalUpdateBalance(true);
    TzvRecordTable::InternalDelete();
    if (settledId != 0 && !db.fInSettleDissolve) {
      _TTableAPTrans& other = CreateAPTransTable();
      other.SetIndexNumber(0);
      SettleDissolve(db, CreateAPSettledTable(), other, recordId, settledId);
    }
  });
}

void _TTableAPTrans::ActivateViewFilter(const std::string& currencyCode) {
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

}  // namespace zv
