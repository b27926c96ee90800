// Ships, fishing trips, ranks and the wage register: their layouts, rules, trip numbering under
// the counter's lock, the share fields and the trip's delete cascade; and the fishermen's lookups.
#include "tables/pr/pr_fishing_trips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "lookups/payroll_lookups.h"
#include "tables/ge/customs_lists.h"
#include "tables/ge/number_series.h"
#include "tables/pr/pr_fishing_controller.h"
#include "tables/pr/pr_fishing_details.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

// Checks the fishing tables from their field layouts up to the share calculation, each test
// posting real rows and reading them back. Most tests share a fixture that stores one ship, one
// landing harbour and one fishing method, since a trip passes validation only when all three
// exist. Trips come first, then crew and catch divisions that carry the trip's record id, and from
// these the controller and the calculated fields work out values and shares. The trip number comes
// from a counter kept in the database, so the order of inserts, cancels and deletes decides the
// expected numbers.
TEST(PrFishingLayouts, FieldCountsAndTheRegistersRankColumnOrder) {
  EXPECT_EQ(kPrShipsLayout.Fields.size(), 20u);
  EXPECT_EQ(kPrFishingTripsLayout.Fields.size(), 25u);
  EXPECT_EQ(kPrFishermenRanksLayout.Fields.size(), 15u);
  EXPECT_EQ(kPrKaupSkraLayout.Fields.size(), 119u);
  EXPECT_EQ(kPrCrewLayout.Fields.size(), 22u);
  EXPECT_EQ(kPrCrewDataLayout.Fields.size(), 17u);
  const char* const columns[] = {"Skipstjori", "Styrimadur1", "Yfirvelstjori", "Velstjori1", "Velstjori2",
                                 "Styrimadur2", "Matsveinn", "Netamadur", "Batsmadur", "Haseti"};
  // The families in record order, each its ten columns in the fixed order.
  const char* const families[] = {"Kauptrygging", "ClothingCost", "StarfsaldurAlag2", "StarfsaldurAlag3",
                                  "SingleTripPay", "SteadyPay"};
  // Starting at -1, each of the 60 names must have a higher index than the one before it. Other
  // fields may stand between two names, so the loop proves order but not adjacency.
  int last = -1;
  for (const char* family : families) {
    for (const char* column : columns) {
      const int i = LayoutFieldIndex(kPrKaupSkraLayout, (std::string(family) + column).c_str());
      ASSERT_GT(i, last) << family << column;
      last = i;
    }
  }
  // The loop would accept extra fields before the fifth family; this pins the family's start
  // directly behind YmsarGreidslur15.
  EXPECT_EQ(LayoutFieldIndex(kPrKaupSkraLayout, "YmsarGreidslur15") + 1,
            LayoutFieldIndex(kPrKaupSkraLayout, "SingleTripPaySkipstjori"));
  EXPECT_EQ(std::string(kPrKaupSkraLayout.Fields.back().Name), "DoNotUseEndField");
}

// The fixture's helpers write through their own short-lived table objects on the shared
// connection. A table already open in a test therefore has to find or refresh its row before it
// shows what they stored.
class FishingTrips : public GeTableTest {
protected:
  void SetUp() override {
    // The base set-up runs first because the rows added below are written through db_.
    GeTableTest::SetUp();
    AddCode<_TTableLandingHarbours>("VE", "Vestmannaeyjar");
    AddCode<_TTableFishingMethods>("LI", "Lína");
    AddShip("10", "Sæbjörg", 5);
  }

  // Works for code tables whose record object has Code and Description; the row is posted without
  // an explicit call to Validate.
  template <class T>
  void AddCode(const std::string& code, const std::string& description) {
    T t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Code->SetAsString(code);
    t.Obj().Description->SetAsString(description);
    t.Post();
  }

  void AddShip(const std::string& code, const std::string& name, double factor) {
    // PostRow answers an error text, empty when the row was stored. A failed ASSERT leaves only
    // this helper: called from SetUp it keeps the test body from running, but called from a test
    // body the test goes on.
    ASSERT_EQ(PostRow<_TTablePrShips>(*db_, [&](PRShipsObject& o) {
                o.Code->SetAsString(code);
                o.Name->SetAsString(name);
                o.SailorPartExtraFactor->SetAsFloat(factor);
              }),
              "");
  }

  // A stored trip of ship 10 from 1 to 10 March; answers its record id.
  int32_t AddTrip(_TTablePrFishingTrips& t, double tripFactor = 0) {
    t.Insert();
    PRFishingTripsObject& o = t.Obj();
    o.Ship->SetAsString("10");
    // Must follow the ship, because choosing a ship copies its factor into the trip. With the
    // default of 0 this line wipes the copied 5 again, which is how the share tests get a trip
    // without a factor of its own.
    o.SailorPartExtraFactor->SetAsFloat(tripFactor);
    o.LandingHarbour->SetAsString("VE");
    o.FishingMethod->SetAsString("LI");
    // The start goes in before the end. While the end is empty, setting the start moves it to 2
    // March, and the next line then replaces that with 10 March. Setting the end also fills the
    // landing day and the end of the harbour leave, which validation demands.
    o.DateFrom->SetAsDate(PackDate(2026, 3, 1));
    o.DateTo->SetAsDate(PackDate(2026, 3, 10));
    t.Validate(nullptr);
    t.Post();
    // The table still stands on the posted row, so the id read here belongs to the new trip.
    return o.RecordId->AsInteger();
  }

  void AddCrew(int32_t tripId, const std::string& employee, int status, const std::string& rank = "H") {
    _TTablePrCrew c(db_.get());
    c.Open();
    c.Insert();
    c.Obj().FishingTripID->SetAsInteger(tripId);
    c.Obj().Employee->SetAsString(employee);
    c.Obj().FishermenRank->SetAsString(rank);
    c.Obj().CrewStatus->SetAsInteger(status);
    c.Post();
  }

