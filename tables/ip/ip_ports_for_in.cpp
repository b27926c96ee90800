// The item card asks the pricing rules whether its cost price may be typed, and to recompute its
// prices after a field was typed.
#include "tables/ip/ip_ports_for_in.h"

#include "tables/in/in_ports.h"
#include "tables/ip/item_price_calc.h"

namespace zv {

void InstallPricePortsForStock() {
  gInCostPriceChangeIsEnabled.Fill(&CostPriceChangeIsEnabled);
  gInCalculateItemPrices.Fill([](TzvDefaultDatabase& db, InItemObject& item, TzvField* changed, bool inPrTrItemForm) {
    return CalculateItemPrices(db, item, changed, inPrTrItemForm);
  });
}

}  // namespace zv
