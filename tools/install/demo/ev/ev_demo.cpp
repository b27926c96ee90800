// The outside order system link's demo steps, in the order they run. A new step of the module is
// one line here.
#include "tools/install/demo/ev/outside_order_link.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr TzvDemoStep kSteps[] = {
    {"outside order link", nullptr, FillOutsideOrderLinkCompany},
};

}  // namespace

extern const TzvDemoModule kEvDemo{"ev", kSteps};

}  // namespace zv
