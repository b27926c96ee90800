// Fishing prepayment periods: a ship's advance of the guaranteed wage between settlements, with
// its dates, fishing method, pay day, the pay run that paid it and that run's progress marks. Its
// crew is kept in the prepayment crew, its costs in the trip costs under the period's negated
// record id (trips keep theirs under their own id, and the two files number their records alike).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/scroll_followers.h"
#include "tables/record_table.h"

namespace zv {

class TzvDefaultDatabase;
class TFishingTripController;
class _TTablePrCrewPp;
class _TTablePrFishingTripCost;

#define ZV_PRFISHINGTRPP_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(FishingPpNumber, idtLongInt, 4)           \
  F(Ship, idtZString, 11)                     \
  F(DateFrom, idtDate, 4)                     \
  F(DateTo, idtDate, 4)                       \
  F(FishingMethod, idtZString, 11)            \
  F(DoubleLine, idtBoolean, 1)                \
  F(PayRunNumber, idtLongInt, 4)              \
  F(PayRunYear, idtZString, 5)                \
  F(Checked, idtBoolean, 1)                   \
  F(ShipName, idtZString, 41)                 \
  F(TotalFoodCost, idtDouble, 8)              \
  F(TotalVideoCost, idtDouble, 8)             \
  F(PayRunRefreshPending, idtBoolean, 1)      \
  F(PayDay, idtDate, 4)                       \
  F(TempPayrunCreated, idtBoolean, 1)         \
  F(TempPayrunCalculated, idtBoolean, 1)      \
  F(TempPayrunListed, idtBoolean, 1)          \
  F(TempPayrunListedToPdf, idtBoolean, 1)     \
  F(PayslipsPrinted, idtBoolean, 1)           \
  F(PayslipsPrintedToPdf, idtBoolean, 1)      \
  F(PrepaymentsGenerated, idtBoolean, 1)      \
  F(BatchPrinted, idtBoolean, 1)              \
  F(BatchPrintedToPdf, idtBoolean, 1)         \
  F(BatchSentToBank, idtBoolean, 1)           \
  F(TempPayrunDeleted, idtBoolean, 1)         \
  F(ActivePayrunPushed, idtBoolean, 1)        \
  F(PushedPayRunNumber, idtLongInt, 4)        \
  F(PushedYear, idtZString, 5)                \
  F(PaymentBatchId, idtLongInt, 4)            \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kPrFishingTrPpLayout;  // PRFISTPP, 10061

// Periods by ship (the last of a ship is its latest period) and by the pay run that paid them.
constexpr int kPrPrepayByShip = 3;
constexpr int kPrPrepayByPayRun = 6;
// Company counter of the periods' numbers.
constexpr int32_t kCtrlCurrentFishingPrepayNumber = 135;

ZV_LAYOUT_OBJECT(PRFishingTrPpObject, kPrFishingTrPpLayout, ZV_PRFISHINGTRPP_FIELDS)

extern const TzvTableClassInfo k_TTablePrFishingTrPpClass;

// A new period takes the next number when its insert starts; choosing the ship copies its name; a
// start after the end moves the end to the day after it. It shows the method's name and its days.
// It is refused without a ship and method that exist, dates in order and a pay day. Its delete
// takes its crew and costs and gives its number back when it was the last one given, all or
// nothing.
class _TTablePrFishingTrPp : public TzvRecordTable<PRFishingTrPpObject> {
public:
  // The tables following its scrolling (its details).
  TzvScrollFollowers& ScrollFollowers() { return fScrollFollowers; }
  static constexpr int kByRecordId = 0;

  explicit _TTablePrFishingTrPp(TzvDatabase* database = nullptr);
  ~_TTablePrFishingTrPp() override;
  void Validate(std::vector<std::string>* warningMessage) override;
  // Open for editing while no pay run paid it, or while its run is to be recalculated.
  bool EditAllowed();
  // The crew and cost tables that follow this one (set by their LinkMaster; nullptr unlinks); a
  // delete goes through them.
  void LinkCrewLineDetail(_TTablePrCrewPp* crew) { fCrew = crew; }
  void LinkFishingTripCost(_TTablePrFishingTripCost* costs) { fCosts = costs; }
  // The period's controller, made on first need.
  TFishingTripController& GetFishingTripController();

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoAfterInsert() override;
  void DoFieldChange(TzvField& field) override;
  void InternalDelete() override;

private:
  _TTablePrCrewPp* fCrew = nullptr;
  _TTablePrFishingTripCost* fCosts = nullptr;
  std::unique_ptr<TFishingTripController> fController;
  TzvScrollFollowers fScrollFollowers{*this};
};

// The trip-cost rows of a period are kept under this id.
constexpr int32_t PrPrepayCostId(int32_t periodRecordId) { return -periodRecordId; }

// The record id of the ship's last period other than the current one; -1 when there is none.
int32_t PrGetLastFishingPrepayID(TzvDefaultDatabase& db, const std::string& ship, int32_t currentFishingPrepayId);

}  // namespace zv
