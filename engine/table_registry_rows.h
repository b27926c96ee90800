// The rows of the table registry as compiled-in data, split over three files by module block.
// Only the registry itself reads them.
#pragma once

#include <cstdint>
#include <span>

namespace zv::registry_rows {

// One table: its id, the name of the id's constant, the data file's stem and the name of the
// table class that works on it (nullptr when the table has none).
struct TableRegistryRow {
  int32_t Id;
  const char* Constant;
  const char* FileStem;
  const char* ClassName;
};

// The three parts in registry order: blocks 0x10 to 0x25, 0x26 to 0x28, 0x29 to 0x55.
std::span<const TableRegistryRow> RowsA();
std::span<const TableRegistryRow> RowsB();
std::span<const TableRegistryRow> RowsC();

}  // namespace zv::registry_rows
