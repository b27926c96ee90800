// Fishing prepayment periods: numbering from their counter and giving the last number back, what
// choosing the ship and the dates do, the rules in order, the delete that takes the period's crew
// and its own costs only, and the pay run's unlinking and the ship's last period.
#include "tables/pr/pr_prepayment_periods.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/ge/customs_lists.h"
#include "tables/ge/employee.h"
#include "tables/ge/number_series.h"
#include "tables/pr/pr_bank_records.h"
#include "tables/pr/pr_fishing_controller.h"
#include "tables/pr/pr_fishing_details.h"
#include "tables/pr/pr_fishing_trips.h"
#include "tables/pr/pr_pay_run_links.h"
#include "tables/pr/pr_prepayment_crew.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

class PrepaymentPeriods : public GeTableTest {
protected:
  void SetUp() override {
    GeTableTest::SetUp();
    _TTableFishingMethods methods(db_.get());
    methods.Open();
    methods.Insert();
    methods.Obj().Code->SetAsString("LI");
    methods.Obj().Description->SetAsString("Lína");
    methods.Post();
    _TTablePrShips ships(db_.get());
    ships.Open();
    for (const char* code : {"10", "20"}) {
      ships.Insert();
      ships.Obj().Code->SetAsString(code);
      ships.Obj().Name->SetAsString(std::string("Skip ") + code);
      ships.Post();
    }
  }
  // A whole period of the ship; its record id.
  int32_t AddPeriod(_TTablePrFishingTrPp& t, const char* ship, int month) {
    t.Insert();
    PRFishingTrPpObject& o = t.Obj();
    o.Ship->SetAsString(ship);
    o.FishingMethod->SetAsString("LI");
    o.DateFrom->SetAsDate(PackDate(2026, month, 1));
    o.DateTo->SetAsDate(PackDate(2026, month, 20));
    o.PayDay->SetAsDate(PackDate(2026, month, 25));
    t.Validate(nullptr);
    t.Post();
    return o.RecordId->AsInteger();
  }
  int Count(int32_t tableId) {
    TzvTable& t = db_->SharedTable(tableId);
    t.CancelRange();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }
};

TEST_F(PrepaymentPeriods, NumbersNamesDaysAndRules) {
  _TTablePrFishingTrPp t(db_.get());
  t.Open();
  PRFishingTrPpObject& o = t.Obj();
  t.Insert();
  EXPECT_EQ(o.FishingPpNumber->AsInteger(), 1);
  o.Ship->SetAsString("10");
  EXPECT_EQ(o.ShipName->AsString(), "Skip 10");
  o.DateTo->SetAsDate(PackDate(2026, 3, 1));
  o.DateFrom->SetAsDate(PackDate(2026, 3, 5));  // after the end: the end moves to the day after
  EXPECT_EQ(o.DateTo->AsDate(), PackDate(2026, 3, 6));
  o.Ship->SetAsString("99");
  EXPECT_EQ(o.ShipName->AsString(), "");
  t.Cancel();

  struct Case {
    const char* Ship;
    const char* Method;
    uint32_t From, To, PayDay;
    const char* Message;  // "" is stored
  };
  const uint32_t may1 = PackDate(2026, 5, 1), may20 = PackDate(2026, 5, 20), may25 = PackDate(2026, 5, 25);
  const Case cases[] = {
      {"10", "LI", may1, may20, may25, ""},
      {"", "LI", may1, may20, may25, "Nauðsynlegt að fylla út"},
      {"99", "LI", may1, may20, may25, "Skip 99 er ekki til."},
      {"10", "XX", may1, may20, may25, "Veiðiaðferð XX er ekki til."},
      {"10", "LI", 0, may20, 0, "Nauðsynlegt að fylla út dags. hófst."},
      {"10", "LI", may1, 0, 0, "Nauðsynlegt að fylla út dags. lauk."},
      {"10", "LI", may20, may1, 0, "Dags. lauk má ekki vera á undan dags. hófst"},
      {"10", "LI", may1, may20, 0, "Nauðsynlegt að fylla út útborgunardagsetningu."},
  };
  for (const Case& c : cases) {
    const std::string message = PostNew(t, [&](PRFishingTrPpObject& p) {
      p.Ship->SetAsString(c.Ship);
      p.FishingMethod->SetAsString(c.Method);
      p.DateFrom->SetAsDate(c.From);
      p.DateTo->SetAsDate(c.To);
      p.PayDay->SetAsDate(c.PayDay);
    });
    if (*c.Message == 0)
      EXPECT_EQ(message, "") << c.Ship;
    else
      EXPECT_TRUE(Contains(message, c.Message)) << c.Ship << ": " << message;
    // Reversed dates report the date rule, never the pay day's.
    if (c.To != 0 && c.To < c.From) EXPECT_FALSE(Contains(message, "útborgunardagsetningu")) << message;
  }
  t.First();
  EXPECT_EQ(t.FieldByNameZv("FishingMethodDescription")->AsString(), "Lína");
  EXPECT_EQ(t.FieldByNameZv("FishingDaysCount")->AsInteger(), 20);
  EXPECT_TRUE(t.EditAllowed());
  t.Edit();
  o.PayRunNumber->SetAsInteger(4);
  EXPECT_FALSE(t.EditAllowed());
  o.PayRunRefreshPending->SetAsBoolean(true);
  EXPECT_TRUE(t.EditAllowed());
  t.Cancel();
}

