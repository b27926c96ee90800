// The career history a reported employment keeps in order: the workplace, division and end a new
// career takes from its neighbours and the posted journals, the merging of adjoining careers of
// one placement, what saving writes, and when a report needs loading at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_calendar.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_customer.h"
#include "tables/or/career_history.h"
#include "tables/or/or_member_tables.h"
#include "tables/or/or_tables.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {
namespace {

// This member is the one Store and PostJournal write for. SetUp picks him out from the employers
// by comparing with this very constant.
constexpr const char* kORCareerHistoryTestMember = "0101701234";
constexpr const char* kEmployer = "5501012340";
constexpr const char* kOtherEmployer = "5501015550";

// PackDate's result is cast to int32_t because SetAsInteger and the manager's dates are compared
// and passed as signed values here.
int32_t D(int y, int m, int d) { return static_cast<int32_t>(PackDate(y, m, d)); }

// Filled by position, so the order of the fields matters. A To of 0 stores an open career.
// Division and Employer may be left off, which gives no division and kEmployer.
struct Career {
  const char* Workplace;
  int32_t From, To;
  const char* Division = "";
  const char* Employer = kEmployer;
};

// Gives each test one member and two employers as customers. Store and PostJournal then write rows
// through the tables themselves, and the manager under test reads them from the same db_.
class ORCareerHistory : public test::InstallationTest {
protected:
  void SetUp() override {
    InstallationTest::SetUp();
    _TTableARCustomer c(db_.get());
    c.Open();
    for (const char* number : {kORCareerHistoryTestMember, kEmployer, kOtherEmployer}) {
      c.Insert();
      c.Obj().Number->SetAsString(number);
      c.Obj().Name->SetAsString(std::string("Aðili ") + number);
      // Compares pointers, not text. It holds because the loop runs over the same constants; a
      // copy of the number held elsewhere would get record type 0.
      c.Obj().RecType->SetAsInteger(number == kORCareerHistoryTestMember ? 2 : 0);
      c.Post();
    }
  }
  void Store(const std::vector<Career>& careers) {
    _TTableORMemCareer t(db_.get());
    t.Open();
    for (const Career& c : careers) {
      t.Insert();
      t.Obj().Member->SetAsString(kORCareerHistoryTestMember);
      t.Obj().Company->SetAsString(c.Employer);
      t.Obj().Workplace->SetAsString(c.Workplace);
      t.Obj().WorkplaceDivision->SetAsString(c.Division);
      t.Obj().DateFrom->SetAsInteger(c.From);
      t.Obj().DateTo->SetAsInteger(c.To);
      // Salary group and division come together: a career stored without a division has neither.
      t.Obj().SalaryGroup->SetAsString(*c.Division ? "L5" : "");
      t.Post();
    }
  }
  // A posted journal of the employer with one line of the member.
  void PostJournal(const std::string& employer, int32_t from, int32_t to, bool withHead = true) {
    _TTableORPostedJournalHead heads(db_.get());
    heads.Open();
    heads.Insert();
    heads.Obj().Customer->SetAsString(employer);
    heads.Obj().DateFrom->SetAsInteger(from);
    heads.Obj().DateTo->SetAsInteger(to);
    heads.Post();
    // The id is read after Post and before the head may be deleted, because the line below needs
    // it in both cases.
    const int32_t headId = heads.Obj().RecordId->AsInteger();
    // Without its head the line still carries the old id, which is how a test gets a line whose
    // head cannot be found.
    if (!withHead) heads.Delete();
    _TTableORPostedJournalLine lines(db_.get());
    lines.Open();
    lines.Insert();
    lines.Obj().HeadId->SetAsInteger(headId);
    lines.Obj().Supporter->SetAsString(kORCareerHistoryTestMember);
    lines.Obj().DateFrom->SetAsInteger(from);
    lines.Obj().DateTo->SetAsInteger(to);
    lines.Post();
  }
  // Counts the rows of the whole table, so the number is the member's own only while a test stores
  // careers for nobody else.
  int StoredCount() {
    _TTableORMemCareer t(db_.get());
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }
};

TEST_F(ORCareerHistory, AReportedCareerTakesItsEndAndPlacementFromItsNeighbours) {
  // At workplace 10 this leaves a gap from 2020-01-01 to 2021-02-28, where two of the cases start.
  // Only the 2019 career has a division, so a "2" in a result can come from nowhere else.
  Store({{"10", D(2019, 1, 1), D(2019, 12, 31), "2"}, {"10", D(2021, 3, 1), D(2021, 12, 31)}, {"20", D(2018, 1, 1), D(2018, 6, 30)}});
  // Its last day, 2023-01-31, is the end expected of the career reported for this same employer
  // from 2022-06-01.
  PostJournal(kOtherEmployer, D(2023, 1, 1), D(2023, 1, 31));
  PostJournal(kEmployer, D(2022, 5, 1), D(2022, 5, 31));
  struct Case {
    const char* Name;
    const char* Workplace;
    int32_t From;
    double Percentage;
    const char* Employer;
    int32_t WantTo;
    const char* WantWorkplace;
    const char* WantDivision;
    double WantPercentage;
  } cases[] = {
      // The next career at the same workplace ends it; the earlier one gives its division.
      {"next at the workplace", "10", D(2020, 5, 1), 50, kEmployer, D(2021, 2, 28), "10", "2", 50},
      // No later career anywhere: the member's posted lines of this employer end it.
      {"from the posted lines", "30", D(2022, 2, 1), 0.5, kEmployer, D(2022, 5, 31), "30", "", 100},
      // No workplace: the employer's earlier career gives it; its next career ends this one.
      {"workplace from a neighbour", "", D(2020, 1, 1), 100, kEmployer, D(2021, 2, 28), "10", "2", 100},
      // Another employer without a later career: the day before his first line of another employer.
      {"another employer's line", "40", D(2022, 6, 1), 100, kOtherEmployer, D(2023, 1, 31), "40", "", 100},
  };
  // A new manager for each case keeps one case's item from becoming the next one's neighbour.
  // Nothing is saved, so the stored careers stay as they were.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TORMemberCareerHistoryManager manager(db_.get());
    // The end comes before the start in the arguments. The 0 leaves the end to be worked out: from
    // 2020-05-01 the next career starts 2021-03-01, so the end is 2021-02-28.
    manager.AddItem(kORCareerHistoryTestMember, c.Employer, "", "", c.Percentage, 0, c.From, "", c.Workplace);
    // The stored neighbours are consulted without becoming items of the manager.
    ASSERT_EQ(manager.Count(), 1);
    const ORMemberCareerHistoryValueObject& item = manager.GetItem(0);
    EXPECT_EQ(item.DateTo, c.WantTo);
    EXPECT_EQ(_BOff(item.Workplace), c.WantWorkplace);
    EXPECT_EQ(_BOff(item.WorkplaceDivision), c.WantDivision);
    // A percentage of 50 is kept, while 0.5 is expected to come back as 100.
    EXPECT_EQ(item.WorkPercentage, c.WantPercentage);
    EXPECT_EQ(manager.GetItemState(0), isInsert);
  }
}

