// The fishermen's pay demo steps, in the order they run: a step comes after the steps whose
// records it builds on. A new step of the module is one line here.
#include "tools/install/demo/pr/fishing_pay_runs.h"
#include "tools/install/demo/pr/fishing_trips.h"
#include "tools/install/demo/pr/funds_and_unions.h"
#include "tools/install/demo/pr/payroll_journals.h"
#include "tools/install/demo/pr/payroll_tables.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr TzvDemoStep kSteps[] = {
    {"fishermen's pay and payment codes", FillFishermenInstallation, FillFishermenCompany, {"collection letters, statements and person columns"}},
    {"pension funds, unions, collectors and payment-code accounts", nullptr, FillPayrollFundsCompany, {"hotel rooms and room bookings"}},
    {"payroll years, tax cards, pay tables, pay runs and pay slips", nullptr, FillPayrollTablesCompany, {"purchase orders and customs codes"}},
    {"payroll journals, statements, absences and deductions", nullptr, FillPayrollJournalsCompany, {"items, units, barcodes, item vendors and prices", "payment batches, corrective actions, communications and opening balances"}},
    {"fishing pay runs and prepayment periods", nullptr, FillFishingPayRunsCompany, {"fishermen's pay and payment codes", "payroll journals, statements, absences and deductions"}},
};

}  // namespace

extern const TzvDemoModule kPrDemo{"pr", kSteps};

}  // namespace zv
