// The database's valuation of stock leaving it and its count of an item's sales: the cost price
// by the item's cost method (the card's, the average of what is in stock, first in first out),
// and the quantity sold all time or in a date interval. Everything is read on the database passed
// in, through its shared tables or fresh tables of its own.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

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

// The item's quantity sold per the sales totals, all periods; 0 for an unknown item.
double TotalSaleForItem(TzvDefaultDatabase& db, const std::string& itemCode);
// The item's quantity sold from dateFrom to dateTo (packed; both 0: all time), with the older
// system's sales history: whole months from the sales totals, the partial months at the ends from
// the posted sales lines. dateTo before dateFrom counts the history alone. useMultiplayer has no
// effect. 0 for an unknown item.
double TotalPeriodSaleForItem(TzvDefaultDatabase& db, const std::string& itemCode, uint32_t dateFrom,
                              uint32_t dateTo, bool useMultiplayer);

}  // namespace zv