TEST_F(ORCareerHistory, WithoutNeighboursOrJournalsACareerEndsWithItsMonth) {
  TORMemberCareerHistoryManager manager(db_.get());
  // No career or journal is stored yet, so only the start is left to go by: 2020-02-10 gives
  // 2020-02-29, the last day in a leap year.
  manager.AddItem(kORCareerHistoryTestMember, kEmployer, "", "", 100, 0, D(2020, 2, 10), "", "10");
  EXPECT_EQ(manager.GetItem(0).DateTo, D(2020, 2, 29));
  // A posted line whose head is gone stops the work.
  PostJournal(kEmployer, D(2020, 1, 1), D(2020, 1, 31), false);
  try {
    // The same call as above, which passed while there was no journal line. The line's January
    // dates lie before the start, yet its head is still looked up.
    manager.AddItem(kORCareerHistoryTestMember, kEmployer, "", "", 100, 0, D(2020, 2, 10), "", "10");
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("Finn ekki hausfærslu með auðkenni"), std::string::npos) << e.what();
  }
  // One member at a time.
  EXPECT_THROW(manager.AddItem("0202702345", kEmployer, "", "", 100, D(2020, 3, 31), D(2020, 3, 1), "", "10"),
               Exception);
}

TEST_F(ORCareerHistory, AdjoiningAndInnerCareersOfOnePlacementMergeAndSavingWritesTheChanges) {
  // The first two careers adjoin, 2019-12-31 to 2020-01-01, and the third lies inside the first.
  // The last follows on directly too, but at another workplace, so it must stay apart.
  Store({{"10", D(2019, 1, 1), D(2019, 12, 31), "2"},
         {"10", D(2020, 1, 1), D(2020, 6, 30), "2"},
         {"10", D(2019, 3, 1), D(2019, 4, 30), "2"},
         {"20", D(2020, 7, 1), D(2020, 12, 31), "2"}});
  TORMemberCareerHistoryManager manager(db_.get());
  manager.LoadData(kORCareerHistoryTestMember, false, false);
  ASSERT_EQ(manager.Count(), 4);
  for (int i = 0; i < manager.Count(); ++i) EXPECT_EQ(manager.GetItemState(i), isNothing);
  // The merge happens in the items alone; the table is not written until SaveData.
  manager.DoExecute();
  // Items are ordered by employer, workplace, percentage and start.
  std::vector<std::pair<int32_t, TORItemSaveState>> got;
  for (int i = 0; i < manager.Count(); ++i) got.emplace_back(manager.GetItem(i).DateTo, manager.GetItemState(i));
  // By start, workplace 10 gives 2019-01-01, 2019-03-01 and 2020-01-01. The first takes over the
  // end 2020-06-30, and the other two are marked for deletion with their own ends unchanged.
  const std::vector<std::pair<int32_t, TORItemSaveState>> want{
      {D(2020, 6, 30), isUpdate}, {D(2019, 4, 30), isDelete}, {D(2020, 6, 30), isDelete}, {D(2020, 12, 31), isNothing}};
  EXPECT_EQ(got, want);
  // One update and two deletes make 3 writes, and of the 4 stored rows 2 are left.
  EXPECT_EQ(manager.SaveData(), 3);
  EXPECT_EQ(StoredCount(), 2);
  // Saved items are stored as they stand: a second save writes nothing.
  EXPECT_EQ(manager.SaveData(), 0);
}

