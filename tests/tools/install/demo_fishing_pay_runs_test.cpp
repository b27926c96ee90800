// The demo's fishing settlements end to end: the trip pay run of the first ship as the demo made
// it, refreshed after its trip was reopened, deleted and made again; a controller used for two
// runs; the prepayment period's run and a second run of it refused.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/date_calendar.h"
#include "foundation/message_boxes.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "lookups/payroll_lookups.h"
#include "tables/ge/employee.h"
#include "tables/pr/pr_bank_records.h"
#include "tables/pr/pr_fishing_controller.h"
#include "tables/pr/pr_fishing_details.h"
#include "tables/pr/pr_fishing_trips.h"
#include "tables/pr/pr_pay_run_links.h"
#include "tables/pr/pr_pay_runs.h"
#include "tables/pr/pr_pay_slips.h"
#include "tables/pr/pr_payment_codes.h"
#include "tables/pr/pr_prepayment_crew.h"
#include "tables/pr/pr_prepayment_periods.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_station_rounds.h"
#include "tools/install/demo/pr/fishing_pay_runs.h"

namespace zv {
namespace {

struct DemoFishingPayRunsTestLine {
  double Units = 0, Rate = 0, Amount = 0;
  int Count = 0;
  bool TripGenerated = false;
};
// A run's payment info: employee, then code.
using RunLines = std::map<std::string, std::map<std::string, DemoFishingPayRunsTestLine>>;

class DemoFishingPayRuns : public test::InstallationTest {
protected:
  DemoFishingPayRuns() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    InstallationTest::SetUp();
    year_ = std::to_string(DateYear(MachineDate()));
    IsRunInControlCenterService = true;
    OnRunMsgDialog = [this](const std::string& text, TMsgDlgType) { boxes_.push_back(text); };
  }
  void TearDown() override {
    OnRunMsgDialog = nullptr;
    IsRunInControlCenterService = false;
    InstallationTest::TearDown();
  }

  RunLines Lines(int32_t run) {
    RunLines lines;
    _TTablePrPaymentInfoHead heads(db_.get());
    heads.Open();
    _TTablePrPaymentInfoLine rows(db_.get());
    rows.Open();
    rows.ActiveMaster(&heads);
    for (heads.First(); !heads.Eof(); heads.Next()) {
      if (heads.Obj().PayRunNumber->AsInteger() != run || heads.Obj().Year->AsString() != year_) continue;
      auto& codes = lines[BOff(heads.Obj().Employee->AsString())];
      for (rows.First(); !rows.Eof(); rows.Next()) {
        DemoFishingPayRunsTestLine& l = codes[rows.Obj().GeneralPaymentCode->AsString()];
        l.Units += rows.Obj().Units->AsFloat();
        l.Rate = rows.Obj().UnitRate->AsFloat();
        l.Amount += rows.Obj().Amount->AsFloat();
        l.TripGenerated = rows.Obj().FishingTripGenerated->AsBoolean();
        ++l.Count;
      }
    }
    rows.ActiveMaster(nullptr);
    return lines;
  }
  // The trips by their number: record id, pay run.
  std::vector<std::pair<int32_t, int32_t>> Trips() {
    std::vector<std::pair<int32_t, int32_t>> trips;
    _TTablePrFishingTrips t(db_.get());
    t.DoNotCalcFields = true;
    t.Open();
    t.SetIndexNumber(kPrTripByNumber);
    for (t.First(); !t.Eof(); t.Next())
      trips.emplace_back(t.Obj().RecordId->AsInteger(), t.Obj().PayRunNumber->AsInteger());
    return trips;
  }
  int DeductionsOf(int32_t run) {
    _TTablePrDeduction d(db_.get());
    d.Open();
    int n = 0;
    for (d.First(); !d.Eof(); d.Next()) n += d.Obj().PayRunNumber->AsInteger() == run;
    return n;
  }
  template <class F>
  void EditTrip(int32_t id, F change) {
    _TTablePrFishingTrips t(db_.get());
    t.DoNotCalcFields = true;
    t.Open();
    ASSERT_TRUE(t.Findkey({Variant(id)}));
    t.Edit();
    change(t.Obj());
    t.Post();
  }
  bool MakeJanuaryRun(TFishingTripController& controller, const char* ship, int32_t number) {
    const int y = std::stoi(year_);
    return controller.CreatePayRun(ship, year_, number, PackDate(y, 1, 1), PackDate(y, 1, 31), PackDate(y, 2, 1),
                                   false) > 0;
  }

