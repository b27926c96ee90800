// The customs demo: once per installation tariff rate rows "A" and "DE" and the packaging fees
// "BV" and "BX" of the demo's tariff numbers; per company the declaration settings, an import
// declaration made from the euro purchase order with its lines, an export declaration with a
// container connection, one customs reply of each kind and a purchase proposal with lines.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillCustomsTariffInstallation(TzvDemoContext& context);
void FillCustomsDeclarationsCompany(TzvDemoContext& context);

// What the demo's tests find the records by.
inline constexpr const char* kDemoTariffNumber = "73181500";
inline constexpr const char* kDemoContainer = "CSQU3054383";
inline constexpr const char* kDemoProposalDescription = "Tillaga vikunnar";

}  // namespace zv
