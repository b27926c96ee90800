// Activities of customer relations and their links: the start at the next half hour, the status
// that completes the work, the standard lists, link numbers, link checks, the reminders of the
// users of an activity's people and links, and the action log's customer columns.
#include "tables/ge/activities.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/exception.h"
#include "lookups/activity_completion.h"
#include "lookups/activity_lookups.h"
#include "tables/ge/activity_link.h"
#include "tables/ge/activity_lists.h"
#include "tables/ge/employee.h"
#include "tables/ge/forms_tasks.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

// Each helper opens a table object of its own, posts one row and closes with it, so a test's own
// tables meet the result only through the database. AddActivity and AddLink post the rows that
// give rise to reminders; Reminders reads back what those posts left.
class Activities : public GeTableTest {
protected:
  // Employee numbers are looked up in the national register, which lies in the country's folder.
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  // Some tests pin the clock to a fixed moment. It is released here, even after a failed test, so
  // that later tests in the same run do not start from that moment.
  void TearDown() override {
    UnpinClock();
    GeTableTest::TearDown();
  }

  // Gives the employee a user when one is named. A user already in the table is edited to point at
  // this employee instead of getting a second row; an empty user leaves the employee with nobody
  // to remind.
  void AddEmployee(const std::string& number, const std::string& user) {
    _TTableGeEmpl e(db_.get());
    e.Open();
    e.Insert();
    e.Obj().Number->SetAsString(number);
    e.Obj().Name->SetAsString("Starfsmaður " + number);
    e.Post();
    if (user.empty()) return;
    TzvTable& users = db_->SharedTable(IDTABLEUSERS);
    users.SetIndexNumber(1);
    if (users.Findkey({Variant(user)})) {
      users.Edit();
    } else {
      users.Insert();
      users.FieldByNameZv("UserId")->SetAsString(user);
      users.FieldByNameZv("Name")->SetAsString(user);
    }
    users.FieldByNameZv("Employee")->SetAsString(number);
    users.Post();
  }

  // remindTime is a date and time in days, as EncodeDateTime gives it. Empty supervisor and
  // founder make an activity whose people bring no reminders, so that a test sees those of the
  // links alone.
  int32_t AddActivity(const std::string& supervisor, const std::string& founder, bool remind,
                      double remindTime) {
    _TTableGeActivity a(db_.get());
    a.Open();
    a.Insert();
    a.Obj().Name->SetAsString("Fundur");
    a.Obj().Supervisor->SetAsString(supervisor);
    a.Obj().Founder->SetAsString(founder);
    a.Obj().Remind->SetAsBoolean(remind);
    a.Obj().RemindTime->SetAsFloat(remindTime);
    a.Post();
    // Read after the post, while the table still stands on the new row. Links and reminders refer
    // to the activity by this number.
    return a.Obj().RecordId->AsInteger();
  }

  int32_t AddLink(int32_t activity, int32_t type, const std::string& number) {
    _TTableGeActivityLink l(db_.get());
    l.Open();
    l.Insert();
    l.Obj().ActivityID->SetAsInteger(activity);
    // The type goes in before the number, because setting the number justifies it by the type the
    // row has at that moment.
    l.Obj().ActivityLinkType->SetAsInteger(type);
    l.Obj().LinkNumber->SetAsString(number);
    l.Post();
    return l.Obj().RecordId->AsInteger();
  }

  // The reminders of an activity as (user, count) in user order.
  std::vector<std::pair<std::string, int32_t>> Reminders(int32_t activity, double* time = nullptr) {
    _TTableGeReminders r(db_.get());
    r.Open();
    r.SetIndexNumber(4);
    std::vector<std::pair<std::string, int32_t>> out;
    // Walks the whole table and keeps this activity's rows without merging them, so a user with
    // two rows appears twice. *time ends as that of the last matching row and is left untouched
    // when there is none.
    for (r.First(); !r.Eof(); r.Next()) {
      if (r.Obj().LinkRecId->AsInteger() != activity) continue;
      out.emplace_back(r.Obj().UserId->AsString(), r.Obj().LinkCount->AsInteger());
      if (time) *time = r.Obj().RemindTime->AsFloat();
    }
    return out;
  }

