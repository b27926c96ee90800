// The purchase-order demo of each company: vendor 5102 trading in euros, item 1001 bought by the
// box of 12, an order from each demo vendor with lines of the box item, a plain item and the euro
// item and their texts, one line delivered in part (a posted order), two company customs codes and
// a mapping row; in the first company quality control on and an order of a vendor asking for
// checks, with his boxes. Written through the tables, so totals and quantities on order agree.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillPurchaseOrdersCompany(TzvDemoContext& context);

// The references by which the demo's tests find the orders.
inline constexpr const char* kDemoLocalOrderReference = "INNK-5101";
inline constexpr const char* kDemoEuroOrderReference = "INNK-5102";
inline constexpr const char* kDemoQualityOrderReference = "INNK-GAEDI";
inline constexpr const char* kDemoOrderWarehouse = "BG1";

}  // namespace zv
