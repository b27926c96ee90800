// The sales-line demo of each company: a customer who buys in euros, an item priced in euros by
// price group with a discount rule for that customer and a euro step price from 11 units on,
// valued at the average of two receipts at different cost prices, and one open sales order whose
// lines the sales-line calculation filled, with the order's totals kept by its lines.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillSalesLinesCompany(TzvDemoContext& context);

inline constexpr const char* kDemoEuroCustomer = "2010";
inline constexpr const char* kDemoSalesLineItem = "SALA-1";    // average cost, euro prices, 10 % for 2010
inline constexpr const char* kDemoSalesLineItem2 = "SALA-2";   // the card's cost, no rules
inline constexpr double kDemoEuroRate = 149.9;
// The order's reference, by which the demo's tests find it.
inline constexpr const char* kDemoSalesOrderReference = "EVRUPONTUN";

}  // namespace zv