// Period 1's costs are kept under -1: trip 1's costs, under 1, stay when the period goes.
TEST_F(PrepaymentPeriods, ADeleteTakesItsCrewAndItsOwnCostsAndGivesItsNumberBack) {
  _TTablePrFishingTrPp t(db_.get());
  t.Open();
  const int32_t first = AddPeriod(t, "10", 3);
  const int32_t second = AddPeriod(t, "10", 4);
  EXPECT_EQ(db_->GetGeCtrlNumber(kCtrlCurrentFishingPrepayNumber), 2);
  _TTablePrCrewPp crew(db_.get());
  crew.Open();
  int n = 0;
  for (int32_t period : {first, first, second}) {
    crew.Insert();
    crew.Obj().FishingPpID->SetAsInteger(period);
    crew.Obj().Employee->SetAsString(std::to_string(++n));
    crew.Post();
  }
  _TTablePrFishingTripCost costs(db_.get());
  costs.Open();
  for (int32_t master : {PrPrepayCostId(second), second, PrPrepayCostId(first)}) {
    costs.Insert();
    costs.Obj().FishingTripID->SetAsInteger(master);
    costs.Obj().Amount->SetAsFloat(100);
    costs.Post();
  }
  t.SetIndexNumber(0);
  ASSERT_TRUE(t.Findkey({Variant(second)}));
  t.Delete();
  EXPECT_EQ(Count(IDTABLEPRCREWPP), 2);
  EXPECT_EQ(Count(IDTABLEPRFISHINGTRIPCOST), 2);  // the trip's row of the same id stays
  EXPECT_EQ(db_->GetGeCtrlNumber(kCtrlCurrentFishingPrepayNumber), 1);
  // An earlier number is not given back while a later one stands.
  AddPeriod(t, "10", 5);
  ASSERT_TRUE(t.Findkey({Variant(first)}));
  t.Delete();
  EXPECT_EQ(db_->GetGeCtrlNumber(kCtrlCurrentFishingPrepayNumber), 2);
  EXPECT_EQ(Count(IDTABLEPRCREWPP), 0);
  EXPECT_EQ(Count(IDTABLEPRFISHINGTRIPCOST), 1);
}

