#include "tables/ar/open_item_balance.h"

#include <algorithm>
#include <cstdio>

#include "engine/db_error.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "foundation/amounts.h"
#include "engine/table_ids.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_ports.h"
#include "tables/ar/ar_ledger_values.h"
#include "tables/ar/open_item_ledger.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/account_periods.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

void Add(TzvField* f, double amount) { f->SetAsFloat(f->AsFloat() + amount); }

constexpr const char* kDimFields[] = {"", "Dim1", "Dim2", "Dim3"};

// A month counted from year 0, so that a run of months is a run of integers.
int MonthIndex(uint32_t date) { return DateYear(date) * 12 + DateMonth(date) - 1; }

}  // namespace

std::string ARBalanceMonthKey(int year, int month) {
  char key[16];
  std::snprintf(key, sizeof key, "%d%02d", year, month);
  return key;
}

TzvOpenItemBalanceTable::TzvOpenItemBalanceTable(TzvDatabase* database) : TzvTable(database) {}

void TzvOpenItemBalanceTable::DoCreateFields() {
  TzvTable::DoCreateFields();
  if (TzvField* party = FieldByNameZv(PartyField())) party->StringRJust = true;
}

TzvField* TzvOpenItemBalanceTable::MonthField(const char* group, int month) {
  if (month < 1 || month > 12)
    DbError("[%s] Out of range %d in table \"%s\"", {group, month, TableName()}, dberr::RangeError);
  char name[24];
  std::snprintf(name, sizeof name, "%s%02d", group, month);
  return FieldByNameZv(name);
}

TzvField* TzvOpenItemBalanceTable::KindBucket(int32_t kind, bool debit, int month) {
  switch (kind) {
    case _cbARDebetJournal: case _cbARCreditJournal: return debit ? GetDebetJournal(month) : GetCreditJournal(month);
    case _cbARDebetInvoice: return GetDebetInvoice(month);
    case _cbARCreditInvoice: return GetCreditInvoice(month);
    default: return nullptr;
  }
}

void TzvOpenItemBalanceTable::UpdateBalance(const std::string& accountPeriod, const std::string& party,
                                            int32_t recordType, const std::string& dim, int month, double amount,
                                            int32_t debCred, int32_t kind) {
  if (IsZero(amount) || !KeepsLevel(recordType)) return;
  // A row left in edit or insert by a move that failed (its transaction rolled back) is given up
  // first: posted later, it would write what was rolled back.
  if (State() == dsEdit || State() == dsInsert) Cancel();
  SetIndexNumber(kByPeriodPartyRecordTypeDim);
  // Another user may be booking for the same party and month: the row is read under its lock, held
  // until the transaction ends, so that the sums moved are those stored. A row not there yet is
  // made by this user alone when the caller holds the party's rows (HoldRows).
  if (FindkeyLockedUntilTransactionEnds(*this, {Variant(accountPeriod), Variant(party), Variant(recordType),
                                                Variant(dim)})) {
    Edit();
  } else {
    Insert();
    FieldByNameZv("AccountPeriod")->SetAsString(accountPeriod);
    FieldByNameZv(PartyField())->SetAsString(party);
    FieldByNameZv("RecordType")->SetAsInteger(recordType);
    FieldByNameZv("Dim")->SetAsString(dim);
  }
  TzvTableState undo;
  undo.OnExit([&] { Cancel(); });
  const bool debit = debCred == 0;
  const double signedAmount = debit ? amount : -amount;
  Add(debit ? GetDebet(month) : GetCredit(month), signedAmount);
  if (TzvField* bucket = KindBucket(kind, debit, month)) Add(bucket, signedAmount);
  if (State() == dsEdit && DropsEmptyRows() && AmountsAllZero()) {
    // The last amount of the row taken out again (an entry moved away or deleted): a rebuild,
    // which only adds the entries there are, would never make this row, so it goes.
    Cancel();
    Delete();
  } else {
    Post();
  }
  undo.KeepChanges();
}