  // The two percentages work one after the other: a value of 1,000,000 with valuePercent 70 gives
  // a division value of 700,000, and percent 30 of that gives a catch part of 210,000.
  int32_t AddDivision(int32_t tripId, double value, double valuePercent, double percent, double sickPercent = 0,
                      const char* customer = "") {
    _TTablePrCatchDivision d(db_.get());
    d.Open();
    d.Insert();
    d.Obj().FishingTripID->SetAsInteger(tripId);
    d.Obj().Customer->SetAsString(customer);
    d.Obj().TotalValue->SetAsFloat(value);
    d.Obj().DivisionValuePercent->SetAsFloat(valuePercent);
    d.Obj().DivisionPercent->SetAsFloat(percent);
    // Entering DivisionPercent fills the sick percent while that is 0, so the sick percent is set
    // last. Given 0, this line puts the 0 back.
    d.Obj().DivisionSickPercent->SetAsFloat(sickPercent);
    d.Post();
    return d.Obj().RecordId->AsInteger();
  }

  // The usual crew: 10 aboard, 1 sick, 1 substitute.
  void AddUsualCrew(int32_t tripId) {
    // Employees 101 to 110. With the sick member, the substitute and the one ashore there are 13
    // rows, yet the share tests expect the catch part to be divided by 11.
    for (int i = 1; i <= 10; ++i) AddCrew(tripId, std::to_string(100 + i), kCrewAboard);
    AddCrew(tripId, "201", kCrewSick);
    AddCrew(tripId, "202", kCrewSubstitute);
    AddCrew(tripId, "203", kCrewAshore);
  }

  template <class T>
  int Count(int32_t tripId, int index = kPrDetailByMaster) {
    T t(db_.get());
    t.Open();
    t.SetIndexNumber(index);
    // Equal lower and upper bounds limit the walk to the rows of one trip. The chosen index must
    // therefore begin with the trip id; catch lines need index 1 for that, the other detail tables
    // use the default.
    t.SetRange({Variant(tripId)}, {Variant(tripId)});
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }

  // Reads the stored number rather than this connection's cached one. The two-station test uses
  // the same call to see a step back made through another connection.
  int32_t Counter() { return db_->GetGeCtrlNumber_noMap(kCtrlCurrentFishingTripNumber); }
};

TEST_F(FishingTrips, ShipRules) {
  struct Case {
    const char* Code;
    const char* Name;
    const char* Message;
  };
  // The cases run in order on the same data. Ship 10 is there from the set-up, and code 11 is
  // still free in the last case only because the case before it was refused for its empty name.
  const Case cases[] = {
      {"", "Ægir", "Nauðsynlegt að fylla út númer"},
      {"10", "Ægir", "Til er skip með númerið 10"},
      {"11", "", "Nauðsynlegt að fylla út nafn"},
      {"11", "Ægir", ""},
  };
  for (const Case& c : cases) {
    const std::string message = PostRow<_TTablePrShips>(*db_, [&](PRShipsObject& o) {
      o.Code->SetAsString(c.Code);
      o.Name->SetAsString(c.Name);
    });
    // An empty Message means the ship must be stored without an error; otherwise the error has to
    // contain the given text.
    EXPECT_TRUE(c.Message[0] == 0 ? message.empty() : Contains(message, c.Message)) << c.Code << ": " << message;
  }
  // Editing an existing ship does not check its code again.
  _TTablePrShips ships(db_.get());
  ships.Open();
  ASSERT_TRUE(PrShipExists(*db_, "10", false));
  ships.SetIndexNumber(kPrShipByCode);
  ASSERT_TRUE(ships.Findkey({Variant("10")}));
  ships.Edit();
  ships.Obj().Name->SetAsString("Sæbjörg II");
  EXPECT_NO_THROW(ships.Validate(nullptr));
  ships.Post();
  // Read by code after the post, so the lookup has to give the new name and not one remembered
  // from before.
  EXPECT_EQ(PrShipName(*db_, "10"), "Sæbjörg II");
}

// An insert takes its number at once and a cancel does not return it: 1 and 2 are lost, and the
// two stored trips get 3 and 4. Deleting number 3 leaves the counter at 4, while deleting number 4
// matches the counter and takes it back to 3.
TEST_F(FishingTrips, NumbersAreTakenWhenTheInsertStartsAndTheLastOneIsGivenBack) {
  _TTablePrFishingTrips t(db_.get());
  t.Open();
  t.Insert();
  EXPECT_EQ(t.Obj().TripNumber->AsInteger(), 1);
  t.Cancel();
  t.Insert();
  EXPECT_EQ(t.Obj().TripNumber->AsInteger(), 2);
  t.Cancel();
  const int32_t third = AddTrip(t);
  const int32_t fourth = AddTrip(t);
  EXPECT_EQ(Counter(), 4);
  // Not the last number: the counter stays.
  ASSERT_TRUE(t.Findkey({Variant(third)}));
  // Delete works on the current row, which is why the trip is looked up by its record id just
  // before.
  t.Delete();
  EXPECT_EQ(Counter(), 4);
  ASSERT_TRUE(t.Findkey({Variant(fourth)}));
  t.Delete();
  EXPECT_EQ(Counter(), 3);
  // A counter of 1 goes to 0, never below.
  db_->SetGeCtrlNumber(kCtrlCurrentFishingTripNumber, 0);
  // With the counter set to 0 the next trip takes number 1, so deleting it steps the counter back
  // exactly to 0.
  const int32_t first = AddTrip(t);
  EXPECT_EQ(t.Obj().TripNumber->AsInteger(), 1);
  ASSERT_TRUE(t.Findkey({Variant(first)}));
  t.Delete();
  EXPECT_EQ(Counter(), 0);
}

