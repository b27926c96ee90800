// The company settings and fixed numbers the goods-receipt line reads.
#pragma once

#include <cstdint>

namespace zv {

constexpr int32_t kPojCostByWeight = 18007;         // "POJ-CALCCOSTFROMWEIGHTORAMOUNT"
constexpr int32_t kPojCostByPurchaseFactor = 17992;  // "POJ-USEPURCHASEFACTORFORCOSTPRICE"
constexpr int32_t kPojStockAtItemCost = 18003;      // "POJ-ALLOWINVENTORYUPDATECOST"
constexpr int32_t kPojOutProcessingCost = 25767;    // "INWOPPURCHASECOST"
constexpr int32_t kPojIsbnSupplier = 158;           // "IN-USEISBN-AS"
constexpr int32_t kPojOutProcessing = 25743;        // "INPLATING"
constexpr int32_t kPojLineMemoPage = 101;
constexpr int32_t kPojLineMemoAction = 1;
constexpr int kDebCredCombo = 25;

}  // namespace zv
