// The deposit module's demo steps, in the order they run: a step comes after the steps whose
// records it builds on; After names the steps of other modules it must follow. A new step of the
// module is one line here.
#include "tools/install/demo/rc/deposits.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr TzvDemoStep kSteps[] = {
    {"deposit barcodes, reports, machines and receipts", nullptr, FillDepositsCompany,
     {"sales invoices, quotes, misc values and margin rules"}},
};

}  // namespace

extern const TzvDemoModule kRcDemo{"rc", kSteps};

}  // namespace zv
