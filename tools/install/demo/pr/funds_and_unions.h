// The demo's pension funds and labour unions: in the first company two funds and two unions with
// their lines (one union paid to special receivers only), each of the first three employees linked
// to a fund and a union, two collectors with a demo web-service login, and ledger-account rows of
// the day-work code by employee, ledger group, department and payout method; written through the
// tables.
#pragma once

namespace zv {

struct TzvDemoContext;

// The first company's funds, unions, collectors and code accounts; nothing for the others.
void FillPayrollFundsCompany(TzvDemoContext& context);

}  // namespace zv
