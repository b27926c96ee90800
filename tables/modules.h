// The modules of the data layer and what is derived from their registrations: the declared
// tables an installation holds and the table classes the registry hands out.
#pragma once

#include <span>
#include <vector>

namespace zv {

struct TzvTableLayout;
struct TzvTableModule;

// Every module of the data layer, in installation order. Thread-safe (constant data).
std::span<const TzvTableModule* const> DataLayerModules();

// Every declared layout of every module, module by module. Thread-safe.
std::vector<const TzvTableLayout*> DeclaredLayouts();

// Runs every module's start-up (the hooks of the facade core it serves). Idempotent and
// thread-safe; the program's start-up unit (tables/startup/) calls it.
void InstallDataLayerModules();
// Puts the class of every declared layout into the table registry. Idempotent and thread-safe;
// every connection runs it through the registry's hook (tables/startup/), a program or test may
// call it earlier.
void RegisterDataLayerTableClasses();

}  // namespace zv