TEST_F(ORCareerHistory, TheCareerWithTheLatestEndIsOpenAgainWhenItEndedLatelyAndNoneIsOpen) {
  // The dates are counted back from the machine's date because reopening depends on how lately the
  // career ended. Fixed dates would change the outcome as time passes.
  const int32_t today = static_cast<int32_t>(MachineDate());
  const int32_t monthAgo = static_cast<int32_t>(DecMonth(static_cast<uint32_t>(today), 1));
  struct Case {
    const char* Name;
    int32_t End;
    bool OpenElsewhere;  // the member works on at another employer
    bool Reopened;
  } cases[] = {
      {"ended a month ago", monthAgo, false, true},
      {"ended a year ago", static_cast<int32_t>(DecYear(static_cast<uint32_t>(today), 1)), false, false},
      // An open career is the latest: the one ended beside it stays ended.
      {"ended a month ago, open elsewhere", monthAgo, true, false},
  };
  // The cases share one table, so each round ends by deleting its rows. A career left behind would
  // count as the member's in the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.OpenElsewhere) Store({{"70", D(2015, 1, 1), 0, "", kOtherEmployer}});
    TORMemberCareerHistoryManager manager(db_.get());
    // The end is given here, so it is not taken from neighbours or journals.
    manager.AddItem(kORCareerHistoryTestMember, kEmployer, "", "", 100, c.End, D(2010, 1, 1), "", "10");
    // Reopening adds no write to the count: the one new career gives 1 in all three cases.
    EXPECT_EQ(manager.SaveData(), 1);
    _TTableORMemCareer t(db_.get());
    t.Open();
    int open = 0;
    for (t.First(); !t.Eof(); t.Next()) {
      const bool mine = _BOff(t.Obj().Company->AsString()) == kEmployer;
      if (t.Obj().DateTo->AsInteger() == 0) ++open;
      if (mine) EXPECT_EQ(t.Obj().DateTo->AsInteger() == 0, c.Reopened);
      if (!mine) EXPECT_EQ(t.Obj().DateTo->AsInteger(), 0) << "the open career stays open";
    }
    // The condition reads as (Reopened or OpenElsewhere) ? 1 : 0, so never more than one career is
    // open.
    EXPECT_EQ(open, c.Reopened || c.OpenElsewhere ? 1 : 0);
    while (t.First(), !t.IsEmpty()) t.Delete();
  }
}

TEST_F(ORCareerHistory, AReportNeedsLoadingUnlessAStoredCareerCoversIt) {
  // Open from 2020-01-01, so it covers January 2021 but not January 2019. The percentage is not
  // set and stays at a new career's 100, which is why 50 needs loading. An empty workplace or
  // division, or a percentage of 0, asks for nothing in particular.
  Store({{"10", D(2020, 1, 1), 0, "2"}});
  struct Case {
    const char* Name;
    const char* Employer;
    const char* Workplace;
    const char* Division;
    double Percentage;
    int32_t From, To;
    bool Need;
  } cases[] = {
      {"covered", kEmployer, "10", "", 100, D(2021, 1, 1), D(2021, 1, 31), false},
      {"any percentage", kEmployer, "", "", 0, D(2021, 1, 1), D(2021, 1, 31), false},
      {"another percentage", kEmployer, "10", "", 50, D(2021, 1, 1), D(2021, 1, 31), true},
      {"another workplace", kEmployer, "11", "", 100, D(2021, 1, 1), D(2021, 1, 31), true},
      {"another division", kEmployer, "10", "3", 100, D(2021, 1, 1), D(2021, 1, 31), true},
      {"another employer", kOtherEmployer, "10", "", 100, D(2021, 1, 1), D(2021, 1, 31), true},
      {"before the career", kEmployer, "10", "", 100, D(2019, 1, 1), D(2019, 1, 31), true},
  };
  TORMemberCareerHistoryManager manager(db_.get());
  // As in AddItem, the end is passed before the start.
  for (const Case& c : cases)
    EXPECT_EQ(manager.NeedLoadingAndSaving(kORCareerHistoryTestMember, c.Employer, c.Division, "", c.Percentage, c.To, c.From, "",
                                           c.Workplace),
              c.Need)
        << c.Name;
}

}  // namespace
}  // namespace zv::testing
