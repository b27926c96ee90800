// The system tables' demo steps, in the order they run: a step comes after the steps whose records
// it builds on. A new step of the module is one line here.
#include "tools/install/demo/system/bank_settings.h"
#include "tools/install/demo/system/menus_and_event_log.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr TzvDemoStep kSteps[] = {
    {"menus, languages, views and event log", FillSystemInstallation, FillSystemCompany},
    {"bank link settings", FillBankSettings, nullptr, {"public lists, printers and consolidation"}},
};

}  // namespace

extern const TzvDemoModule kSystemDemo{"system", kSteps};

}  // namespace zv
