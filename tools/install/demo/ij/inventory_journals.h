// The demo records of the inventory journals, per company: an item of their own kept in BG1 and
// BG2, and of each journal kind (stock movement, transfer, bill-of-material, count) one open
// journal and one posted journal. The posted ones have the stock rows (origin 5) that the
// journal's posting run, which lies outside this system, would write: AssignTo into the stock
// table, so on hand agrees with them. The item ends with 10 on hand in BG1 and 8 in BG2.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillInventoryJournalsCompany(TzvDemoContext& context);

inline constexpr const char* kDemoJournalItem = "BBK-100";
// Every demo journal's description starts so.
inline constexpr const char* kDemoJournalPrefix = "Sýnibók";

}  // namespace zv
