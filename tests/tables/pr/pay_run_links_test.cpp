// Deleting a fishing pay run (its links freed, its payment info gone, a finished run kept), the
// last pay run as a detached copy, and a trip crew's deductions.
#include "tables/pr/pr_pay_run_links.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/pr/pr_bank_records.h"
#include "tables/pr/pr_fishing_layouts.h"
#include "tables/pr/pr_fishing_trips.h"
#include "tables/pr/pr_pay_run_value_object.h"
#include "tables/pr/pr_pay_runs.h"
#include "tables/pr/pr_pay_slips.h"
#include "tables/pr/pr_prepayment_periods.h"
#include "tests/tables/pr/pr_fixture.h"

namespace zv::testing {
namespace {

class PayRunLinks : public PayrollTest {
protected:
  // A row written straight on the file, past the table's rules; the value of the field named
  // (a record id) when one is named.
  int32_t Write(const TzvTableLayout& layout, const std::function<void(TzvTable&)>& fill,
                const char* answer = nullptr) {
    TzvTable t(db_.get());
    t.UseLayout(layout);
    t.Open();
    t.Insert();
    fill(t);
    t.Post();
    return answer ? t.FieldByNameZv(answer)->AsInteger() : 0;
  }
  static void Set(TzvTable& t, const char* name, const std::string& value) {
    t.FieldByNameZv(name)->SetAsString(value);
  }
  static void Set(TzvTable& t, const char* name, int32_t value) { t.FieldByNameZv(name)->SetAsInteger(value); }
  void AddRun(int32_t number, int32_t type, bool finished = false) {
    Write(kPrPayRunLayout, [&](TzvTable& t) {
      Set(t, "Number", number);
      Set(t, "Year", "2026");
      Set(t, "Description", "Keyrsla " + std::to_string(number));
      Set(t, "PayRunType", type);
      t.FieldByNameZv("Finished")->SetAsBoolean(finished);
    });
  }
  // Something of each kind the run links: a trip, a period, a deduction, and the employee's
  // payment info with two lines.
  void AddLinked(int32_t number, const std::string& employee) {
    for (const TzvTableLayout* layout : {&kPrFishingTripsLayout, &kPrFishingTrPpLayout, &kPrDeductionLayout})
      Write(*layout, [&](TzvTable& t) {
        Set(t, "PayRunYear", "2026");
        Set(t, "PayRunNumber", number);
      });
    const int32_t head = Write(kPrPaymentInfoHeadLayout, [&](TzvTable& t) {
      Set(t, "Employee", employee);
      Set(t, "Year", "2026");
      Set(t, "PayRunNumber", number);
    }, "RecordId");
    for (int32_t seq : {1, 2})
      Write(kPrPaymentInfoLineLayout, [&](TzvTable& t) {
        Set(t, "HeadId", head);
        Set(t, "SequenceNumber", seq);
        Set(t, "GeneralPaymentCode", "203");
      });
  }
  // How many rows of the file are linked to the run.
  int Linked(const TzvTableLayout& layout, int32_t number, const char* numberField = "PayRunNumber") {
    TzvTable t(db_.get());
    t.UseLayout(layout);
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) n += t.FieldByNameZv(numberField)->AsInteger() == number;
    return n;
  }
};

// Each kind of run frees what it links, takes its payment info along and leaves other runs' alone.
TEST_F(PayRunLinks, ADeletedPayRunFreesItsLinksAndTakesItsPaymentInfo) {
  const struct {
    int32_t type;
    int tripsLeft, periodsLeft;  // of the deleted run's own, still linked after the delete
  } cases[] = {
      {kPrFishingTripPayRun, 0, 1},
      {kPrPrepaymentPayRun, 0, 0},
      {0, 1, 1},  // an ordinary run links nothing of these; its payment info goes all the same
  };
  int32_t number = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    ++number;
    AddRun(number, c.type);
    AddLinked(number, "101");
    AddRun(number + 100, c.type);
    AddLinked(number + 100, "101");
    const int linesBefore = Count(kPrPaymentInfoLineLayout);

    EXPECT_TRUE(PrDeletePayRun(*db_, "2026", number));
    EXPECT_EQ(Linked(kPrPayRunLayout, number, "Number"), 0);
    EXPECT_EQ(Linked(kPrFishingTripsLayout, number), c.tripsLeft);
    EXPECT_EQ(Linked(kPrFishingTrPpLayout, number), c.periodsLeft);
    EXPECT_EQ(Linked(kPrDeductionLayout, number), c.type == 0 ? 1 : 0);
    EXPECT_EQ(Linked(kPrPaymentInfoHeadLayout, number), 0);
    EXPECT_EQ(Count(kPrPaymentInfoLineLayout), linesBefore - 2);
    // The other run keeps everything.
    EXPECT_EQ(Linked(kPrPayRunLayout, number + 100, "Number"), 1);
    for (const TzvTableLayout* layout :
         {&kPrFishingTripsLayout, &kPrFishingTrPpLayout, &kPrDeductionLayout, &kPrPaymentInfoHeadLayout})
      EXPECT_EQ(Linked(*layout, number + 100), 1) << layout->PhysicalName;
  }
}

