// The database's valuation of stock leaving it and its count of an item's sales: the cost price
// by the item's cost method (the card's, the average of what is in stock, first in first out). Everything is read on the database passed
// in, through its shared tables or fresh tables of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dataset/variant.h"

namespace zv {

class TzvDefaultDatabase;
class TzvTable;

// The cost price of `quantity` of the item leaving the warehouse, by the item's CostMethod: 0 the
// card's CostPrice; 1 the average cost of the units in stock; 2 first in first out; 3 and any other
// method the current cost price given. Stock is walked back from the newest stock transaction of
// the item (in the warehouse, when warehouses are in use) until the receipts cover what is on hand
// (plus oldQuantity, the line's quantity before the change, unless fromInventory); a shortfall is
// valued at the card's cost price. fromInventory turns the quantity's sign (journals count stock
// in). An unknown item, one whose cost is typed on the invoice, and item classes 5 and 7 answer
// currentCostPrice; a zero quantity answers 0. Never raises for missing data; cancels the range
// it sets on the shared stock-transaction table, also when it raises.
double CostPriceByMethod(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& wareHouse,
                         double oldQuantity, double quantity, double currentCostPrice, bool fromInventory);

// The sum of the Quantity field over the range from..to of the table's index; the range is
// cancelled before it returns, also when it raises.
double SumQuantity(TzvTable& t, int index, const std::vector<Variant>& from, const std::vector<Variant>& to);

}  // namespace zv
