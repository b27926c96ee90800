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

// Whether the bill of materials with number `number` (the second: of item `number`) is a
// production item (BOMType 0). A missing bill answers false, or with raiseIfNot raises the bill
// lookup's not-exists sentence; a bill of another type with raiseIfNot raises the not-exists
// sentence "Uppskrift er ekki framleiðsluvara" with the bill's number. Works on the shared head
// table, which stays on the bill found.
bool InBOMIsProduceItem(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool InBOMItemCodeIsProduceItem(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);

}  // namespace zv
