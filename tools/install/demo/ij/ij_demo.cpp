// The inventory journals' demo steps, in the order they run: a step comes after the steps whose
// records it builds on. A new step of the module is one line here.
#include "tools/install/demo/ij/inventory_journals.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr TzvDemoStep kSteps[] = {
    {"inventory journals", nullptr, FillInventoryJournalsCompany, {"sales order lines"}},
};

}  // namespace

extern const TzvDemoModule kIjDemo{"ij", kSteps};

}  // namespace zv