  std::string year_;
  std::vector<std::string> boxes_;
};

// The demo's run of the first ship: its checked trip in, the open trip and the other ship's out;
// one head per crew member with the shares or the guarantee, the supplements by days, food and
// deductions; refreshed in place after the trip is reopened; deleted and made again alike.
TEST_F(DemoFishingPayRuns, ATripRunFromItsTripsToItsDeleteAndRemake) {
  TzvDefaultDatabase& db = *db_;
  const auto trips = Trips();
  ASSERT_EQ(trips.size(), 3u);
  EXPECT_EQ(trips[0].second, kDemoFishingTripPayRun);
  EXPECT_EQ(trips[1].second, 0);  // the other ship's
  EXPECT_EQ(trips[2].second, 0);  // open
  EXPECT_EQ(DeductionsOf(kDemoFishingTripPayRun), 5);

  TFishingTripController controller(db_.get());
  double share = 0, sick = 0;
  controller.CalculateSailorPart(trips[0].first, share, sick);
  const RunLines made = Lines(kDemoFishingTripPayRun);
  ASSERT_EQ(made.size(), 5u);
  int foodDays = 0;
  for (const char* e : {"1", "2", "3", "4", "5"}) foodDays += controller.GetEmployeeDayCount(e, trips[0].first, _FoodDays);
  for (const auto& [employee, codes] : made) {
    SCOPED_TRACE(employee);
    // The shares or the guarantee, never both.
    const bool shares = codes.count("203") || codes.count("205") || codes.count("219");
    EXPECT_NE(shares, codes.count("206") == 1);
    // The sick member's clothes money and insurance go by days aboard: he has none.
    for (const char* code : {"208", "214"}) EXPECT_EQ(codes.count(code), employee == "4" ? 0u : 1u) << code;
    for (const char* code : {"213", "212", "400"}) EXPECT_EQ(codes.count(code), 1u) << code;
    EXPECT_TRUE(codes.at("213").TripGenerated);
    EXPECT_DOUBLE_EQ(codes.at("400").Amount, 2500);
    EXPECT_NEAR(codes.at("212").Rate, 9 * 14000.0 / foodDays, 1e-6);
    for (const auto& [code, line] : codes) EXPECT_EQ(line.Count, 1) << code;
  }
  // The captain takes his percentage; the sick member the sick share, the substitute no guarantee.
  EXPECT_EQ(made.at("1").count("203"), 0u);
  EXPECT_EQ(made.at("5").count("206"), 0u);
  EXPECT_DOUBLE_EQ(made.at("5").at("203").Amount, RoundNumber(share, 0));
  EXPECT_EQ(made.at("4").count("203"), 0u);
  EXPECT_DOUBLE_EQ(made.at("4").at("219").Amount, RoundNumber(sick, 0));
  // The black oil and engine supplements are the chief engineer's.
  EXPECT_EQ(made.at("2").count("211"), 1u);
  EXPECT_EQ(made.at("2").count("217"), 1u);
  EXPECT_EQ(made.at("3").count("211"), 0u);

  // Not refreshed while one of its trips waits for its check: the count is told, nothing changes.
  EditTrip(trips[0].first, [](PRFishingTripsObject& t) { t.Checked->SetAsBoolean(false); });
  controller.RefreshPayRun(year_, kDemoFishingTripPayRun);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("eftir að yfirfara 1"), std::string::npos) << boxes_[0];
  EXPECT_EQ(Lines(kDemoFishingTripPayRun).at("5").at("203").Amount, made.at("5").at("203").Amount);
  EditTrip(trips[0].first, [](PRFishingTripsObject& t) { t.Checked->SetAsBoolean(true); });
  boxes_.clear();

