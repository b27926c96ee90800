/*
 * Carries the rules of an open-item ledger entry from the moment a field changes until the entry
 * is posted or deleted. A field change recalculates the dependent amounts, side, due date and
 * settlement fields. Post and delete then run one transaction that moves the entry's amount in the
 * monthly balances, writes or removes the row and dissolves a settlement that no longer holds.
 * Balances, settlements and a second ledger are reached through companion tables that this object
 * opens on first use and keeps. What differs between ledgers comes from Rules() and the
 * Make...Table methods.
 */
#include "tables/ar/open_item_ledger.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_ledger_values.h"
#include "tables/ar/ar_operations.h"
#include "tables/ar/open_item_balance.h"
#include "tables/base/base_transaction.h"
#include "tables/base/settle_base.h"
#include "tables/ge/memo_services.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

constexpr int32_t kMemoMiscId = 100;
constexpr int32_t kExchangeRateDifference = 6;

// Throws when the field is missing, so the members set through it can be used without a null
// check. Optional fields go through FieldByNameZv instead and are tested for null.
TzvField* Bound(TzvTable& t, const char* name) {
  TzvField* f = t.FieldByNameZv(name);
  if (f == nullptr) throw Exception(std::string("Field \"") + name + "\" not found in table \"" + t.TableName() + "\"");
  return f;
}

// What chooses the balance rows and months of an entry.
struct BucketValues {
  std::string Party;
  // Signed as in the ledger: a credit is negative.
  double Amount = 0;
  uint32_t JournalDate = 0;
  std::string Dims[3];
  int32_t DebCred = 0;
  int32_t Kind = 0;
};

// The kind of entry and its side choose buckets too: a change of either alone moves the amount.
bool SameBuckets(const BucketValues& a, const BucketValues& b) {
  // Amounts are compared exactly, so even the smallest change is moved to the balances.
  return a.Party == b.Party && a.Amount == b.Amount && a.JournalDate == b.JournalDate && a.Dims[0] == b.Dims[0] &&
         a.Dims[1] == b.Dims[1] && a.Dims[2] == b.Dims[2] && a.DebCred == b.DebCred && a.Kind == b.Kind;
}

template <class T>
T& OpenItemLedgerOpened(std::unique_ptr<T>& slot, std::unique_ptr<T> made) {
  // The slot is filled only after Open succeeds; if Open throws, the slot stays empty and the next
  // call starts again with a new table.
  if (!slot) {
    made->Open();
    slot = std::move(made);
  }
  return *slot;
}

}  // namespace

TzvOpenItemLedgerTable::TzvOpenItemLedgerTable(TzvDatabase* database) : TzvTable(database) {}

TzvOpenItemLedgerTable::~TzvOpenItemLedgerTable() = default;

TzvOpenItemBalanceTable& TzvOpenItemLedgerTable::BalanceCompanion() {
  return fBalance ? *fBalance : OpenItemLedgerOpened(fBalance, MakeBalanceTable());
}

_TTableBaseSettleTable& TzvOpenItemLedgerTable::SettledCompanion() {
  return fSettled ? *fSettled : OpenItemLedgerOpened(fSettled, MakeSettledTable());
}

TzvOpenItemLedgerTable& TzvOpenItemLedgerTable::LedgerCompanion() {
  return fOther ? *fOther : OpenItemLedgerOpened(fOther, MakeLedgerTable());
}

