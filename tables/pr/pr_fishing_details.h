// The details of a fishing trip: its crew, its catch divisions with their catch lines, and its
// costs. Their layouts and keys (index 2 leads with the master's record id), and the division's
// delete, which takes its catch lines with it.
#pragma once

#include "tables/pr/pr_fishing_layouts.h"

namespace zv {

extern const TzvTableClassInfo k_TTablePrCrewClass;
extern const TzvTableClassInfo k_TTablePrCatchClass;
extern const TzvTableClassInfo k_TTablePrCatchDivisionClass;
extern const TzvTableClassInfo k_TTablePrFishingTripCostClass;

class _TTablePrCrew : public TzvRecordTable<PRCrewObject> {
public:
  explicit _TTablePrCrew(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

class _TTablePrCatch : public TzvRecordTable<PRCatchObject> {
public:
  explicit _TTablePrCatch(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

// A catch division. Its delete removes its catch lines in the same transaction (nested in the
// trip's when the trip delete runs it), so no line outlives its division.
class _TTablePrCatchDivision : public TzvRecordTable<PRCatchDivisionObject> {
public:
  explicit _TTablePrCatchDivision(TzvDatabase* database = nullptr);
  // Deletes every catch line of the current division.
  void InternalDeleteCatch();

protected:
  void DoCreateFields() override;
  void InternalDelete() override;

private:
  void DeleteCatchOf(int32_t divisionId);
};

class _TTablePrFishingTripCost : public TzvRecordTable<PrFishingTripCostObject> {
public:
  explicit _TTablePrFishingTripCost(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

}  // namespace zv