// Two stations: one whose cached counter is behind the other's change still gets a new number.
TEST_F(FishingTrips, AStationBehindAnothersChangeGetsANewNumber) {
  auto other = Connect("anna");
  _TTablePrFishingTrips mine(db_.get()), theirs(other.get());
  mine.Open();
  theirs.Open();
  // The steps interleave on purpose: this station takes 1, the other takes 2, and this one then
  // inserts again having last seen 1. Counting on from its own cached value would give 2 a second
  // time; reading the stored counter under the lock gives 3.
  mine.Insert();
  theirs.Insert();
  mine.Cancel();
  mine.Insert();
  const int32_t a = mine.Obj().TripNumber->AsInteger();
  const int32_t b = theirs.Obj().TripNumber->AsInteger();
  EXPECT_EQ(b, 2);
  EXPECT_EQ(a, 3);
  mine.Cancel();
  theirs.Cancel();
  // The step back also reads past the cache: this station's cache still says 3 after the other
  // station gave number 4, so its trip of number 3 is not the last one.
  theirs.Insert();
  EXPECT_EQ(theirs.Obj().TripNumber->AsInteger(), 4);
  theirs.Cancel();
  // The step back happens only if the given number equals the stored counter. That is 4 here, so
  // number 3 is refused and nothing changes.
  EXPECT_FALSE(StepBackGeCtrlNumberLocked(*db_, kCtrlCurrentFishingTripNumber, 3));
  // The cached read now answers 4, so the refused step has also brought this station's cache up to
  // date.
  EXPECT_EQ(db_->GetGeCtrlNumber(kCtrlCurrentFishingTripNumber), 4);
  EXPECT_TRUE(StepBackGeCtrlNumberLocked(*db_, kCtrlCurrentFishingTripNumber, 4));
  EXPECT_EQ(other->GetGeCtrlNumber_noMap(kCtrlCurrentFishingTripNumber), 3);
}

TEST_F(FishingTrips, ChoosingTheShipAndMovingTheDates) {
  _TTablePrFishingTrips t(db_.get());
  t.Open();
  t.Insert();
  PRFishingTripsObject& o = t.Obj();
  // Assigning the ship fills its name and factor at once, before any validation or post.
  o.Ship->SetAsString("10");
  EXPECT_EQ(o.ShipName->AsString(), "Sæbjörg");
  EXPECT_DOUBLE_EQ(o.SailorPartExtraFactor->AsFloat(), 5);
  // An unknown code is accepted while typing but clears both copied values, so nothing of ship 10
  // stays behind. Only validation refuses the code.
  o.Ship->SetAsString("99");
  EXPECT_EQ(o.ShipName->AsString(), "");
  EXPECT_DOUBLE_EQ(o.SailorPartExtraFactor->AsFloat(), 0);

  o.DateFrom->SetAsDate(PackDate(2026, 3, 1));
  o.DateTo->SetAsDate(PackDate(2026, 3, 10));
  EXPECT_EQ(o.LandingDate->AsDate(), PackDate(2026, 3, 10));
  EXPECT_EQ(o.VacationEndDate->AsDate(), PackDate(2026, 3, 10));
  // Placed well after the end, so that the later move of the end to 1 April has no reason to lift
  // it.
  o.VacationEndDate->SetAsDate(PackDate(2026, 4, 30));
  // A start before the end changes nothing else.
  o.DateFrom->SetAsDate(PackDate(2026, 3, 5));
  EXPECT_EQ(o.DateTo->AsDate(), PackDate(2026, 3, 10));
  // A start past the end moves the end to the next day, across the month's end, and lifts the
  // landing day; the later harbour leave is kept.
  o.DateFrom->SetAsDate(PackDate(2026, 3, 31));
  EXPECT_EQ(o.DateTo->AsDate(), PackDate(2026, 4, 1));
  EXPECT_EQ(o.LandingDate->AsDate(), PackDate(2026, 4, 1));
  EXPECT_EQ(o.VacationEndDate->AsDate(), PackDate(2026, 4, 30));
  t.Cancel();
}

// Validation stops at the first broken rule. Each step repairs the field just reported and leaves
// the next one wrong, so the sequence of messages proves the order: ship, harbour, method, start,
// end, landing day, end of leave. Changing the order of the rules means changing the order of
// these steps.
TEST_F(FishingTrips, TripRulesInTheirOrder) {
  _TTablePrFishingTrips t(db_.get());
  t.Open();
  t.Insert();
  PRFishingTripsObject& o = t.Obj();
  // Validates again on each call and answers the error text, or an empty string when the trip
  // passes. Only EzvDatabaseError is caught; another kind of exception would escape and fail the
  // test.
  auto message = [&] {
    try {
      t.Validate(nullptr);
      return std::string();
    } catch (const EzvDatabaseError& e) {
      return e.Message;
    }
  };
  // A code of blanks alone counts as not filled in, not as an unknown ship.
  o.Ship->SetAsString("   ");
  EXPECT_TRUE(Contains(message(), "Nauðsynlegt að fylla út")) << message();
  o.Ship->SetAsString("77");
  EXPECT_TRUE(Contains(message(), "Skip 77 er ekki til.")) << message();
  o.Ship->SetAsString("10");
  // The ship passes now, but harbour and method are still empty, so the text for a missing value
  // is expected again. Only its common beginning is compared.
  EXPECT_TRUE(Contains(message(), "Nauðsynlegt að fylla út")) << message();
  o.LandingHarbour->SetAsString("XX");
  EXPECT_TRUE(Contains(message(), "Löndunarhöfn XX er ekki til.")) << message();
  o.LandingHarbour->SetAsString("VE");
  o.FishingMethod->SetAsString("XX");
  EXPECT_TRUE(Contains(message(), "Veiðiaðferð XX er ekki til.")) << message();
  o.FishingMethod->SetAsString("LI");
  EXPECT_TRUE(Contains(message(), "Nauðsynlegt að fylla út dags. hófst.")) << message();
  o.DateFrom->SetAsDate(PackDate(2026, 3, 1));
  // The start moved the empty end to its next day; emptied again, the end is missing.
  EXPECT_EQ(o.DateTo->AsDate(), PackDate(2026, 3, 2));
  o.DateTo->SetAsDate(0);
  EXPECT_TRUE(Contains(message(), "Nauðsynlegt að fylla út dags. lauk.")) << message();
  o.DateTo->SetAsDate(PackDate(2026, 3, 2));
  // Setting an end before the start is not corrected: only a change of the start moves the end.
  // The wrong order of 1 March and 27 February therefore stays until validation reports it.
  o.DateTo->SetAsDate(PackDate(2026, 2, 27));
  EXPECT_TRUE(Contains(message(), "Dags. lauk má ekki vera á undan dags. hófst")) << message();
  o.DateTo->SetAsDate(PackDate(2026, 3, 2));
  // Emptied only after the end has its final value, since entering the end can fill the landing
  // day.
  o.LandingDate->SetAsDate(0);
  EXPECT_TRUE(Contains(message(), "Nauðsynlegt að fylla út löndunardags.")) << message();
  o.LandingDate->SetAsDate(PackDate(2026, 3, 2));
  o.VacationEndDate->SetAsDate(0);
  EXPECT_TRUE(Contains(message(), "Nauðsynlegt að fylla út dags. hafnarfrí lauk.")) << message();
  o.VacationEndDate->SetAsDate(PackDate(2026, 3, 9));
  EXPECT_EQ(message(), "");
  t.Cancel();
}