void TzvOpenItemLedgerTable::DoCreateFields() {
  TzvTable::DoCreateFields();
  const TzvOpenItemRules& rules = Rules();
  fParty = Bound(*this, rules.PartyField);
  fRecordType = Bound(*this, rules.RecordTypeField);
  fRecordId = Bound(*this, "RecordId");
  fAmount = Bound(*this, "Amount");
  fCurAmount = Bound(*this, "CurAmount");
  fInputAmount = Bound(*this, "InputAmount");
  fABSAmount = Bound(*this, "ABSAmount");
  fDebCred = Bound(*this, "DebCred");
  fExchange = Bound(*this, "Exchange");
  fCurrencyCode = Bound(*this, "CurrencyCode");
  fJournalDate = Bound(*this, "JournalDate");
  fDueDate = Bound(*this, "DueDate");
  fSettleAmount = Bound(*this, "SettleAmount");
  fSettleCurAmount = Bound(*this, "SettleCurAmount");
  fSettledType = Bound(*this, "SettledType");
  fSettledId = Bound(*this, "SettledId");
  fDims[0] = Bound(*this, "Dim1");
  fDims[1] = Bound(*this, "Dim2");
  fDims[2] = Bound(*this, "Dim3");

  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Party numbers and vouchers are numbers kept as text: right-justified they sort as numbers.
  fParty->StringRJust = true;
  Bound(*this, "Voucher")->StringRJust = true;
  for (TzvField* f : {fInputAmount, fABSAmount, fAmount, fSettleAmount}) ArSetAmountDecimals(db, f, true);
  for (TzvField* f : {fCurAmount, fSettleCurAmount}) ArSetAmountDecimals(db, f, false);
  ArSetExchangeDecimals(fExchange);
  // A rate or a settled part added up over entries means nothing.
  fExchange->FieldOptions = foSumKindNone;
  fSettleAmount->FieldOptions = foSumKindNone;
  fSettleCurAmount->FieldOptions = foSumKindNone;
  fMemoText = FieldByNameZv("MemoText");
  // The memo is stored outside the ledger row, so a change of its text alone has to mark the
  // record as modified.
  if (fMemoText) fMemoText->RecordModifiedOnChange = true;
  for (const char* amount : {"Debet", "Credit", "TurnOver", "Payments"})
    if (TzvField* f = FieldByNameZv(amount)) ArSetAmountDecimals(db, f, true);
  if (TzvField* f = FieldByNameZv("OutStanding")) ArSetAmountDecimals(db, f, false);
}

void TzvOpenItemLedgerTable::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  if (fMemoText != nullptr && fMemoText->Active()) {
    // The text is looked up by table, entry and memo id. Loading it sets the field, so the
    // modified flag is cleared afterwards; otherwise InternalPost would take the loaded text for a
    // user's change and write it back.
    fMemoText->SetAsString(
        GetGeMemo(GetDefaultDatabase(*this), Rules().TableId, fRecordId->AsInteger(), kMemoMiscId, 0));
    fMemoText->SetModified(false);
  }
}

// Shows the entries that are not fully settled, in one currency or, with an empty code, in all of
// them. The code is kept in a member because the filter runs later, for each record.
void TzvOpenItemLedgerTable::ActivateViewFilter(const std::string& currencyCode) {
  fViewFilterCurrencyCode = currencyCode;
  SetOnFilterRecord([this](TDataSet&, bool& accept) {
    accept = fSettledType->AsInteger() != _cbFullySettled &&
             (fViewFilterCurrencyCode.empty() ||
              StringMin(fCurrencyCode->AsString(), fViewFilterCurrencyCode) == 0);
  });
  // The filter reads these two fields on each record, so on an open table they must be active even
  // if no view shows them.
  if (Active()) {
    fCurrencyCode->SetActive(true);
    fSettledType->SetActive(true);
  }
}

// ---- field changes

void TzvOpenItemLedgerTable::NormaliseCurrency() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (ArIsLocalCurrency(db, fCurrencyCode->AsString())) {
    fCurrencyCode->SetAsString(ArLocalCurrency(db));
    fExchange->SetAsFloat(1);
  }
}

