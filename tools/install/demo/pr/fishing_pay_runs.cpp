#include "tools/install/demo/pr/fishing_pay_runs.h"

#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/pr/pr_fishing_controller.h"
#include "tables/pr/pr_fishing_crew.h"
#include "tables/pr/pr_fishing_trips.h"
#include "tables/pr/pr_pay_run_links.h"
#include "tables/pr/pr_prepayment_crew.h"
#include "tables/pr/pr_prepayment_periods.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

// The union fee the crews' deductions pay.
constexpr const char* kUnionFee = "400";

// Every rank pays the union fee; the register pays clothes money by days and refunds food; each
// ship's settlements go to a department of its own.
void SetRanksAndRegister(TzvDefaultDatabase& db) {
  _TTablePrShips ships(&db);
  ships.Open();
  for (ships.First(); !ships.Eof(); ships.Next()) {
    ships.Edit();
    ships.Obj().Dim1->SetAsString(BOff(ships.Obj().Code->AsString()) == "2020" ? "100" : "200");
    ships.Post();
  }
  _TTablePRFishermenRanks ranks(&db);
  ranks.Open();
  for (ranks.First(); !ranks.Eof(); ranks.Next()) {
    ranks.Edit();
    ranks.Obj().DefaultDeductionAmount->SetAsFloat(2500);
    ranks.Post();
  }
  _TTablePrKaupSkra k(&db);
  k.Open();
  k.First();
  k.Edit();
  PRKaupSkraObject& o = k.Obj();
  o.ClothingPayCategory->SetAsString("0");
  o.FoodPayCategory->SetAsString("0");
  TzvField* const clothes[] = {o.ClothingCostSkipstjori, o.ClothingCostStyrimadur1, o.ClothingCostYfirvelstjori,
                               o.ClothingCostVelstjori1, o.ClothingCostVelstjori2, o.ClothingCostStyrimadur2,
                               o.ClothingCostMatsveinn, o.ClothingCostNetamadur, o.ClothingCostBatsmadur,
                               o.ClothingCostHaseti};
  for (TzvField* f : clothes) f->SetAsFloat(9600);
  k.Post();
}

// The ids of the company's trips in the order they were made.
std::vector<int32_t> CheckTrips(TzvDefaultDatabase& db) {
  std::vector<int32_t> ids;
  _TTablePrFishingTrips trips(&db);
  trips.DoNotCalcFields = true;
  trips.Open();
  for (trips.First(); !trips.Eof(); trips.Next()) {
    ids.push_back(trips.Obj().RecordId->AsInteger());
    trips.Edit();
    trips.Obj().Checked->SetAsBoolean(true);
    trips.Post();
  }
  return ids;
}

// A short trip of the first ship, still open: its crew typed in, nothing checked.
void AddOpenTrip(TzvDefaultDatabase& db, uint32_t from) {
  _TTablePrFishingTrips trips(&db);
  trips.Open();
  trips.Insert();
  PRFishingTripsObject& t = trips.Obj();
  t.Ship->SetAsString("2020");
  t.LandingHarbour->SetAsString("GR");
  t.FishingMethod->SetAsString("NE");
  t.DateFrom->SetAsDate(from);
  t.DateTo->SetAsDate(IncDay(from, 4));
  t.VacationEndDate->SetAsDate(IncDay(from, 6));
  t.TotalFoodCost->SetAsFloat(5 * 14000.0);
  trips.Validate(nullptr);
  trips.Post();
  _TTablePrCrew crew(&db);
  crew.Open();
  crew.LinkMaster(&trips);
  const char* const ranks[] = {"1", "3", "10"};
  for (int i = 0; i < 3; ++i) {
    crew.Insert();
    crew.Obj().Employee->SetAsString(std::to_string(i + 1));
    crew.Obj().FishermenRank->SetAsString(ranks[i]);
    crew.Obj().CrewStatus->SetAsInteger(kCrewAboard);
    crew.Validate(nullptr);
    crew.Post();
  }
}

// February's prepayment period of the second ship with its crew typed in on the crew linked to it:
// two aboard, a substitute and one absent. Its record id.
int32_t AddPrepaymentPeriod(TzvDefaultDatabase& db, int year) {
  _TTablePrFishingTrPp periods(&db);
  periods.Open();
  periods.Insert();
  PRFishingTrPpObject& p = periods.Obj();
  p.Ship->SetAsString("1515");
  p.FishingMethod->SetAsString("LI");
  p.DateFrom->SetAsDate(PackDate(year, 2, 1));
  p.DateTo->SetAsDate(PackDate(year, 2, 28));
  p.PayDay->SetAsDate(PackDate(year, 2, 28));
  periods.Validate(nullptr);
  periods.Post();
  _TTablePrCrewPp crew(&db);
  crew.Open();
  crew.LinkMaster(&periods);
  const struct {
    const char* Employee;
    const char* Rank;
    int32_t Status;
  } rows[] = {{"1", "1", kCrewAboard}, {"2", "3", kCrewAboard}, {"3", "10", kCrewSubstitute}, {"4", "10", kCrewAbsent}};
  for (const auto& r : rows) {
    crew.Insert();
    crew.Obj().Employee->SetAsString(r.Employee);
    crew.Obj().FishermenRank->SetAsString(r.Rank);
    crew.Obj().CrewStatus->SetAsInteger(r.Status);
    crew.Validate(nullptr);
    crew.Post();
  }
  return p.RecordId->AsInteger();
}

}  // namespace

void FillFishingPayRunsCompany(TzvDemoContext& context) {
  if (context.CompanyIndex != 0) return;
  TzvDefaultDatabase& db = context.Database;
  const int year = DateYear(MachineDate());
  const std::string yearText = std::to_string(year);
  SetRanksAndRegister(db);
  const std::vector<int32_t> trips = CheckTrips(db);
  AddOpenTrip(db, PackDate(year, 1, 20));
  if (trips.empty()) return;

  // The first trip's crew owe the union fee, dated the day it landed.
  PrCreateDeductionForCrew(db, trips.front(), kUnionFee, PackDate(year, 1, 16));
  // January's settlement of the first ship: its checked trip, not the open one.
  TFishingTripController controller(&db);
  controller.CreatePayRun("2020", yearText, kDemoFishingTripPayRun, PackDate(year, 1, 1), PackDate(year, 1, 31),
                          PackDate(year, 2, 1), false);
  // The second ship's February guarantee, paid in advance.
  const int32_t period = AddPrepaymentPeriod(db, year);
  controller.CreatePrepayPayRun(period, yearText, kDemoFishingPrepayPayRun, PackDate(year, 2, 1), PackDate(year, 2, 28),
                                PackDate(year, 2, 28));
}

}  // namespace zv