  // Reopened with its catch doubled, and refreshed: the same lines, the shares doubled.
  EditTrip(trips[0].first, [](PRFishingTripsObject& t) { t.PayRunRefreshPending->SetAsBoolean(true); });
  EXPECT_TRUE(controller.RefreshIsPendingForPayRun(year_, kDemoFishingTripPayRun));
  ASSERT_EQ(boxes_.size(), 1u);
  {
    _TTablePrCatchDivision divisions(db_.get());
    divisions.Open();
    for (divisions.First(); !divisions.Eof(); divisions.Next()) {
      if (divisions.Obj().FishingTripID->AsInteger() != trips[0].first) continue;
      divisions.Edit();
      divisions.Obj().TotalValue->SetAsFloat(divisions.Obj().TotalValue->AsFloat() * 2);
      divisions.Post();
    }
  }
  controller.RefreshPayRun(year_, kDemoFishingTripPayRun);
  EXPECT_FALSE(controller.RefreshIsPendingForPayRun(year_, kDemoFishingTripPayRun));
  const RunLines refreshed = Lines(kDemoFishingTripPayRun);
  for (const auto& [employee, codes] : refreshed)
    for (const auto& [code, line] : codes) EXPECT_EQ(line.Count, 1) << employee << " " << code;
  EXPECT_EQ(refreshed.at("5").at("213").Units, made.at("5").at("213").Units);
  EXPECT_NEAR(refreshed.at("5").at("203").Amount, 2 * made.at("5").at("203").Amount, 1);
  EXPECT_DOUBLE_EQ(refreshed.at("5").at("400").Amount, 2500);

  // Deleted: the trip and the deductions free, no payment info left; made again: the same.
  ASSERT_TRUE(PrDeletePayRun(db, year_, kDemoFishingTripPayRun));
  EXPECT_EQ(Trips()[0].second, 0);
  EXPECT_EQ(DeductionsOf(kDemoFishingTripPayRun), 0);
  EXPECT_TRUE(Lines(kDemoFishingTripPayRun).empty());
  ASSERT_TRUE(MakeJanuaryRun(controller, "2020", kDemoFishingTripPayRun));
  const RunLines again = Lines(kDemoFishingTripPayRun);
  ASSERT_EQ(again.size(), refreshed.size());
  for (const auto& [employee, codes] : again) {
    ASSERT_EQ(codes.size(), refreshed.at(employee).size()) << employee;
    for (const auto& [code, line] : codes) {
      const DemoFishingPayRunsTestLine& before = refreshed.at(employee).at(code);
      EXPECT_DOUBLE_EQ(line.Amount, before.Amount) << employee << " " << code;
      EXPECT_DOUBLE_EQ(line.Units, before.Units) << employee << " " << code;
    }
  }

  // A crew member taken out of the run is added back alike, and only once.
  {
    _TTablePrPaymentInfoHead heads(db_.get());
    heads.Open();
    heads.SetIndexNumber(kPrPaymentInfoByEmployee);
    ASSERT_TRUE(heads.Findkey({Variant("3"), Variant(year_), Variant(kDemoFishingTripPayRun)}));
    heads.Delete();
  }
  EXPECT_EQ(Lines(kDemoFishingTripPayRun).count("3"), 0u);
  controller.AddEmployeeToPayRun(year_, kDemoFishingTripPayRun, "3");
  EXPECT_EQ(Lines(kDemoFishingTripPayRun).at("3").at("203").Amount, again.at("3").at("203").Amount);
  EXPECT_THROW(controller.AddEmployeeToPayRun(year_, kDemoFishingTripPayRun, "3"), std::exception);
}

// A trip's food refund at a fractional rate is stored in whole units; the refresh finds that line
// again instead of writing a second one beside the zeroed one.
TEST_F(DemoFishingPayRuns, ARefreshFindsAFractionalRateAsStored) {
  {
    _TTablePrKaupSkra k(db_.get());
    k.Open();
    k.First();
    k.Edit();
    k.Obj().FoodPayments1->SetAsFloat(2600.4);
    k.Post();
  }
  ASSERT_TRUE(PrDeletePayRun(*db_, year_, kDemoFishingTripPayRun));
  TFishingTripController controller(db_.get());
  ASSERT_TRUE(MakeJanuaryRun(controller, "2020", kDemoFishingTripPayRun));
  controller.RefreshPayRun(year_, kDemoFishingTripPayRun);
  const RunLines lines = Lines(kDemoFishingTripPayRun);
  ASSERT_EQ(lines.size(), 5u);
  for (const auto& [employee, codes] : lines) {
    EXPECT_EQ(codes.at("213").Count, 1) << employee;
    EXPECT_DOUBLE_EQ(codes.at("213").Rate, 2600) << employee;
    EXPECT_GT(codes.at("213").Units, 0) << employee;
  }
}