// A pay run number of 5 closes the trip for editing. A pending refresh opens it again although the
// number is still there, so both fields have to be looked at together.
TEST_F(FishingTrips, EditAllowedUntilAPayRunSettlesTheTrip) {
  _TTablePrFishingTrips t(db_.get());
  t.Open();
  AddTrip(t);
  t.Edit();
  EXPECT_TRUE(t.EditAllowed());
  t.Obj().PayRunNumber->SetAsInteger(5);
  EXPECT_FALSE(t.EditAllowed());
  t.Obj().PayRunRefreshPending->SetAsBoolean(true);
  EXPECT_TRUE(t.EditAllowed());
  t.Cancel();
}

// The calculated fields: day count and the shares of the catch, with the extra factors.
TEST_F(FishingTrips, DaysAndSharesOfTheCatch) {
  _TTablePrFishingTrips t(db_.get());
  t.Open();
  // While a trip is typed in it has no shares, and no error.
  t.Insert();
  EXPECT_NO_THROW(t.Obj().Ship->SetAsString("10"));
  EXPECT_NO_THROW(t.Obj().DateFrom->SetAsDate(PackDate(2026, 3, 1)));
  // The calculated fields are brought up to date by hand here, because the trip is still being
  // entered and has not been posted.
  EXPECT_NO_THROW(t.DoCalculateFields());
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("SailorPart")->AsFloat(), 0);
  // The start moved the end to the next day: two days.
  EXPECT_EQ(t.FieldByNameZv("FishingDaysCount")->AsInteger(), 2);
  // Without an end there is no period to count, and the result is 0 days rather than a count from
  // an empty date.
  t.Obj().DateTo->SetAsDate(0);
  t.DoCalculateFields();
  EXPECT_EQ(t.FieldByNameZv("FishingDaysCount")->AsInteger(), 0);
  t.Cancel();

  const int32_t trip = AddTrip(t, 0);
  AddUsualCrew(trip);
  AddDivision(trip, 1000000, 70, 30);
  ASSERT_TRUE(t.Findkey({Variant(trip)}));
  // Crew and division were stored through other table objects after the trip was posted. The
  // refresh makes the calculated fields take them in.
  t.Refresh();
  // Both the first and the last day count: 1 to 10 March is 10 days, not 9.
  EXPECT_EQ(t.FieldByNameZv("FishingDaysCount")->AsInteger(), 10);
  EXPECT_EQ(t.FieldByNameZv("LandingHarbourName")->AsString(), "Vestmannaeyjar");
  EXPECT_EQ(t.FieldByNameZv("FishingMethodDescription")->AsString(), "Lína");
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("TotalBruttoValue")->AsFloat(), 1000000);
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("TotalDivisionValue")->AsFloat(), 700000);
  // 1,000,000 at 70 percent is 700,000, and 30 percent of that is 210,000.
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("CatchPart")->AsFloat(), 210000);
  // The trip has no factor of its own: the ship's 5 % counts.
  EXPECT_NEAR(t.FieldByNameZv("SailorPart")->AsFloat(), 210000.0 / 11 * 1.05, 1e-6);
  // The division was given a sick percent of 0, and the sick share then equals the full one:
  // 210,000 / 11 * 1.05 is about 20,045.45.
  EXPECT_NEAR(t.FieldByNameZv("SickSailorPart")->AsFloat(), 210000.0 / 11 * 1.05, 1e-6);
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("CatchPercentagePart")->AsFloat(), 0);

  TFishingTripController controller(db_.get());
  // The trip's own factor replaces the ship's and is not added to it: 10 percent gives 1.10, not
  // 1.15. The full share is 210,000 / 11 * 1.1 = 21,000. The sick percent of 25 makes its own
  // part, 700,000 * 0.25 = 175,000, and a sick share of 17,500.
  const int32_t second = AddTrip(t, 10);
  AddUsualCrew(second);
  AddDivision(second, 1000000, 70, 30, 25);
  double sailor = 0, sick = 0;
  controller.CalculateSailorPart(second, sailor, sick);
  EXPECT_NEAR(sailor, 210000.0 / 11 * 1.1, 1e-6);
  EXPECT_NEAR(sick, 175000.0 / 11 * 1.1, 1e-6);
  // A trip without crew shares nothing; one that is not stored raises.
  const int32_t empty = AddTrip(t);
  AddDivision(empty, 500, 100, 100);
  // Both variables still hold the amounts of the trip before, so the zeros expected next show that
  // the call writes its results even when there is nobody to share with.
  controller.CalculateSailorPart(empty, sailor, sick);
  EXPECT_DOUBLE_EQ(sailor, 0);
  EXPECT_DOUBLE_EQ(sick, 0);
  try {
    controller.CalculateSailorPart(9999, sailor, sick);
    ADD_FAILURE() << "no error for a missing trip";
  } catch (const std::exception& e) {
    EXPECT_TRUE(Contains(e.what(), "Veiðiferð með auðkennið 9999 er ekki til")) << e.what();
  }
}

