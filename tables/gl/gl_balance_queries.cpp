#include "tables/gl/gl_balance_queries.h"

#include <functional>
#include <utility>
#include <vector>

#include "engine/selection_list.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ge/account_periods.h"
#include "tables/gl/gl_balances.h"
#include "tables/gl/gl_budget.h"
#include "tables/gl/gl_journal_line.h"
#include "tables/gl/gl_periods.h"
#include "tables/gl/gl_trans.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

// The selections of one query, and the row tests every reading shares.
struct TQuery {
  TSelectionList Accounts, Dims;
  int32_t RecordType = 0;
  bool Opening = false;

  TQuery(const std::string& accounts, const std::string& dims, int32_t recordType, bool opening)
      : RecordType(recordType), Opening(opening) {
    Accounts.SetSelection(accounts, vtString, false);
    Dims.SetSelection(dims, vtString, false);
  }
  // Account, dimension and opening tests of a transaction or journal line.
  bool Passes(TzvTable& t) const {
    if (!Accounts.Valid(t.FieldByNameZv("Account")->AsString())) return false;
    if (RecordType >= _cbDim1 && RecordType <= _cbDim3 &&
        !Dims.Valid(t.FieldByNameZv("Dim" + std::to_string(RecordType))->AsString()))
      return false;
    return Opening || t.FieldByNameZv("Code")->AsInteger() != _cbJLineOpening;
  }
};

// Removes what a reading put on a table, also when it failed.
class TReading {
public:
  explicit TReading(TzvTable& t) : t_(t) {}
  ~TReading() {
    try {
      t_.CancelRange();
      t_.ClearFilter();
      t_.SetFiltered(false);
    } catch (...) {
    }
  }
  TReading(const TReading&) = delete;
  TReading& operator=(const TReading&) = delete;

private:
  TzvTable& t_;
};

// Calls `row` for each posted transaction from `from` to `to` that passes the tests.
void ForTransactions(TzvDefaultDatabase& db, const TQuery& q, uint32_t from, uint32_t to,
                     const std::function<void(TzvTable&)>& row) {
  TzvTable& t = db.SharedTable(&k_TTableGlTGransClass);
  TReading reading(t);
  t.SetIndexNumber(_TTableGlTGrans::kByJournalDateAccountCode);
  t.SetRange({Variant(static_cast<int32_t>(from)), Variant(q.Accounts.FirstValue())},
             {Variant(static_cast<int32_t>(to)), Variant(q.Accounts.LastValue())});
  for (t.First(); !t.Eof(); t.Next())
    if (q.Passes(t)) row(t);
}

// Calls `row` for each line of the unposted journals dated from `from` to `to` that passes.
void ForJournalLines(TzvDefaultDatabase& db, const TQuery& q, uint32_t from, uint32_t to,
                     const std::function<void(TzvTable&)>& row) {
  TzvTable& t = db.SharedTable(IDTABLEGLJOURNALLINE);
  TReading reading(t);
  t.SetIndexNumber(_TTableGLJournalLine::kByAccountJournalDate);
  t.SetRange({Variant(q.Accounts.FirstValue())}, {Variant(q.Accounts.LastValue())});
  TzvField* date = t.FieldByNameZv("JournalDate");
  t.Filter(date, Variant(static_cast<int32_t>(from)), _GeEq, false);
  t.Filter(date, Variant(static_cast<int32_t>(to)), _LeEq, false);
  t.SetFiltered(true);
  for (t.First(); !t.Eof(); t.Next())
    if (q.Passes(t)) row(t);
}

double SumOf(TzvDefaultDatabase& db, const TQuery& q, uint32_t from, uint32_t to, const char* field) {
  double sum = 0;
  ForTransactions(db, q, from, to, [&](TzvTable& t) { sum += t.FieldByNameZv(field)->AsFloat(); });
  return sum;
}

// Year * 12 + month - 1 of a packed date: months compare as numbers.
int MonthIndex(uint32_t date) { return DateYear(date) * 12 + DateMonth(date) - 1; }

struct TPeriodSpan {
  std::string Id;
  uint32_t Start, End;
};

