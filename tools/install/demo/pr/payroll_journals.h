#pragma once

namespace zv {

struct TzvDemoContext;

// Company FT's payroll entries: an open payroll journal with lines for two employees and a posted
// one, last year's wage statements of two employees, a void pay slip, a project pay rate, an
// active extra job, a payroll task with its ledger account, a standing deduction code, absences
// (one from the time clock), estimated salaries, a subtraction, two deductions (one in a payment
// batch) and a leave-hours adjustment. Nothing for the other companies.
void FillPayrollJournalsCompany(TzvDemoContext& context);

}  // namespace zv
