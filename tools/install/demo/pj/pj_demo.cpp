// The projects' demo steps, in the order they run: a step comes after the steps whose records it
// builds on; After names the steps of other modules it must follow. A new step of the module is
// one line here.
#include "tools/install/demo/pj/projects.h"
#include "tools/install/demo/pj/project_plans.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr TzvDemoStep kSteps[] = {
    {"projects", nullptr, FillProjectsCompany, {"collection letters, statements and person columns"}},
    {"project plans, stock lines and ledger bookings", nullptr, FillProjectPlansCompany, {"bookings"}},
};

}  // namespace

extern const TzvDemoModule kPjDemo{"pj", kSteps};

}  // namespace zv
