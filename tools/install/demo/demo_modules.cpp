// The list of the modules that have demo steps, in module order (the ranks of
// scripts/check-layers): the one place a module's demo is named. Its steps go into its own list
// unit, tools/install/demo/<module>/<module>_demo.cpp, never here.
#include "tools/install/demo_steps.h"

namespace zv {

extern const TzvDemoModule kSystemDemo, kGeDemo, kArDemo, kGlDemo, kApDemo, kInDemo, kIpDemo,
    kIjDemo, kSoDemo, kPoDemo, kRcDemo, kPjDemo, kPrDemo, kOrDemo, kDoDemo, kEmDemo, kEdocsDemo,
    kEvDemo;

namespace {

const TzvDemoModule* const kDemoModules[] = {
    &kSystemDemo,
    &kGeDemo,
    &kArDemo,
    &kGlDemo,
    &kApDemo,
    &kInDemo,
    &kIpDemo,
    &kIjDemo,
    &kSoDemo,
    &kPoDemo,
    &kRcDemo,
    &kPjDemo,
    &kPrDemo,
    &kOrDemo,
    &kDoDemo,
    &kEmDemo,
    &kEdocsDemo,
    &kEvDemo,
};

}  // namespace

std::span<const TzvDemoModule* const> DemoModules() { return kDemoModules; }

}  // namespace zv
