// The receivables' demo steps, in the order they run: a step comes after the steps whose records it
// builds on; After names the steps of other modules it must follow. A new step of the module is
// one line here.
#include "tools/install/demo/ar/activities_and_time_clock.h"
#include "tools/install/demo/ar/budget_customers.h"
#include "tools/install/demo/ar/carriers.h"
#include "tools/install/demo/ar/crm_lists_and_prospects.h"
#include "tools/install/demo/ar/customer_entries.h"
#include "tools/install/demo/ar/periods_taxes_and_persons.h"
#include "tools/install/demo/ar/terms_and_customers.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr TzvDemoStep kSteps[] = {
    {"carriers", nullptr, FillCarriersCompany},
    {"periods, dimensions, taxes, groups and persons", nullptr, FillPeriodsTaxesAndPersonsCompany},
    {"customers of the sales budget", nullptr, FillBudgetCustomersCompany},
    {"terms, ledger codes and customers", FillReceivablesInstallation, FillReceivablesCompany, {"periods, journal texts and ledger transactions"}},
    {"customer entries, settlements and contacts", nullptr, FillReceivablesLedgerCompany, {"periods, journal texts and ledger transactions"}},
    {"activities and time clock", nullptr, FillActivitiesCompany, {"periods, journal texts and ledger transactions"}},
    {"CRM lists, prospects and attributes", nullptr, FillCrmCompany, {"vendor entries, interest notes, payments and requests"}},
};

}  // namespace

extern const TzvDemoModule kArDemo{"ar", kSteps};

}  // namespace zv