// Fields set in here do not trigger these rules again, so the blocks are ordered to let one change
// flow downwards: first Amount to CurAmount, then CurAmount back to Amount, side and absolute
// value, and last the settlement. Reordering them would leave dependent fields with old values.
void TzvOpenItemLedgerTable::DoFieldChange(TzvField& field) {
  TzvTable::DoFieldChange(field);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const bool exchange = &field == fExchange;
  auto rate = [&] {
    // A zero rate becomes 1, since the amounts are divided by it.
    if (IsZero(fExchange->AsFloat())) fExchange->SetAsFloat(1);
    return fExchange->AsFloat();
  };
  auto currencyDecimals = [&] { return static_cast<int16_t>(ArCurrencyDecimals(db, fCurrencyCode->AsString())); };
  const auto companyDecimals = [&] { return static_cast<int16_t>(ArCurrencyDecimals(db, "")); };
  if (exchange && IsZero(fExchange->AsFloat())) fExchange->SetAsFloat(1);
  // A new Amount or rate leads to a new CurAmount; a typed CurAmount skips this block and keeps
  // its value.
  if (&field == fAmount || exchange) {
    NormaliseCurrency();
    const double r = rate();
    fCurAmount->SetAsFloat(RoundNumber(fAmount->AsFloat() / r, currencyDecimals()));
  }
  // Amount is calculated back from the rounded CurAmount, so that the two agree at the rate. With
  // two decimals in both currencies, Amount 1000 at rate 130 gives CurAmount 7.69, and Amount then
  // becomes 999.70.
  if (&field == fCurAmount || &field == fAmount || exchange) {
    const double r = rate();
    const double cur = fCurAmount->AsFloat();
    fAmount->SetAsFloat(RoundNumber(cur * r, companyDecimals()));
    fABSAmount->SetAsFloat(std::fabs(cur));
    // The side follows the sign: -50 gives DebCred 1 and ABSAmount 50, while zero counts as a
    // debit.
    fDebCred->SetAsInteger(cur < 0 ? 1 : 0);
    fInputAmount->SetAsFloat(cur);
  }
  if (&field == fJournalDate || &field == fParty) {
    const uint32_t date = fJournalDate->AsDate();
    fDueDate->SetAsDate(date != 0 ? PartyDueDate(db, fParty->AsString(), date) : 0);
  }
  bool settledTypeCleared = false;
  // The settled part follows the same two steps as the amount: into the currency, rounded, and
  // back at the rate.
  if (&field == fSettleAmount || exchange) {
    NormaliseCurrency();
    const double r = rate();
    fSettleCurAmount->SetAsFloat(RoundNumber(fSettleAmount->AsFloat() / r, currencyDecimals()));
  }
  if (&field == fSettleCurAmount || &field == fSettleAmount || exchange) {
    const double r = rate();
    fSettleAmount->SetAsFloat(RoundNumber(fSettleCurAmount->AsFloat() * r, companyDecimals()));
    if (IsZero(fSettleAmount->AsFloat())) {
      // Under this rule a settled amount of zero resets only the type, and only when the entry has
      // an amount; SettledId stays. Without the rule, the block below clears the id as well.
      if (Rules().SettleZeroKeepsId) {
        if (NotZero(fCurAmount->AsFloat())) fSettledType->SetAsInteger(0);
      } else if (fSettledType->AsInteger() != _cbNotSettled) {
        fSettledType->SetAsInteger(0);
        // The engine does not run the rules again for a field set here, yet an entry no longer
        // settled must not keep the id of its settlement.
        settledTypeCleared = true;
      }
    }
  }
  if ((&field == fSettledType || settledTypeCleared) && fSettledType->AsInteger() == _cbNotSettled) {
    fSettleAmount->SetAsFloat(0);
    fSettleCurAmount->SetAsFloat(0);
    fSettledId->SetAsInteger(0);
  }
}

// ---- post and delete

// A memo change belongs to one edit: a text set and cancelled must never reach the next post.
void TzvOpenItemLedgerTable::InternalEdit() {
  TzvTable::InternalEdit();
  if (fMemoText) fMemoText->SetModified(false);
}

