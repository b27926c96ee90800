// The crew of a fishing trip: one row per fisherman on the trip, with his rank, dates, status on
// board and the day counts his pay is computed from. The table fills the dates from the trip and
// the fisherman's earlier trips and keeps the day counts in step with the status.
#pragma once

#include <string>
#include <vector>

#include "tables/pr/pr_crew_table.h"
#include "tables/pr/pr_fishing_layouts.h"
#include "tables/pr/pr_master_link.h"

namespace zv {

class _TTablePrFishingTrips;

extern const TzvTableClassInfo k_TTablePrCrewClass;
extern const TzvTableClassInfo k_TTablePrCrewDataClass;

class _TTablePrCrew : public TzvPrCrewTable<PRCrewObject> {
public:
  explicit _TTablePrCrew(TzvDatabase* database = nullptr);
  ~_TTablePrCrew() override;
  // Follows the trip table's scrolling (nullptr drops the link); new rows belong to its trip.
  void LinkMaster(_TTablePrFishingTrips* trip);
  void AfterMasterScroll(TDataSet& dataSet);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  void DoFieldChange(TzvField& field) override;
  void InternalPost() override;

  // Missing dates from the trip, the fisherman's earlier trips and his overlapping ones; an absent
  // member is taken off (his unregister date is his start).
  void FillCrewDates() override;

private:
  _TTablePrFishingTrips* fTableFishingTripMaster = nullptr;
  TzvScrollFollow fLink;
};

// Crew data: no defaults, rules or posting of its own.
class _TTablePrCrewData : public TzvRecordTable<PRCrewDataObject> {
public:
  explicit _TTablePrCrewData(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

}  // namespace zv
