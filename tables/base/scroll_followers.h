// Tables that follow the scrolling of a master table (a trip's crew and costs): each follower's
// step runs at every scroll of the master, in the order they joined, then the after-scroll handler
// the master had before its first follower. Followers leave in any order, and a master freed first
// leaves them following nothing: no handler of a table already gone is ever called or given back.
#pragma once

#include <functional>
#include <vector>

#include "dataset/dataset.h"

namespace zv {

class TzvScrollFollowers;

// One table's place among a master's followers; it leaves when it goes.
class TzvScrollFollow {
public:
  TzvScrollFollow() = default;
  TzvScrollFollow(const TzvScrollFollow&) = delete;
  TzvScrollFollow& operator=(const TzvScrollFollow&) = delete;
  ~TzvScrollFollow() { Leave(); }

  bool Following() const { return fFollowers != nullptr; }
  // Follows the master of `followers` (leaving the one followed before): step runs at its scrolls.
  void Join(TzvScrollFollowers& followers, TDataSet::TDataSetNotifyEvent step);
  void Leave();

private:
  friend class TzvScrollFollowers;
  TzvScrollFollowers* fFollowers = nullptr;
  TDataSet::TDataSetNotifyEvent fStep;
};

// The followers of one master table, held by the master.
class TzvScrollFollowers {
public:
  explicit TzvScrollFollowers(TDataSet& master) : fMaster(master) {}
  TzvScrollFollowers(const TzvScrollFollowers&) = delete;
  TzvScrollFollowers& operator=(const TzvScrollFollowers&) = delete;
  ~TzvScrollFollowers();

private:
  friend class TzvScrollFollow;
  void Add(TzvScrollFollow& follow);
  void Remove(TzvScrollFollow& follow);
  void AfterScroll(TDataSet& dataSet);

  TDataSet& fMaster;
  std::vector<TzvScrollFollow*> fFollows;
  TDataSet::TDataSetNotifyEvent fKept;
};

}  // namespace zv