// One controller settles two ships one after the other: the second run pays only its own trip.
TEST_F(DemoFishingPayRuns, OneControllerPaysEachRunOnlyItsOwnTrips) {
  ASSERT_TRUE(PrDeletePayRun(*db_, year_, kDemoFishingTripPayRun));
  const auto trips = Trips();
  TFishingTripController controller(db_.get());
  // The second ship's trip ends its harbour leave on 27 January: a period ending the day before
  // takes nothing and writes nothing.
  const int y = std::stoi(year_);
  EXPECT_EQ(controller.CreatePayRun("1515", year_, 21, PackDate(y, 1, 1), PackDate(y, 1, 26), PackDate(y, 2, 1), false),
            0);
  EXPECT_FALSE(PrPayRunExists(*db_, 21, year_, false));
  ASSERT_TRUE(MakeJanuaryRun(controller, "2020", 20));
  ASSERT_TRUE(MakeJanuaryRun(controller, "1515", 21));
  const RunLines second = Lines(21);
  ASSERT_EQ(second.size(), 5u);
  for (const auto& [employee, codes] : second)
    EXPECT_EQ(codes.at("213").Units, controller.GetEmployeeDayCount(employee, trips[1].first, _RefundFoodDays))
        << employee;

  // Made again from the trip as a prepayment: no shares at all, not even the last trip's sick share.
  ASSERT_TRUE(PrDeletePayRun(*db_, year_, 20));
  ASSERT_GT(controller.CreatePayRun("2020", year_, 22, PackDate(y, 1, 1), PackDate(y, 1, 31), PackDate(y, 2, 1), true),
            0);
  EXPECT_TRUE(PrPayRunExists(*db_, 22, year_, false));
  EXPECT_EQ(db_->SharedTable(IDTABLEPRPAYRUN).FieldByNameZv("PayRunType")->AsInteger(), kPrPrepaymentPayRun);
  for (const auto& [employee, codes] : Lines(22))
    for (const char* share : {"203", "204", "205", "219", "220"}) EXPECT_EQ(codes.count(share), 0u) << employee << share;
  EXPECT_EQ(Trips()[0].second, 22);
  ASSERT_TRUE(PrDeletePayRun(*db_, year_, 22));  // frees the trips it was made from
  EXPECT_EQ(Trips()[0].second, 0);
}

// The demo's prepayment run pays its crew the guarantee by their days, never shares, in lines a
// refresh leaves alone; a second run of the period is refused. Paid by the whole month, every crew
// member is paid, absent and substitute too.
TEST_F(DemoFishingPayRuns, APrepaymentRunPaysItsCrewTheGuaranteeOnce) {
  TzvDefaultDatabase& db = *db_;
  _TTablePrFishingTrPp periods(db_.get());
  periods.Open();
  periods.First();
  ASSERT_FALSE(periods.Eof());
  const int32_t period = periods.Obj().RecordId->AsInteger();
  EXPECT_EQ(periods.Obj().PayRunNumber->AsInteger(), kDemoFishingPrepayPayRun);
  EXPECT_EQ(PrGetLastFishingPrepayID(db, "1515", period), -1);
  // The crew's days come from the period and their status.
  {
    _TTablePrCrewPp crew(db_.get());
    crew.Open();
    crew.SetIndexNumber(kPrCrewPpByPeriod);
    int rows = 0;
    for (crew.First(); !crew.Eof(); crew.Next(), ++rows) {
      const bool absent = crew.Obj().CrewStatus->AsInteger() == kCrewAbsent;
      EXPECT_EQ(crew.Obj().SeamenDays->AsInteger(), absent ? 0 : 28);
      EXPECT_EQ(crew.Obj().DateFrom->AsDate() == 0, absent);
    }
    EXPECT_EQ(rows, 4);
  }
  const RunLines paid = Lines(kDemoFishingPrepayPayRun);
  EXPECT_EQ(paid.size(), 3u);  // the absent member has no days to be paid for
  for (const auto& [employee, codes] : paid) {
    EXPECT_EQ(codes.count("206"), 1u) << employee;
    EXPECT_EQ(codes.count("203"), 0u) << employee;
    for (const auto& [code, line] : codes) EXPECT_FALSE(line.TripGenerated) << employee << " " << code;
  }
  TFishingTripController controller(db_.get());
  const int y = std::stoi(year_);
  EXPECT_THROW(controller.CreatePrepayPayRun(period, year_, 12, PackDate(y, 2, 1), PackDate(y, 2, 28), PackDate(y, 2, 28)),
               std::exception);
  EXPECT_FALSE(PrPayRunExists(db, 12, year_, false));

  // Freed by its run's delete, the period is paid again by the whole month.
  ASSERT_TRUE(PrDeletePayRun(db, year_, kDemoFishingPrepayPayRun));
  {
    _TTablePrKaupSkra k(db_.get());
    k.Open();
    k.First();
    k.Edit();
    k.Obj().KauptryggingHlutfallsVirkni->SetAsInteger(1);
    k.Post();
  }
  EXPECT_EQ(controller.CreatePrepayPayRun(period, year_, 12, PackDate(y, 2, 1), PackDate(y, 2, 28), PackDate(y, 2, 28)),
            4);
  const RunLines monthly = Lines(12);
  for (const char* employee : {"1", "2", "3", "4"}) EXPECT_GT(monthly.at(employee).at("206").Amount, 0) << employee;
}