// The periods by their dates, in the order they end. The id is only the key of their balance
// rows: ids need not sort as their dates do.
std::vector<TPeriodSpan> PeriodSpans(TzvDefaultDatabase& db) {
  auto& t = static_cast<_TTableGeAccountPeriod&>(db.SharedTable(&k_TTableGeAccountPeriodClass));
  t.CancelRange();
  t.SetIndexNumber(_TTableGeAccountPeriod::kByToDate);
  std::vector<TPeriodSpan> spans;
  GeAccountPeriodObject& o = t.Obj();
  for (t.First(); !t.Eof(); t.Next())
    spans.push_back({o.PeriodId->AsString(), o.FromDate->AsDate(), o.ToDate->AsDate()});
  return spans;
}

// The whole months w1..w2: from the buckets of the balance rows of each period holding some of
// them, each month placed in its own period; the months that no period holds have no buckets
// of their own (their rows sit in period "0" together) and are summed from the transactions.
double WholeMonths(TzvDefaultDatabase& db, const TQuery& q, uint32_t w1, uint32_t w2) {
  const int first = MonthIndex(w1), last = MonthIndex(w2);
  std::vector<bool> read(static_cast<size_t>(last - first + 1), false);
  auto& t = static_cast<_TTableGLAccBalance&>(db.SharedTable(&k_TTableGLAccBalanceClass));
  double sum = 0;
  GLAccBalanceObject& o = t.Obj();
  for (const TPeriodSpan& p : PeriodSpans(db)) {
    if (p.Start == 0 || p.End < p.Start) continue;
    // The ledger keeps a period's buckets under its id as a number: a period named otherwise has
    // its buckets in period "0" with those of dates in no period, so its months come from the rows.
    const std::string id = _BOff_(p.Id);
    if (id.empty() || id.size() > 9 || id.find_first_not_of("0123456789") != std::string::npos ||
        id.find_first_not_of('0') == std::string::npos)
      continue;
    // At most twelve months of a period: a longer one would read a bucket twice.
    const int from = std::max(MonthIndex(p.Start), first);
    const int to = std::min({MonthIndex(p.End), last, MonthIndex(p.Start) + 11});
    if (from > to) continue;
    TReading reading(t);
    t.SetIndexNumber(_TTableGLAccBalance::kByAccountPeriodAccountNumberRecordType);
    t.SetRange({Variant(p.Id), Variant(q.Accounts.FirstValue())}, {Variant(p.Id), Variant(q.Accounts.LastValue())});
    for (t.First(); !t.Eof(); t.Next()) {
      if (o.RecordType->AsInteger() != q.RecordType) continue;
      if (!q.Accounts.Valid(o.AccountNumber->AsString())) continue;
      if (q.RecordType >= _cbDim1 && q.RecordType <= _cbDim3 && !q.Dims.Valid(o.Dim->AsString())) continue;
      if (q.Opening) sum += t.GetDebet(0)->AsFloat() - t.GetCredit(0)->AsFloat();
      for (int m = from; m <= to; ++m)
        if (!read[static_cast<size_t>(m - first)]) {
          const int month = m % 12 + 1;
          sum += t.GetDebet(month)->AsFloat() - t.GetCredit(month)->AsFloat();
        }
    }
    for (int m = from; m <= to; ++m) read[static_cast<size_t>(m - first)] = true;
  }
  // Each run of months outside every period, from the transactions.
  for (int m = first; m <= last;) {
    if (read[static_cast<size_t>(m - first)]) {
      ++m;
      continue;
    }
    int end = m;
    while (end < last && !read[static_cast<size_t>(end + 1 - first)]) ++end;
    const uint32_t runStart = PackDayMounthYear(1, m % 12 + 1, m / 12);
    const uint32_t runEnd = LastDayOfMonth(PackDayMounthYear(1, end % 12 + 1, end / 12));
    sum += SumOf(db, q, runStart, runEnd, "Amount");
    m = end + 1;
  }
  return sum;
}

}  // namespace

