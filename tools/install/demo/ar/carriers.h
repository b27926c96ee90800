// The receivables' carriers: a web-service carrier with its barcode and transport-number
// settings, so that delivery barcodes can be made for the customers' shipments.
#pragma once

namespace zv {

struct TzvDemoContext;

// The demo's carrier, its barcode prefix and rule.
inline constexpr const char* kDemoDeliverer = "PST";
inline constexpr const char* kDemoBarcodePrefix = "370";
inline constexpr const char* kDemoBarcodeRule = "*MOD10";

void FillCarriersCompany(TzvDemoContext& context);

}  // namespace zv