// The monthly amounts by days, the register in force and the system codes made when missing.
TEST_F(DemoFishingPayRuns, AmountsByDaysTheRegisterInForceAndTheSystemCodes) {
  const struct {
    int32_t Days, Setting;
    double Expected;
  } ratios[] = {{15, 0, 1500}, {15, 2, 1500}, {0, 0, 0}, {15, 1, 3000}, {0, 1, 3000}, {15, 3, 0}};
  for (const auto& r : ratios)
    EXPECT_DOUBLE_EQ(TFishingTripController::GetAmountByRatio(r.Days, r.Setting, 3000), r.Expected)
        << r.Days << " " << r.Setting;

  TFishingTripController controller(db_.get());
  const int y = std::stoi(year_);
  // Before the register begins nothing is in force.
  controller.SetFishingTripDate(PackDate(y - 1, 12, 31));
  try {
    controller.GetKaupSkra();
    ADD_FAILURE() << "no register is in force";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Finn ekki kaupskrá í gildi fyrir dagsetninguna"), std::string::npos);
  }
  // With a register per employee, one without his register's id is named.
  controller.SetFishingTripDate(PackDate(y, 3, 1));
  EXPECT_NO_THROW(controller.GetKaupSkra());
  try {
    controller.GetKaupSkra("1");
    ADD_FAILURE() << "the employee has no register";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Auðkenni kaupskrár"), std::string::npos) << e.what();
  }

  // His register's id on him and on the register: that register is his.
  {
    _TTablePrKaupSkra k(db_.get());
    k.Open();
    k.First();
    k.Edit();
    k.Obj().KaupskraId->SetAsString("FISK");
    k.Post();
    _TTableGeEmpl e(db_.get());
    e.Open();
    e.SetIndexNumber(1);
    ASSERT_TRUE(e.Findkey({Variant("1")}));
    e.Edit();
    e.Obj().KaupskraId->SetAsString("FISK");
    e.Post();
  }
  EXPECT_NO_THROW(controller.GetKaupSkra("1"));

  // A trip's costs are its own rows: the open trip has none.
  const auto trips = Trips();
  EXPECT_GT(controller.GetFishingTripCost(trips[0].first), 80000);
  EXPECT_EQ(controller.GetFishingTripCost(trips[2].first), 0);

  // A system code gone from the company is made again as the system's own.
  {
    TzvTable codes(db_.get());
    codes.UseLayout(kPrGeneralPaymentCodeLayout);
    codes.Open();
    codes.SetIndexNumber(kPrPaymentCodeByCode);
    ASSERT_TRUE(codes.Findkey({Variant(std::string("215"))}));
    codes.Delete();
  }
  EXPECT_FALSE(PrGeneralPaymentCodeExists(*db_, "215", false));
  controller.CheckAndCreatePaymentCodes();
  ASSERT_TRUE(PrGeneralPaymentCodeExists(*db_, "215", false));
  TzvTable& code = db_->SharedTable(IDTABLEPRGENERALPAYMENTCODES);
  EXPECT_EQ(code.FieldByNameZv("Description")->AsString(), "Tvöföld lína");
  EXPECT_EQ(code.FieldByNameZv("EnterType")->AsInteger(), 2);
  EXPECT_EQ(code.FieldByNameZv("PaymentGroupType")->AsInteger(), 1);
  EXPECT_TRUE(code.FieldByNameZv("SystemCode")->AsBoolean());
  EXPECT_TRUE(code.FieldByNameZv("CalculateIncomeTax")->AsBoolean());
}

