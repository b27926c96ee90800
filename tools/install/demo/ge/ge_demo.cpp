// The general tables' demo steps, in the order they run: a step comes after the steps whose records
// it builds on. A new step of the module is one line here.
#include "tools/install/demo/ge/currency_rates.h"
#include "tools/install/demo/ge/public_lists.h"
#include "tools/install/demo/ge/users_and_staff.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr TzvDemoStep kSteps[] = {
    {"public lists, printers and consolidation", FillPublicListsDemo, FillPublicCompanyDemo, {"carriers"}},
    {"users, staff and rights", nullptr, FillUsersCompany, {"carriers"}},
    {"currencies and their rates", FillCurrencyRatesInstallation, nullptr, {"periods, dimensions, taxes, groups and persons"}},
};

}  // namespace

extern const TzvDemoModule kGeDemo{"ge", kSteps};

}  // namespace zv
