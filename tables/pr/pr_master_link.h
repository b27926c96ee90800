// A detail table's link to its master table (a trip, a catch division). The master's after-scroll
// handler in place when the detail linked itself is kept and called after the detail's own, so
// that several details follow one master in a chain; unlinking gives the master that handler back.
#pragma once

#include <cstdint>
#include <utility>

#include "dataset/dataset.h"
#include "dataset/variant.h"
#include "tables/pr/pr_fishing_layouts.h"

namespace zv {

class TzvPrMasterLink {
public:
  bool Linked() const { return fMaster != nullptr; }
  // Links to master; follow becomes its after-scroll handler unless nullptr (a detail that does
  // not follow the master's scrolling by itself).
  void Attach(TDataSet& master, TDataSet::TDataSetNotifyEvent follow) {
    fMaster = &master;
    fFollows = static_cast<bool>(follow);
    if (!fFollows) return;
    fKept = master.AfterScroll;
    master.AfterScroll = std::move(follow);
  }
  void Detach() {
    if (fMaster != nullptr && fFollows) fMaster->AfterScroll = fKept;
    fMaster = nullptr;
    fKept = nullptr;
    fFollows = false;
  }
  void CallKept(TDataSet& dataSet) {
    if (fKept) fKept(dataSet);
  }

private:
  TDataSet* fMaster = nullptr;
  TDataSet::TDataSetNotifyEvent fKept;
  bool fFollows = false;
};

// Ranges an open detail table on its master's record id (index 2) and goes to its first row.
inline void FollowMasterId(TzvTable& detail, int32_t masterId) {
  if (!detail.Active()) return;
  detail.SetIndexNumber(kPrDetailByMaster);
  detail.SetRange({Variant(masterId)}, {Variant(masterId)});
  detail.First();
}

}  // namespace zv