TEST_F(PrepaymentPeriods, ThePayRunsLinkAndTheShipsLastPeriod) {
  _TTablePrFishingTrPp t(db_.get());
  t.Open();
  const int32_t march = AddPeriod(t, "10", 3);
  const int32_t april = AddPeriod(t, "10", 4);
  AddPeriod(t, "20", 4);
  EXPECT_EQ(PrGetLastFishingPrepayID(*db_, "10", 0), april);
  EXPECT_EQ(PrGetLastFishingPrepayID(*db_, "10", april), march);
  EXPECT_EQ(PrGetLastFishingPrepayID(*db_, "10", march), april);
  EXPECT_EQ(PrGetLastFishingPrepayID(*db_, "", 0), -1);
  EXPECT_EQ(PrGetLastFishingPrepayID(*db_, "30", 0), -1);
  const int32_t only = PrGetLastFishingPrepayID(*db_, "20", 0);
  EXPECT_EQ(PrGetLastFishingPrepayID(*db_, "20", only), -1);

  // Both of ship 10's periods and a deduction paid by run 2026-7; another run's period stays.
  t.SetIndexNumber(0);
  for (int32_t id : {march, april, only}) {
    ASSERT_TRUE(t.Findkey({Variant(id)}));
    t.Edit();
    t.Obj().PayRunYear->SetAsString("2026");
    t.Obj().PayRunNumber->SetAsInteger(id == only ? 8 : 7);
    t.Obj().PayRunRefreshPending->SetAsBoolean(true);
    t.Post();
  }
  _TTablePrDeduction deductions(db_.get());
  deductions.Open();
  for (int i = 0; i < 2; ++i) {
    deductions.Insert();
    deductions.Obj().Amount->SetAsFloat(100 + i);
    deductions.Post();
  }
  deductions.First();
  const int32_t deduction = deductions.Obj().RecordId->AsInteger();
  PrMarkDeduction(*db_, deduction, "2026", 7);
  deductions.Next();
  PrMarkDeduction(*db_, deductions.Obj().RecordId->AsInteger(), "2026", 9);  // a trip run's
  EXPECT_THROW(PrMarkDeduction(*db_, 999, "2026", 7), std::exception);
  // A trip of run 2026-9.
  _TTablePrFishingTrips trips(db_.get());
  trips.Open();
  trips.Insert();
  trips.Obj().Ship->SetAsString("10");
  trips.Obj().PayRunYear->SetAsString("2026");
  trips.Obj().PayRunNumber->SetAsInteger(9);
  trips.Obj().PayRunRefreshPending->SetAsBoolean(true);
  trips.Post();

  PrClearFishingPrepayLink(*db_, "", 7);  // no year: nothing
  deductions.First();
  EXPECT_EQ(deductions.Obj().PayRunNumber->AsInteger(), 7);
  PrClearFishingPrepayLink(*db_, "2026", 7);
  for (int32_t id : {march, april, only}) {
    ASSERT_TRUE(t.Findkey({Variant(id)}));
    EXPECT_EQ(t.Obj().PayRunNumber->AsInteger(), id == only ? 8 : 0) << id;
    EXPECT_EQ(t.Obj().PayRunRefreshPending->AsBoolean(), id == only) << id;
  }
  deductions.First();
  EXPECT_EQ(deductions.Obj().PayRunNumber->AsInteger(), 0);
  EXPECT_EQ(deductions.Obj().PayRunYear->AsString(), "");
  deductions.Next();
  EXPECT_EQ(deductions.Obj().PayRunNumber->AsInteger(), 9);
  PrClearFishingTripLink(*db_, "2026", 9);
  deductions.First();
  deductions.Next();
  EXPECT_EQ(deductions.Obj().PayRunNumber->AsInteger(), 0);
  trips.First();
  EXPECT_EQ(trips.Obj().PayRunNumber->AsInteger(), 0);
  EXPECT_FALSE(trips.Obj().PayRunRefreshPending->AsBoolean());
}

