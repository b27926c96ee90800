// The crew of a fishing trip: dates and day counts by status, the fisherman's earlier and
// overlapping trips, the insert guard, the validation rules, and the detail tables following
// their trip; and the crew lookups of the facade.
#include "tables/pr/pr_fishing_crew.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "lookups/payroll_lookups.h"
#include "tables/ge/customs_lists.h"
#include "tables/ge/employee.h"
#include "tables/pr/pr_fishing_controller.h"
#include "tables/pr/pr_fishing_details.h"
#include "tables/pr/pr_fishing_trips.h"
#include "tables/pr/pr_prepayment_crew.h"
#include "tables/pr/pr_prepayment_periods.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

uint32_t June(int day) { return PackDate(2026, 6, day); }

class FishingCrew : public GeTableTest {
protected:
  void SetUp() override {
    GeTableTest::SetUp();
    AddCode<_TTableLandingHarbours>("VE", "Vestmannaeyjar");
    AddCode<_TTableFishingMethods>("LI", "Lína");
    for (const char* ship : {"10", "20"}) {
      ASSERT_EQ(PostRow<_TTablePrShips>(*db_, [&](PRShipsObject& o) {
                  o.Code->SetAsString(ship);
                  o.Name->SetAsString("Skip " + std::string(ship));
                }),
                "");
    }
    ASSERT_EQ(PostRow<_TTablePRFishermenRanks>(*db_, [](PrFishermenRanksObject& o) {
                o.Code->SetAsString("H");
                o.Description->SetAsString("Háseti");
                o.RankType->SetAsInteger(10);
              }),
              "");
    AddEmployee("101", 0);
    AddEmployee("102", 1);
    AddEmployee("103", 2);
    AddEmployee("104", 0);
  }

  template <class T>
  void AddCode(const std::string& code, const std::string& description) {
    T t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Code->SetAsString(code);
    t.Obj().Description->SetAsString(description);
    t.Post();
  }

  void AddEmployee(const std::string& number, int status) {
    _TTableGeEmpl e(db_.get());
    e.Open();
    e.Insert();
    e.Obj().Number->SetAsString(number);
    e.Obj().Name->SetAsString("Sjómaður " + number);
    e.Obj().Status->SetAsInteger(status);
    e.Post();
  }

  // A stored trip of the ship; its harbour leave ends on vacationEnd.
  int32_t AddTrip(const std::string& ship, uint32_t from, uint32_t to, uint32_t vacationEnd) {
    _TTablePrFishingTrips t(db_.get());
    t.Open();
    t.Insert();
    PRFishingTripsObject& o = t.Obj();
    o.Ship->SetAsString(ship);
    o.LandingHarbour->SetAsString("VE");
    o.FishingMethod->SetAsString("LI");
    o.DateFrom->SetAsDate(from);
    o.DateTo->SetAsDate(to);
    o.VacationEndDate->SetAsDate(vacationEnd);
    t.Post();
    return o.RecordId->AsInteger();
  }

  // A crew row of 101 on the trip from 1 to 10 June, left in insert state.
  void NewRow(_TTablePrCrew& c, int32_t trip) {
    c.Insert();
    c.Obj().FishingTripID->SetAsInteger(trip);
    c.Obj().FishermenRank->SetAsString("H");
    c.Obj().DateFrom->SetAsDate(June(1));
    c.Obj().DateTo->SetAsDate(June(10));
    c.Obj().Employee->SetAsString("101");
  }

  std::vector<int> Days(_TTablePrCrew& c) {
    PRCrewObject& o = c.Obj();
    return {o.RegisteredDays->AsInteger(), o.OtherDays->AsInteger(), o.VideoDays->AsInteger(),
            o.FoodDays->AsInteger(),       o.RefundFoodDays->AsInteger(), o.SeamenDays->AsInteger()};
  }

  std::string ValidateMessage(_TTablePrCrew& c, std::vector<std::string>* warnings = nullptr) {
    try {
      c.Validate(warnings);
      return {};
    } catch (const std::exception& e) {
      return e.what();
    }
  }
};

