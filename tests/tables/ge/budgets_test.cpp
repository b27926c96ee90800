// Budgets: the spread of yearly values over the months, the yearly margin, break-on keys on
// post, the accessors' ranges, and a head deleted with its lines and stored settings or not at all.
#include "tables/ge/budgets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "foundation/amounts.h"
#include "tables/ar/ar_customer.h"
#include "tables/system/default_record_services.h"
#include "tests/tables/ar/company_fixture.h"

namespace zv::testing {
namespace {

// Exercises budget heads and their lines against the fixture's company database. The helpers post
// a head first, because its record id is what ties lines to it, and give a line its break-on types
// before any field is set. The tests then follow values from the year to the months and back,
// break-on keys through a refused and an accepted post, and a head's delete through to its lines
// and stored settings. Tables opened separately on the same database confirm what was really
// stored.
class Budgets : public CompanyTest {
protected:
  int32_t AddHead(const std::string& code) {
    _TTableGEBudgetHead h(db_.get());
    h.Open();
    h.Insert();
    h.Obj().BudgetCode->SetAsString(code);
    h.Obj().BudgetYear->SetAsInteger(2025);
    h.Obj().BreakOn1->SetAsInteger(_cbSOBudgetBOCustomer);
    h.Obj().BreakOn2->SetAsInteger(_cbSOBudgetBOItemCode);
    h.Post();
    // The id is read after the post, while the table still stands on the new head; callers use it
    // as the key for lines and settings.
    return h.Obj().RecordId->AsInteger();
  }

  // A line on a customer and item budget, in insert state.
  void NewLine(_TTableGEBudgetLine& l, int32_t headId) {
    // The types match those AddHead gives the head. They come before the insert because a line
    // without them refuses edits, HeadId being the first one here.
    l.SetBreakOnType(1, _cbSOBudgetBOCustomer);
    l.SetBreakOnType(2, _cbSOBudgetBOItemCode);
    l.Open();
    l.Insert();
    l.Obj().HeadId->SetAsInteger(headId);
  }

  void AddLine(int32_t headId, double amountYear) {
    _TTableGEBudgetLine l(db_.get());
    NewLine(l, headId);
    l.Obj().AmountYear->SetAsFloat(amountYear);
    l.Post();
  }

  int LinesOf(int32_t headId) {
    _TTableGEBudgetLine l(db_.get());
    l.Open();
    // Both ends of the range are the head's id, so lines of other heads are left out of the count.
    l.SetRange({Variant(headId)}, {Variant(headId)});
    int n = 0;
    for (l.First(); !l.Eof(); l.Next()) ++n;
    return n;
  }

