/*
 * Lets several followers share a master's single AfterScroll handler. The first Add moves the
 * master's own handler into fKept and installs a dispatcher, and the last Remove or the destructor
 * moves it back. Follower and list point at each other, so whichever goes first clears the link.
 */
#include "tables/base/scroll_followers.h"

#include <algorithm>
#include <utility>

namespace zv {

void TzvScrollFollow::Join(TzvScrollFollowers& followers, TDataSet::TDataSetNotifyEvent step) {
  // Without this, joining the same list twice would enter the follower twice.
  Leave();
  fStep = std::move(step);
  fFollowers = &followers;
  followers.Add(*this);
}

void TzvScrollFollow::Leave() {
  TzvScrollFollowers* followers = fFollowers;
  fFollowers = nullptr;
  fStep = nullptr;
  if (followers != nullptr) followers->Remove(*this);
}

void TzvScrollFollowers::Add(TzvScrollFollow& follow) {
  if (fFollows.empty()) {
    // Done for the first follower only: a second pass would keep the dispatcher itself, which
    // would then call itself endlessly.
    fKept = std::move(fMaster.AfterScroll);
    fMaster.AfterScroll = [this](TDataSet& dataSet) { AfterScroll(dataSet); };
  }
  fFollows.push_back(&follow);
}

void TzvScrollFollowers::Remove(TzvScrollFollow& follow) {
  std::erase(fFollows, &follow);
  if (!fFollows.empty()) return;
  fMaster.AfterScroll = std::move(fKept);
  fKept = nullptr;
}

void TzvScrollFollowers::AfterScroll(TDataSet& dataSet) {
  // A follower may leave while the others step: walk a copy and pass over one that has left.
  const std::vector<TzvScrollFollow*> follows = fFollows;
  for (TzvScrollFollow* follow : follows)
    if (std::find(fFollows.begin(), fFollows.end(), follow) != fFollows.end() && follow->fStep)
      follow->fStep(dataSet);
  if (fKept) fKept(dataSet);
}

TzvScrollFollowers::~TzvScrollFollowers() {
  for (TzvScrollFollow* follow : fFollows) {
    // Makes the follower's later Leave skip this destroyed list.
    follow->fFollowers = nullptr;
    follow->fStep = nullptr;
  }
  // With no followers fKept is empty, and moving it would wipe the master's handler.
  if (!fFollows.empty()) fMaster.AfterScroll = std::move(fKept);
}

}  // namespace zv
