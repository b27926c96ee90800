// The demo's fishermen's pay: the first company's payment codes, ships, ranks, wage register and
// two trips with their crews, catch and costs, as the tables and the share calculation read them.
#include <gtest/gtest.h>

#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "lookups/payroll_lookups.h"
#include "tables/pr/pr_fishing_controller.h"
#include "tables/pr/pr_fishing_details.h"
#include "tables/pr/pr_fishing_trips.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

class DemoFishermen : public test::InstallationTest {
protected:
  DemoFishermen() : InstallationTest(test::InstallationShape{test::CompaniesVHAndFT(), true, 1, {}}) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
};

TEST_F(DemoFishermen, CodesShipsAndTripsWithTheirCrewCatchAndCosts) {
  TzvDefaultDatabase& db = *db_;
  for (const char* code : {"901", "902", "910", "911", "912", "913", "914", "915"})
    EXPECT_TRUE(PrOtherPaymentCodeExists(db, code)) << code;
  EXPECT_TRUE(PrPenLabPaymentCodeExists(db, "145", false));
  EXPECT_EQ(PrGeneralPaymentCodeDescription(db, "330"), "Ökutækjastyrkur");
  EXPECT_EQ(PrShipName(db, "2020"), "Hafdís");
  EXPECT_EQ(PrFishermenRankDescription(db, "10"), "Háseti");
  EXPECT_EQ(db.GetGeCtrlNumber_noMap(kCtrlCurrentFishingTripNumber), 2);

  _TTablePrFishingTrips trips(db_.get());
  trips.Open();
  TFishingTripController controller(db_.get());
  int count = 0;
  for (trips.First(); !trips.Eof(); trips.Next()) {
    ++count;
    const int32_t id = trips.Obj().RecordId->AsInteger();
    EXPECT_EQ(trips.Obj().TripNumber->AsInteger(), count);
    const TzvFishermenCount crew = controller.GetFishermenCount(id);
    EXPECT_EQ(crew.Aboard, 3);
    EXPECT_EQ(crew.Sick, 1);
    EXPECT_EQ(crew.Substitute, 1);
    EXPECT_DOUBLE_EQ(crew.SharePercentageSum, 2);
    const TzvCatchValues catchValues = controller.GetCatchValue(id, "");
    EXPECT_GT(catchValues.TotalCatchValue, 0);
    EXPECT_NEAR(catchValues.CatchPart, catchValues.TotalCatchValue * 0.7 * 0.3, 1e-6);
    EXPECT_GT(trips.FieldByNameZv("SailorPart")->AsFloat(), 0);
    EXPECT_EQ(trips.FieldByNameZv("LandingHarbourName")->AsString().empty(), false);
  }
  EXPECT_EQ(count, 2);
}

// The other company has no fishermen's records.
TEST_F(DemoFishermen, OnlyTheFirstCompanyFishes) {
  auto ft = Connect("jon", "FT");
  EXPECT_TRUE(PrFishingTripTableIsEmpty(*ft));
  EXPECT_FALSE(PrShipExists(*ft, "2020", false));
}

}  // namespace
}  // namespace zv
