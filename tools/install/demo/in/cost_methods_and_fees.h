// The demo records of cost by method and extra fees, per company: a first-in first-out item and an
// average-cost item each received twice at two cost prices and partly sold (through the stock
// table, so on hand agrees), a goods-fee item and an alcohol item with their tariff numbers and fee
// items; once for the installation, the two tariff numbers and their fee kinds and rates.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillCostFeesInstallation(TzvDemoContext& context);
void FillCostFeesCompany(TzvDemoContext& context);

inline constexpr const char* kDemoFifoItem = "KOST-FIFO";
inline constexpr const char* kDemoAverageItem = "KOST-MEDAL";
inline constexpr const char* kDemoGoodsFeeItem = "GOS-330";
inline constexpr const char* kDemoAlcoholItem = "VIN-750";
inline constexpr const char* kDemoGoodsFeeFeeItem = "GJ-VORU";
inline constexpr const char* kDemoAlcoholFeeItem = "GJ-AFENGI";

}  // namespace zv
