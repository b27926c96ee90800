// The demo's bills of materials, per company: two stocked components received into BG1, a kit
// produced ahead from BG1 and a gift box produced at sale from the sale's warehouse, each bill
// validated on its way in and its cost and sales totals rolled up.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillBillsCompany(TzvDemoContext& context);

inline constexpr const char* kDemoBillComponent1 = "HLU-10";  // cost 50, price 120, 100 in BG1
inline constexpr const char* kDemoBillComponent2 = "HLU-20";  // cost 20, price 40, 200 in BG1
inline constexpr const char* kDemoBillAheadItem = "UPP-100";  // bill "UPP-A": 1 x HLU-10 + 2 x HLU-20
inline constexpr const char* kDemoBillAtSaleItem = "UPP-200"; // bill "UPP-B": 2 x HLU-10 + 3 x HLU-20
inline constexpr const char* kDemoBillAhead = "UPP-A";
inline constexpr const char* kDemoBillAtSale = "UPP-B";

}  // namespace zv
