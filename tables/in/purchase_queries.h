// The item's purchase price and vendor queries of the database: the price in a wanted currency,
// the vendor of the newest receipt and what was last paid him, the main supplier, and the item's
// sales VAT code and current cost price. Each works on the facade's shared tables and leaves them
// on what it found (callers rely on it); a range or a field switch it sets is undone before it
// returns, also when it raises.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;
class InItemVendorObject;

// The item's SalesTaxCode; '' for an unknown item.
std::string ItemSalesTaxCode(TzvDefaultDatabase& db, const std::string& itemCode);
// The item's CostPrice; 0 for an unknown item.
double ItemCurrentCostPrice(TzvDefaultDatabase& db, const std::string& itemCode);

// The item's purchase price in the currency (empty: the item's own): the vendor's last purchase
// price when the vendor sells the item and trades in that currency and the price is not zero;
// else the item's PurchasePrice, converted from the item's currency at the buying rates of the
// date (0: today) when the currency differs. 0 for an unknown item.
double GetPurchasePrice(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& vendor,
                        const std::string& currencyCode, uint32_t aDate);

// The vendor (right-justified in 12) of the item's newest stock receipt by a goods receipt,
// inventory journal or opening row (transaction codes 8, 5 and 0); '' when there is none.
std::string GetLastVendorPurchasedBy(TzvDefaultDatabase& db, const std::string& itemCode);
// The shared item-vendor table's record object on the last vendor's row of the item; null when
// there is no last vendor or no such row.
InItemVendorObject* GetLastVendorObj(TzvDefaultDatabase& db, const std::string& itemCode);
// That row's LastPurchasePrice / LastPurchaseDiscount; 0 without it.
double LastVendorsPurchasePrice(TzvDefaultDatabase& db, const std::string& itemCode);
double LastVendorsDiscount(TzvDefaultDatabase& db, const std::string& itemCode);

// The item's main supplier: out of vendor-as-publisher mode (setting 158 at 0) the card's
// PrimarySupplier when it is an existing vendor; else from the item's vendor rows the only one, the
// one marked MainSupplier, or the one with the latest purchase date (the first among equals). ''
// when none. mustBeChecked has no effect.
std::string PrimarySupplier(TzvDefaultDatabase& db, const std::string& itemCode, bool mustBeChecked);

}  // namespace zv
