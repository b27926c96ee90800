// The demo records of serial numbers, variations and bin-list barcodes, per company: a serial item
// with five serial numbers received by a stock transaction, two of them sold on a posted sales line
// and marked invoiced; a colour-by-size variation group with its values and sets, an item using it
// with variation stock in BG1 written by posting its stock transactions with variations; a
// customer's bin list with two bins and a barcode on its head.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillSerialsVariationsAndBinsCompany(TzvDemoContext& context);

inline constexpr const char* kDemoSerialItem = "RAD-100";
inline constexpr const char* kDemoVariationItem = "BOL-200";
inline constexpr const char* kDemoBinListBarcode = "5690000002004";

}  // namespace zv
