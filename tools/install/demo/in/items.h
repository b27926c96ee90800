// The items' demo records, per company: units "stk", "ks" (a box of 12) and "pal", item groups and
// a discount group, posting groups S001/S002 and I001/I002 on the demo accounts, about twenty items
// of classes 0, 1 and 4 (one numbered by its EAN-13, one priced in euros), unit links, barcodes,
// two vendors of each stock item (the first its main supplier), a payer share, a customer who may
// buy listed items only, and the price log of two price edits; all written through the tables.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillItemsCompany(TzvDemoContext& context);

// Records the demo's end-to-end test reaches for.
inline constexpr const char* kDemoBoxItem = "1001";          // counted in "stk", sold in "ks" of 12
inline constexpr const char* kDemoBoxItemBarcode = "5690000000015";
inline constexpr const char* kDemoEanItem = "5690000000060";  // an item numbered by its EAN-13
inline constexpr const char* kDemoEuroItem = "1005";
inline constexpr const char* kDemoVendor1 = "5101";
inline constexpr const char* kDemoVendor2 = "5102";
inline constexpr const char* kDemoRestrictedCustomer = "1708592009";
inline constexpr const char* kDemoPayer = "4405672079";
inline constexpr const char* kDemoPriceLogItem = "1002";

}  // namespace zv