  using Rows = std::vector<std::pair<std::string, int32_t>>;
};

TEST_F(Activities, ANewActivityStartsAtTheNextHalfHourForAnHour) {
  struct Case {
    int Hour, Min;
    TDateTime Start;
  };
  const Case cases[] = {
      {10, 10, EncodeDateTime(2026, 5, 4, 10, 30, 0, 0)},
      {10, 30, EncodeDateTime(2026, 5, 4, 10, 30, 0, 0)},
      {10, 45, EncodeDateTime(2026, 5, 4, 11, 0, 0, 0)},
      {23, 45, EncodeDateTime(2026, 5, 5, 0, 0, 0, 0)},
  };
  _TTableGeActivity a(db_.get());
  a.Open();
  for (const Case& c : cases) {
    // Pinned before Insert, which is where the start is proposed. The 20 seconds show that only
    // the minute counts: 10:30:20 still starts at 10:30 and not at 11:00. The last case, 23:45,
    // crosses midnight into 5 May.
    PinClock(EncodeDateTime(2026, 5, 4, c.Hour, c.Min, 20, 0));
    a.Insert();
    EXPECT_NEAR(a.Obj().StartTime->AsFloat(), c.Start, 1e-9) << c.Hour << ":" << c.Min;
    // Times are counted in days, so 1.0 / 24 is one hour and the tolerance of 1e-9 is under a
    // tenth of a millisecond.
    EXPECT_NEAR(a.Obj().EndTime->AsFloat(), c.Start + 1.0 / 24, 1e-9);
    EXPECT_EQ(a.Obj().TypeID->AsInteger(), 1);
    EXPECT_EQ(a.Obj().StatusID->AsInteger(), 1);
    EXPECT_EQ(a.Obj().LabelColor->AsInteger(), 0x20000000);
    a.Cancel();
  }
}

TEST_F(Activities, TheStatusSetsHowMuchIsDoneAndThePercentStaysInRange) {
  _TTableGeActivity a(db_.get());
  a.Open();
  a.Insert();
  a.Obj().StatusID->SetAsInteger(4);  // "Lokið"
  EXPECT_EQ(a.Obj().CompletePercent->AsInteger(), 100);
  // Tried right after status 4 so that "kept" can be seen: the percent stays at the 100 which that
  // status wrote, while status 1 below puts it back to 0.
  a.Obj().StatusID->SetAsInteger(2);  // in progress: kept
  EXPECT_EQ(a.Obj().CompletePercent->AsInteger(), 100);
  a.Obj().StatusID->SetAsInteger(1);
  EXPECT_EQ(a.Obj().CompletePercent->AsInteger(), 0);
  a.Obj().CompletePercent->SetAsInteger(100);
  try {
    a.Obj().CompletePercent->SetAsInteger(101);
    FAIL() << "101 accepted";
  } catch (const Exception& e) {
    EXPECT_TRUE(Contains(e.what(), "Klárað verður að vera milli 0 og 100")) << e.what();
  }
  // The setter has already thrown for 101, yet the row is still being inserted, so the post has to
  // refuse as well. The table held no rows before, so Eof straight after First shows that nothing
  // was stored.
  EXPECT_THROW(a.Post(), Exception);  // the refused value is never stored
  a.First();
  EXPECT_TRUE(a.Eof());
  a.Insert();
  // The standard list has four statuses and 99 is not among them. The setter itself refuses it,
  // with no Validate or Post needed.
  EXPECT_ANY_THROW(a.Obj().StatusID->SetAsInteger(99));
  a.Cancel();
  EXPECT_TRUE(IsGeActivityStatusComplete(*db_, 4));
  EXPECT_FALSE(IsGeActivityStatusComplete(*db_, 3));
}

