// Demo funds and remittance journals: fund categories and three funds per company with the
// journals' fund columns; in the first company the journals' union, a new workplace of the second
// employer, an open journal, six months of posted journals of one employer for its members (the
// member register follows the posted lines), ledger rows of two journals (the second settled),
// fund transactions, a fund amount set-up and a bank transaction paying a journal.
#pragma once

#include "tools/install/demo/or/careers_journals_and_meetings.h"

namespace zv {

struct TzvDemoContext;

void FillFundsAndRemittancesCompany(TzvDemoContext& context);

// The union fee, sickness and holiday funds (fund types 1, 5 and 4 of the remittance files).
inline constexpr const char* kDemoUnionFeeFund = "F1";
inline constexpr const char* kDemoSicknessFund = "S1";
inline constexpr const char* kDemoHolidayFund = "O1";
// The union the demo journals are for (a membership company of the first company, with its
// labour-union number, three digits as the remittance files carry it), and the members its
// employer remits for.
inline constexpr const char* kDemoJournalUnion = "F2009";
inline constexpr const char* kDemoJournalUnionName = "Félag járniðnaðarmanna";
inline constexpr const char* kDemoJournalUnionLabourNumber = "209";
inline constexpr const char* kDemoRemittedMembers[] = {"1503802009", "2207752089", "0309912069", "1112652089",
                                                       "2802882099"};
// The second employer of the union's members (kDemoEmployerB) has remitted nothing yet; its new
// workplace.
inline constexpr const char* kDemoRemittingEmployer = kDemoEmployerB;
inline constexpr const char* kDemoRemittingWorkplace = "20";
inline constexpr const char* kDemoRemittingWorkplaceName = "Smiðjan við Höfðabakka";

}  // namespace zv
