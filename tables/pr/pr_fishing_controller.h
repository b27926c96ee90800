// The share slice of the fishing-trip controller: the value of a trip's catch, the count of its
// crew and one crew member's share of the catch. The trip and catch-division tables show their
// share fields through it. It works on the database it is given (the caller's), through table
// objects of its own, never on the shared ones of another database.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zv {

class TzvDatabase;
class _TTablePrFishingTrips;
class _TTablePrShips;
class _TTablePRFishermenRanks;
class _TTablePrCrew;
class _TTablePrCatchDivision;
class _TTablePrCrewPp;

// The four sums over a trip's catch divisions.
struct TzvCatchValues {
  double TotalCatchValue = 0;
  double DivisionValue = 0;
  double CatchPart = 0;
  double SickCatchPart = 0;
};

// A trip's crew as the shares count it: aboard (status 0), sick (2), substitutes (4), and the sum
// of the catch percentages of the members whose rank takes a percentage (catch part type 2).
struct TzvFishermenCount {
  int Aboard = 0;
  int Sick = 0;
  int Substitute = 0;
  double SharePercentageSum = 0;
};

// Crew status of a crew record (enumeration 480).
enum TzvPrCrewStatus : int32_t {
  kCrewAboard = 0,
  kCrewAshore = 1,
  kCrewSick = 2,
  kCrewAbsent = 3,
  kCrewSubstitute = 4,
};

// Catch part type of a rank (enumeration 516).
enum TzvPrCatchPartType : int32_t {
  kCatchPartNone = 0,
  kCatchPartShare = 1,
  kCatchPartPercentage = 2,
};

// The day counts of a crew row.
enum TPrFishingTripDaysType : int32_t {
  _RegisteredDays = 0,
  _VideoDays,
  _OtherDays,
  _FoodDays,
  _RefundFoodDays,
  _SeamenDays,
};

class TFishingTripController {
public:
  explicit TFishingTripController(TzvDatabase* database);
  ~TFishingTripController();
  TFishingTripController(const TFishingTripController&) = delete;
  TFishingTripController& operator=(const TFishingTripController&) = delete;

  // Sums the trip's catch divisions, only the customer's when one is given. A trip that is not
  // stored raises "Veiðiferð með auðkennið <id> er ekki til".
  TzvCatchValues GetCatchValue(int32_t fishingTripId, const std::string& customer);
  // Counts the trip's crew (long form), and the aboard and sick members (short form).
  TzvFishermenCount GetFishermenCount(int32_t fishingTripId);
  void GetFishermenCount(int32_t fishingTripId, int& aboard, int& sick);
  // One full share and one sick member's share of the trip's catch, each raised by the trip's
  // extra factor (or the ship's when the trip has none). The full form takes the catch values
  // from the caller with singleDivLine, else reads all the trip's divisions into them, and gives
  // the percentage ranks' part of the division value too.
  void CalculateSailorPart(int32_t fishingTripId, double& sailorPart, double& sickSailorPart);
  void CalculateSailorPart(int32_t fishingTripId, double& sailorPart, double& sickSailorPart,
                           TzvCatchValues& catchValues, double& catchPercentagePart, bool singleDivLine);

  // The employee's days of the kind over his crew rows of the prepayment period (read on the
  // period's own rows, so that its cost does not grow with the other periods' crews).
  int32_t GetEmployeePrepayDayCount(const std::string& employee, int32_t fishingPrepayId,
                                    TPrFishingTripDaysType daysType);

private:
  // Positions the controller's trips table on the trip; raises when it is not stored.
  void FindTrip(int32_t fishingTripId);

  TzvDatabase* fDatabase;
  std::unique_ptr<_TTablePrFishingTrips> fTrips;
  std::unique_ptr<_TTablePrShips> fShips;
  std::unique_ptr<_TTablePRFishermenRanks> fRanks;
  std::unique_ptr<_TTablePrCrew> fCrew;
  std::unique_ptr<_TTablePrCatchDivision> fDivisions;
  std::unique_ptr<_TTablePrCrewPp> fCrewPp;  // made on first use
};

}  // namespace zv