void TzvOpenItemLedgerTable::InternalInsert() {
  TzvTable::InternalInsert();
  if (fMemoText) fMemoText->SetModified(false);
}

void TzvOpenItemLedgerTable::InternalCancel() {
  TzvTable::InternalCancel();
  if (fMemoText) fMemoText->SetModified(false);
}

// Takes the entry's old values out of the balances and puts the new ones in. With editState the
// old values are read from the record as it was before the edit, so this must run before the base
// class writes the row. With isDelete the current amount is only taken out.
void TzvOpenItemLedgerTable::MoveBalance(bool editState, bool isDelete) {
  if (fSkipBalance) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  auto read = [&] {
    return BucketValues{fParty->AsString(),
                        fAmount->AsFloat(),
                        fJournalDate->AsDate(),
                        {fDims[0]->AsString(), fDims[1]->AsString(), fDims[2]->AsString()},
                        fDebCred->AsInteger(),
                        fRecordType->AsInteger()};
  };
  // UpdateBalance turns the sign for credits, so the signed ledger amount is passed as it is.
  // Taking out a credit of -500 passes +500 with DebCred 1, which lowers Credit by 500.
  auto move = [&](const BucketValues& v, double amount) {
    // An entry without a date belongs to no month, so no balance row can hold it; its post and
    // its delete both pass the balances by.
    if (IsZero(amount) || v.JournalDate == 0) return;
    TzvOpenItemBalanceTable& balance = BalanceCompanion();
    const std::string period = std::to_string(ArAccountPeriodIdForDate(db, v.JournalDate, false));
    const int month = DateMonth(v.JournalDate);
    // The total row is always moved, and one more row for each dimension filled in: an entry with
    // Dim1 and Dim3 touches levels 0, 1 and 3.
    balance.UpdateBalance(period, v.Party, 0, "", month, amount, v.DebCred, v.Kind);
    for (int32_t level = 1; level <= 3; ++level)
      if (!v.Dims[level - 1].empty())
        balance.UpdateBalance(period, v.Party, level, v.Dims[level - 1], month, amount, v.DebCred, v.Kind);
  };
  const BucketValues now = read();
  std::optional<BucketValues> old;
  if (editState) {
    TzvTableState state;
    // In this state the fields answer with their values from before the edit. The exit handler
    // restores the state even when a read throws.
    const TDataSetState saved = SetTempState(dsOldValue);
    state.OnExit([this, saved] { RestoreState(saved); });
    old = read();
  }
  if (old && SameBuckets(*old, now)) return;
  // Every party's rows this post adds to are held first, in one order for every user.
  std::vector<std::pair<std::string, std::string>> held;
  // Uses the same conditions as move, so only rows that will be changed are held. An entry moved
  // from one party to another holds both parties' rows.
  for (const BucketValues* v : std::initializer_list<const BucketValues*>{&now, old ? &*old : nullptr})
    if (v != nullptr && !IsZero(v->Amount) && v->JournalDate != 0)
      held.emplace_back(std::to_string(ArAccountPeriodIdForDate(db, v->JournalDate, false)), v->Party);
  BalanceCompanion().HoldRows(std::move(held));
  // An edit from 100 to 150 in the same month first moves -100 and then 150, leaving the month 50
  // higher.
  if (old) move(*old, -old->Amount);
  move(now, isDelete ? -now.Amount : now.Amount);
}

