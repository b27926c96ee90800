// Every table whose record layout is declared in code, with the data folder its record file lives
// in. mkinstall makes an installation from this list; each module adds its tables here as it
// declares them.
#pragma once

#include <span>

namespace zv {

struct TzvTableLayout;

// The data folder of a record file: the installation's SYSTEM folder, its COMMON folder (in the
// country subfolder when the table is country dependent) or each company's own folder.
enum class TzvDataFolder { System, Common, Company };

struct TzvDeclaredTable {
  const TzvTableLayout* Layout;
  TzvDataFolder Folder;
  bool CountryDependent = false;
};

// The declared tables, in no particular order. Thread-safe (constant data).
std::span<const TzvDeclaredTable> DeclaredTables();

}  // namespace zv