void TzvOpenItemBalanceTable::HoldRows(std::vector<std::pair<std::string, std::string>> periodParties) {
  std::sort(periodParties.begin(), periodParties.end());
  periodParties.erase(std::unique(periodParties.begin(), periodParties.end()), periodParties.end());
  if (periodParties.empty()) return;
  SetIndexNumber(kByPeriodPartyRecordTypeDim);
  auto totalKey = [](const std::pair<std::string, std::string>& p) {
    return std::vector<Variant>{Variant(p.first), Variant(p.second), Variant(0), Variant(std::string())};
  };
  bool allThere = true;
  for (const auto& p : periodParties) allThere = allThere && Findkey(totalKey(p));
  // The periods come before every party's row, in every user's order: whoever holds a period may
  // go on to any party's row of it, and nobody waits for a period while holding a party's row.
  if (!allThere) {
    std::vector<std::string> periods;
    for (const auto& p : periodParties) periods.push_back(p.first);
    HoldAccountPeriodRows(Database(), std::move(periods));
  }
  for (const auto& p : periodParties) FindkeyLockedUntilTransactionEnds(*this, totalKey(p));
}

bool TzvOpenItemBalanceTable::AmountsAllZero() {
  TzvFieldList& fields = zvFieldList();
  for (int i = 0; i < fields.Count(); ++i) {
    TzvField* f = fields.Fields(i);
    if (f->Group() != TzvDataGroup::F64) continue;
    // A field not read holds no value to judge by: the row stays.
    if (!f->Active() || !IsZero(f->AsFloat())) return false;
  }
  return true;
}

void TzvOpenItemBalanceTable::PrepareMap(const std::string& party, int32_t recordType, const std::string& dim) {
  ClearMap();
  _TTableGeAccountPeriod periods(Database());
  periods.Open();
  periods.SetIndexNumber(_TTableGeAccountPeriod::kByPeriodId);
  TzvField* accountPeriod = FieldByNameZv("AccountPeriod");
  SetIndexNumber(kByPartyRecordTypeDim);
  TzvTableState state(*this);
  state.Range({Variant(party), Variant(recordType), Variant(dim)}, {Variant(party), Variant(recordType), Variant(dim)});
  for (First(); !Eof(); Next()) {
    if (!periods.Findkey({Variant(accountPeriod->AsString())})) continue;
    const uint32_t from = periods.Obj().FromDate->AsDate();
    const uint32_t to = periods.Obj().ToDate->AsDate();
    auto put = [&](int year, int month) {
      fMap[ARBalanceMonthKey(year, month)] = {GetDebet(month)->AsFloat(), GetCredit(month)->AsFloat()};
    };
    if (DateMonth(to) < DateMonth(from)) {
      for (int m = DateMonth(from); m <= 12; ++m) put(DateYear(from), m);
      for (int m = 1; m <= DateMonth(to); ++m) put(DateYear(to), m);
    } else {
      for (int m = DateMonth(from); m <= DateMonth(to); ++m) put(DateYear(to), m);
    }
  }
}

void TzvOpenItemBalanceTable::GetFromMap(uint32_t date, double& debet, double& credit) const {
  debet = credit = 0;
  auto it = fMap.find(ARBalanceMonthKey(DateYear(date), DateMonth(date)));
  if (it == fMap.end()) return;
  debet = it->second.Debet;
  credit = it->second.credit;
}

