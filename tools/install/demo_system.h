// The system tables' demo records: the installation's menus with their files, languages and
// countries; per company a stored customer default, grid layouts, event-log rows, a data version,
// a registered digest and a web-service carrier's barcode settings.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillSystemInstallation(TzvDemoContext& context);
void FillSystemCompany(TzvDemoContext& context);

// The demo's carrier, its barcode prefix and rule, and the grid layouts' view id and kind.
inline constexpr const char* kDemoDeliverer = "PST";
inline constexpr const char* kDemoBarcodePrefix = "370";
inline constexpr const char* kDemoBarcodeRule = "*MOD10";
inline constexpr int kDemoLayoutViewId = 8448;
inline constexpr int kDemoLayoutKind = 1;

}  // namespace zv
