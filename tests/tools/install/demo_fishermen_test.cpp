// The demo's fishermen's pay: the first company's payment codes, ships, ranks, wage register and
// two trips with their crews, catch and costs, as the tables and the share calculation read them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/message_boxes.h"
#include "foundation/packed_dates.h"
#include "lookups/payroll_lookups.h"
#include "tables/pr/pr_fishing_controller.h"
#include "tables/pr/pr_fishing_crew.h"
#include "tables/pr/pr_fishing_details.h"
#include "tables/pr/pr_fishing_trips.h"
#include "tables/pr/pr_pay_slip_lines.h"
#include "tables/pr/pr_payment_codes.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

class DemoFishermen : public test::InstallationTest {
protected:
  DemoFishermen() : InstallationTest(test::FullDemo()) {}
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
  EXPECT_EQ(db.GetGeCtrlNumber_noMap(kCtrlCurrentFishingTripNumber), 3);

  _TTablePrFishingTrips trips(db_.get());
  trips.Open();
  TFishingTripController controller(db_.get());
  int count = 0;
  // The two checked trips; the third is still open, with a crew of three and no catch yet.
  for (trips.First(); !trips.Eof() && count < 2; trips.Next()) {
    ++count;
    const int32_t id = trips.Obj().RecordId->AsInteger();
    EXPECT_EQ(trips.Obj().TripNumber->AsInteger(), count);
    EXPECT_TRUE(trips.Obj().Checked->AsBoolean());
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

template <class T>
int RowsOfTrip(TzvDatabase* db, int32_t tripId, int index) {
  T t(db);
  t.DoNotCalcFields = true;
  t.Open();
  t.SetIndexNumber(index);
  t.SetRange({Variant(tripId)}, {Variant(tripId)});
  int n = 0;
  for (t.First(); !t.Eof(); t.Next()) ++n;
  return n;
}

// The fishermen's main path: a reserved code refused, the system codes repaired, a trip typed in
// from its ship with its crew, catch and costs on tables linked to it, its shares, and its delete.
TEST_F(DemoFishermen, ATripFromItsShipToItsDelete) {
  TzvDefaultDatabase& db = *db_;
  {
    _TTablePrGeneralPaymentCode general(db_.get());
    general.Open();
    general.Insert();
    general.Obj().Code->SetAsString("150");
    general.Obj().Description->SetAsString("Dagvinna");
    try {
      general.Validate(nullptr);
      ADD_FAILURE() << "code 150 taken";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find("Númer 100 - 220 eru frátekin fyrir kerfisliði."), std::string::npos);
    }
    general.Cancel();
    // A code on a pay-slip line stays.
    _TTablePrPostedPaySlipLine lines(db_.get());
    lines.Open();
    lines.Insert();
    lines.Obj().HeadId->SetAsInteger(1);
    lines.Obj().SequenceNumber->SetAsInteger(1);
    lines.Obj().PaymentCode->SetAsString("330");
    lines.Obj().TypeOfPaymentCode->SetAsInteger(kPrGeneralPaymentCode);
    lines.Post();
    general.SetIndexNumber(kPrPaymentCodeByCode);
    ASSERT_TRUE(general.Findkey({Variant("330")}));
    std::string why;
    EXPECT_FALSE(general.CanDelete(why));
    EXPECT_EQ(why, "Launaliður 330 hefur verið notaður. Ekki hægt að fella.");
  }
  {
    // The other company has no payroll codes: the repair makes them and says so.
    std::vector<std::string> boxes;
    IsRunInControlCenterService = true;
    OnRunMsgDialog = [&](const std::string& text, TMsgDlgType) { boxes.push_back(text); };
    auto ft = Connect("jon", "FT");
    ft->SetGeCtrlNumber(132, 0);  // no financial-sector tax: its code is not wanted
    int made = -1;
    const bool repaired = DetectAndRepairMissingPayrollSystemCodes(*ft, &made);
    OnRunMsgDialog = nullptr;
    IsRunInControlCenterService = false;
    EXPECT_TRUE(repaired);
    EXPECT_EQ(made, 8);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Stofnaðir voru 8 kerfislaunaliðir", 0), 0u) << boxes[0];
  }

  const int32_t counter = db.GetGeCtrlNumber_noMap(kCtrlCurrentFishingTripNumber);
  _TTablePrFishingTrips trips(db_.get());
  trips.Open();
  _TTablePrCrew crew(db_.get());
  crew.Open();
  crew.LinkMaster(&trips);
  _TTablePrCatchDivision divisions(db_.get());
  divisions.Open();
  divisions.LinkMaster(&trips);
  _TTablePrCatch lines(db_.get());
  lines.Open();
  _TTablePrFishingTripCost costs(db_.get());
  costs.Open();
  costs.LinkMaster(&trips);

  trips.Insert();
  PRFishingTripsObject& t = trips.Obj();
  EXPECT_EQ(t.TripNumber->AsInteger(), counter + 1);
  t.Ship->SetAsString("1515");
  EXPECT_EQ(t.ShipName->AsString(), "Sæunn");
  EXPECT_DOUBLE_EQ(t.SailorPartExtraFactor->AsFloat(), 5);
  t.Ship->SetAsString("2020");
  EXPECT_EQ(t.ShipName->AsString(), "Hafdís");
  EXPECT_DOUBLE_EQ(t.SailorPartExtraFactor->AsFloat(), 0);
  t.LandingHarbour->SetAsString("VE");
  t.FishingMethod->SetAsString("BV");
  t.DateFrom->SetAsDate(PackDate(2026, 5, 1));
  t.DateTo->SetAsDate(PackDate(2026, 5, 10));
  trips.Validate(nullptr);
  trips.Post();
  const int32_t tripId = t.RecordId->AsInteger();

  // Ten aboard, one sick, one substitute; the rows take the trip's dates.
  for (int i = 0; i < 12; ++i) {
    crew.Insert();
    crew.Obj().Employee->SetAsString(std::to_string(501 + i));
    crew.Obj().FishermenRank->SetAsString("10");
    if (i == 10) crew.Obj().CrewStatus->SetAsInteger(kCrewSick);
    if (i == 11) crew.Obj().CrewStatus->SetAsInteger(kCrewSubstitute);
    crew.Post();
    EXPECT_EQ(crew.Obj().FishingTripID->AsInteger(), tripId);
    EXPECT_EQ(crew.Obj().DateFrom->AsDate(), PackDate(2026, 5, 1));
    EXPECT_EQ(crew.Obj().RegisteredDays->AsInteger() + crew.Obj().OtherDays->AsInteger(), 10) << i;
  }
  EXPECT_EQ(crew.FieldByNameZv("FishermenRankDescription")->AsString(), "Háseti");
  // A status change sets the day counts.
  crew.First();
  crew.Edit();
  crew.Obj().CrewStatus->SetAsInteger(kCrewSick);
  EXPECT_EQ(crew.Obj().OtherDays->AsInteger(), 10);
  EXPECT_EQ(crew.Obj().RegisteredDays->AsInteger(), 0);
  crew.Obj().CrewStatus->SetAsInteger(kCrewAboard);
  EXPECT_EQ(crew.Obj().RegisteredDays->AsInteger(), 10);
  crew.Post();

  divisions.AfterMasterScroll(trips);
  divisions.Insert();
  divisions.Obj().CustomerName->SetAsString("Fiskmarkaður");
  divisions.Obj().DivisionValuePercent->SetAsFloat(70);
  divisions.Obj().DivisionPercent->SetAsFloat(30);
  divisions.Post();
  lines.LinkMaster(&divisions, tripId);
  lines.Insert();
  lines.Obj().FishType->SetAsString("TH");
  lines.Obj().Quantity->SetAsFloat(4000);
  lines.Obj().Price->SetAsFloat(250);
  lines.Post();
  EXPECT_DOUBLE_EQ(divisions.Obj().TotalValue->AsFloat(), 1000000);
  divisions.Refresh();
  EXPECT_NEAR(divisions.FieldByNameZv("CatchPart")->AsFloat(), 210000, 1e-6);
  EXPECT_NEAR(divisions.FieldByNameZv("Part")->AsFloat(), 210000.0 / 11, 1e-6);
  costs.Insert();
  costs.Obj().CostGroup->SetAsString("OLIA");
  costs.Obj().Amount->SetAsFloat(120000);
  costs.Post();

  // The delete takes crew, divisions, lines and costs, and gives the number back.
  ASSERT_TRUE(trips.Findkey({Variant(tripId)}));
  trips.Delete();
  EXPECT_EQ(RowsOfTrip<_TTablePrCrew>(db_.get(), tripId, kPrDetailByMaster), 0);
  EXPECT_EQ(RowsOfTrip<_TTablePrCatchDivision>(db_.get(), tripId, kPrDetailByMaster), 0);
  EXPECT_EQ(RowsOfTrip<_TTablePrCatch>(db_.get(), tripId, 1), 0);
  EXPECT_EQ(RowsOfTrip<_TTablePrFishingTripCost>(db_.get(), tripId, kPrDetailByMaster), 0);
  EXPECT_EQ(db.GetGeCtrlNumber_noMap(kCtrlCurrentFishingTripNumber), counter);
}

// The installation ships the system's own general codes; a company's system code must be one of
// them with the same kind, and the demo's crews were typed in on their trips.
TEST_F(DemoFishermen, TheSystemsOwnCodesAndTheCrewsDays) {
  _TTablePrGeneralPaymentCodeReference reference(db_.get());
  reference.Open();
  reference.SetIndexNumber(kPrPaymentCodeByCode);
  for (int code = 203; code <= 220; ++code)
    EXPECT_TRUE(reference.Findkey({Variant(std::to_string(code))})) << code;
  ASSERT_TRUE(reference.Findkey({Variant("145")}));
  EXPECT_EQ(reference.Obj().PaymentCodeType->AsInteger(), 1);
  EXPECT_EQ(PrGeneralPaymentCodeDescription(*db_, "145"), "Fæðishlunnindi");

  struct Case {
    const char* Code;
    int32_t Type;
    const char* Message;  // "" is accepted
  };
  const Case cases[] = {
      {"203", 0, ""},
      {"203", 1, "Launaliður er kerfisliður og þá má ekki breyta um tegund."},
      {"199", 0, "Launaliður er kerfisliður og breytingar eru ekki leyfðar."},
  };
  _TTablePrGeneralPaymentCode general(db_.get());
  general.Open();
  for (const Case& c : cases) {
    general.Insert();
    general.Obj().Code->SetAsString(c.Code);
    general.Obj().Description->SetAsString("Hásetahlutur");
    general.Obj().PaymentCodeType->SetAsInteger(c.Type);
    general.Obj().SystemCode->SetAsBoolean(true);
    std::string message;
    try {
      general.Validate(nullptr);
    } catch (const std::exception& e) {
      message = e.what();
    }
    general.Cancel();
    if (*c.Message == 0)
      EXPECT_EQ(message, "") << c.Code;
    else
      EXPECT_NE(message.find(c.Message), std::string::npos) << c.Code << ": " << message;
  }

  // The sick man of each trip counts his days as other days; the rest are registered aboard.
  _TTablePrCrew crew(db_.get());
  crew.DoNotCalcFields = true;
  crew.Open();
  int sick = 0, rows = 0;
  for (crew.First(); !crew.Eof(); crew.Next()) {
    ++rows;
    ASSERT_GT(crew.Obj().DateFrom->AsDate(), 0u);
    const int span = NumberOfDays(crew.Obj().DateFrom->AsDate(), crew.Obj().DateTo->AsDate()) + 1;
    EXPECT_EQ(crew.Obj().RegisteredDays->AsInteger() + crew.Obj().OtherDays->AsInteger(), span);
    if (crew.Obj().CrewStatus->AsInteger() == kCrewSick) {
      ++sick;
      EXPECT_EQ(crew.Obj().RegisteredDays->AsInteger(), 0);
    }
  }
  EXPECT_EQ(rows, 13);  // with the three of the open trip
  EXPECT_EQ(sick, 2);
}

// The other company has no fishermen's records.
TEST_F(DemoFishermen, OnlyTheFirstCompanyFishes) {
  auto ft = Connect("jon", "FT");
  EXPECT_TRUE(PrFishingTripTableIsEmpty(*ft));
  EXPECT_FALSE(PrShipExists(*ft, "2020", false));
}

}  // namespace
}  // namespace zv