TEST_F(Activities, TheListsFillThemselvesOnceAndNeedANumber) {
  struct Case {
    std::unique_ptr<TzvTable> Table;
    int Rows;
    const char* LastName;
    bool LastCompleted;
  };
  Case cases[] = {
      {std::make_unique<_TTableGeActivityType>(db_.get()), 10, "Þjónusta", false},
      {std::make_unique<_TTableGeActivityStatus>(db_.get()), 4, "Lokið", true},
      {std::make_unique<_TTableGeCommunicationType>(db_.get()), 4, "Skilaboð", false},
      {std::make_unique<_TTableGeCommunicationProp>(db_.get()), 7, "Endurskráning", false},
      {std::make_unique<_TTableGeCommunicationResult>(db_.get()), 8, "Breyttar upplýsingar", false},
      {std::make_unique<_TTableGeCommunicationStatus>(db_.get()), 5, "5st ask", false},
      {std::make_unique<_TTableGeCommunicationReason>(db_.get()), 10, "Annað", false},
  };
  for (Case& c : cases) {
    // The first Open finds an empty list and fills it; the second must find it filled and add
    // nothing. A list filled on every Open would show 20 activity types here instead of 10.
    for (int open = 0; open < 2; ++open) {
      c.Table->Open();
      int n = 0;
      for (c.Table->First(); !c.Table->Eof(); c.Table->Next()) ++n;
      EXPECT_EQ(n, c.Rows) << c.Table->TableName();
      c.Table->Last();
      EXPECT_EQ(c.Table->FieldByNameZv("Name")->AsString(), c.LastName);
      EXPECT_TRUE(c.Table->FieldByNameZv("SystemStatus")->AsBoolean());
      // Not every list has this field, and the lookup gives null where it is absent. LastCompleted
      // is therefore compared only where the field exists.
      if (TzvField* f = c.Table->FieldByNameZv("Completed")) {
        EXPECT_EQ(f->AsBoolean(), c.LastCompleted);
      }
      c.Table->Close();
    }
    c.Table->Open();
    c.Table->Insert();
    // Blanks alone count as no number, so the check has to look past the length of the text.
    c.Table->FieldByNameZv("Number")->SetAsString("   ");
    EXPECT_THROW(c.Table->Validate(nullptr), EzvDatabaseError) << c.Table->TableName();
    c.Table->Cancel();
  }
  _TTableGeActivityStatus s(db_.get());
  s.Open();
  EXPECT_TRUE(Contains(PostNew(s, [](GeActivityStatusObject& o) { o.Number->SetAsString(" "); }),
                       "Slá verður inn númer."));
}

TEST_F(Activities, LinkNumbersAreJustifiedByTypeAndALinkIsTakenOnce) {
  _TTableGeActivityLink l(db_.get());
  l.Open();
  struct Case {
    int32_t Type;
    const char* Typed;
    const char* Stored;
  };
  // Types 1, 3 and 7 are right-justified to 12 characters: "123" gets nine blanks before it, "45"
  // gets ten. Types 5, 8 and 0 lose their leading blanks instead.
  const Case cases[] = {
      {1, "123", "         123"}, {3, "7", "           7"}, {7, "45", "          45"},
      {5, "  77", "77"},          {8, " H1", "H1"},         {0, "  x", "x"},
  };
  for (const Case& c : cases) {
    l.Insert();
    l.Obj().ActivityLinkType->SetAsInteger(c.Type);
    l.Obj().LinkNumber->SetAsString(c.Typed);
    EXPECT_EQ(l.Obj().LinkNumber->AsString(), c.Stored) << c.Type;
    l.Cancel();
  }
  // A link to a customer that does not exist is refused; one that exists is taken once.
  EXPECT_TRUE(Contains(PostNew(l, [](GeActivityLinkObject& o) {
                         // No type is set, so the row keeps the one it starts with, a customer
                         // link, and 404 is looked for among the customers.
                         o.ActivityID->SetAsInteger(1);
                         o.LinkNumber->SetAsString("404");
                       }),
                       "er ekki til."));
  TzvTable& customers = db_->SharedTable(IDTABLEARCUSTOMERS);
  customers.Insert();
  customers.FieldByNameZv("Number")->SetAsString("123");
  customers.FieldByNameZv("Name")->SetAsString("Jón");
  customers.Post();
  auto link = [](GeActivityLinkObject& o) {
    o.ActivityID->SetAsInteger(1);
    o.LinkNumber->SetAsString("123");
  };
  EXPECT_EQ(PostNew(l, link), "");
  // The duplicate check must leave out the row being edited; otherwise no stored link could be
  // saved again.
  l.Edit();
  l.Validate(nullptr);  // the same row again is no duplicate
  l.Post();
  EXPECT_TRUE(Contains(PostNew(l, link), "Þessi tenging er þegar til."));
  // Switched on before First, so that the row is read with the field already active.
  l.FieldByNameZv("LinkName")->SetActive(true);
  l.First();
  EXPECT_EQ(l.FieldByNameZv("LinkName")->AsString(), "Jón");
}

