#include "tables/ap/ap_balance.h"

#include <cstdio>

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "lookups/payables_lookups.h"
#include "tables/ap/ap_trans.h"
#include "tables/ar/ar_ledger_values.h"
#include "tables/ge/account_periods.h"
#include "tables/gl/gl_journal_line.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_APVBAL_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"RecordType", AltCollate("Dim"), "Vendor", AltCollate("AccountPeriod")}},
    {kdModifiable, {"Vendor", "RecordType", AltCollate("Dim"), AltCollate("AccountPeriod")}},
    {kdModifiable, {AltCollate("AccountPeriod"), "Vendor", "RecordType", AltCollate("Dim")}},
};

// Cancels the range of a table when the read ends, however it ends.
class RangeGuard {
public:
  explicit RangeGuard(TzvTable& table) : fTable(table) {}
  ~RangeGuard() { fTable.CancelRange(); }
  RangeGuard(const RangeGuard&) = delete;
  RangeGuard& operator=(const RangeGuard&) = delete;

private:
  TzvTable& fTable;
};

// A month counted from year 0, so that a run of months is a run of integers.
int MonthIndex(uint32_t date) { return DateYear(date) * 12 + DateMonth(date) - 1; }

}  // namespace

constinit const TzvTableLayout kAPVendorBalanceLayout{
    .PhysicalName = "APVBAL", .TableId = IDTABLEAPVENDORBALANCE, .DisplayName = "Staða lánardrottna",
    .Fields = kFields, .RecordLength = 1013, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableAPVendorBalanceClass};

ZV_TABLE_CLASS(_TTableAPVendorBalance, kTzvTableClass);

_TTableAPVendorBalance::_TTableAPVendorBalance(TzvDatabase* database)
    : TzvRecordTable(database, kAPVendorBalanceLayout) {}

TzvField* _TTableAPVendorBalance::KindBucket(int32_t kind, bool debit, int month) {
  // exchange differences, interest and the rest have no kind bucket
  return kind == 4 ? GetInvoicePayment(month) : TzvOpenItemBalanceTable::KindBucket(kind, debit, month);
}

void ApVendorBalance(TzvDefaultDatabase& db, const std::string& number, uint32_t balanceFromDate,
                     uint32_t balanceToDate, const std::string& dim, int32_t recordType, double& debetAmount,
                     double& creditAmount, bool getFromJournals) {
  debetAmount = creditAmount = 0;
  if (balanceToDate == 0) return;
  const int32_t period = ArAccountPeriodIdForDate(db, balanceFromDate, true);
  if (period == 0) return;
  uint32_t periodFrom = 0, periodTo = 0;
  ArAccountPeriodDates(db, period, periodFrom, periodTo);
  const uint32_t from = balanceFromDate < periodFrom ? periodFrom : balanceFromDate;
  const uint32_t to = balanceToDate;
  auto& balance = static_cast<_TTableAPVendorBalance&>(db.SharedTable(&k_TTableAPVendorBalanceClass));
  balance.PrepareMap(number, recordType, dim);
  auto counts = [&](TzvField* d1, TzvField* d2, TzvField* d3) {
    if (recordType == 0) return true;
    TzvField* dims[] = {d1, d2, d3};
    return recordType >= 1 && recordType <= 3 && StringMin(dims[recordType - 1]->AsString(), dim) == 0;
  };
  auto add = [&](int32_t debCred, double amount) {
    if (debCred != 0)
      creditAmount -= amount;
    else
      debetAmount += amount;
  };
  auto months = [&](int first, int last) {
    for (int m = first; m <= last; ++m) {
      double debet = 0, credit = 0;
      balance.GetFromMap(PackDate(m / 12, m % 12 + 1, 1), debet, credit);
      debetAmount += debet;
      creditAmount += credit;
    }
  };
  auto ledger = [&](uint32_t a, uint32_t b) {
    auto& t = static_cast<_TTableAPTrans&>(db.SharedTable(&k_TTableAPTransClass));
    APTransObject& o = t.Obj();
    t.SetIndexNumber(2);
    t.SetRange({Variant(number), Variant(static_cast<int32_t>(a))}, {Variant(number), Variant(static_cast<int32_t>(b))});
    RangeGuard guard(t);
    for (t.First(); !t.Eof(); t.Next())
      if (counts(o.Dim1, o.Dim2, o.Dim3)) add(o.DebCred->AsInteger(), o.Amount->AsFloat());
  };
  const bool fromFirst = DateDay(from) == 1;
  const bool toLast = IsLastDayInMonth(to);
  if (fromFirst && toLast) {
    months(MonthIndex(from), MonthIndex(to));
  } else if (fromFirst) {
    months(MonthIndex(from), MonthIndex(to) - 1);
    ledger(FirstDayOfMonth(to), to);
  } else if (toLast) {
    ledger(from, LastDayOfMonth(from));
    months(MonthIndex(from) + 1, MonthIndex(to));
  } else if (MonthIndex(from) == MonthIndex(to)) {
    ledger(from, to);
  } else {
    ledger(from, LastDayOfMonth(from));
    months(MonthIndex(from) + 1, MonthIndex(to) - 1);
    ledger(FirstDayOfMonth(to), to);
  }
  if (!getFromJournals) return;
  TzvTable* group = ApLedgerCode(db, number);
  if (group == nullptr) return;
  const std::string account = group->FieldByNameZv("LedgerAccount")->AsString();
  auto& lines = static_cast<_TTableGLJournalLine&>(db.SharedTable(&k_TTableGLJournalLineClass));
  GLJournalLineObject& l = lines.Obj();
  lines.SetIndexNumber(4);
  lines.SetRange({Variant(account), Variant(static_cast<int32_t>(to))},
                 {Variant(account), Variant(static_cast<int32_t>(to))});
  RangeGuard guard(lines);
  for (lines.First(); !lines.Eof(); lines.Next())
    if (counts(l.Dim1, l.Dim2, l.Dim3) && StringMin(_BOff_(l.SubAccount->AsString()), _BOff_(number)) == 0)
      add(l.DebCred->AsInteger(), l.Amount->AsFloat());
}

}  // namespace zv
