// The items that price project work (rates) must be items that are in use and are not stock
// items; the posting groups, rate codes, phases and tasks check theirs alike.
#pragma once

#include <string>

namespace zv {

class TzvDefaultDatabase;

struct TPjRateItem {
  bool Exists = false;
  bool Inactive = false;
  bool StockItem = false;  // ItemClass 0
};

// What the item file says of the code (an empty code is no item).
TPjRateItem PjRateItem(TzvDefaultDatabase& db, const std::string& code);

}  // namespace zv
