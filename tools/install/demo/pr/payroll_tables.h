#pragma once

namespace zv {

struct TzvDemoContext;

// Company FT's payroll: this year's payroll year, tax cards, pay table 1 in two versions, work
// periods, opening balances, a guaranteed wage, a pay run with its journal, payment info, pay
// slips and bank payments with their details. Nothing for the other companies.
void FillPayrollTablesCompany(TzvDemoContext& context);

}  // namespace zv
