/*
 * Keeps the owned price rows in a vector: new rows go at the end, and reading or replacing one
 * first passes the same index check.
 */
#include "tables/in/item_price_info.h"

#include <string>

#include "foundation/exception.h"

namespace zv {

// Pops the rows one by one, since a vector's own destructor promises no order.
TItemPriceInfo::~TItemPriceInfo() {
  while (!fResourcePrices.empty()) fResourcePrices.pop_back();
}

void TItemPriceInfo::AddResourcePrice(std::unique_ptr<TzvEMResourcePrice> price) {
  fResourcePrices.push_back(std::move(price));
}

void TItemPriceInfo::CheckIndex(int index) const {
  // The message counts from one: index 3 in a list of three is reported as 4.
  if (index < 0 || index >= ResourcePricesCount())
    throw Exception("Verðupplýsingar vörunnar hafa ekkert " + std::to_string(index + 1) + ". auðlindaverð.");
}

TzvEMResourcePrice& TItemPriceInfo::GetResourcePrice(int index) const {
  CheckIndex(index);
  return *fResourcePrices[static_cast<size_t>(index)];
}

void TItemPriceInfo::SetResourcePrice(int index, std::unique_ptr<TzvEMResourcePrice> value) {
  CheckIndex(index);
  if (!value) throw Exception("Ekkert auðlindaverð er gefið til að setja sem " + std::to_string(index + 1) + ". auðlindaverð vörunnar.");
  fResourcePrices[static_cast<size_t>(index)] = std::move(value);
}

}  // namespace zv