// Shares of crews at the edges: only sick members share the sick part and leave the full share
// unpaid, only members ashore or absent share nothing; monthly amounts by the pro-rata setting.
TEST_F(FishingTrips, SharesOfCrewsAtTheEdgesAndMonthlyAmountsByDays) {
  _TTablePrFishingTrips t(db_.get());
  t.Open();
  TFishingTripController controller(db_.get());
  // Each crew is stored on a trip of its own with a catch part of 210,000 and the ship's 5
  // percent. Two sick members get 210,000 / 2 * 1.05 = 110,250 each, and a lone substitute gets
  // all of it, 220,500.
  const struct {
    std::vector<int> Statuses;
    double Sailor, Sick;
  } crews[] = {
      {{kCrewSick, kCrewSick}, 0, 210000.0 / 2 * 1.05},
      {{kCrewSubstitute}, 210000.0 * 1.05, 0},
      {{kCrewAshore, kCrewAbsent}, 0, 0},
  };
  for (const auto& c : crews) {
    const int32_t trip = AddTrip(t);
    int n = 0;
    // The running number gives each member of a trip a different employee, 300, 301 and so on.
    for (int status : c.Statuses) AddCrew(trip, std::to_string(300 + n++), status);
    AddDivision(trip, 1000000, 70, 30);
    // Starting at -1 tells a written 0 from a variable the call left alone.
    double sailor = -1, sick = -1;
    controller.CalculateSailorPart(trip, sailor, sick);
    EXPECT_NEAR(sailor, c.Sailor, 1e-6) << c.Statuses.size();
    EXPECT_NEAR(sick, c.Sick, 1e-6) << c.Statuses.size();
  }
  // Settings 0 and 2 pay a thirtieth of the monthly amount per day: 15 days of 30,000 give 15,000,
  // and 31 days give 31,000, so the result is not capped at a full month. Setting 1 pays the whole
  // month whatever the days, even for 0 days. The values 3 and -1 lie outside the known settings
  // and give 0.
  const struct {
    int32_t Days, Setting;
    double Monthly, Amount;
  } amounts[] = {{15, 0, 30000, 15000}, {31, 2, 30000, 31000}, {0, 0, 30000, 0},
                 {15, 1, 30000, 30000}, {0, 1, 30000, 30000}, {15, 3, 30000, 0}, {15, -1, 30000, 0}};
  for (const auto& a : amounts)
    EXPECT_DOUBLE_EQ(TFishingTripController::GetAmountByRatio(a.Days, a.Setting, a.Monthly), a.Amount)
        << a.Days << " days, setting " << a.Setting;
}

// A ship's code changed onto another ship's is refused and both ships stay; a trip's days count
// across a leap day and a year end; moving the start past the end lifts the landing and the leave.
TEST_F(FishingTrips, AShipCodeTakenOnEditAndTripDaysAcrossALeapDayAndAYearEnd) {
  AddShip("11", "Ægir", 0);
  _TTablePrShips ships(db_.get());
  ships.Open();
  ships.SetIndexNumber(kPrShipByCode);
  ASSERT_TRUE(ships.Findkey({Variant("11")}));
  ships.Edit();
  ships.Obj().Code->SetAsString("10");
  std::string refusal;
  try {
    // The taken code may be refused by the validation or by the post, so both stand in the same
    // try and either text is kept.
    ships.Validate(nullptr);
    ships.Post();
  } catch (const std::exception& e) {
    refusal = e.what();
  }
  // A refusal can leave the edit open. It is dropped before the names of the two ships are read.
  if (ships.State() != dsBrowse) ships.Cancel();
  // The ship's code has no caption of its own: shown by its value, never as "Code".
  EXPECT_TRUE(Contains(refusal, "lyklinum \"10\" er þegar til")) << refusal;
  EXPECT_EQ(PrShipName(*db_, "10"), "Sæbjörg");
  EXPECT_EQ(PrShipName(*db_, "11"), "Ægir");

  _TTablePrFishingTrips t(db_.get());
  t.Open();
  // 2028 is a leap year, so 28 February to 1 March is 28, 29 and 1: three days. The year end
  // counts 30, 31, 1 and 2, and a trip that starts and ends on the same day counts as one.
  const struct {
    uint32_t From, To;
    int Days;
  } trips[] = {{PackDate(2028, 2, 28), PackDate(2028, 3, 1), 3},
               {PackDate(2026, 12, 30), PackDate(2027, 1, 2), 4},
               {PackDate(2026, 3, 1), PackDate(2026, 3, 1), 1}};
  for (const auto& c : trips) {
    t.Insert();
    t.Obj().DateFrom->SetAsDate(c.From);
    // Entering the start has already moved the empty end to the following day, so the wanted end
    // must be set afterwards. The one-day trip depends on this.
    t.Obj().DateTo->SetAsDate(c.To);
    t.DoCalculateFields();
    EXPECT_EQ(t.FieldByNameZv("FishingDaysCount")->AsInteger(), c.Days) << c.From;
    t.Cancel();
  }
  t.Insert();
  PRFishingTripsObject& o = t.Obj();
  o.DateFrom->SetAsDate(PackDate(2026, 12, 20));
  o.DateTo->SetAsDate(PackDate(2026, 12, 28));
  o.LandingDate->SetAsDate(PackDate(2026, 12, 29));
  o.VacationEndDate->SetAsDate(PackDate(2027, 1, 5));
  // The start passes the end of 28 December, which moves to 1 January. The landing day of 29
  // December now lies before the new end and is lifted to it, while the leave until 5 January is
  // already later.
  o.DateFrom->SetAsDate(PackDate(2026, 12, 31));
  EXPECT_EQ(o.DateTo->AsDate(), PackDate(2027, 1, 1));
  EXPECT_EQ(o.LandingDate->AsDate(), PackDate(2027, 1, 1));
  EXPECT_EQ(o.VacationEndDate->AsDate(), PackDate(2027, 1, 5)) << "a later leave is kept";
  t.Cancel();
}

