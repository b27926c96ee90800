// The demo's instalment claims: the posted invoice split into claims due month by month.
#pragma once

namespace zv {

struct TzvDemoContext;

inline constexpr int kDemoInvoiceClaims = 3;

// The first posted sales invoice split into three claims on the first of each of the three months
// after its date, each due on the fifteenth; the last takes what the rounding leaves, so they add
// up to the invoice's total.
void FillInvoiceClaimsCompany(TzvDemoContext& context);

}  // namespace zv