// An employee's days of a kind are summed over his rows of that period only.
TEST_F(PrepaymentPeriods, AnEmployeesDaysInAPeriod) {
  _TTablePrCrewPp crew(db_.get());
  crew.Open();
  const struct {
    int32_t Period;
    const char* Employee;
    int32_t Registered, Food;
  } rows[] = {{1, "5", 13, 11}, {1, "6", 20, 20}, {2, "5", 30, 30}};
  for (const auto& r : rows) {
    crew.Insert();
    crew.Obj().FishingPpID->SetAsInteger(r.Period);
    crew.Obj().Employee->SetAsString(r.Employee);
    crew.Obj().RegisteredDays->SetAsInteger(r.Registered);
    crew.Obj().FoodDays->SetAsInteger(r.Food);
    crew.Post();
  }
  // A second row of one employee in a period is refused, when made and in validation.
  crew.Insert();
  crew.Obj().FishingPpID->SetAsInteger(1);
  crew.Obj().Employee->SetAsString("5");
  EXPECT_THROW(crew.Validate(nullptr), std::exception);
  EXPECT_THROW(crew.Post(), std::exception);
  crew.Cancel();
  crew.First();  // the stored row itself is not taken for a second one (its other rules fail here)
  crew.Edit();
  try {
    crew.Validate(nullptr);
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()).find("þegar skráður"), std::string::npos) << e.what();
  }
  crew.Cancel();
  TFishingTripController controller(db_.get());
  EXPECT_EQ(controller.GetEmployeePrepayDayCount("5", 1, _RegisteredDays), 13);
  EXPECT_EQ(controller.GetEmployeePrepayDayCount("5", 1, _FoodDays), 11);
  EXPECT_EQ(controller.GetEmployeePrepayDayCount("6", 1, _RegisteredDays), 20);
  EXPECT_EQ(controller.GetEmployeePrepayDayCount("5", 2, _RegisteredDays), 30);
  EXPECT_EQ(controller.GetEmployeePrepayDayCount("5", 3, _SeamenDays), 0);
}

// A row typed in on the crew linked to its period takes the period and its dates, and its status
// sets its days; an absent member has neither dates nor days. Costs typed in on the cost table
// linked to the period are kept under its negated id, and its delete takes them through it.
TEST_F(PrepaymentPeriods, ACrewRowFollowsItsPeriodAndItsStatus) {
  {
    _TTableGeEmpl e(db_.get());
    e.Open();
    for (const char* number : {"1", "2", "3", "4"}) {
      e.Insert();
      e.Obj().Number->SetAsString(number);
      e.Obj().Name->SetAsString(std::string("Sjómaður ") + number);
      e.Post();
    }
    _TTablePRFishermenRanks ranks(db_.get());
    ranks.Open();
    ranks.Insert();
    ranks.Obj().Code->SetAsString("10");
    ranks.Obj().Description->SetAsString("Háseti");
    ranks.Obj().RankType->SetAsInteger(10);
    ranks.Post();
  }
  _TTablePrFishingTrPp periods(db_.get());
  periods.Open();
  const int32_t period = AddPeriod(periods, "10", 3);  // 1 to 20 March
  _TTablePrCrewPp crew(db_.get());
  crew.Open();
  crew.LinkMaster(&periods);
  _TTablePrFishingTripCost costs(db_.get());
  costs.Open();
  costs.LinkPrepayMaster(&periods);
  const struct {
    const char* Employee;
    int32_t Status;
    int32_t Registered, Other, Seamen;
  } cases[] = {
      {"1", kCrewAboard, 20, 0, 20},
      {"2", kCrewSick, 0, 20, 20},
      {"3", kCrewSubstitute, 20, 0, 20},
      {"4", kCrewAbsent, 0, 0, 0},
  };
  PRCrewPpObject& o = crew.Obj();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Employee);
    crew.Insert();
    o.Employee->SetAsString(c.Employee);
    o.FishermenRank->SetAsString("10");
    o.CrewStatus->SetAsInteger(c.Status);
    EXPECT_NO_THROW(crew.Validate(nullptr));
    crew.Post();
    EXPECT_EQ(o.FishingPpID->AsInteger(), period);
    EXPECT_EQ(o.DateFrom->AsDate(), c.Status == kCrewAbsent ? 0u : PackDate(2026, 3, 1));
    EXPECT_EQ(o.DateTo->AsDate(), c.Status == kCrewAbsent ? 0u : PackDate(2026, 3, 20));
    EXPECT_EQ(o.RegisteredDays->AsInteger(), c.Registered);
    EXPECT_EQ(o.OtherDays->AsInteger(), c.Other);
    EXPECT_EQ(o.SeamenDays->AsInteger(), c.Seamen);
    EXPECT_EQ(crew.FieldByNameZv("FishermenRankDescription")->AsString(), "Háseti");
  }
  // Marked absent later: both dates and all six day counts go.
  crew.First();
  crew.Edit();
  o.CrewStatus->SetAsInteger(kCrewAbsent);
  EXPECT_EQ(o.DateFrom->AsDate(), 0u);
  EXPECT_EQ(o.DateTo->AsDate(), 0u);
  for (TzvField* f : {o.RegisteredDays, o.VideoDays, o.OtherDays, o.FoodDays, o.RefundFoodDays, o.SeamenDays})
    EXPECT_EQ(f->AsInteger(), 0) << f->FieldName();
  crew.Cancel();
  // Days beyond the span are refused.
  crew.Edit();
  o.FoodDays->SetAsInteger(25);
  EXPECT_THROW(crew.Validate(nullptr), std::exception);
  crew.Cancel();

  costs.Insert();
  costs.Obj().Amount->SetAsFloat(100);
  costs.Post();
  EXPECT_EQ(costs.Obj().FishingTripID->AsInteger(), PrPrepayCostId(period));
  periods.Delete();
  EXPECT_EQ(Count(IDTABLEPRCREWPP), 0);
  EXPECT_EQ(Count(IDTABLEPRFISHINGTRIPCOST), 0);
}

}  // namespace
}  // namespace zv::testing