// The catch of one buyer: the customer is stored right-justified and found however it is given.
TEST_F(FishingTrips, TheCatchValueOfOneBuyer) {
  _TTablePrFishingTrips t(db_.get());
  t.Open();
  const int32_t trip = AddTrip(t, 0);
  AddDivision(trip, 1000, 70, 30, 0, "1001");
  AddDivision(trip, 500, 100, 30, 0, "Fisk9");
  AddDivision(trip, 200, 100, 30, 0, "1001");
  TFishingTripController controller(db_.get());
  // An empty customer means all buyers: 1000 + 500 + 200 = 1700, and by their value percents 700 +
  // 500 + 200 = 1400. Buyer 1001 has two divisions, 1000 at 70 percent and 200 at 100 percent,
  // which give 1200 and 900. Leading blanks and lower case still find the buyer, but 100 and 10011
  // must not match 1001, so the whole code is compared.
  const struct {
    const char* Customer;
    double Total;
    double Division;
  } cases[] = {{"", 1700, 1400}, {"1001", 1200, 900}, {"   1001", 1200, 900}, {"fisk9", 500, 500},
               {"100", 0, 0},    {"10011", 0, 0}};
  for (const auto& c : cases) {
    const TzvCatchValues values = controller.GetCatchValue(trip, c.Customer);
    EXPECT_DOUBLE_EQ(values.TotalCatchValue, c.Total) << "'" << c.Customer << "'";
    EXPECT_DOUBLE_EQ(values.DivisionValue, c.Division) << "'" << c.Customer << "'";
  }
}

TEST_F(FishingTrips, APercentageRankTakesItsPartOfTheDivisionValue) {
  ASSERT_EQ(PostRow<_TTablePRFishermenRanks>(*db_, [&](PrFishermenRanksObject& o) {
              o.Code->SetAsString("S");
              o.Description->SetAsString("Skipstjóri");
              o.RankType->SetAsInteger(1);
              o.CatchPartType->SetAsInteger(kCatchPartPercentage);
              o.CatchPercentage->SetAsFloat(2.5);
            }),
            "");
  _TTablePrFishingTrips t(db_.get());
  t.Open();
  const int32_t trip = AddTrip(t);
  AddCrew(trip, "100", kCrewAboard, "S");
  // The default rank H brings no percentage, so both members count as aboard but the sum stays at
  // the 2.5 of rank S.
  AddCrew(trip, "101", kCrewAboard);
  AddDivision(trip, 1000000, 70, 30);
  TFishingTripController controller(db_.get());
  const TzvFishermenCount count = controller.GetFishermenCount(trip);
  EXPECT_EQ(count.Aboard, 2);
  EXPECT_DOUBLE_EQ(count.SharePercentageSum, 2.5);
  TzvCatchValues values;
  double sailor = 0, sick = 0, percentage = 0;
  controller.CalculateSailorPart(trip, sailor, sick, values, percentage, false);
  // The percentage is taken of the division value: 2.5 percent of 700,000 is 17,500. Taken of the
  // catch part of 210,000 it would be 5,250.
  EXPECT_DOUBLE_EQ(percentage, 17500);
}

TEST_F(FishingTrips, DeletingATripRemovesItsCrewDivisionsLinesAndCosts) {
  _TTablePrFishingTrips t(db_.get());
  t.Open();
  const int32_t keep = AddTrip(t);
  const int32_t trip = AddTrip(t);
  // Both trips get the same rows, so a delete that reaches too far shows up as missing rows on the
  // trip that is kept.
  for (int32_t id : {keep, trip}) {
    AddCrew(id, "100", kCrewAboard);
    const int32_t division = AddDivision(id, 1000, 100, 30);
    _TTablePrCatch c(db_.get());
    c.Open();
    for (int i = 0; i < 2; ++i) {
      c.Insert();
      // A catch line carries both its division's id and its trip's id. This table is not linked to
      // a division, so both are set by hand.
      c.Obj().CatchDivisionID->SetAsInteger(division);
      c.Obj().FishingTripID->SetAsInteger(id);
      c.Obj().Quantity->SetAsFloat(100);
      c.Obj().Price->SetAsFloat(5);
      c.Post();
    }
    _TTablePrFishingTripCost cost(db_.get());
    cost.Open();
    cost.Insert();
    cost.Obj().FishingTripID->SetAsInteger(id);
    cost.Obj().Amount->SetAsFloat(1200);
    cost.Post();
  }
  // Makes sure the lines can be found through index 1 before the delete; otherwise the count of 0
  // afterwards would prove nothing.
  ASSERT_EQ(Count<_TTablePrCatch>(trip, 1), 2);
  ASSERT_TRUE(t.Findkey({Variant(trip)}));
  t.Delete();
  EXPECT_FALSE(PrFishingTripExists(*db_, trip, false));
  EXPECT_EQ(Count<_TTablePrCrew>(trip), 0);
  EXPECT_EQ(Count<_TTablePrCatchDivision>(trip), 0);
  EXPECT_EQ(Count<_TTablePrCatch>(trip, 1), 0);
  EXPECT_EQ(Count<_TTablePrFishingTripCost>(trip), 0);
  // The kept trip has number 1 and the deleted one had number 2, the last given, so the counter
  // steps back to 1.
  EXPECT_EQ(Counter(), 1);
  // The other trip keeps all its rows.
  EXPECT_EQ(Count<_TTablePrCrew>(keep), 1);
  EXPECT_EQ(Count<_TTablePrCatchDivision>(keep), 1);
  EXPECT_EQ(Count<_TTablePrCatch>(keep, 1), 2);
  EXPECT_EQ(Count<_TTablePrFishingTripCost>(keep), 1);
}

TEST_F(FishingTrips, ADivisionDeletedOnItsOwnTakesItsLines) {
  _TTablePrFishingTrips t(db_.get());
  t.Open();
  const int32_t trip = AddTrip(t);
  const int32_t division = AddDivision(trip, 1000, 100, 30);
  _TTablePrCatch c(db_.get());
  c.Open();
  c.Insert();
  c.Obj().CatchDivisionID->SetAsInteger(division);
  c.Obj().FishingTripID->SetAsInteger(trip);
  c.Post();
  _TTablePrCatchDivision d(db_.get());
  d.Open();
  ASSERT_TRUE(d.Findkey({Variant(division)}));
  // The division is deleted through its own table, without the trip's delete, and must remove its
  // catch lines itself.
  d.Delete();
  EXPECT_EQ(Count<_TTablePrCatch>(trip, 1), 0);
}

