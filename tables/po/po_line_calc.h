// The calculation of a purchase-order line when one of its fields changes: units, quantities
// ordered and delivered in both units, the vendor's price and discount, the price in the order
// currency, the cost price in the local currency, VAT percent, dimensions and amounts.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zv {

class InItemObject;
class PurchaseOrderHeadObject;
class PurchaseOrderLineObject;
class TzvDefaultDatabase;
class TzvField;

// The values of an item-vendor row the calculation reads; Found false for none.
struct TzvPoItemVendorRow {
  bool Found = false;
  double VendorItemPrice = 0, VendorItemDiscount = 0, LastPurchasePrice = 0;
  int32_t DeliveryTime = 0;
  std::string VendorItemCode, VendorItemDescription;
};

// What one calculation works on. `Item` is the record of the line's item (an empty record when
// none). ExactVendorRow answers the row of (Vendor, VendorItemCode, ItemCode), ItemVendorRow the
// row of (ItemCode, Vendor). PreviousQuantity is the line's Quantity as it was read (none for a
// new line).
struct TzvPoLineCalcContext {
  TzvDefaultDatabase& Db;
  PurchaseOrderHeadObject& Head;
  PurchaseOrderLineObject& Line;
  InItemObject& Item;
  std::function<TzvPoItemVendorRow()> ExactVendorRow;
  std::function<TzvPoItemVendorRow()> ItemVendorRow;
  std::optional<double> PreviousQuantity;
};

// Recalculates the line for a change of `field` (nullptr: the price in the order currency).
// Values are stored as computed, unrounded. Raises nothing of its own: look-ups that find nothing
// leave empty or zero values, and the line's validation reports what is missing.
void CalculatePoLine(TzvPoLineCalcContext& context, TzvField* field);

// Stock units per purchase unit of the line: with unit codes the line unit's link quantity, else
// the item's PurchaseUnitQuantity (1 when either is zero).
double PoLineUnitFactor(TzvDefaultDatabase& db, PurchaseOrderLineObject& line, InItemObject& item);

}  // namespace zv