// Two users add one crew member back to a run at the same moment: he is paid once, and the other
// user is told he is in the run already.
TEST_F(DemoFishingPayRuns, TwoUsersAddingOneCrewMemberAtOncePayHimOnce) {
  const DemoFishingPayRunsTestLine share = Lines(kDemoFishingTripPayRun).at("3").at("203");
  auto heads = [&] {
    _TTablePrPaymentInfoHead h(db_.get());
    h.Open();
    h.SetIndexNumber(kPrPaymentInfoByEmployee);
    h.SetRange({Variant("3"), Variant(year_), Variant(kDemoFishingTripPayRun)},
               {Variant("3"), Variant(year_), Variant(kDemoFishingTripPayRun)});
    int n = 0;
    for (h.First(); !h.Eof(); h.Next()) ++n;
    return n;
  };
  const testing::TTwoUserRounds result = testing::RunTwoUserRounds(
      dir_ / "two-adds", testing::TwoUserRounds(),
      {.Prepare =
           [&](int) {
             _TTablePrPaymentInfoHead h(db_.get());
             h.Open();
             h.SetIndexNumber(kPrPaymentInfoByEmployee);
             while (h.Findkey({Variant("3"), Variant(year_), Variant(kDemoFishingTripPayRun)})) h.Delete();
           },
       .Station =
           [&](int, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             TFishingTripController controller(db.get());
             try {
               together();
               controller.AddEmployeeToPayRun(year_, kDemoFishingTripPayRun, "3");
               return 0;
             } catch (const std::exception& e) {
               if (std::string(e.what()).find("er þegar í launakeyrslu") != std::string::npos) return 1;
               std::fprintf(stderr, "station %d: %s\n", station, e.what());
               return 2;
             }
           },
       .Check =
           [&](int, int first, int second) {
             const RunLines lines = Lines(kDemoFishingTripPayRun);
             const bool once = lines.count("3") == 1 && lines.at("3").count("203") == 1 &&
                               lines.at("3").at("203").Amount == share.Amount;
             return testing::OneTakenOneRefused(first, second, heads(), 1) +
                    (once ? "" : ", his shares not paid once");
           }});
  EXPECT_TRUE(result.Failures.empty()) << result.Failures.front();
}

// Two users settle one ship's month, or pay one prepayment period, at the same moment, into two
// runs: the crew is paid in one run only, and the other user gets nothing written, or is told in
// words.
TEST_F(DemoFishingPayRuns, TwoUsersSettlingOneShipAtOncePayItsCrewOnce) {
  int32_t period = 0;
  {
    _TTablePrFishingTrPp periods(db_.get());
    periods.Open();
    periods.First();
    ASSERT_FALSE(periods.Eof());
    period = periods.Obj().RecordId->AsInteger();
  }
  const int y = std::stoi(year_);
  const struct {
    const char* Name;
    int32_t Numbers[2];
    bool Prepayment;
    int Heads;
  } cases[] = {{"trips", {30, 31}, false, 5}, {"prepayment", {30, 31}, true, 3}};
  auto runHeads = [&](int32_t run) {
    int n = 0;
    for (const auto& [employee, codes] : Lines(run)) n += codes.empty() ? 0 : 1;
    return n;
  };
  auto runsStored = [&] {
    _TTablePrPayRun r(db_.get());
    r.Open();
    int n = 0;
    for (r.First(); !r.Eof(); r.Next()) n += r.Obj().Number->AsInteger() >= 30;
    return n;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const testing::TTwoUserRounds result = testing::RunTwoUserRounds(
        // A round settles a whole month of the demo twice: one round in every test run.
        dir_ / c.Name, testing::TwoUserRounds(1),
        {.Prepare =
             [&](int) {
               for (int32_t run : {kDemoFishingTripPayRun, kDemoFishingPrepayPayRun, 30, 31})
                 if (PrPayRunExists(*db_, run, year_, false)) ASSERT_TRUE(PrDeletePayRun(*db_, year_, run));
             },
         .Station =
             [&](int, int station, const std::function<void()>& together) {
               auto db = Connect(station == 0 ? "anna" : "bjorn");
               TFishingTripController controller(db.get());
               try {
                 together();
                 const int32_t written =
                     c.Prepayment ? controller.CreatePrepayPayRun(period, year_, c.Numbers[station], PackDate(y, 2, 1),
                                                                  PackDate(y, 2, 28), PackDate(y, 2, 28))
                                  : controller.CreatePayRun("2020", year_, c.Numbers[station], PackDate(y, 1, 1),
                                                            PackDate(y, 1, 31), PackDate(y, 2, 1), false);
                 return written > 0 ? 0 : 1;
               } catch (const std::exception& e) {
                 // The run is there already, or the other user's run took longer than a wait.
                 const std::string what = e.what();
                 if (what.find("er þegar") != std::string::npos || what.find("Annar notandi") != std::string::npos)
                   return 1;
                 std::fprintf(stderr, "station %d: %s\n", station, e.what());
                 return 2;
               }
             },
         .Check =
             [&](int, int first, int second) {
               const int heads = runHeads(30) + runHeads(31);
               const int runs = runsStored();
               return testing::OneTakenOneRefused(first, second, heads, c.Heads) +
                      (runs == 1 ? "" : ", " + std::to_string(runs) + " runs stored");
             }});
    EXPECT_TRUE(result.Failures.empty()) << result.Failures.front();
  }
}