// A division shows its value, catch part and shares; entering the crew's percent sets the sick
// percent while it is 0.
TEST_F(FishingTrips, ADivisionShowsItsShares) {
  _TTablePrFishingTrips t(db_.get());
  t.Open();
  const int32_t trip = AddTrip(t, 0);
  AddUsualCrew(trip);
  _TTablePrCatchDivision d(db_.get());
  d.Open();
  d.Insert();
  d.Obj().CustomerName->SetAsString("Vinnslustöðin");
  d.Obj().DivisionPercent->SetAsFloat(30);
  EXPECT_DOUBLE_EQ(d.Obj().DivisionSickPercent->AsFloat(), 30);
  d.Obj().DivisionSickPercent->SetAsFloat(25);
  // The sick percent is 25 by now, so a new crew percent no longer overwrites it.
  d.Obj().DivisionPercent->SetAsFloat(35);
  EXPECT_DOUBLE_EQ(d.Obj().DivisionSickPercent->AsFloat(), 25);
  // The crew's percent is entered before the sick percent is emptied. The other way round, the 0
  // would be filled with 30 again and the shares below would not be tested with an empty sick
  // percent.
  d.Obj().DivisionPercent->SetAsFloat(30);
  d.Obj().DivisionSickPercent->SetAsFloat(0);
  d.Obj().DivisionValuePercent->SetAsFloat(70);
  d.Obj().TotalValue->SetAsFloat(1000000);
  d.Obj().TotalQuantity->SetAsFloat(5000);
  // Not linked to a stored trip yet: no shares, no error.
  EXPECT_NO_THROW(d.DoCalculateFields());
  EXPECT_DOUBLE_EQ(d.FieldByNameZv("Part")->AsFloat(), 0);
  d.Obj().FishingTripID->SetAsInteger(trip);
  d.Validate(nullptr);
  d.Post();
  // The shares depend on the trip's crew and factor, which are reachable only since the division
  // got its trip id, so the stored row is calculated anew.
  d.Refresh();
  EXPECT_DOUBLE_EQ(d.FieldByNameZv("DivisionValue")->AsFloat(), 700000);
  EXPECT_DOUBLE_EQ(d.FieldByNameZv("CatchPart")->AsFloat(), 210000);
  // The ship's 5 % counts, the trip having no factor of its own.
  EXPECT_NEAR(d.FieldByNameZv("Part")->AsFloat(), 210000.0 / 11 * 1.05, 1e-6);
  EXPECT_NEAR(d.FieldByNameZv("SickSailorPart")->AsFloat(), 210000.0 / 11 * 1.05, 1e-6);
  EXPECT_DOUBLE_EQ(d.FieldByNameZv("CatchPercentagePart")->AsFloat(), 0);
}

// Linked catch lines keep their division's totals; a delete takes off quantity times price even
// while the line's calculated value is not shown.
TEST_F(FishingTrips, LinkedCatchLinesKeepTheDivisionsTotals) {
  AddCode<_TTableFishTypes>("TH", "Þorskur");
  _TTablePrFishingTrips t(db_.get());
  t.Open();
  const int32_t trip = AddTrip(t);
  const int32_t division = AddDivision(trip, 0, 70, 30);
  _TTablePrCatchDivision d(db_.get());
  d.Open();
  ASSERT_TRUE(d.Findkey({Variant(division)}));
  _TTablePrCatch c(db_.get());
  c.Open();
  c.FieldByNameZv("CatchValue")->SetActive(false);
  // The link hands over the open division and the trip id. New lines then get both ids on insert,
  // and stored lines change the totals of the row on which d stands.
  c.LinkMaster(&d, trip);
  c.Insert();
  EXPECT_EQ(c.Obj().CatchDivisionID->AsInteger(), division);
  EXPECT_EQ(c.Obj().FishingTripID->AsInteger(), trip);
  c.Obj().FishType->SetAsString("TH");
  c.Obj().Quantity->SetAsFloat(100);
  c.Obj().Price->SetAsFloat(50);
  c.Validate(nullptr);
  c.Post();
  // Read straight from d without finding the row again: 100 * 50 = 5000 has to be visible in the
  // linked table itself.
  EXPECT_DOUBLE_EQ(d.Obj().TotalQuantity->AsFloat(), 100);
  EXPECT_DOUBLE_EQ(d.Obj().TotalValue->AsFloat(), 5000);
  c.Edit();
  c.Obj().Quantity->SetAsFloat(120);
  c.Obj().Price->SetAsFloat(55);
  // An edit replaces the line's old amounts: 120 * 55 = 6600. Adding the new ones without taking
  // off the old would give a quantity of 220 and a value of 11,600.
  c.Post();
  EXPECT_DOUBLE_EQ(d.Obj().TotalQuantity->AsFloat(), 120);
  EXPECT_DOUBLE_EQ(d.Obj().TotalValue->AsFloat(), 6600);
  c.Delete();
  EXPECT_DOUBLE_EQ(d.Obj().TotalQuantity->AsFloat(), 0);
  EXPECT_DOUBLE_EQ(d.Obj().TotalValue->AsFloat(), 0);
  c.LinkMaster(nullptr, 0);
}