namespace zv::testing {
namespace {

// Two users making a period at once each take a number of their own, and the counter stands on
// the last one taken.
TEST_F(PrepaymentPeriods, TwoUsersMakingPeriodsAtOnceTakeNumbersOfTheirOwn) {
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "periods", TwoUserRounds(),
      {.Prepare = nullptr,
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             _TTablePrFishingTrPp t(db.get());
             t.Open();
             try {
               t.Insert();
               PRFishingTrPpObject& o = t.Obj();
               o.Ship->SetAsString(station == 0 ? "10" : "20");
               o.FishingMethod->SetAsString("LI");
               o.DateFrom->SetAsDate(PackDate(2026, 3, 1));
               o.DateTo->SetAsDate(PackDate(2026, 3, 20));
               o.PayDay->SetAsDate(PackDate(2026, 3, 25));
               t.Validate(nullptr);
               together();
               t.Post();
             } catch (const std::exception& e) {
               std::fprintf(stderr, "station %d, round %d: %s\n", station, round, e.what());
               return 2;
             }
             return 0;
           },
       .Check =
           [&](int, int first, int second) -> std::string {
             if (first != 0 || second != 0)
               return "stations answered " + std::to_string(first) + " and " + std::to_string(second);
             std::set<int32_t> numbers;
             int rows = 0;
             _TTablePrFishingTrPp t(db_.get());
             t.Open();
             for (t.First(); !t.Eof(); t.Next(), ++rows) numbers.insert(t.Obj().FishingPpNumber->AsInteger());
             if (static_cast<int>(numbers.size()) != rows) return std::to_string(rows) + " periods share numbers";
             // Read on a new connection: this one keeps the counter it read first.
             const int32_t counter = Connect("gudrun")->GetGeCtrlNumber(kCtrlCurrentFishingPrepayNumber);
             if (counter != *numbers.rbegin()) return "counter " + std::to_string(counter);
             return "";
           }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing
