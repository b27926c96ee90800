// The company settings and memo keys the purchase-order line's units share (an inner header of
// the purchasing module).
#pragma once

#include <cstdint>

namespace zv {

constexpr int32_t kSoEnterNetWeight = 12;                  // "SO-ENTERNETWEIGHT"
constexpr int32_t kPoAllowItemNotConnectedToVendor = 17426;  // "PO-ALLOWITEMNOTCONNECTEDTOVENDOR"
constexpr int32_t kPoAllowLessThanMinQuantity = 17427;     // "PO-ALLOWLESSTHANMINQUANTITY"
constexpr int32_t kPoAllowMoreThanMaxQuantity = 17428;     // "PO-ALLOWMORETHANMAXQUANTITY"
constexpr int32_t kPoNoCostPriceWarning = 17429;           // "PO-NOCOSTPRICEWARNING"
constexpr int32_t kPoInputUnitPrice = 17431;               // "PO-INPUTUNITPRICE"
constexpr int32_t kPoInputDescription2 = 17438;            // "PO-INPUTDESCRIPTION2"
constexpr int32_t kPoInputReference = 17439;               // "PO-INPUTREFERENCE"
constexpr int32_t kPoInputJobNumber = 17466;               // "PO-INPUTJOBNUMBER"
constexpr int32_t kPoOrderUseDeliveryFields = 24634;       // "PO-ORDERUSEDELIVERYFIELDS"

// A line's text: page 101 under the line table's id, the HeadId and the fixed line number.
constexpr int32_t kLineMemoPage = 101;

}  // namespace zv