TEST_F(PayRunLinks, AMissingOrFinishedRunIsNotDeleted) {
  EXPECT_THROW(PrDeletePayRun(*db_, "2026", 5), std::exception);
  AddRun(5, kPrFishingTripPayRun, true);
  AddLinked(5, "101");
  EXPECT_THROW(PrDeletePayRun(*db_, "2026", 5), std::exception);
  EXPECT_EQ(Linked(kPrPayRunLayout, 5, "Number"), 1);
  for (const TzvTableLayout* layout : {&kPrFishingTripsLayout, &kPrDeductionLayout, &kPrPaymentInfoHeadLayout})
    EXPECT_EQ(Linked(*layout, 5), 1) << layout->PhysicalName;
  EXPECT_EQ(Count(kPrPaymentInfoLineLayout), 2);
}

TEST_F(PayRunLinks, TheLastPayRunIsADetachedCopy) {
  EXPECT_EQ(PrGetLastPayRun(*db_), nullptr);
  AddRun(9, kPrFishingTripPayRun);
  AddRun(3, kPrPrepaymentPayRun);  // the later record, though of a lower number
  std::unique_ptr<PrPayRunValueObject> run = PrGetLastPayRun(*db_);
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->Number, 3);
  EXPECT_EQ(run->Year, "2026");
  EXPECT_EQ(run->Description, "Keyrsla 3");
  EXPECT_EQ(run->PayRunType, kPrPrepaymentPayRun);
  ASSERT_TRUE(PrDeletePayRun(*db_, "2026", 3));
  EXPECT_EQ(run->Number, 3);
  EXPECT_EQ(PrGetLastPayRun(*db_)->Number, 9);
}

TEST_F(PayRunLinks, ATripCrewGetsADeductionEachOfItsRanksAmount) {
  AddEmployee("101");
  AddEmployee("102");
  for (const auto& [rank, amount] : {std::pair<const char*, double>{"H", 2500}, {"S", 4000}})
    Write(kPrFishermenRanksLayout, [&](TzvTable& t) {
      Set(t, "Code", rank);
      t.FieldByNameZv("DefaultDeductionAmount")->SetAsFloat(amount);
    });
  const struct {
    int32_t trip;
    const char* employee;
    const char* rank;
  } crew[] = {{7, "101", "H"}, {7, "102", "S"}, {8, "101", "H"}, {9, "101", "H"}, {9, "102", "X"}};
  for (const auto& c : crew)
    Write(kPrCrewLayout, [&](TzvTable& t) {
      Set(t, "FishingTripID", c.trip);
      Set(t, "Employee", c.employee);
      Set(t, "FishermenRank", c.rank);
    });

  EXPECT_EQ(PrCreateDeductionForCrew(*db_, 7, "320", PackDate(2026, 5, 31)), 2);
  _TTablePrDeduction d(db_.get());
  d.Open();
  d.First();
  for (const auto& [employee, amount] : {std::pair<const char*, double>{"101", 2500}, {"102", 4000}}) {
    ASSERT_FALSE(d.Eof());
    EXPECT_EQ(BOff(d.Obj().Employee->AsString()), employee);
    EXPECT_EQ(d.Obj().EmployeeName->AsString(), std::string("Starfsmaður ") + employee);
    EXPECT_EQ(d.Obj().PaymentCode->AsString(), "320");
    EXPECT_EQ(d.Obj().Date->AsInteger(), static_cast<int32_t>(PackDate(2026, 5, 31)));
    EXPECT_DOUBLE_EQ(d.Obj().Amount->AsFloat(), amount);
    EXPECT_EQ(d.Obj().PayRunNumber->AsInteger(), 0);
    EXPECT_EQ(d.Obj().PayRunYear->AsString(), "");
    d.Next();
  }
  EXPECT_TRUE(d.Eof());
  EXPECT_EQ(PrCreateDeductionForCrew(*db_, 99, "320", PackDate(2026, 5, 31)), 0);
  // A crew member of an unknown rank: nothing of the trip is written.
  EXPECT_THROW(PrCreateDeductionForCrew(*db_, 9, "320", PackDate(2026, 5, 31)), std::exception);
  EXPECT_EQ(Count(kPrDeductionLayout), 2);
}

}  // namespace
}  // namespace zv::testing