TEST_F(FishingTrips, RanksAndTheWageRegister) {
  _TTablePRFishermenRanks r(db_.get());
  r.Open();
  r.Insert();
  // A new rank starts as a share rank, so a percentage rank has to be chosen expressly.
  EXPECT_EQ(r.Obj().CatchPartType->AsInteger(), kCatchPartShare);
  EXPECT_EQ(r.Obj().ExtraPart->Decimals, 5);
  EXPECT_FALSE(r.Obj().NotUsed_GetPart->ShowInGrids());
  r.Obj().Code->SetAsString("H");
  // The code is filled in and the rank type is still 0, so the type is what the validation has to
  // report.
  try {
    r.Validate(nullptr);
    ADD_FAILURE() << "rank type 0 passed";
  } catch (const EzvDatabaseError& e) {
    EXPECT_TRUE(Contains(e.Message, "Nauðsynlegt að velja tegund")) << e.Message;
  }
  r.Cancel();

  _TTablePrKaupSkra k(db_.get());
  k.Open();
  EXPECT_EQ(k.Obj().StarfsaldurAlag2Skipstjori->DisplayLabel(), "Starfsaldursálag 2 ár, skipstjóri");
  EXPECT_EQ(k.Obj().StarfsaldurAlag3Haseti->DisplayLabel(), "Starfsaldursálag 3 ár, háseti");
  EXPECT_EQ(k.Obj().Velstjori2_1501Gr->DisplayLabel(), "2. vélstjóri");
  EXPECT_FALSE(k.Obj().KaupskraId->ShowInGrids());
  k.Insert();
  k.Obj().Year->SetAsString("2026");
  EXPECT_NO_THROW(k.Validate(nullptr));
  k.Post();
  k.Close();
  // The setting is changed while the table is closed, and the column's visibility is checked after
  // the next opening.
  db_->SetGeCtrlNumber(24965, 1);
  k.Open();
  EXPECT_TRUE(k.Obj().KaupskraId->ShowInGrids());
  k.Insert();
  k.Obj().Year->SetAsString("2026");
  // The year 2026 is already stored and KaupskraId has not been filled in; with the setting on,
  // this entry is refused.
  EXPECT_THROW(k.Validate(nullptr), EzvDatabaseError);
  k.Cancel();
  EXPECT_TRUE(PrKaupSkraExists(*db_, "2026", false));
  EXPECT_FALSE(PrKaupSkraExists(*db_, "2025", false));
  // The last argument chooses how a missing year is answered: false returns false, true raises an
  // error.
  EXPECT_THROW(PrKaupSkraExists(*db_, "2025", true), std::exception);
}

TEST_F(FishingTrips, LookupMembers) {
  _TTablePrFishingTrips t(db_.get());
  t.Open();
  EXPECT_TRUE(PrFishingTripTableIsEmpty(*db_));
  const int32_t trip = AddTrip(t);
  EXPECT_FALSE(PrFishingTripTableIsEmpty(*db_));
  AddCrew(trip, "100", kCrewAboard);
  AddCode<_TTableFishTypes>("TH", "Þorskur");
  struct Case {
    const char* What;
    bool Found;
    std::string Name;
  };
  // The lookups run while this array is filled, not in the loop. Rows for something unknown negate
  // the answer, so Found must be true throughout.
  const Case cases[] = {
      {"ship", PrShipExists(*db_, "10", false), PrShipName(*db_, "10")},
      {"unknown ship", !PrShipExists(*db_, "11", false), PrShipName(*db_, "11")},
      {"harbour", LandingHarbourExists(*db_, "VE", false), LandingHarbourDescription(*db_, "VE")},
      {"method", FishingMethodExists(*db_, "LI", false), FishingMethodDescription(*db_, "LI")},
      {"fish type", FishTypeExists(*db_, "TH", false), FishTypeDescription(*db_, "TH")},
      {"trip", PrFishingTripExists(*db_, trip, false), ""},
      {"crew", PRCrewExists(*db_, trip, "100", false), ""},
      {"crew of another trip", !PRCrewExists(*db_, trip + 1, "100", false), ""},
  };
  // Matched to the cases by position, eight of each; a new case needs its name in the same place.
  // An unknown ship gives an empty name instead of an error.
  const char* const names[] = {"Sæbjörg", "", "Vestmannaeyjar", "Lína", "Þorskur", "", "", ""};
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_TRUE(cases[i].Found) << cases[i].What;
    EXPECT_EQ(cases[i].Name, names[i]) << cases[i].What;
  }
  try {
    PRCrewExists(*db_, trip + 1, "100", true);
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_TRUE(Contains(e.what(), "100")) << e.what();
  }
  try {
    PrFishingTripExists(*db_, 4242, true);
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_TRUE(Contains(e.what(), "Veiðiferð með auðkennið 4242 er ekki til")) << e.what();
  }
}

}  // namespace
}  // namespace zv::testing

namespace zv::testing {
namespace {

// Two users entering the catch of one division, each from a screen that read the division before
// the other stored: the division's totals count both lines, and a line deleted from the screen
// behind takes off only its own.
TEST_F(FishingTrips, CatchLinesFromTwoScreensOfOneDivisionKeepItsTotals) {
  AddCode<_TTableFishTypes>("TH", "Þorskur");
  _TTablePrFishingTrips t(db_.get());
  t.Open();
  const int32_t trip = AddTrip(t);
  const int32_t division = AddDivision(trip, 0, 70, 30);
  auto other = Connect("bjorn");
  _TTablePrCatchDivision d1(db_.get()), d2(other.get());
  _TTablePrCatch c1(db_.get()), c2(other.get());
  // Both screens read the division while its totals are still 0, and neither reads it again by
  // hand later.
  for (auto* d : {&d1, &d2}) {
    d->Open();
    ASSERT_TRUE(d->Findkey({Variant(division)}));
  }
  c1.Open();
  c2.Open();
  c1.LinkMaster(&d1, trip);
  c2.LinkMaster(&d2, trip);
  auto add = [&](_TTablePrCatch& c, double quantity, double price) {
    c.Insert();
    c.Obj().FishType->SetAsString("TH");
    c.Obj().Quantity->SetAsFloat(quantity);
    c.Obj().Price->SetAsFloat(price);
    c.Post();
  };
  // Reads the stored totals through a fresh table, so the result does not depend on what either
  // screen still holds.
  auto totals = [&] {
    _TTablePrCatchDivision d(db_.get());
    d.Open();
    EXPECT_TRUE(d.Findkey({Variant(division)}));
    return std::pair{d.Obj().TotalQuantity->AsFloat(), d.Obj().TotalValue->AsFloat()};
  };
  add(c1, 100, 50);
  // Screen two still knows totals of 0. Writing its own sums would leave 10 and 100; adding to the
  // stored row gives 110 and 5000 + 10 * 10 = 5100.
  add(c2, 10, 10);
  EXPECT_EQ(totals(), (std::pair{110.0, 5100.0}));
  // The table still stands on the line it has just posted, so this takes off 10 and 100 and leaves
  // the first screen's 100 and 5000.
  c2.Delete();
  EXPECT_EQ(totals(), (std::pair{100.0, 5000.0}));
  c1.LinkMaster(nullptr, 0);
  c2.LinkMaster(nullptr, 0);
}

}  // namespace
}  // namespace zv::testing