TEST_F(FishingCrew, StatusChangesSetTheDayCounts) {
  const int32_t trip = AddTrip("10", June(1), June(10), June(10));
  _TTablePrCrew c(db_.get());
  c.Open();
  NewRow(c, trip);
  using V = std::vector<int>;
  EXPECT_EQ(Days(c), (V{10, 0, 10, 10, 10, 10}));
  // Each step changes the status of the same row; the day counts and the validation follow.
  struct Step {
    int Status;
    int VideoDays;  // typed before the status change; -1 types nothing
    V Expected;
  };
  const Step steps[] = {
      {kCrewSick, -1, {0, 10, 0, 0, 0, 0}},
      {kCrewAboard, -1, {10, 0, 10, 10, 10, 10}},
      {kCrewSick, -1, {0, 10, 0, 0, 0, 0}},
      {kCrewAboard, 8, {10, 0, 8, 10, 10, 10}},  // a day count typed by hand is kept
  };
  for (const Step& s : steps) {
    if (s.VideoDays >= 0) c.Obj().VideoDays->SetAsInteger(s.VideoDays);
    c.Obj().CrewStatus->SetAsInteger(s.Status);
    EXPECT_EQ(Days(c), s.Expected) << s.Status;
    EXPECT_EQ(ValidateMessage(c), "") << s.Status;
  }
  c.Obj().VideoDays->SetAsInteger(11);
  EXPECT_TRUE(Contains(ValidateMessage(c), "Fjöldi áskriftardaga er ekki réttur")) << ValidateMessage(c);
  c.Obj().VideoDays->SetAsInteger(10);
  // Absent: taken off on his first day, no dates, no days; valid without dates.
  c.Obj().CrewStatus->SetAsInteger(kCrewAbsent);
  EXPECT_EQ(c.Obj().UnregisterDate->AsDate(), June(1));
  EXPECT_EQ(c.Obj().DateFrom->AsDate(), 0u);
  EXPECT_EQ(c.Obj().DateTo->AsDate(), 0u);
  EXPECT_EQ(Days(c), (V{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(ValidateMessage(c), "");
  c.Post();
  EXPECT_EQ(c.Obj().UnregisterDate->AsDate(), June(1));
}

// A row of a trip not stored yet with only its start date: a status change gives no day counts
// from a missing end (day number 0), never tens of thousands of days or a negative count.
TEST_F(FishingCrew, AStatusChangeWithADateMissingCountsNoDays) {
  _TTablePrCrew c(db_.get());
  c.Open();
  for (int status : {kCrewAboard, kCrewSick, kCrewSubstitute}) {
    c.Insert();
    c.Obj().DateFrom->SetAsDate(June(1));
    c.Obj().CrewStatus->SetAsInteger(status);
    EXPECT_EQ(Days(c), (std::vector<int>{0, 0, 0, 0, 0, 0})) << status;
    c.Cancel();
  }
}

TEST_F(FishingCrew, DatesFromTheTripAndTheFishermansHistory) {
  const int32_t first = AddTrip("10", June(1), June(2), June(4));
  const int32_t other = AddTrip("20", June(1), June(12), June(12));
  const int32_t trip = AddTrip("10", June(10), June(20), June(22));
  ASSERT_EQ(PostRow<_TTablePrCrew>(*db_, [&](PRCrewObject& o) {
              o.FishingTripID->SetAsInteger(first);
              o.Employee->SetAsString("101");
              o.FishermenRank->SetAsString("H");
            }),
            "");
  _TTablePrFishingTrips trips(db_.get());
  trips.Open();
  trips.SetIndexNumber(kPrTripByRecordId);
  ASSERT_TRUE(trips.Findkey({Variant(trip)}));
  _TTablePrCrew c(db_.get());
  c.Open();
  c.LinkMaster(&trips);
  // Linked: the trip's start and the end of its harbour leave.
  c.Insert();
  EXPECT_EQ(c.Obj().FishingTripID->AsInteger(), trip);
  EXPECT_EQ(c.Obj().DateFrom->AsDate(), June(10));
  EXPECT_EQ(c.Obj().DateTo->AsDate(), June(22));
  // Setting 0: the start stays; setting 1: the day after the last trip's harbour leave on ship 10.
  for (int setting : {0, 1}) {
    db_->SetGeCtrlNumber(kSettingCrewDateFromLastFishingTrip, setting);
    c.Obj().Employee->SetAsString("101");
    EXPECT_EQ(c.Obj().DateFrom->AsDate(), setting == 1 ? June(5) : June(10)) << setting;
    EXPECT_FALSE(c.Obj().TripsAreOverlapping->AsBoolean());
    c.Obj().DateFrom->SetAsDate(June(10));
  }
  db_->SetGeCtrlNumber(kSettingCrewDateFromLastFishingTrip, 0);
  c.Cancel();
  // On another trip from 1 to 12 June: the start moves to 13 June.
  ASSERT_EQ(PostRow<_TTablePrCrew>(*db_, [&](PRCrewObject& o) {
              o.FishingTripID->SetAsInteger(other);
              o.Employee->SetAsString("104");
              o.FishermenRank->SetAsString("H");
            }),
            "");
  c.Insert();
  c.Obj().Employee->SetAsString("104");
  EXPECT_EQ(c.Obj().DateFrom->AsDate(), June(13));
  EXPECT_TRUE(c.Obj().TripsAreOverlapping->AsBoolean());
  EXPECT_EQ(c.Obj().VideoDays->AsInteger(), 10);
  c.Cancel();
  c.LinkMaster(nullptr);
  // Unlinked: the trip of the row; a trip without harbour leave ends its rows on its last day.
  c.Insert();
  c.Obj().FishingTripID->SetAsInteger(other);
  c.Obj().Employee->SetAsString("103");
  EXPECT_EQ(c.Obj().DateFrom->AsDate(), June(1));
  EXPECT_EQ(c.Obj().DateTo->AsDate(), June(12));
  c.Cancel();
}

TEST_F(FishingCrew, OneRowPerFishermanAndTheRulesInTheirOrder) {
  const int32_t trip = AddTrip("10", June(1), June(10), June(10));
  _TTablePrCrew c(db_.get());
  c.Open();
  NewRow(c, trip);
  c.Post();
  // A second row of 101 on the trip: the validation names it, the insert refuses it.
  NewRow(c, trip);
  EXPECT_TRUE(Contains(ValidateMessage(c), "Sjómaðurinn 101 er þegar skráður í áhöfn fyrir þessa veiðiferð"))
      << ValidateMessage(c);
  try {
    c.Post();
    ADD_FAILURE() << "stored twice";
  } catch (const std::exception& e) {
    EXPECT_TRUE(Contains(e.what(), "Sjómaðurinn 101 - Sjómaður 101 er þegar skráður í áhöfn fyrir þessa veiðiferð"))
        << e.what();
  }
  c.Cancel();
  struct Case {
    const char* Employee;
    const char* Rank;
    uint32_t From, To;
    int Registered;
    const char* Message;
  };
  const Case cases[] = {
      {"", "H", June(1), June(10), 10, "Nauðsynlegt að fylla út "},
      {"999", "H", June(1), June(10), 10, "Sjómaður 999 er ekki til"},
      {"102", "H", June(1), June(10), 10, "Sjómaður 102 er óvirkur"},
      {"103", "H", June(1), June(10), 10, "Sjómaður 103 er hættur"},
      {"101", "", June(1), June(10), 10, "Nauðsynlegt að fylla út "},
      {"101", "X", June(1), June(10), 10, "Staðan X er ekki til"},
      {"101", "H", June(10), June(1), 0, "Dagsetning frá verður að vera á undan dagsetningu til"},
      {"101", "H", June(1), June(10), 9, "Fjöldi skráningardaga er ekki réttur"},
  };
  _TTablePrCrew v(db_.get());
  v.Open();
  for (const Case& k : cases) {
    v.Insert();
    v.Obj().FishingTripID->SetAsInteger(trip + 100);  // a trip of its own: 101 is free there
    v.Obj().Employee->SetAsString(k.Employee);
    v.Obj().FishermenRank->SetAsString(k.Rank);
    v.Obj().DateFrom->SetAsDate(k.From);
    v.Obj().DateTo->SetAsDate(k.To);
    v.Obj().RegisteredDays->SetAsInteger(k.Registered);
    const std::string message = ValidateMessage(v);
    EXPECT_TRUE(Contains(message, k.Message)) << k.Employee << "/" << k.Rank << ": " << message;
    v.Cancel();
  }
}

TEST_F(FishingCrew, ADisplayGathersTheDayRulesAndAWarningNeedsTheLinkedTrip) {
  const int32_t trip = AddTrip("10", June(1), June(10), June(10));
  std::vector<std::string> shown;
  db_->OnShowValidateErrorEvent = [&](TDataSet*, const std::vector<std::string>& errors) { shown = errors; };
  _TTablePrCrew c(db_.get());
  c.Open();
  NewRow(c, trip);
  c.Obj().RegisteredDays->SetAsInteger(3);
  c.Obj().VideoDays->SetAsInteger(11);
  c.Obj().FoodDays->SetAsInteger(11);
  ValidateMessage(c);
  db_->OnShowValidateErrorEvent = nullptr;
  std::string all;
  for (const std::string& s : shown) all += s + "\n";
  EXPECT_TRUE(Contains(all, "Fjöldi skráningardaga")) << all;
  EXPECT_TRUE(Contains(all, "Fjöldi áskriftardaga")) << all;
  EXPECT_FALSE(Contains(all, "Fjöldi fæðisdaga")) << all;
  c.Cancel();
  // A member joining after the trip began: a warning, only with a list and a linked trip.
  _TTablePrFishingTrips trips(db_.get());
  trips.Open();
  trips.SetIndexNumber(kPrTripByRecordId);
  ASSERT_TRUE(trips.Findkey({Variant(trip)}));
  for (bool linked : {false, true}) {
    c.LinkMaster(linked ? &trips : nullptr);
    NewRow(c, trip);
    c.Obj().DateFrom->SetAsDate(June(3));
    std::vector<std::string> warnings;
    EXPECT_EQ(ValidateMessage(c, &warnings), "");
    EXPECT_EQ(warnings.size(), linked ? 1u : 0u);
    EXPECT_EQ(ValidateMessage(c), "");
    c.Cancel();
  }
}

// The start proposed after an earlier trip on the ship crosses a year end and lands on a leap day;
// a member let go from his last trip, another ship's trip and no employee propose nothing; a
// substitute counts in none of a trip's crew counts; a ship's only trip, being the current one,
// has no trip before it.
TEST_F(FishingCrew, ProposedStartsAcrossAYearEndAndALeapDay) {
  const int32_t december = AddTrip("10", PackDate(2025, 12, 20), PackDate(2025, 12, 28), PackDate(2025, 12, 31));
  const int32_t february = AddTrip("20", PackDate(2028, 2, 10), PackDate(2028, 2, 20), PackDate(2028, 2, 28));
  auto crew = [&](int32_t trip, const char* employee, uint32_t from, uint32_t unregistered, int status) {
    _TTablePrCrew c(db_.get());
    c.Open();
    c.Insert();
    c.Obj().FishingTripID->SetAsInteger(trip);
    c.Obj().Employee->SetAsString(employee);
    c.Obj().FishermenRank->SetAsString("H");
    c.Obj().DateFrom->SetAsDate(from);
    c.Obj().DateTo->SetAsDate(IncDay(from, 5));
    c.Obj().CrewStatus->SetAsInteger(status);  // a status back on the crew clears the unregistering
    c.Obj().UnregisterDate->SetAsDate(unregistered);
    c.Post();
  };
  crew(december, "101", PackDate(2025, 12, 20), 0, 0);
  crew(february, "101", PackDate(2028, 2, 10), 0, 0);
  crew(december, "104", PackDate(2025, 12, 20), PackDate(2025, 12, 24), 4);
  const struct {
    const char *Employee, *Ship;
    uint32_t Asked, Proposed;
  } cases[] = {
      {"101", "10", PackDate(2026, 1, 15), PackDate(2026, 1, 1)},
      {"101", "20", PackDate(2028, 3, 5), PackDate(2028, 2, 29)},
      {"101", "10", PackDate(2028, 3, 5), PackDate(2026, 1, 1)},
      {"101", "20", PackDate(2026, 1, 15), PackDate(2026, 1, 15)},
      {"104", "10", PackDate(2026, 1, 15), PackDate(2026, 1, 15)},
      {"", "10", PackDate(2026, 1, 15), PackDate(2026, 1, 15)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PrGetEmployeePreviousFishingTripDate(*db_, c.Employee, c.Ship, c.Asked), c.Proposed)
        << c.Employee << " on " << c.Ship << " asked " << c.Asked;
  int aboard = -1, absent = -1, inLand = -1, sick = -1;
  PrGetFishingTripCrewCount(*db_, december, aboard, absent, inLand, sick);
  EXPECT_EQ((std::vector<int>{aboard, absent, inLand, sick}), (std::vector<int>{1, 0, 0, 0}));
  EXPECT_EQ(PrGetLastFishingTripID(*db_, "20", february), -1);
  EXPECT_EQ(PrGetLastFishingTripID(*db_, "20", 0), february);
}

TEST_F(FishingCrew, DetailsFollowTheirTripAndGoWithIt) {
  const int32_t first = AddTrip("10", June(1), June(10), June(10));
  const int32_t second = AddTrip("10", June(11), June(20), June(20));
  _TTablePrFishingTrips trips(db_.get());
  trips.Open();
  trips.SetIndexNumber(kPrTripByRecordId);
  _TTablePrCrew crew(db_.get());
  crew.Open();
  _TTablePrFishingTripCost costs(db_.get());
  costs.Open();
  _TTablePrCatchDivision divisions(db_.get());
  divisions.Open();
  crew.LinkMaster(&trips);
  costs.LinkMaster(&trips);
  divisions.LinkMaster(&trips);
  for (int32_t trip : {first, second}) {
    ASSERT_TRUE(trips.Findkey({Variant(trip)}));
    crew.Insert();
    crew.Obj().Employee->SetAsString("101");
    crew.Obj().FishermenRank->SetAsString("H");
    crew.Post();
    costs.Insert();
    costs.Obj().Amount->SetAsFloat(1000.0 * trip);
    costs.Post();
    divisions.Insert();
    EXPECT_EQ(divisions.Obj().FishingTripID->AsInteger(), trip);
    divisions.Cancel();
  }
  // Both details follow the trip in a chain.
  for (int32_t trip : {first, second}) {
    ASSERT_TRUE(trips.Findkey({Variant(trip)}));
    EXPECT_EQ(crew.Obj().FishingTripID->AsInteger(), trip);
    EXPECT_EQ(costs.Obj().FishingTripID->AsInteger(), trip);
    EXPECT_DOUBLE_EQ(costs.Obj().Amount->AsFloat(), 1000.0 * trip);
  }
  int aboard = -1, absent = -1, inLand = -1, sick = -1;
  PrGetFishingTripCrewCount(*db_, second, aboard, absent, inLand, sick);
  EXPECT_EQ((std::vector<int>{aboard, absent, inLand, sick}), (std::vector<int>{1, 0, 0, 0}));
  EXPECT_EQ(PrGetLastFishingTripID(*db_, "10", 0), second);
  EXPECT_EQ(PrGetLastFishingTripID(*db_, "10", second), first);
  EXPECT_EQ(PrGetLastFishingTripID(*db_, "20", 0), -1);
  // The delete empties the linked details too.
  trips.Delete();
  ASSERT_TRUE(trips.Findkey({Variant(first)}));
  trips.Delete();
  crew.LinkMaster(nullptr);
  costs.LinkMaster(nullptr);
  crew.CancelRange();
  costs.CancelRange();
  crew.First();
  costs.First();
  EXPECT_TRUE(crew.IsEmpty());
  EXPECT_TRUE(costs.IsEmpty());
}

// Details leave their trip in any order: the crew that linked first leaving first keeps the costs
// following the trip, and the trip's next scroll after both have gone calls neither.
TEST_F(FishingCrew, DetailsLeaveTheirTripInAnyOrder) {
  const int32_t first = AddTrip("10", June(1), June(10), June(10));
  const int32_t second = AddTrip("10", June(11), June(20), June(20));
  _TTablePrFishingTrips trips(db_.get());
  trips.Open();
  trips.SetIndexNumber(kPrTripByRecordId);
  _TTablePrFishingTripCost costs(db_.get());
  costs.Open();
  {
    _TTablePrCrew crew(db_.get());
    crew.Open();
    crew.LinkMaster(&trips);
    costs.LinkMaster(&trips);
    for (int32_t trip : {first, second}) {
      ASSERT_TRUE(trips.Findkey({Variant(trip)}));
      costs.Insert();
      costs.Obj().Amount->SetAsFloat(1000.0 * trip);
      costs.Post();
    }
  }
  for (int32_t trip : {first, second}) {
    ASSERT_TRUE(trips.Findkey({Variant(trip)}));
    EXPECT_EQ(costs.Obj().FishingTripID->AsInteger(), trip);
    EXPECT_DOUBLE_EQ(costs.Obj().Amount->AsFloat(), 1000.0 * trip);
  }
  costs.LinkMaster(nullptr);
  ASSERT_TRUE(trips.Findkey({Variant(first)}));
  trips.Next();
  EXPECT_EQ(trips.Obj().RecordId->AsInteger(), second);
}

// Two users add one fisherman to one trip's crew, or to one prepayment period's, at the same
// moment, both past the validation: one row is stored and the other user is refused in words
// (a second row would count his days and pay him twice).
TEST_F(FishingCrew, TwoUsersAddingOneFishermanAtOnceStoreOneRow) {
  const int32_t trip = AddTrip("10", June(1), June(10), June(10));
  int32_t period = 0;
  {
    _TTablePrFishingTrPp periods(db_.get());
    periods.Open();
    periods.Insert();
    PRFishingTrPpObject& o = periods.Obj();
    o.Ship->SetAsString("20");
    o.FishingMethod->SetAsString("LI");
    o.DateFrom->SetAsDate(June(1));
    o.DateTo->SetAsDate(June(20));
    o.PayDay->SetAsDate(June(25));
    periods.Post();
    period = o.RecordId->AsInteger();
  }
  const std::string refusal = "er þegar skráður í áhöfn fyrir þessa veiðiferð";
  const struct {
    const char* Name;
    int32_t TableId;
    std::function<void(TzvDefaultDatabase&, const std::string&)> Add;
  } cases[] = {
      {"trip", IDTABLEPRCREW,
       [&](TzvDefaultDatabase& db, const std::string& employee) {
         _TTablePrCrew c(&db);
         c.Open();
         c.Insert();
         c.Obj().FishingTripID->SetAsInteger(trip);
         c.Obj().FishermenRank->SetAsString("H");
         c.Obj().DateFrom->SetAsDate(June(1));
         c.Obj().DateTo->SetAsDate(June(10));
         c.Obj().Employee->SetAsString(employee);
         c.Validate(nullptr);
         c.Post();
       }},
      {"period", IDTABLEPRCREWPP,
       [&](TzvDefaultDatabase& db, const std::string& employee) {
         _TTablePrCrewPp c(&db);
         c.Open();
         c.Insert();
         c.Obj().FishingPpID->SetAsInteger(period);
         c.Obj().FishermenRank->SetAsString("H");
         c.Obj().DateFrom->SetAsDate(June(1));
         c.Obj().DateTo->SetAsDate(June(20));
         c.Obj().Employee->SetAsString(employee);
         c.Validate(nullptr);
         c.Post();
       }},
  };
  int added = 200;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    // Each round adds a fisherman of its own: 101 in the first, new ones after.
    std::string current = "101";
    auto fisherman = [&](int) { return current; };
    const TTwoUserRounds result = RunTwoUserRounds(
        dir_ / k.Name, TwoUserRounds(),
        {.Prepare =
             [&](int round) {
               if (round == 0 && added == 200) return;
               current = std::to_string(++added);
               AddEmployee(current, 0);
             },
         .Station =
             [&](int round, int station, const std::function<void()>& together) {
               auto db = Connect(station == 0 ? "anna" : "bjorn");
               try {
                 together();
                 k.Add(*db, fisherman(round));
                 return 0;
               } catch (const std::exception& e) {
                 return Contains(e.what(), refusal) ? 1 : 2;
               }
             },
         .Check =
             [&](int round, int first, int second) {
               TzvTable& rows = db_->SharedTable(k.TableId);
               rows.CancelRange();
               int stored = 0;
               for (rows.First(); !rows.Eof(); rows.Next())
                 if (BOff(rows.FieldByNameZv("Employee")->AsString()) == fisherman(round)) ++stored;
               return OneTakenOneRefused(first, second, stored, 1);
             }});
    EXPECT_TRUE(result.Failures.empty()) << result.Failures.front();
  }
}

// Two users at once each changing a crew row of their own on one trip to one fisherman not on it,
// both past the validation: one row is changed and the other user is refused in words. (Before, the
// rule was asked again at the write of a new row only, and both edits stored him, in half the
// rounds: his days counted twice.)
TEST_F(FishingCrew, TwoUsersChangingTwoRowsOfATripToOneFishermanAtOnceStoreHimOnce) {
  const int32_t trip = AddTrip("10", June(1), June(10), June(10));
  auto number = [](int round, int which) { return std::to_string(500 + round * 3 + which); };
  std::vector<int32_t> rows;
  const TTwoUserRounds result = RunTwoUserRounds(
      dir_ / "edits", TwoUserRounds(),
      {.Prepare =
           [&](int round) {
             rows.clear();
             for (int which = 0; which < 3; ++which) AddEmployee(number(round, which), 0);
             for (int which = 0; which < 2; ++which) {
               _TTablePrCrew c(db_.get());
               c.Open();
               NewRow(c, trip);
               c.Obj().Employee->SetAsString(number(round, which));
               c.Validate(nullptr);
               c.Post();
               rows.push_back(c.Obj().RecordId->AsInteger());
             }
           },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             _TTablePrCrew c(db.get());
             c.Open();
             if (!c.Findkey({Variant(rows[static_cast<size_t>(station)])})) return 4;
             try {
               c.Edit();
               c.Obj().Employee->SetAsString(number(round, 2));
               c.Validate(nullptr);
               together();
               c.Post();
             } catch (const std::exception& e) {
               return StationRefusal(*db, e, "er þegar skráður í áhöfn fyrir þessa veiðiferð", station, round);
             }
             return 0;
           },
       .Check =
           [&](int round, int first, int second) {
             TzvTable& crew = db_->SharedTable(IDTABLEPRCREW);
             crew.CancelRange();
             int stored = 0;
             for (crew.First(); !crew.Eof(); crew.Next())
               stored += BOff(crew.FieldByNameZv("Employee")->AsString()) == number(round, 2) ? 1 : 0;
             return OneTakenOneRefused(first, second, stored, 1);
           }});
  EXPECT_EQ(result.Held, result.Rounds) << ::testing::PrintToString(result.Failures);
}


// Day counts of rows that run over a leap day and a year's end.
TEST_F(FishingCrew, DaysOverALeapDayAndAYearsEnd) {
  struct Case {
    uint32_t From, To;
    int Days;
  };
  const Case cases[] = {{PackDate(2028, 2, 27), PackDate(2028, 3, 2), 5},
                        {PackDate(2027, 2, 27), PackDate(2027, 3, 2), 4},
                        {PackDate(2026, 12, 30), PackDate(2027, 1, 2), 4},
                        {PackDate(2026, 12, 31), PackDate(2026, 12, 31), 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.From);
    const int32_t trip = AddTrip(c.From == PackDate(2026, 12, 31) ? "20" : "10", c.From, c.To, c.To);
    _TTablePrCrew crew(db_.get());
    crew.Open();
    NewRow(crew, trip);
    crew.Obj().DateFrom->SetAsDate(c.From);
    crew.Obj().DateTo->SetAsDate(c.To);
    crew.Obj().CrewStatus->SetAsInteger(kCrewSick);
    crew.Obj().CrewStatus->SetAsInteger(kCrewAboard);
    EXPECT_EQ(Days(crew), (std::vector<int>{c.Days, 0, c.Days, c.Days, c.Days, c.Days}));
    EXPECT_EQ(ValidateMessage(crew), "");
    crew.Cancel();
  }
}

}  // namespace
}  // namespace zv::testing
