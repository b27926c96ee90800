// The item prices' demo steps, in the order they run: a step comes after the steps whose records it
// builds on; After names the steps of other modules it must follow. A new step of the module is
// one line here.
#include "tools/install/demo/ip/price_rules.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr TzvDemoStep kSteps[] = {
    {"price calculations, price rules and mix and match", nullptr, FillPricingCompany, {"supporters and bookings"}},
};

}  // namespace

extern const TzvDemoModule kIpDemo{"ip", kSteps};

}  // namespace zv