// Answers the id of the settlement that this post breaks, or 0 for none. If the settled amount of
// an entry under id 42 is changed, the answer is 42; if only its text is changed, 0. Posts made
// while settling, exchange rate differences and inserts break nothing.
int32_t TzvOpenItemLedgerTable::SettlementToDissolve() {
  if (State() != dsEdit || fRecordType->AsInteger() == kExchangeRateDifference || fIsSettling) return 0;
  const double settleAmount = fSettleAmount->AsFloat();
  const double settleCurAmount = fSettleCurAmount->AsFloat();
  const int32_t settledId = fSettledId->AsInteger();
  double oldSettleAmount = 0, oldSettleCurAmount = 0;
  int32_t oldSettledId = 0;
  {
    TzvTableState state;
    const TDataSetState saved = SetTempState(dsOldValue);
    state.OnExit([this, saved] { RestoreState(saved); });
    oldSettleAmount = fSettleAmount->AsFloat();
    oldSettleCurAmount = fSettleCurAmount->AsFloat();
    oldSettledId = fSettledId->AsInteger();
  }
  // The settlement holds while its amounts and its id are what they were: an edit of the text
  // or the memo of a settled entry must not undo the settlement.
  const bool unchanged = !NotZero(settleAmount - oldSettleAmount) && !NotZero(settleCurAmount - oldSettleCurAmount) &&
                         fSettledType->AsInteger() != _cbNotSettled && settledId == oldSettledId;
  // The old id is returned because it names the settlement being left. An entry settled for the
  // first time has old id 0, which Dissolve ignores.
  return unchanged ? 0 : oldSettledId;
}

void TzvOpenItemLedgerTable::Dissolve(int32_t recordId, int32_t settledId) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // While a dissolve is running, the posts and deletes it causes must not start another one.
  if (settledId == 0 || db.fInSettleDissolve) return;
  // Through this object's own second ledger: the post may come through a shared ledger object,
  // which the dissolve must not move under it.
  TzvOpenItemLedgerTable& other = LedgerCompanion();
  other.SetIndexNumber(kByRecordId);
  SettleDissolve(db, SettledCompanion(), other, recordId, settledId);
}

void TzvOpenItemLedgerTable::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (ArIsLocalCurrency(db, fCurrencyCode->AsString())) {
    // The post settles the currency only; the field rules are for what a user enters, and would
    // turn the side of an entry booked from a credit invoice after its amount.
    AssignValueNoChangeEvent(fCurrencyCode, Variant(ArLocalCurrency(db)));
    AssignValueNoChangeEvent(fExchange, Variant(1.0));
    AssignValueNoChangeEvent(fCurAmount, Variant(fAmount->AsFloat()));
  }
  const bool editing = State() == dsEdit;
  // Has to be found while the row is still in edit, because it compares with the old values and
  // answers 0 in any other state.
  const int32_t dissolve = SettlementToDissolve();
  const bool memoChanged = fMemoText != nullptr && fMemoText->Modified();
  // The text is copied before the transaction, so the memo written does not depend on what the
  // post does to the field.
  const std::string memo = memoChanged ? fMemoText->AsString() : std::string();
  RunInTransaction(Database(), [&] {
    MoveBalance(editing, false);
    TzvTable::InternalPost();
    // Read after the base post, so that the memo and the dissolve use the id the row was stored
    // with.
    const int32_t recordId = fRecordId->AsInteger();
    if (memoChanged) InsertUpdateGeMemo(db, Rules().TableId, recordId, kMemoMiscId, 0, memo, 0, Database());
    Dissolve(recordId, dissolve);
    AfterPostWrite();
  });
  // Reached only when the transaction succeeded; after a failure the flag stays set, and a
  // repeated post still writes the memo.
  if (fMemoText) fMemoText->SetModified(false);
}

void TzvOpenItemLedgerTable::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  RunInTransaction(Database(), [&] {
    // Both ids are read first, because after the base delete the fields no longer stand for this
    // entry. MoveBalance needs the row for the same reason.
    const int32_t settledId = fSettledId->AsInteger();
    const int32_t recordId = fRecordId->AsInteger();
    MoveBalance(false, true);
    if (Rules().DeletesMemo) DeleteGeMemo(db, Rules().TableId, recordId, Database());
    TzvTable::InternalDelete();
    Dissolve(recordId, settledId);
  });
}

}  // namespace zv
