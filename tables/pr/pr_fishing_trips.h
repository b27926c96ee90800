// Ships, fishing trips, fishermen's ranks and the wage register: the master data of the
// fishermen's settlement and the trip record, master of its crew, catch divisions and costs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tables/base/scroll_followers.h"
#include "tables/pr/pr_fishing_layouts.h"

namespace zv {

class TFishingTripController;
class _TTablePrCrew;
class _TTablePrCatchDivision;
class _TTablePrFishingTripCost;

extern const TzvTableClassInfo k_TTablePrShipsClass;
extern const TzvTableClassInfo k_TTablePrFishingTripsClass;
extern const TzvTableClassInfo k_TTablePRFishermenRanksClass;
extern const TzvTableClassInfo k_TTablePrKaupSkraClass;

// Company control numbers of the trips: the last trip number given.
constexpr int32_t kCtrlCurrentFishingTripNumber = 120;

// Ships: a new ship's code must be given and free; name, and the department while departments
// are in use.
class _TTablePrShips : public TzvRecordTable<PRShipsObject> {
public:
  explicit _TTablePrShips(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

// Fishing trips. A new trip takes the next trip number when its insert starts; choosing the ship
// copies its name and extra factor; the dates keep their order; the delete removes the crew,
// catch divisions (with their lines) and costs and gives the trip number back when it was the
// last one given.
class _TTablePrFishingTrips : public TzvRecordTable<PRFishingTripsObject> {
public:
  // The tables following its scrolling (its details).
  TzvScrollFollowers& ScrollFollowers() { return fScrollFollowers; }
  explicit _TTablePrFishingTrips(TzvDatabase* database = nullptr);
  ~_TTablePrFishingTrips() override;
  void Validate(std::vector<std::string>* warningMessage) override;
  // Open for editing while no pay run settled it, or while its pay run is to be refreshed.
  bool EditAllowed();
  // The table's own controller, made on first call.
  TFishingTripController& GetFishingTripController();
  // The cascades of the delete: every detail row of the current trip.
  void InternalDeleteCrew();
  void InternalDeleteCatchDivision();
  void InternalDeleteCost();
  // Remember the detail tables linked to this trip table (nullptr forgets); called by their
  // LinkMaster.
  void LinkCrewLineDetail(_TTablePrCrew* crew) { fTableCrew = crew; }
  void LinkCatchDivisionLineDetail(_TTablePrCatchDivision* divisions) { fTableCatchDivision = divisions; }
  void LinkFishingTripCost(_TTablePrFishingTripCost* costs) { fTableCost = costs; }

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void DoAfterInsert() override;
  void DoFieldChange(TzvField& field) override;
  void InternalDelete() override;

private:
  void DeleteDetailsOf(int32_t tripId);
  std::unique_ptr<TFishingTripController> fController;
  _TTablePrCrew* fTableCrew = nullptr;
  _TTablePrCatchDivision* fTableCatchDivision = nullptr;
  _TTablePrFishingTripCost* fTableCost = nullptr;
  TzvScrollFollowers fScrollFollowers{*this};
};

// Fishermen's ranks: a new rank takes a share of the catch; its position on board must be chosen.
class _TTablePRFishermenRanks : public TzvRecordTable<PrFishermenRanksObject> {
public:
  explicit _TTablePRFishermenRanks(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoOnNewRecord() override;
};

// The wage register: agreed wages and supplements per rank for a period. With several registers
// (company setting 24965) each carries its identifier.
class _TTablePrKaupSkra : public TzvRecordTable<PRKaupSkraObject> {
public:
  explicit _TTablePrKaupSkra(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

// Gives the register's fields their display labels (the seniority supplements by rank, the
// other payments and the engineers' supplements).
void TranslateFieldNames(PRKaupSkraObject& obj);

}  // namespace zv