TEST_F(Activities, TheUsersOfAnActivitysPeopleGetItsReminderWhileRemindIsOn) {
  AddEmployee("7", "jon");
  const double at = EncodeDateTime(2026, 5, 4, 9, 45, 0, 0);
  // The same employee as supervisor and founder gives his user two rows.
  const int32_t id = AddActivity("7", "7", true, at);
  double time = 0;
  // People are not added together as links are: the two roles give two rows counting 1 each, not
  // one row counting 2.
  EXPECT_EQ(Reminders(id, &time), (Rows{{"jon", 1}, {"jon", 1}}));
  EXPECT_DOUBLE_EQ(time, at);

  _TTableGeActivity a(db_.get());
  a.Open();
  ASSERT_TRUE(a.Findkey({Variant(id)}));
  a.Edit();
  // Moves the reminder by an hour. The rows already posted must follow the activity's new time.
  a.Obj().RemindTime->SetAsFloat(at + 1.0 / 24);
  a.Post();
  Reminders(id, &time);
  EXPECT_DOUBLE_EQ(time, at + 1.0 / 24);
  a.Edit();
  a.Obj().Remind->SetAsBoolean(false);
  a.Post();
  EXPECT_TRUE(Reminders(id).empty());
  a.Edit();
  // The rows were removed when Remind went off, so both are made anew from the supervisor and the
  // founder still on the activity.
  a.Obj().Remind->SetAsBoolean(true);
  a.Post();
  EXPECT_EQ(Reminders(id).size(), 2u);
  a.Delete();
  EXPECT_TRUE(Reminders(id).empty());
}

TEST_F(Activities, EachEmployeeLinkCountsOnceInItsUsersReminder) {
  AddEmployee("8", "admin");
  AddEmployee("9", "");  // no user: no reminder
  const int32_t id = AddActivity("", "", true, EncodeDateTime(2026, 5, 4, 9, 0, 0, 0));
  const int32_t first = AddLink(id, 3, "8");
  AddLink(id, 3, "9");
  EXPECT_EQ(Reminders(id), (Rows{{"admin", 1}}));
  // Types 3 and 4 are both employee links, so the same employee can be linked twice without a
  // duplicate. The second link raises the count on the user's one row from 1 to 2.
  const int32_t second = AddLink(id, 4, "8");
  EXPECT_EQ(Reminders(id), (Rows{{"admin", 2}}));


  // Re-posting a link leaves the count; turning it into a customer link takes one off, once.
  _TTableGeActivityLink l(db_.get());
  l.Open();
  ASSERT_TRUE(l.Findkey({Variant(first)}));
  // A post that changes nothing must not count the link again; the count would otherwise grow to
  // 3.
  l.Edit();
  l.Post();
  EXPECT_EQ(Reminders(id), (Rows{{"admin", 2}}));
  l.Edit();
  l.Obj().ActivityLinkType->SetAsInteger(1);
  l.Post();
  EXPECT_EQ(Reminders(id), (Rows{{"admin", 1}}));

  // Deleting the last employee link removes the reminder.
  ASSERT_TRUE(l.Findkey({Variant(second)}));
  // The link to employee 9 is still there, but he has no user, so no reminder remains.
  l.Delete();
  EXPECT_TRUE(Reminders(id).empty());

  // Remind switched off and on again: the activity finds its employee links itself.
  AddLink(id, 3, "8");
  _TTableGeActivity a(db_.get());
  a.Open();
  ASSERT_TRUE(a.Findkey({Variant(id)}));
  // No link is posted in this loop, so the count of 1 can come only from the activity reading its
  // stored links. The link turned into a customer link above must not be counted, although it
  // still belongs to this activity.
  for (bool remind : {false, true}) {
    a.Edit();
    a.Obj().Remind->SetAsBoolean(remind);
    a.Post();
    EXPECT_EQ(Reminders(id), remind ? (Rows{{"admin", 1}}) : Rows{});
  }
}

