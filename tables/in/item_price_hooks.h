// The item card's price arithmetic lives with the pricing rules, which sit above the item card:
// the pricing module puts its functions here once at start-up, and the card calls them.
#pragma once

namespace zv {

class InItemObject;
class TzvDefaultDatabase;
class TzvField;

// Null members: the cost price may be typed, and nothing is recalculated.
struct TzvItemPriceHooks {
  // Whether the cost price may be typed on the card.
  bool (*CostPriceChangeIsEnabled)(TzvDefaultDatabase& db) = nullptr;
  // Recomputes the item's prices after `changed` (a field of item) was typed; false: nothing
  // was computed.
  bool (*CalculateItemPrices)(TzvDefaultDatabase& db, InItemObject& item, TzvField* changed,
                              bool inPrTrItemForm) = nullptr;
};
extern TzvItemPriceHooks ItemPriceHooks;

}  // namespace zv
