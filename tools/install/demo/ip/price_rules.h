// The pricing demo records of each company: a rounding rule of step 5 on the demo price items'
// price 1, three customers (one in customer group A, one with a 12 % discount), special prices
// for a customer and item (with a quantity step at 10) and for all customers and an item group,
// discount rules for a discount group and for customer group A on all items, a 25 % mark-up on
// cost, a proposition price valid to next month and a mix-and-match offer of three items, all
// written through their tables.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillPricingCompany(TzvDemoContext& context);

// Numbers the demo's pricing records use.
inline constexpr const char* kDemoPriceRoundingRule = "KR5";
inline constexpr const char* kDemoCustomerInGroupA = "2001";
inline constexpr const char* kDemoCustomerWithDiscount = "2002";
inline constexpr const char* kDemoCustomerPlain = "2003";
inline constexpr const char* kDemoPricedItem = "VERD-1";      // item group KAFF, discount group AFS1
inline constexpr const char* kDemoMarkUpItem = "VERD-2";      // cost 200, mark-up 25 % for 2003
inline constexpr const char* kDemoPropositionItem = "VERD-3"; // offer price 500 to next month
inline constexpr const char* kDemoPlainItem = "VERD-5";       // no groups
inline constexpr const char* kDemoMixAndMatchOffer = "TILBOD-1";

}  // namespace zv