// Two users linking one employee to one activity at once (as its two kinds of employee link): his
// user's reminder is one row counting both links. (Before, both found no row and each made one, in
// half the rounds: the user was reminded twice.)
TEST_F(Activities, TwoUsersLinkingOneEmployeeToAnActivityAtOnceMakeOneReminderCountingBoth) {
  AddEmployee("8", "admin");
  // Prepare appends one activity for each round, and Station and Check find it by the round's
  // number, so the order of the list must follow the rounds.
  std::vector<int32_t> activities;
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "two-links", TwoUserRounds(),
      {.Prepare = [&](int) { activities.push_back(AddActivity("", "", true, EncodeDateTime(2026, 5, 4, 9, 0, 0, 0))); },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             // Each station works over a connection of its own. db is declared before the table
             // that uses it, so the table is destroyed first.
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             _TTableGeActivityLink l(db.get());
             l.Open();
             l.Insert();
             l.Obj().ActivityID->SetAsInteger(activities[static_cast<size_t>(round)]);
             l.Obj().ActivityLinkType->SetAsInteger(station == 0 ? 3 : 4);
             l.Obj().LinkNumber->SetAsString("8");
             try {
               l.Validate(nullptr);
               // The stations meet between Validate and Post: both have passed their checks before
               // either posts, which brings the two reminder updates as close together as
               // possible.
               together();
               l.Post();
             } catch (const std::exception& e) {
               return StationRefusal(*db, e, "", station, round);
             }
             return 0;
           },
       .Check = [&](int round, int first, int second) -> std::string {
         const Rows rows = Reminders(activities[static_cast<size_t>(round)]);
         // Both stations must have posted (0) and left exactly one row counting 2. Two rows of 1
         // would mean a doubled reminder, and a single row of 1 a lost count.
         if (first == 0 && second == 0 && rows == Rows{{"admin", 2}}) return "";
         std::string shown;
         for (const auto& [user, count] : rows) shown += " " + user + ":" + std::to_string(count);
         return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", reminders" + shown;
       }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

TEST_F(Activities, ALinkTableFollowsItsMasterAndShowsTheActivity) {
  const int32_t one = AddActivity("", "", false, 0);
  const int32_t two = AddActivity("", "", false, 0);
  AddLink(one, 0, "a");
  AddLink(two, 0, "b");
  AddLink(two, 0, "c");
  _TTableGeActivity a(db_.get());
  a.Open();
  {
    _TTableGeActivityLink l(db_.get());
    l.Open();
    // From here the link table shows only the links of the row its master stands on. Moving the
    // master to the second activity leaves "b" and "c", hence two lines. The inner block ends the
    // link table's life before the master's.
    l.LinkMaster(&a);
    l.FieldByNameZv("Name")->SetActive(true);
    ASSERT_TRUE(a.Findkey({Variant(two)}));
    std::vector<int32_t> lineIds;
    for (l.First(); !l.Eof(); l.Next()) lineIds.push_back(l.Obj().LineId->AsInteger());
    // Numbered within the activity.
    ASSERT_EQ(lineIds.size(), 2u);
    EXPECT_GT(lineIds[0], 0);
    EXPECT_LT(lineIds[0], lineIds[1]);
    l.First();
    EXPECT_EQ(l.FieldByNameZv("Name")->AsString(), "Fundur");
    // A row inserted under a master takes the activity from it and starts as a customer link, type
    // 1.
    l.Insert();
    EXPECT_EQ(l.Obj().ActivityID->AsInteger(), two);
    EXPECT_EQ(l.Obj().ActivityLinkType->AsInteger(), 1);
    l.Cancel();
  }
  // The link table is gone: the master scrolls on without it.
  ASSERT_TRUE(a.Findkey({Variant(one)}));
  a.FieldByNameZv("HasLinks")->SetActive(true);
  a.FieldByNameZv("StatusName")->SetActive(true);
  // The fields were switched on after the master had reached its row. Edit and Cancel pass over
  // that row again without changing it, so that the two values are worked out.
  a.Edit();
  a.Cancel();
  EXPECT_TRUE(a.FieldByNameZv("HasLinks")->AsBoolean());
  EXPECT_EQ(a.FieldByNameZv("StatusName")->AsString(), "Ekki hafið");
}

TEST_F(Activities, TheDueTimeCountsWholeMinutesToTheStart) {
  PinClock(EncodeDateTime(2026, 5, 4, 8, 0, 0, 0));
  _TTableGeActivity a(db_.get());
  a.Open();
  a.Insert();
  // 50 seconds past the minute, to tell cutting from rounding: from 8:00:00 to 9:30:50 is 90
  // minutes and 50 seconds, which gives 90 and not 91.
  a.Obj().StartTime->SetAsFloat(EncodeDateTime(2026, 5, 4, 9, 30, 50, 0));
  a.Obj().RemindTime->SetAsFloat(EncodeDateTime(2026, 5, 4, 9, 14, 30, 0));
  EXPECT_EQ(a.GetDueTimeString(), "eftir 90 mínutur");
  // The hook receives the minutes and supplies the whole text. It is static, shared by every
  // activity table, so it is cleared again below lest it reach other tests.
  _TTableGeActivity::OnGetDueTimeString = [](int32_t m) { return std::to_string(m) + " mín."; };
  EXPECT_EQ(a.GetDueTimeString(), "90 mín.");
  _TTableGeActivity::OnGetDueTimeString = nullptr;
  a.Obj().Name->SetAsString("Símtal");
  a.Post();
  a.FieldByNameZv("ReminderMinutesBeforeStart")->SetActive(true);
  a.Edit();
  a.Cancel();
  // 16 minutes and 20 seconds round to 16.
  EXPECT_EQ(a.FieldByNameZv("ReminderMinutesBeforeStart")->AsInteger(), 16);
}

TEST_F(Activities, TheActionLogShowsTheCustomerOfItsRow) {
  TzvTable& customers = db_->SharedTable(IDTABLEARCUSTOMERS);
  customers.Insert();
  customers.FieldByNameZv("Number")->SetAsString("55");
  customers.FieldByNameZv("Name")->SetAsString("Anna");
  customers.FieldByNameZv("SSNumber")->SetAsString("0101302989");
  customers.FieldByNameZv("Dead")->SetAsBoolean(true);
  customers.Post();
  const int32_t customer = customers.FieldByNameZv("RecordId")->AsInteger();
  _TTableGeActionLogg log(db_.get());
  log.Open();
  for (const char* f : {"LinkDescription", "kt", "Dead"}) log.FieldByNameZv(f)->SetActive(true);
  // Both rows carry the same LinkId and differ only in type. Type 4 is the customer link; type 3
  // must show no customer even though its number matches one.
  for (int32_t type : {4, 3}) {
    log.Insert();
    log.Obj().LinkType->SetAsInteger(type);
    log.Obj().LinkId->SetAsInteger(customer);
    log.Post();
  }
  log.SetIndexNumber(1);
  log.First();  // type 3 sorts first: not a customer row
  EXPECT_EQ(log.FieldByNameZv("LinkDescription")->AsString(), "");
  log.Next();
  EXPECT_EQ(log.FieldByNameZv("LinkDescription")->AsString(), "Anna");
  EXPECT_EQ(log.FieldByNameZv("kt")->AsString(), "0101302989");
  EXPECT_TRUE(log.FieldByNameZv("Dead")->AsBoolean());
}

}  // namespace
}  // namespace zv::testing
