// A detail table following its master (a trip, a catch division, a prepayment period): the master
// holds its followers (tables/base/scroll_followers.h) and each detail ranges itself on the
// master's record id at every scroll.
#pragma once

#include <cstdint>

#include "dataset/variant.h"
#include "tables/base/scroll_followers.h"
#include "tables/pr/pr_fishing_layouts.h"

namespace zv {

// Ranges an open detail table on its master's record id (index 2) and goes to its first row.
inline void FollowMasterId(TzvTable& detail, int32_t masterId) {
  if (!detail.Active()) return;
  detail.SetIndexNumber(kPrDetailByMaster);
  detail.SetRange({Variant(masterId)}, {Variant(masterId)});
  detail.First();
}

}  // namespace zv