// Two users settle the month of the two ships at the same moment, one crew on both: each writes
// a crew member's payment info into its run at once. His open union fee is charged in one of the
// two runs, the one it is marked to.
TEST_F(DemoFishingPayRuns, TwoUsersPayingOneCrewMemberInTwoShipsRunsAtOnceChargeHisDeductionOnce) {
  const int y = std::stoi(year_);
  const char* ships[] = {"2020", "1515"};
  const int32_t numbers[] = {30, 31};
  // The union fee charged in a run, and the union-fee deductions marked to it.
  auto charged = [&](int32_t run) {
    double sum = 0;
    for (const auto& [employee, codes] : Lines(run))
      if (codes.count("400")) sum += codes.at("400").Amount;
    return sum;
  };
  auto marked = [&](int32_t run) {
    _TTablePrDeduction d(db_.get());
    d.Open();
    double sum = 0;
    for (d.First(); !d.Eof(); d.Next())
      if (d.Obj().PayRunNumber->AsInteger() == run && d.Obj().PayRunYear->AsString() == year_ &&
          d.Obj().PaymentCode->AsString() == "400")
        sum += d.Obj().Amount->AsFloat();
    return sum;
  };
  const testing::TTwoUserRounds result = testing::RunTwoUserRounds(
      dir_ / "two-ships", testing::TwoUserRounds(),
      {.Prepare =
           [&](int) {
             // The two runs are there without their crews, the crew's union fee open.
             for (int32_t run : {kDemoFishingTripPayRun, 30, 31})
               if (PrPayRunExists(*db_, run, year_, false)) ASSERT_TRUE(PrDeletePayRun(*db_, year_, run));
             _TTablePrPayRun runs(db_.get());
             runs.Open();
             for (int i = 0; i < 2; ++i) {
               runs.Insert();
               runs.Obj().PayRunType->SetAsInteger(kPrFishingTripPayRun);
               runs.Obj().Number->SetAsInteger(numbers[i]);
               runs.Obj().Year->SetAsString(year_);
               runs.Obj().Ship->SetAsString(ships[i]);
               runs.Obj().Monthly->SetAsBoolean(true);
               runs.Post();
             }
           },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             TFishingTripController controller(db.get());
             try {
               together();
               controller.CreatePaymentInfoForEmployee(year_, numbers[station], "1", 10, PackDate(y, 1, 1),
                                                       PackDate(y, 1, 31), PackDate(y, 2, 1), "", TPaymentCodeList(),
                                                       false);
               return 0;
             } catch (const std::exception& e) {
               return testing::StationRefusal(*db, e, "", station, round);
             }
           },
       .Check =
           [&](int, int first, int second) -> std::string {
             const double fees[] = {charged(30), charged(31)}, deductions[] = {marked(30), marked(31)};
             std::string failure;
             if (first != 0 || second != 0)
               failure = "stations answered " + std::to_string(first) + " and " + std::to_string(second);
             for (int i = 0; i < 2; ++i)
               if (fees[i] != deductions[i])
                 failure += ", union fee " + std::to_string(fees[i]) + " charged in run " +
                            std::to_string(numbers[i]) + ", " + std::to_string(deductions[i]) + " marked to it";
             if (deductions[0] + deductions[1] != 2500) failure += ", his fee not charged once";
             return failure;
           }});
  EXPECT_TRUE(result.Failures.empty()) << ::testing::PrintToString(result.Failures);
}

}  // namespace
}  // namespace zv
