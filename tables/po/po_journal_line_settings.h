// The company settings and fixed numbers the goods-receipt line reads.
#pragma once

#include <cstdint>

namespace zv {

constexpr int32_t kPojCostByWeight = 18007;         // "POJ-CALCCOSTFROMWEIGHTORAMOUNT"
constexpr int32_t kPojCostByPurchaseFactor = 17992;  // "POJ-USEPURCHASEFACTORFORCOSTPRICE"
constexpr int32_t kPojStockAtItemCost = 18003;      // "POJ-ALLOWINVENTORYUPDATECOST"
constexpr int32_t kPojOutProcessingCost = 25767;    // "INWOPPURCHASECOST"
// Selling-price proposals: selection mode and threshold (hundredths of a percent) of each price,
// markups shown without purchase VAT, decimals, the group's default markup, the calculation mode.
constexpr int32_t kPriceCalcSelect[3] = {17158, 17160, 17162};  // "CUSTOMREPORT-PRICECALCPRICE<n>SELECT"
constexpr int32_t kPriceCalcDiffr[3] = {17159, 17161, 17163};   // "CUSTOMREPORT-PRICECALCPRICE<n>DIFFR"
constexpr int32_t kPriceCalcShowWithVat = 17164;  // "CUSTOMREPORT-PRICECALCSHOWWITHVAT"
constexpr int32_t kPriceCalcDecimals = 17165;     // "CUSTOMREPORT-PRICECALCNUMBEROFDECIMALS"
constexpr int32_t kPoProfitFromItemGroup = 17437;  // "PO-USEPROFITPERCENTFROMITEMGROUP"
constexpr int32_t kPojCalcPriceMode = 17990;       // "POJ-CALCPRICEFROMVENDORPRICE"
// Line checks: a warning for a line without reference.
constexpr int32_t kPojInputReference = 17988;  // "POJ-INPUTREFERENCE"
constexpr int32_t kPojLineMemoPage = 101;

}  // namespace zv
