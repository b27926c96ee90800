// Demo funds and remittance journals: fund categories and three funds per company with the
// journals' fund columns; in the first company an open journal, six months of posted journals of
// one employer for its members (the member register follows the posted lines), a ledger row of one
// journal, fund transactions, a fund amount set-up and a bank transaction paying a journal.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillFundsAndRemittancesCompany(TzvDemoContext& context);

// The union fee, sickness and holiday funds (fund types 1, 5 and 4 of the remittance files).
inline constexpr const char* kDemoUnionFeeFund = "F1";
inline constexpr const char* kDemoSicknessFund = "S1";
inline constexpr const char* kDemoHolidayFund = "O1";
// The union the demo journals are for, and the members its employer remits for.
inline constexpr const char* kDemoJournalUnion = "F2009";
inline constexpr const char* kDemoRemittedMembers[] = {"1503802009", "2207752089", "0309912069", "1112652089",
                                                       "2802882099"};

}  // namespace zv
