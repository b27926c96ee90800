/*
 * Works out what a fishing trip's catch is worth, how many crew members split it and what one
 * share comes to, and sums an employee's days over a prepayment period. CalculateSailorPart joins
 * the pieces: sums from the catch divisions, head counts from the crew rows, then an extra factor
 * from the trip or its ship. The methods share the controller's own tables and move their indexes
 * and positions, so a method that reads the current trip row has to call FindTrip first.
 */
#include "tables/pr/pr_fishing_controller.h"

#include <cmath>

#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/pr/pr_fishing_details.h"
#include "tables/pr/pr_fishing_trips.h"
#include "tables/pr/pr_bank_records.h"
#include "tables/pr/pr_pay_runs.h"
#include "tables/pr/pr_pay_slips.h"
#include "tables/pr/pr_payment_codes.h"
#include "tables/pr/pr_prepayment_crew.h"
#include "tables/pr/pr_prepayment_periods.h"

namespace zv {

namespace {

// Opens a private table of the class on the database without calculated fields: the controller
// reads stored values only, and a trips table of its own must not ask a controller again.
template <class T>
std::unique_ptr<T> OpenPlain(TzvDatabase* database) {
  auto t = std::make_unique<T>(database);
  t->DoNotCalcFields = true;
  t->Open();
  return t;
}

}  // namespace

// The database is held as a bare pointer and not owned, so it must outlive the controller.
TFishingTripController::TFishingTripController(TzvDatabase* database)
    : fDatabase(database),
      fTrips(OpenPlain<_TTablePrFishingTrips>(database)),
      fShips(OpenPlain<_TTablePrShips>(database)),
      fRanks(OpenPlain<_TTablePRFishermenRanks>(database)),
      fCrew(OpenPlain<_TTablePrCrew>(database)),
      fDivisions(OpenPlain<_TTablePrCatchDivision>(database)) {}

// Defined here because the header only forward-declares the table classes, and unique_ptr needs
// the complete types to delete them.
TFishingTripController::~TFishingTripController() = default;

void TFishingTripController::FindTrip(int32_t fishingTripId) {
  // Findkey searches by the index in force, so the index is chosen before each lookup.
  fTrips->SetIndexNumber(kPrTripByRecordId);
  if (fTrips->Findkey({Variant(fishingTripId)})) return;
  throw Exception(zvFormatString("Veiðiferð með auðkennið %s er ekki til", {std::to_string(fishingTripId)}, 3027332));
}

TzvCatchValues TFishingTripController::GetCatchValue(int32_t fishingTripId, const std::string& customer) {
  // Only the existence check matters here: without it an unknown trip would return zero sums
  // instead of raising.
  FindTrip(fishingTripId);
  TzvCatchValues sums;
  TzvTableState state(*fDivisions);
  state.Index(kPrDetailByMaster).Range({Variant(fishingTripId)}, {Variant(fishingTripId)});
  PRCatchDivisionObject& d = fDivisions->Obj();
  for (fDivisions->First(); !fDivisions->Eof(); fDivisions->Next()) {
    // The row's customer is stored right-justified: the field justifies the one asked for alike.
    if (!customer.empty() && d.Customer->Compare(Variant(customer)) != 0) continue;
    const double divisionPercent = d.DivisionPercent->AsFloat();
    // A sick percentage of zero means none was set, and the ordinary one applies. With a total of
    // 1,000,000, a value percent of 70 and a division percent of 40, base is 700,000 and CatchPart
    // gains 280,000; SickCatchPart gains the same at sick percent 0, but 210,000 at 30.
    const double sickPercent = IsZeroEx(d.DivisionSickPercent->AsFloat(), kPRFishingZeroPower) ? divisionPercent : d.DivisionSickPercent->AsFloat();
    const double base = d.TotalValue->AsFloat() * d.DivisionValuePercent->AsFloat() / 100;
    sums.CatchPart += base * divisionPercent / 100;
    sums.SickCatchPart += base * sickPercent / 100;
    sums.DivisionValue += base;
    // Takes the full value, before the value percent reduces it to base.
    sums.TotalCatchValue += d.TotalValue->AsFloat();
  }
  return sums;
}

TzvFishermenCount TFishingTripController::GetFishermenCount(int32_t fishingTripId) {
  TzvFishermenCount count;
  TzvTableState state(*fCrew);
  state.Index(kPrDetailByMaster).Range({Variant(fishingTripId)}, {Variant(fishingTripId)});
  PRCrewObject& c = fCrew->Obj();
  fRanks->SetIndexNumber(kPrRankByCode);
  for (fCrew->First(); !fCrew->Eof(); fCrew->Next()) {
    switch (c.CrewStatus->AsInteger()) {
      case kCrewAboard: ++count.Aboard; break;
      case kCrewSick: ++count.Sick; break;
      case kCrewSubstitute: ++count.Substitute; break;
      default: break;
    }
    // The percentage is added per crew row whatever its status, so two members of a 5 percent rank
    // add 10. A rank that is not found adds nothing.
    if (fRanks->Findkey({Variant(c.FishermenRank->AsString())}) &&
        fRanks->Obj().CatchPartType->AsInteger() == kCatchPartPercentage)
      count.SharePercentageSum += fRanks->Obj().CatchPercentage->AsFloat();
  }
  return count;
}

void TFishingTripController::GetFishermenCount(int32_t fishingTripId, int& aboard, int& sick) {
  const TzvFishermenCount count = GetFishermenCount(fishingTripId);
  aboard = count.Aboard;
  sick = count.Sick;
}

void TFishingTripController::CalculateSailorPart(int32_t fishingTripId, double& sailorPart, double& sickSailorPart) {
  TzvCatchValues values;
  double percentagePart = 0;
  CalculateSailorPart(fishingTripId, sailorPart, sickSailorPart, values, percentagePart, false);
}

void TFishingTripController::CalculateSailorPart(int32_t fishingTripId, double& sailorPart, double& sickSailorPart,
                                                 TzvCatchValues& catchValues, double& catchPercentagePart,
                                                 bool singleDivLine) {
  sailorPart = 0;
  sickSailorPart = 0;
  if (!singleDivLine) catchValues = GetCatchValue(fishingTripId, {});
  // With singleDivLine GetCatchValue is skipped, so the trip row read below must be positioned
  // here.
  FindTrip(fishingTripId);
  const TzvFishermenCount count = GetFishermenCount(fishingTripId);
  catchPercentagePart = catchValues.DivisionValue * count.SharePercentageSum / 100;
  // The two shares have different divisors, and a zero divisor leaves the share at 0. With 8
  // aboard, 4 sick and 2 substitutes, a SickCatchPart of 210,000 gives 210,000 / 12 = 17,500, and
  // a CatchPart of 280,000 gives 280,000 / 10 = 28,000.
  if (count.Aboard + count.Sick != 0) sickSailorPart = catchValues.SickCatchPart / (count.Aboard + count.Sick);
  if (count.Aboard + count.Substitute != 0) sailorPart = catchValues.CatchPart / (count.Aboard + count.Substitute);
  PRFishingTripsObject& trip = fTrips->Obj();
  double factor = 1;
  // The factor is a percentage on top: 5 gives 1.05, turning 28,000 into 29,400. Zero on the trip
  // falls back to the ship's, so a trip cannot cancel its ship's factor by storing 0.
  if (!IsZeroEx(trip.SailorPartExtraFactor->AsFloat(), kPRFishingZeroPower)) {
    factor = 1 + trip.SailorPartExtraFactor->AsFloat() / 100;
  } else {
    fShips->SetIndexNumber(kPrShipByCode);
    if (fShips->Findkey({Variant(trip.Ship->AsString())}) &&
        !IsZeroEx(fShips->Obj().SailorPartExtraFactor->AsFloat(), kPRFishingZeroPower))
      factor = 1 + fShips->Obj().SailorPartExtraFactor->AsFloat() / 100;
  }
  // catchPercentagePart is left without the factor.
  sailorPart *= factor;
  sickSailorPart *= factor;
}

int32_t TFishingTripController::GetEmployeePrepayDayCount(const std::string& employee, int32_t fishingPrepayId,
                                                          TPrFishingTripDaysType daysType) {
  // Indexed by the value of TPrFishingTripDaysType, so the names must stay in the enumeration's
  // order.
  static constexpr const char* kDayFields[] = {"RegisteredDays", "VideoDays",      "OtherDays",
                                               "FoodDays",       "RefundFoodDays", "SeamenDays"};
  if (!fCrewPp) fCrewPp = OpenPlain<_TTablePrCrewPp>(fDatabase);
  TzvTableState state(*fCrewPp);
  state.Index(kPrCrewPpByPeriod).Range({Variant(fishingPrepayId)}, {Variant(fishingPrepayId)});
  TzvField* days = fCrewPp->FieldByNameZv(kDayFields[daysType]);
  TzvField* member = fCrewPp->FieldByNameZv("Employee");
  // Both sides of the comparison go through _BOff_, so they are matched in the same form. The
  // range covers the whole period's crew, which is why the employee is filtered row by row;
  // several rows add up, and none gives 0.
  const std::string wanted = _BOff_(employee);
  int32_t sum = 0;
  for (fCrewPp->First(); !fCrewPp->Eof(); fCrewPp->Next())
    if (_BOff_(member->AsString()) == wanted) sum += days->AsInteger();
  return sum;
}

}  // namespace zv