  void AddCustomer(const std::string& number) {
    _TTableARCustomer t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString(number);
    t.Obj().Name->SetAsString("Ásta");
    t.Post();
  }
};

// Takes the getter as a member pointer so that one loop serves amounts, quantities and
// percentages. Months count from 1, so January lands at index 0 and December at index 11.
std::vector<double> Months(_TTableGEBudgetLine& l, TzvField* (_TTableGEBudgetLine::*get)(int)) {
  std::vector<double> v;
  for (int m = 1; m <= 12; ++m) v.push_back((l.*get)(m)->AsFloat());
  return v;
}

TEST_F(Budgets, YearlyValuesSpreadOverTheMonthsWithTheRemainderInDecember) {
  _TTableGEBudgetLine l(db_.get());
  NewLine(l, AddHead("A"));
  l.Obj().AmountYear->SetAsFloat(100);
  l.Obj().QuantityYear->SetAsFloat(10);
  l.Obj().MarginRatioPercentYear->SetAsFloat(12.345);
  // Each month gets the twelfth rounded to two decimals and December takes what is left: 100 / 12
  // gives 8.33, eleven of them make 91.63, and December gets 8.37. For the quantity, 11 * 0.83 =
  // 9.13 leaves 0.87.
  std::vector<double> amounts(11, 8.33), quantities(11, 0.83);
  amounts.push_back(8.37);
  quantities.push_back(0.87);
  // A percentage is not divided: the year's 12.345 is rounded to 12.35 and every month carries
  // that same value.
  const std::vector<double> pcts(12, 12.35);
  auto near = [](const std::vector<double>& got, const std::vector<double>& want) {
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << "month " << i + 1;
  };
  near(Months(l, &_TTableGEBudgetLine::getAmount), amounts);
  near(Months(l, &_TTableGEBudgetLine::getQuantity), quantities);
  near(Months(l, &_TTableGEBudgetLine::getMarginRatioPercent), pcts);
  EXPECT_DOUBLE_EQ(l.Obj().MarginRatioPercentYear->AsFloat(), 12.35);

  // A month's change sums into the year and recomputes the margin over the months.
  l.getAmount(1)->SetAsFloat(20);
  // January goes from 8.33 to 20 and the other eleven months still hold 91.67, so the year becomes
  // 111.67. The margin stays at 12.35 because the months all have the same percentage.
  EXPECT_NEAR(l.Obj().AmountYear->AsFloat(), 111.67, 1e-9);
  EXPECT_NEAR(l.Obj().MarginRatioPercentYear->AsFloat(), 12.35, 1e-9);
  l.getMarginRatioPercent(1)->SetAsFloat(50.004);
  EXPECT_DOUBLE_EQ(l.getMarginRatioPercent(1)->AsFloat(), 50);
  // The yearly margin is weighted by the months' amounts: January gives 20 * 50 and the rest 91.67
  // * 12.35, and the sum divided by 111.67 rounds to 19.09. A plain average of the percentages
  // would give another figure.
  EXPECT_NEAR(l.Obj().MarginRatioPercentYear->AsFloat(),
              RoundNumber((20 * 50 + 91.67 * 12.35) / 111.67, 2), 1e-9);
  l.getQuantity(12)->SetAsFloat(1);
  EXPECT_NEAR(l.Obj().QuantityYear->AsFloat(), 10.13, 1e-9);
  // With all amounts at zero there is nothing to weight by, and the margin has to come out as 0
  // rather than as the result of a division by zero.
  for (int m = 1; m <= 12; ++m) l.getAmount(m)->SetAsFloat(0);
  EXPECT_EQ(l.Obj().MarginRatioPercentYear->AsFloat(), 0);
  l.Cancel();
}

TEST_F(Budgets, ALineRefusesEditsUntilItsBreakOnTypesAreGiven) {
  _TTableGEBudgetLine l(db_.get());
  l.Open();
  l.Insert();
  try {
    // The assignment itself must throw, before any post. If it does not, FAIL leaves the test at
    // once.
    l.Obj().AmountYear->SetAsFloat(100);
    FAIL() << "no break-on types";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("Eftir að stilla BreakONtype í TTableSOBudgetLine"), std::string::npos);
  }
  l.Cancel();
}

TEST_F(Budgets, BreakOnKeysAreCopiedCheckedAndTheOthersClearedOnPost) {
  AddCustomer("17");
  const int32_t head = AddHead("B");
  _TTableGEBudgetLine l(db_.get());
  NewLine(l, head);
  GEBudgetLineObject& o = l.Obj();
  o.Customer->SetAsString("99");
  // The customer is copied to the first break-on key as soon as it is set; whether it exists is
  // not checked until the post.
  EXPECT_EQ(o.BreakOn1->AsString(), "99");
  try {
    l.Post();
    FAIL() << "customer 99 does not exist";
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, dberr::FieldValueInvalid);
    EXPECT_STREQ(e.what(), "Skuldunautur \"99\" ekki til.");
  }
  // The refused post leaves the line in insert state, so the same record is corrected and posted
  // again.
  o.Customer->SetAsString("17");
  o.JobNumber->SetAsString("J1");
  o.EmplNumber->SetAsString("E1");
  o.Phase->SetAsString("P1");
  l.Post();
  // Job, employee and phase are not among this line's break-on types, so the post empties them
  // while the customer key stays.
  EXPECT_EQ(o.JobNumber->AsString(), "");
  EXPECT_EQ(o.EmplNumber->AsString(), "");
  EXPECT_EQ(o.Phase->AsString(), "");
  EXPECT_EQ(o.BreakOn1->AsString(), "17");
  EXPECT_EQ(l.ReturnDescriptionForBreakOn(_cbSOBudgetBOCustomer, "17"), "Ásta");
  EXPECT_EQ(l.FieldByNameZv("CustomerName")->AsString(), "Ásta");
  EXPECT_EQ(l.ReturnDescriptionForBreakOn(_cbSOBudgetBOCustomer, "99"), "Ekki til");
  // An unknown type answers like a missing customer, while the type for no break-on gives an empty
  // description.
  EXPECT_EQ(l.ReturnDescriptionForBreakOn(9, "17"), "Ekki til");
  EXPECT_EQ(l.ReturnDescriptionForBreakOn(_cbSOBudgetBONone, "17"), "");
  EXPECT_EQ(l.BreakOnValue(_cbSOBudgetBOCustomer), o.Customer->AsString());
  EXPECT_EQ(l.BreakOnValue(_cbSOBudgetBOJobNumber), "");
}

