// Fishing pay run benchmark: on a demo installation made with the ledger rows asked for (as
// mkinstall --demo --rows makes it), N checked trips of the first ship with a crew of four each
// are settled into one pay run, then 2N trips of the second ship into another. Each line gives
// the record manager's calls and the time of the settlement: both grow linearly with the trips
// and their crews, so the calls per crew row stay flat.
// Usage: bench_fishing_pay_runs [N] [rows] [folder]   (N defaults to 200, rows to 2,000)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/common/bench_support.h"
#include "engine/record_manager_call.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "recman/btrcallid.h"
#include "tables/pr/pr_fishing_controller.h"
#include "tables/pr/pr_fishing_crew.h"
#include "tables/pr/pr_fishing_details.h"
#include "tables/pr/pr_fishing_trips.h"
#include "tools/install/installation_maker.h"
#include "tables/startup/data_layer_startup.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using zvbench::CountingEntry;
using zvbench::gCalls;
using zvbench::MakeDemoInstallation;
using zvbench::OpenCompany;

namespace {

// Checked trips of the ship in March, each with a crew of four and one catch division, in
// batches of one transaction.
void AddTrips(zv::TzvDefaultDatabase& db, const char* ship, int count, int year) {
  zv::_TTablePrFishingTrips trips(&db);
  trips.DoNotCalcFields = true;
  trips.Open();
  zv::_TTablePrCrew crew(&db);
  crew.Open();
  zv::_TTablePrCatchDivision divisions(&db);
  divisions.Open();
  db.StartTransaction();
  for (int i = 0; i < count; ++i) {
    const uint32_t from = zv::PackDate(year, 3, 1 + i % 20);
    trips.Insert();
    zv::PRFishingTripsObject& t = trips.Obj();
    t.Ship->SetAsString(ship);
    t.FishingMethod->SetAsString("LI");
    t.DateFrom->SetAsDate(from);
    t.DateTo->SetAsDate(zv::IncDay(from, 3));
    t.VacationEndDate->SetAsDate(zv::IncDay(from, 5));
    t.TotalFoodCost->SetAsFloat(40000);
    t.Checked->SetAsBoolean(true);
    trips.Post();
    const int32_t id = t.RecordId->AsInteger();
    const char* const ranks[] = {"1", "3", "10", "10"};
    for (int m = 0; m < 4; ++m) {
      crew.Insert();
      zv::PRCrewObject& c = crew.Obj();
      c.FishingTripID->SetAsInteger(id);
      c.Employee->SetAsString(std::to_string(m + 1));
      c.FishermenRank->SetAsString(ranks[m]);
      c.DateFrom->SetAsDate(from);
      c.DateTo->SetAsDate(zv::IncDay(from, 5));
      c.CrewStatus->SetAsInteger(m == 3 ? zv::kCrewSick : zv::kCrewAboard);
      crew.Post();
    }
    divisions.Insert();
    divisions.Obj().FishingTripID->SetAsInteger(id);
    divisions.Obj().TotalValue->SetAsFloat(3000000);
    divisions.Obj().DivisionValuePercent->SetAsFloat(70);
    divisions.Obj().DivisionPercent->SetAsFloat(30);
    divisions.Post();
    if (i % 100 == 99) {
      db.Commit();
      db.StartTransaction();
    }
  }
  db.Commit();
}

void Settle(zv::TzvDefaultDatabase& db, const char* ship, int trips, int32_t number, int year) {
  zv::TFishingTripController controller(&db);
  gCalls = 0;
  const auto start = Clock::now();
  const int32_t heads = controller.CreatePayRun(ship, std::to_string(year), number, zv::PackDate(year, 3, 1),
                                                zv::PackDate(year, 3, 31), zv::PackDate(year, 4, 1), false);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("%6d trips (%6d crew rows): %d heads, %10llu calls (%.1f per crew row) %7.2f s\n", trips, trips * 4,
              heads, static_cast<unsigned long long>(gCalls), static_cast<double>(gCalls) / (trips * 4), seconds);
}

}  // namespace

int main(int argc, char** argv) {
  zv::StartDataLayer();
  const int n = argc > 1 ? std::atoi(argv[1]) : 200;
  const int rows = argc > 2 ? std::atoi(argv[2]) : 2000;
  const std::string dir = MakeDemoInstallation(argc > 3 ? argv[3] : "", "fishing_pay_runs", rows);
  const std::string company = zv::DemoCompanies().front().CompanyId;
  auto db = OpenCompany(dir, company);
  const int year = zv::DateYear(zv::MachineDate());
  AddTrips(*db, "2020", n, year);
  AddTrips(*db, "1515", 2 * n, year);
  zv::SetRecordManagerEntry(&CountingEntry);
  Settle(*db, "2020", n, 30, year);
  Settle(*db, "1515", 2 * n, 31, year);
  db->Close();
  fs::remove_all(dir);
  return 0;
}
