// A module's registration: the declared layouts of its tables. Each tables/<mod>/ has one
// registration unit (<mod>_module.cpp) that defines its module; tables/modules.cpp lists the
// modules, and the installation maker and the class registration walk that list.
#pragma once

#include <span>

#include "engine/table_layout.h"

namespace zv {

// One module: its name, its layouts and its start-up, each naming the table class that works on it (none for
// a file no class opens yet). Constant data with static storage.
struct TzvTableModule {
  const char* Name;
  std::span<const TzvTableLayout* const> Layouts;
  // Installs the module's hooks of the facade core (none when null); run once per process at
  // start-up, before the first database is made.
  void (*Install)() = nullptr;
};

}  // namespace zv
