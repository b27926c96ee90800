// The ledger's questions about account periods: which period holds a date, whether a date or a
// month is closed, the user's default period, whether a voucher is already used in a period, and
// the dates the next VAT return covers. Each works on the facade's shared period table and leaves
// it on the record it found, so a caller may read the period's fields right after; none raises for
// a missing period, user row or voucher (they answer 0, '' or false), engine errors pass through.
// Dates are packed dates (year << 16 | month << 8 | day, 0 none). One thread: the facade's.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;
class GeAccountPeriodObject;

// The PeriodId of the first (last) period in period order, 0 when there is none.
int32_t FirstAccountPeriodId(TzvDefaultDatabase& db);
int32_t LastAccountPeriodId(TzvDefaultDatabase& db);

// The PeriodId of the period holding the date (FromDate <= date <= ToDate); with firstIfZero and
// a zero date the first period; 0 when none.
int32_t AccountPeriodIdForDate(TzvDefaultDatabase& db, uint32_t date, bool firstIfZero);
// The same, read back from the record found.
int32_t AccountPeriodId(TzvDefaultDatabase& db, uint32_t date, bool firstIfZero);
// Whether a period holds the date.
bool AccountPeriodExistsForDate(TzvDefaultDatabase& db, uint32_t date);
// The PeriodId of the period holding the date, else of the period that ends last, with that
// period's dates in from and to (0 both, and 0 answered, when there is no period at all).
int32_t AccountPeriodForDate(TzvDefaultDatabase& db, uint32_t date, uint32_t& from, uint32_t& to);
int32_t AccountPeriodForDate(TzvDefaultDatabase& db, uint32_t date);
// FromDate (start) or ToDate of the period holding the date; 0 when none. A period table already
// standing on a period that holds the date answers without a search.
uint32_t AccountStartPeriodIdForDate(TzvDefaultDatabase& db, uint32_t date, bool start);
// Whether both dates give the same period start (two dates in no period compare as the same).
bool AccountPeriodSame(TzvDefaultDatabase& db, uint32_t date1, uint32_t date2);
// Whether a period holds the date and the date is its ToDate (FromDate).
bool IsLastDayOfAccountPeriod(TzvDefaultDatabase& db, uint32_t date);
bool IsFirstDayOfAccountPeriod(TzvDefaultDatabase& db, uint32_t date);

// Whether the date may not be posted: no period holds it, the whole period is closed, or the
// date's month is closed in it.
bool AccountPeriodClosed(TzvDefaultDatabase& db, uint32_t date);
// Whether the named period is missing or the date's month is closed in it; the period's own
// closing is not read here.
bool MonthClosedInAccountPeriod(TzvDefaultDatabase& db, const std::string& period, uint32_t date);
// Whether the named period exists and holds the date.
bool DateWihinAccountPeriod(TzvDefaultDatabase& db, const std::string& period, uint32_t date);

// The logged-on user's default period in the current company, '' when the user has no row for
// the company or the period it names is gone; the period table stays on the period found.
std::string GetDefaultAccountPeriod(TzvDefaultDatabase& db);
// FromDate (ToDate) of the default period, 0 when there is none.
uint32_t FirstDayOfDefaultPeriod(TzvDefaultDatabase& db);
uint32_t LastDayOfDefaultPeriod(TzvDefaultDatabase& db);
// The years of FromDate and ToDate of the default period; both 0 without one.
void AccountPeriod(TzvDefaultDatabase& db, int32_t& startYear, int32_t& endYear);
// The dates of the named period, both 0 when it does not exist.
void AccountPeriod(TzvDefaultDatabase& db, const std::string& period, uint32_t& startDate,
                   uint32_t& endDate);
// The shared period table's record object after looking the period up: its fields hold the
// period when it was found. The object belongs to the facade.
GeAccountPeriodObject& AccountPeriodObj(TzvDefaultDatabase& db, const std::string& period);

// Whether a posted ledger row of the period carries the voucher, blanks ignored on both sides
// (vouchers are stored right-justified).
bool VoucherExistsInAccountPeriod(TzvDefaultDatabase& db, const std::string& period,
                                  const std::string& voucher);

// The dates of the next VAT return: from the month after the last VAT settlement posted on the
// settlement account (company control string 16657), else from the first day of the default
// period, as long as the VAT period of control number 16659 says. Without a settlement account
// both dates stay as the caller gave them.
void GetNextTaxPeriodDatesBasedOnLastPosting(TzvDefaultDatabase& db, uint32_t& dateFrom,
                                             uint32_t& dateTo);

}  // namespace zv
