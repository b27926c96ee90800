// The details of a fishing trip: its crew, its catch divisions with their catch lines, and its
// costs. Their layouts and keys (index 2 leads with the master's record id), and the division's
// delete, which takes its catch lines with it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dataset/variant.h"
#include "tables/base/scroll_followers.h"
#include "tables/pr/pr_fishing_crew.h"
#include "tables/pr/pr_fishing_layouts.h"
#include "tables/pr/pr_master_link.h"

namespace zv {

class TFishingTripController;
class _TTablePrCatchDivision;
class _TTablePrFishingTrips;
class _TTablePrFishingTrPp;

extern const TzvTableClassInfo k_TTablePrCatchClass;
extern const TzvTableClassInfo k_TTablePrCatchDivisionClass;
extern const TzvTableClassInfo k_TTablePrFishingTripCostClass;

// Catch lines. Linked to a division (LinkMaster), the table follows the division's scrolling, a
// new line belongs to it and every post and delete keeps the division's totals, in one
// transaction with the line.
class _TTablePrCatch : public TzvRecordTable<PRCatchObject> {
public:
  explicit _TTablePrCatch(TzvDatabase* database = nullptr);
  ~_TTablePrCatch() override;
  // Links the table to a division table (nullptr drops the link); fishingTripId is given to new lines.
  void LinkMaster(_TTablePrCatchDivision* division, int32_t fishingTripId);
  void AfterMasterScroll(TDataSet& dataSet);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  // Moves the linked division's totals by the quantity and value given.
  void MoveDivisionTotals(double quantity, double value);
  _TTablePrCatchDivision* fDivision = nullptr;
  TzvScrollFollow fLink;
  int32_t fFishingTripID = 0;
};

// A catch division. Its delete removes its catch lines in the same transaction (nested in the
// trip's when the trip delete runs it), so no line outlives its division.
class _TTablePrCatchDivision : public TzvRecordTable<PRCatchDivisionObject> {
public:
  // The tables following its scrolling (its details).
  TzvScrollFollowers& ScrollFollowers() { return fScrollFollowers; }
  explicit _TTablePrCatchDivision(TzvDatabase* database = nullptr);
  ~_TTablePrCatchDivision() override;
  // Links the division to a trip table (nullptr drops the link): new divisions belong to its trip.
  // The division does not follow the trip's scrolling by itself.
  void LinkMaster(_TTablePrFishingTrips* trip);
  // Remembers the catch table linked to this division (nullptr forgets it); called by its LinkMaster.
  void LinkLineDetail(_TTablePrCatch* lines) { fTableCatch = lines; }
  void AfterMasterScroll(TDataSet& dataSet);
  // Deletes every catch line of the current division.
  void InternalDeleteCatch();
  // The table's own controller, made on first call.
  TFishingTripController& GetFishingTripController();
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;
  void DoFieldChange(TzvField& field) override;
  void InternalDelete() override;

private:
  void DeleteCatchOf(int32_t divisionId);
  std::unique_ptr<TFishingTripController> fController;
  _TTablePrFishingTrips* fTableFishingTripMaster = nullptr;
  _TTablePrCatch* fTableCatch = nullptr;
  TzvScrollFollowers fScrollFollowers{*this};
};

// Deletes every row of detail class T whose master id (index 2) is masterId, each through T's own
// delete, on a private table that computes no calculated fields: its master may be gone already.
// Takes part in the caller's transaction.
template <class T>
void DeleteDetailRows(TzvDatabase* database, int32_t masterId) {
  T t(database);
  t.DoNotCalcFields = true;
  t.Open();
  t.SetIndexNumber(kPrDetailByMaster);
  t.SetRange({Variant(masterId)}, {Variant(masterId)});
  t.First();
  while (!t.Eof()) t.Delete();
}

// The costs of a trip (or of a prepayment period) by cost group.
class _TTablePrFishingTripCost : public TzvRecordTable<PrFishingTripCostObject> {
public:
  explicit _TTablePrFishingTripCost(TzvDatabase* database = nullptr);
  ~_TTablePrFishingTripCost() override;
  // Follows the trip table's scrolling (nullptr drops the link); new costs belong to its trip.
  void LinkMaster(_TTablePrFishingTrips* trip);
  // Follows a prepayment period's scrolling instead: its costs are kept under its negated id.
  void LinkPrepayMaster(_TTablePrFishingTrPp* period);
  void AfterMasterScroll(TDataSet& dataSet);

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoOnNewRecord() override;

private:
  _TTablePrFishingTrips* fTableFishingTripMaster = nullptr;
  _TTablePrFishingTrPp* fPrepayMaster = nullptr;
  TzvScrollFollow fLink;
};

}  // namespace zv
