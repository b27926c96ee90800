// The donations demo of company VH: gift and event types, supporter groups, two funds, an active
// and a closed appeal with the funds they collect for, value bands, five supporters numbered from
// the company's series (one a company) each with a gift-aid declaration, a standing-order mandate,
// a payment card and a pledge, and fund transactions of the first; all written through their
// tables.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillSupportersAndAppealsCompany(TzvDemoContext& context);

// The series the supporters are numbered from (setting 55), the supporter with transactions and
// one without, and the value-band type of the demo's bands (0-10, 10-50, 50-1000).
inline constexpr const char* kDemoSupporterSeries = "D-0000";
inline constexpr const char* kDemoGivingSupporter = "D-0001";
inline constexpr const char* kDemoQuietSupporter = "D-0002";
inline constexpr int kDemoBandType = 1;

}  // namespace zv