TEST_F(Budgets, IndexesOutOfRangeRaiseTheRangeError) {
  _TTableGEBudgetHead h(db_.get());
  h.Open();
  _TTableGEBudgetLine l(db_.get());
  l.Open();
  // Turns a call into its error number, with 0 for a call that raises nothing. An exception of
  // another kind passes through and fails the test.
  auto code = [](auto&& call) {
    try {
      call();
    } catch (const EzvDatabaseError& e) {
      return e.ErrorNumber;
    }
    return 0;
  };
  EXPECT_EQ(code([&] { h.GetBreakOn(5); }), dberr::RangeError);
  EXPECT_EQ(code([&] { l.SetBreakOnType(0, 1); }), dberr::RangeError);
  EXPECT_EQ(code([&] { l.GetBreakOnType(5); }), dberr::RangeError);
  EXPECT_EQ(code([&] { l.getAmount(13); }), dberr::RangeError);
  EXPECT_EQ(code([&] { l.getMarginRatio(0); }), dberr::RangeError);
  EXPECT_EQ(l.getMarginRatio(8), l.FieldByNameZv("MarginRatioÁgú."));
  EXPECT_EQ(l.FieldByNameZv("MarginRatioJan.")->DisplayLabel(), "Framlegð jan.");
  EXPECT_EQ(l.FieldByNameZv("MarginRatioÁgú.")->DisplayLabel(), "Framlegð Ágú.");
}

TEST_F(Budgets, DeletingAHeadRemovesItsLinesAndStoredSettings) {
  const int32_t keep = AddHead("K");
  const int32_t gone = AddHead("G");
  AddLine(keep, 50);
  AddLine(gone, 100);
  AddLine(gone, 200);
  // Seven letters and the terminating zero fill the 8 bytes passed as the setting's size.
  const char setting[8] = "layout1";
  // Settings are kept per user, so two users show that the delete reaches beyond one user's
  // record.
  for (const char* user : {"jon", "admin"})
    InsertUpdateDefaultRec(*db_, kBudgetDefaultRecordType, kBudgetDefaultRecordItem, 8, user,
                           setting, gone, 0);
  _TTableGEBudgetHead h(db_.get());
  h.Open();
  // Delete works on the current record, so the head must be found first.
  ASSERT_TRUE(h.Findkey({Variant(gone)}));
  h.Delete();
  EXPECT_FALSE(h.Findkey({Variant(gone)}));
  EXPECT_EQ(LinesOf(gone), 0);
  // The other head's single line shows that the delete is limited to the lines of its own head.
  EXPECT_EQ(LinesOf(keep), 1);
  for (const char* user : {"jon", "admin"})
    EXPECT_FALSE(HasDefaultRec(*db_, kBudgetDefaultRecordType, kBudgetDefaultRecordItem, user, gone, 0))
        << user;
}

TEST_F(Budgets, AHeadWhoseDeleteFailsKeepsItsLinesAndSettings) {
  const int32_t head = AddHead("F");
  AddLine(head, 100);
  AddLine(head, 200);
  const char setting[8] = "layout1";
  InsertUpdateDefaultRec(*db_, kBudgetDefaultRecordType, kBudgetDefaultRecordItem, 8, "jon", setting,
                         head, 0);
  _TTableGEBudgetHead h(db_.get());
  h.Open();
  ASSERT_TRUE(h.Findkey({Variant(head)}));
  {
    // Another object removes the head record alone, so the first one's delete of it fails.
    TzvTable raw(db_.get());
    // The plain table knows the head's layout but not its lines or settings, so this delete leaves
    // both behind.
    raw.UseLayout(kGeBudgetHeadLayout);
    raw.Open();
    ASSERT_TRUE(raw.Findkey({Variant(head)}));
    raw.Delete();
  }
  EXPECT_ANY_THROW(h.Delete());
  // The failed delete must be all or nothing: both lines and the stored setting are still there
  // afterwards.
  EXPECT_EQ(LinesOf(head), 2);
  EXPECT_TRUE(HasDefaultRec(*db_, kBudgetDefaultRecordType, kBudgetDefaultRecordItem, "jon", head, 0));
}

}  // namespace
}  // namespace zv::testing
