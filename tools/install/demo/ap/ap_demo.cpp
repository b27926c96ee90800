// The payables' demo steps, in the order they run: a step comes after the steps whose records it
// builds on; After names the steps of other modules it must follow. A new step of the module is
// one line here.
#include "tools/install/demo/ap/ledger_journals.h"
#include "tools/install/demo/ap/vendor_entries.h"
#include "tools/install/demo/ap/vendor_invoices.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr TzvDemoStep kSteps[] = {
    {"ledger journals on a vendor", nullptr, FillJournalsCompany, {"payment batches, corrective actions, communications and opening balances"}},
    {"vendors and vendor invoices", nullptr, FillPayablesCompany, {"payment batches, corrective actions, communications and opening balances"}},
    {"vendor entries, interest notes, payments and requests", nullptr, FillPayablesLedgerCompany, {"payment batches, corrective actions, communications and opening balances"}},
};

}  // namespace

extern const TzvDemoModule kApDemo{"ap", kSteps};

}  // namespace zv
