// Display names of the attribute link tables.

#include "vocabulary/attribute_link_tables.h"

#include "foundation/user_texts.h"

namespace zv {
namespace {

// One constant table serves both the lookup of a single name and the filling of the choice list,
// so a row's position decides its place in the list, and each name is formatted anew from its text
// number on every call.
struct LinkTable {
  int32_t ViewId;
  const char* Name;
  int32_t TextNumber;
};

// In the order of the choice list.
constexpr LinkTable kLinkTables[] = {
    {kAttributeLinkProspects, "Viðskiptamenn", 3021356},
    {kAttributeLinkCustomers, "Skuldunautar", 3021357},
    {kAttributeLinkEmployees, "Starfsmenn", 3021358},
    {kAttributeLinkVendors, "Lánardrottnar", 3021359},
    {kAttributeLinkMembers, "Félagar", 3021360},
    {kAttributeLinkItems, "Birgðir", 3021633},
    {kAttributeLinkSalesPersons, "Sölumenn", 3021634},
};

std::string DisplayName(const LinkTable& table) {
  return zvFormatString(table.Name, {}, table.TextNumber);
}

}  // namespace

std::string GetTableName(int32_t viewId) {
  for (const LinkTable& table : kLinkTables)
    if (table.ViewId == viewId) return DisplayName(table);
  return {};
}

void GetTableNames(std::unique_ptr<TableNameList>& list) {
  // Clearing keeps the caller's list object, so pointers to it stay valid, while references to its
  // old entries do not.
  if (list)
    list->clear();
  else
    list = std::make_unique<TableNameList>();
  for (const LinkTable& table : kLinkTables) list->push_back({DisplayName(table), table.ViewId});
}

}  // namespace zv
