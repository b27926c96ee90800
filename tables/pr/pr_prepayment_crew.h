// The crew of a fishing prepayment period: its record and keys, and one employee once a period.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/pr/pr_crew_table.h"
#include "tables/pr/pr_fishing_layouts.h"
#include "tables/pr/pr_master_link.h"
#include "tables/record_table.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

// A trip's crew row with the period in place of the trip, and no unregister date or overlap mark.
#define ZV_PRCREWPP_FIELDS(F)                         \
  ZV_SIMPLE_RECORD_HEADER(F)                          \
  F(FishingPpID, idtLongInt, 4)                       \
  F(Employee, idtZString, 11)                         \
  F(FishermenRank, idtZString, 11)                    \
  F(DateFrom, idtDate, 4)                             \
  F(DateTo, idtDate, 4)                               \
  F(CrewStatus, idtLongInt, 4, kComboKeyPrCrewStatus)    \
  F(RegisteredDays, idtLongInt, 4)                    \
  F(VideoDays, idtLongInt, 4)                         \
  F(OtherDays, idtLongInt, 4)                         \
  F(FoodDays, idtLongInt, 4)                          \
  F(RefundFoodDays, idtLongInt, 4)                    \
  F(SeamenDays, idtLongInt, 4)                        \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kPrCrewPpLayout;  // PRCREWPP, 10062

// The keys of a trip's crew, by period: 2 the period's crew, 4 one employee in a period, 6 an
// employee's periods.
constexpr int kPrCrewPpByPeriod = 2;

ZV_LAYOUT_OBJECT(PRCrewPpObject, kPrCrewPpLayout, ZV_PRCREWPP_FIELDS)

extern const TzvTableClassInfo k_TTablePrCrewPpClass;

class _TTablePrFishingTrPp;

// The crew of a period, kept as a trip's crew is: linked to a period table it follows its scrolling
// and its rows take the period and its dates; the fisherman's earlier trips may move his start;
// the status keeps the day counts in step. The employee right-justified; employee and rank show
// their names. An employee is listed once a period: a second row of him is refused when it is
// made and in validation (his days would count twice and his guarantee be paid twice).
class _TTablePrCrewPp : public TzvPrCrewTable<PRCrewPpObject> {
public:
  static constexpr int kByFishingPpIdEmployeeDateFrom = 4;
  explicit _TTablePrCrewPp(TzvDatabase* database = nullptr);
  ~_TTablePrCrewPp() override;
  // Follows the period table's scrolling (nullptr drops the link); new rows belong to its period.
  void LinkMaster(_TTablePrFishingTrPp* period);
  void AfterMasterScroll(TDataSet& dataSet);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  void InternalPost() override;
  // Only a linked row takes its period's dates and may move its start to the fisherman's previous
  // trip; there is no overlap search on a period.
  void FillCrewDates() override;

private:
  _TTablePrFishingTrPp* fPeriodMaster = nullptr;
  TzvScrollFollow fLink;
};

}  // namespace zv
