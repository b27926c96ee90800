// The donations' demo steps, in the order they run: a step comes after the steps whose records it
// builds on; After names the steps of other modules it must follow. A new step of the module is
// one line here.
#include "tools/install/demo/do/donor_journals.h"
#include "tools/install/demo/do/supporters_and_appeals.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr TzvDemoStep kSteps[] = {
    {"supporters and appeals", nullptr, FillSupportersAndAppealsCompany, {"cash registers and their workstations"}},
    {"donor journals and tax rebates", nullptr, FillDonorJournalsCompany, {}},
};

}  // namespace

extern const TzvDemoModule kDoDemo{"do", kSteps};

}  // namespace zv