namespace {

// Adds up the rows of the table's range as a party balance counts them: the dimension filter of
// the level (every row on level 0, none on a level above 3), a credit adding minus its amount to
// the credit. With a subAccount field, a row counts only when it names the party (both without
// leading blanks).
// A debit adds to the debit side; anything else is a credit, which counts down.
void AddToSide(int32_t debCred, double amount, double& debetAmount, double& creditAmount) {
  if (debCred != _cbDebet)
    creditAmount -= amount;
  else
    debetAmount += amount;
}

void SumRows(TzvTable& t, const std::string& dim, int32_t recordType, double& debetAmount, double& creditAmount) {
  if (recordType < 0 || recordType > 3) return;
  TzvField* dimField = recordType > 0 ? t.FieldByNameZv(kDimFields[recordType]) : nullptr;
  TzvField* amount = t.FieldByNameZv("Amount");
  TzvField* debCred = t.FieldByNameZv("DebCred");
  for (t.First(); !t.Eof(); t.Next()) {
    if (dimField != nullptr && StringMin(dimField->AsString(), dim) != 0) continue;
    AddToSide(debCred->AsInteger(), amount->AsFloat(), debetAmount, creditAmount);
  }
}

}  // namespace

bool OpenItemPartyBalance(TzvDefaultDatabase& db, TzvTable& ledger, TzvOpenItemBalanceTable& balance,
                          const std::string& number, uint32_t balanceFromDate, uint32_t balanceToDate,
                          const std::string& dim, int32_t recordType, double& debetAmount, double& creditAmount) {
  debetAmount = creditAmount = 0;
  if (balanceToDate == 0) return false;
  const int32_t period = ArAccountPeriodIdForDate(db, balanceFromDate, true);
  if (period == 0) return false;
  uint32_t periodFrom = 0, periodTo = 0;
  ArAccountPeriodDates(db, period, periodFrom, periodTo);
  const uint32_t from = balanceFromDate < periodFrom ? periodFrom : balanceFromDate;
  const uint32_t to = balanceToDate;
  balance.PrepareMap(number, recordType, dim);
  auto months = [&](int first, int last) {
    for (int m = first; m <= last; ++m) {
      double debet = 0, credit = 0;
      balance.GetFromMap(PackDate(m / 12, m % 12 + 1, 1), debet, credit);
      debetAmount += debet;
      creditAmount += credit;
    }
  };
  auto entries = [&](uint32_t a, uint32_t b) {
    ledger.SetIndexNumber(TzvOpenItemLedgerTable::kByPartyJournalDateOrigin);
    TzvTableState state(ledger);
    state.Range({Variant(number), Variant(static_cast<int32_t>(a))}, {Variant(number), Variant(static_cast<int32_t>(b))});
    SumRows(ledger, dim, recordType, debetAmount, creditAmount);
  };
  const bool fromFirst = DateDay(from) == 1;
  const bool toLast = IsLastDayInMonth(to);
  if (fromFirst && toLast) {
    months(MonthIndex(from), MonthIndex(to));
  } else if (fromFirst) {
    months(MonthIndex(from), MonthIndex(to) - 1);
    entries(FirstDayOfMonth(to), to);
  } else if (toLast) {
    months(MonthIndex(from) + 1, MonthIndex(to));
    entries(from, LastDayOfMonth(from));
  } else if (MonthIndex(from) == MonthIndex(to)) {
    entries(from, to);
  } else {
    months(MonthIndex(from) + 1, MonthIndex(to) - 1);
    entries(from, LastDayOfMonth(from));
    entries(FirstDayOfMonth(to), to);
  }
  return true;
}

void AddPartyJournalLines(TzvDefaultDatabase& db, const std::string& account, const std::string& number,
                          uint32_t date, const std::string& dim, int32_t recordType, double& debetAmount,
                          double& creditAmount) {
  if (recordType < 0 || recordType > 3) return;
  const std::string party = _BOff_(number);
  gLedgerJournalLinesOfDay(db, account, date, [&](const TLedgerJournalLine& line) {
    if (recordType > 0 && StringMin(line.Dim[recordType - 1], dim) != 0) return;
    if (StringMin(_BOff_(line.SubAccount), party) != 0) return;
    AddToSide(line.DebCred, line.Amount, debetAmount, creditAmount);
  });
}

}  // namespace zv