double AccountBalance(TzvDefaultDatabase& db, uint32_t fromDate, uint32_t toDate, const std::string& accounts,
                      const std::string& dims, int32_t recordType, bool openingBalance, bool fromJournals,
                      bool returnCurAmount) {
  const TQuery q(accounts, dims, recordType, openingBalance);
  double sum = 0;
  if (returnCurAmount) {
    sum = SumOf(db, q, fromDate, toDate, "CurAmount");
  } else {
    if (fromDate == 0) {
      uint32_t start = 0, end = 0;
      AccountPeriodForDate(db, toDate, start, end);
      fromDate = start;
    }
    // A range that ends before it begins holds no row: its broken months would read outside it.
    if (fromDate > toDate) return 0;
    const uint32_t w1 = DateDay(fromDate) == 1 ? fromDate : FirstDayOfMonth(IncMonth(fromDate, 1));
    const uint32_t w2 = IsLastDayInMonth(toDate) ? toDate : LastDayOfMonth(DecMonth(toDate, 1));
    const bool sameMonth = DateYear(fromDate) == DateYear(toDate) && DateMonth(fromDate) == DateMonth(toDate);
    const uint32_t headEnd = sameMonth ? toDate : LastDayOfMonth(fromDate);
    const uint32_t tailStart = sameMonth ? fromDate : FirstDayOfMonth(toDate);
    if (!(DateDay(fromDate) == 1 && IsLastDayInMonth(headEnd))) sum += SumOf(db, q, fromDate, headEnd, "Amount");
    if (tailStart != fromDate && !IsLastDayInMonth(toDate)) sum += SumOf(db, q, tailStart, toDate, "Amount");
    if (w1 < w2) sum += WholeMonths(db, q, w1, w2);
  }
  if (fromJournals) {
    const char* field = returnCurAmount ? "CurAmount" : "Amount";
    ForJournalLines(db, q, fromDate, toDate, [&](TzvTable& t) { sum += t.FieldByNameZv(field)->AsFloat(); });
  }
  return sum;
}

double AccountCurrencyBalance(TzvDefaultDatabase& db, uint32_t fromDate, uint32_t toDate,
                              const std::string& accounts, const std::string& dims, int32_t recordType,
                              bool openingBalance, bool fromJournals, std::string& currencyCode) {
  const TQuery q(accounts, dims, recordType, openingBalance);
  double sum = 0;
  auto add = [&](TzvTable& t) {
    const std::string code = t.FieldByNameZv("CurrencyCode")->AsString();
    if (StringMin(code, currencyCode) != 0) currencyCode = code;
    sum += t.FieldByNameZv("CurAmount")->AsFloat();
  };
  ForTransactions(db, q, fromDate, toDate, add);
  if (fromJournals) ForJournalLines(db, q, fromDate, toDate, add);
  return sum;
}

double GlBudGet(TzvDefaultDatabase& db, const std::string& periods, int32_t monthFrom, int32_t monthTo,
                const std::string& accounts, const std::string& dims, int32_t recordType, int32_t model,
                int32_t level, bool openingSaldo) {
  TSelectionList periodList;
  periodList.SetSelection(periods, vtString, false);
  const TQuery q(accounts, dims, recordType, true);
  auto& t = static_cast<_TTableGLBudget&>(db.SharedTable(&k_TTableGLBudgetClass));
  TReading reading(t);
  GLBudgetObject& o = t.Obj();
  t.SetIndexNumber(_TTableGLBudget::kByAccountNumberAccountPeriodBudgetModel);
  t.SetRange({Variant(q.Accounts.FirstValue())}, {Variant(q.Accounts.LastValue())});
  t.Filter(o.RecordType, Variant(recordType), _Eq, false);
  t.Filter(o.BudgetModel, Variant(model), _Eq, false);
  t.Filter(o.BudgetLevel, Variant(level), _Eq, false);
  t.SetFiltered(true);
  auto months = [&](int from, int to, double& sum) {
    for (int m = std::max(from, 1); m <= std::min(to, 12); ++m) sum += t.getBudget(m)->AsFloat();
  };
  double sum = 0;
  for (t.First(); !t.Eof(); t.Next()) {
    if (!periodList.Valid(o.AccountPeriod->AsString())) continue;
    const int32_t type = o.RecordType->AsInteger();
    if (recordType == _cbNoDimensions && type != _cbNoDimensions) continue;
    if (recordType >= _cbDim1 && recordType <= _cbDim3 && (type != recordType || !q.Dims.Valid(o.Dim->AsString())))
      continue;
    if (openingSaldo) sum += t.getBudget(0)->AsFloat();
    if (monthTo < monthFrom) {
      if (monthFrom <= 12) months(monthFrom, 12, sum);
      if (monthTo > 0) months(1, monthTo, sum);
    } else {
      months(monthFrom, monthTo, sum);
    }
  }
  return sum;
}

}  // namespace zv
