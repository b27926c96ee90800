#pragma once

// The kinds of record a customer-relations attribute can be linked to, by view id (module times
// 256 plus the table's number), with their display names.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zv {

// The seven attribute link tables by view id. The vocabulary lies below the engine's table ids,
// so the view ids are named here for the modules that pick among the link tables.
enum TAttributeLinkTable : int32_t {
  kAttributeLinkProspects = 11264,
  kAttributeLinkCustomers = 8448,
  kAttributeLinkEmployees = 10250,
  kAttributeLinkVendors = 8704,
  kAttributeLinkMembers = 10496,
  kAttributeLinkItems = 9216,
  kAttributeLinkSalesPersons = 10251,
};

// One entry of the choice list of attribute link tables.
struct TableNameEntry {
  std::string Name;
  int32_t ViewId;
};

using TableNameList = std::vector<TableNameEntry>;

// The display name of one of the seven attribute link tables (formatted, so translatable); the
// empty text for any other view id. Any thread.
std::string GetTableName(int32_t viewId);

// Fills `list` with the seven attribute link tables in choice-list order (not sorted). An existing
// list is cleared first; an empty pointer gets a new list, which the caller then owns.
void GetTableNames(std::unique_ptr<TableNameList>& list);

}  // namespace zv
