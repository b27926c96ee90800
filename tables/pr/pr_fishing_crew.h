// The crew of a fishing trip: one row per fisherman on the trip, with his rank, dates, status on
// board and the day counts his pay is computed from. The table fills the dates from the trip and
// the fisherman's earlier trips and keeps the day counts in step with the status.
#pragma once

#include <string>
#include <vector>

#include "tables/pr/pr_fishing_layouts.h"
#include "tables/pr/pr_master_link.h"

namespace zv {

class _TTablePrFishingTrips;

extern const TzvTableClassInfo k_TTablePrCrewClass;
extern const TzvTableClassInfo k_TTablePrCrewDataClass;

// Company setting 24917: a new crew row starts the day after the fisherman's harbour leave of his
// last trip on the same ship.
constexpr int32_t kSettingCrewDateFromLastFishingTrip = 24917;

// The day counts a crew row's status gives for its day span: aboard, ashore and substitutes their
// registered days (and the other counts where empty), the sick their other days and nothing else,
// the absent nothing. `others` are the video, food, refund-food and seamen's days.
void PrSetCrewStatusDays(int32_t status, int span, TzvField* registered, TzvField* other,
                         std::initializer_list<TzvField*> others);

// The day counts of a crew row with both dates: the whole span for the allowances (video, food,
// refund-food and seamen's days), and as other days when sick or registered days when aboard.
void PrFillCrewDayCounts(int32_t status, int span, TzvField* registered, TzvField* other,
                         std::initializer_list<TzvField*> allowances);

class _TTablePrCrew : public TzvRecordTable<PRCrewObject> {
public:
  explicit _TTablePrCrew(TzvDatabase* database = nullptr);
  ~_TTablePrCrew() override;
  // Follows the trip table's scrolling (nullptr drops the link); new rows belong to its trip.
  void LinkMaster(_TTablePrFishingTrips* trip);
  void AfterMasterScroll(TDataSet& dataSet);
  // Fills missing dates from the trip and the fisherman's history; an absent member is taken off.
  void SetCrewDates();
  // The dates, then the day counts from the day span while both dates are set and in order.
  void SetDayCountForCrewMember();
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  void DoFieldChange(TzvField& field) override;
  void InternalPost() override;

private:
  void FillCrewDates();
  void FillDayCounts();
  // Days from DateFrom to DateTo, both counted; 0 while either date is missing.
  int DaySpan();

  _TTablePrFishingTrips* fTableFishingTripMaster = nullptr;
  TzvPrMasterLink fLink;
  bool fChangeDateFrom = false;
  bool fChangeDateTo = false;
};

// Crew data: no defaults, rules or posting of its own.
class _TTablePrCrewData : public TzvRecordTable<PRCrewDataObject> {
public:
  explicit _TTablePrCrewData(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

}  // namespace zv
