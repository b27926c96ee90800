// The ledger's sums for reports and formulas: the balance of a selection of accounts and
// dimensions over a date range (in local currency, or summed in the rows' own currencies) and
// the budget of a selection over a range of months of selected periods. Selections are the
// system's selection texts ("1000..1999,!1500", "40*"); dates are packed dates. Whole months of
// a balance come from the balance file's monthly buckets, only the broken months at the two
// ends from the posted transactions. Engine errors pass, the tables' ranges and filters removed.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// The sum of Amount (or CurAmount with returnCurAmount) of the posted transactions of the
// accounts and dimensions (recordType 1..3: department, project, fund on Dim1..Dim3; 0: every
// row) from fromDate to toDate; opening rows (Code 3) and the opening bucket count only with
// openingBalance; with fromJournals the lines of unposted journals in the range are added. A
// fromDate of 0 starts at the first day of the period holding toDate. Whole months are read
// from the buckets of each balance row only where the month, in that row's own period, lies in
// the range, so a range across a fiscal-year end takes no month of another year.
double AccountBalance(TzvDefaultDatabase& db, uint32_t fromDate, uint32_t toDate, const std::string& accounts,
                      const std::string& dims, int32_t recordType, bool openingBalance, bool fromJournals,
                      bool returnCurAmount);
// The sum of CurAmount of the same rows from fromDate to toDate; currencyCode ends as the code of
// the last row whose code differed from the one before it (the caller's when all share it). The
// amounts of different currencies are added as they stand.
double AccountCurrencyBalance(TzvDefaultDatabase& db, uint32_t fromDate, uint32_t toDate,
                              const std::string& accounts, const std::string& dims, int32_t recordType,
                              bool openingBalance, bool fromJournals, std::string& currencyCode);
// The budget of the model and level over the months monthFrom..monthTo (monthTo < monthFrom
// wraps over the year end) of the rows whose period is selected, plus Budget00 with
// openingSaldo. The account selection limits the rows only through its first and last value.
double GlBudGet(TzvDefaultDatabase& db, const std::string& periods, int32_t monthFrom, int32_t monthTo,
                const std::string& accounts, const std::string& dims, int32_t recordType, int32_t model,
                int32_t level, bool openingSaldo);

}  // namespace zv
