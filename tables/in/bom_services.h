// Walks over the bills of materials of the company: whether a bill leads back to an item through
// its components' own bills, and the cost of a quantity of a produced item rolled up from its
// components. Both read through private tables of the database given, so no caller's position on
// a shared table moves.
#pragma once

#include <string>

namespace zv {

class TzvDefaultDatabase;

// Whether the bill of materials of `componentItem`, or a bill of one of its components, down any
// depth, has `item` as a component (or `componentItem` is `item`). Bills already walked are not
// walked again, so a cycle elsewhere ends the walk.
bool InBOMLeadsTo(TzvDefaultDatabase& db, const std::string& componentItem, const std::string& item);

// The cost of `quantityInBOM` of the produced item `number` from its bill of materials, through
// the components' cost prices and, for components produced ahead, their own bills. Raises
// zv::Exception for a missing item or bill, and for a bill that comes back to an item already on
// the way down, naming that item.
double CalculateCostPrice(TzvDefaultDatabase& db, const std::string& number, double quantityInBOM);

}  // namespace zv
