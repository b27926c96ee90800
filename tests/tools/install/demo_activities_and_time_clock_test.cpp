// The demo's calendar and time clock as a new user meets them: the employee user of an activity
// link has one reminder of each activity, and it moves when the activity is moved; a stamp's text
// adds one line to its note each time the stamp is posted.
#include <gtest/gtest.h>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/ge/activities.h"
#include "tables/ge/activity_link.h"
#include "tables/ge/forms_tasks.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/time_clock.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/ar/activities_and_time_clock.h"

namespace zv {
namespace {

class DemoActivities : public test::InstallationTest {
protected:
  DemoActivities() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }

  // The demo user's reminders of activities: (activity, time, count).
  struct Reminder {
    int32_t Activity;
    double Time;
    int32_t Count;
  };
  std::vector<Reminder> UserReminders() {
    _TTableGeReminders r(db_.get());
    r.Open();
    r.SetIndexNumber(4);
    r.SetRange({Variant(0), Variant(kDemoActivityUser)}, {Variant(0), Variant(kDemoActivityUser)});
    std::vector<Reminder> out;
    for (r.First(); !r.Eof(); r.Next())
      out.push_back({r.Obj().LinkRecId->AsInteger(), r.Obj().RemindTime->AsFloat(), r.Obj().LinkCount->AsInteger()});
    return out;
  }
};

TEST_F(DemoActivities, TheLinkedEmployeesUserIsRemindedOnceAndTheReminderMovesWithTheActivity) {
  std::vector<Reminder> reminders = UserReminders();
  ASSERT_EQ(reminders.size(), 2u);
  _TTableGeActivity a(db_.get());
  a.Open();
  _TTableGeActivityLink links(db_.get());
  links.Open();
  links.LinkMaster(&a);
  for (const Reminder& r : reminders) {
    EXPECT_EQ(r.Count, 1);
    ASSERT_TRUE(a.Findkey({Variant(r.Activity)}));
    EXPECT_DOUBLE_EQ(r.Time, a.Obj().RemindTime->AsFloat());
    // The activity's links: its customer and the employee.
    links.FieldByNameZv("LinkName")->SetActive(true);
    std::vector<std::string> names;
    for (links.First(); !links.Eof(); links.Next()) names.push_back(links.FieldByNameZv("LinkName")->AsString());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1], "Guðrún Jónsdóttir");
  }
  // The meeting is put off by a day: its reminder goes with it.
  ASSERT_TRUE(a.Findkey({Variant(reminders[0].Activity)}));
  a.Edit();
  a.Obj().StartTime->SetAsFloat(a.Obj().StartTime->AsFloat() + 1);
  a.Obj().EndTime->SetAsFloat(a.Obj().EndTime->AsFloat() + 1);
  a.Obj().RemindTime->SetAsFloat(a.Obj().RemindTime->AsFloat() + 1);
  a.Post();
  std::vector<Reminder> moved = UserReminders();
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_DOUBLE_EQ(moved[0].Time, reminders[0].Time + 1);
  EXPECT_EQ(moved[0].Count, 1);
  EXPECT_DOUBLE_EQ(moved[1].Time, reminders[1].Time);
  links.LinkMaster(nullptr);
}

TEST_F(DemoActivities, AStampsTextAddsOneNoteLinePerPost) {
  _TTableGEOpenTimeClock t(db_.get());
  t.Open();
  t.First();
  ASSERT_FALSE(t.Eof());
  const int32_t id = t.Obj().RecordId->AsInteger();
  auto lines = [&] {
    const std::string memo = GetGeMemo(*db_, IDTABLEGEOPENTIMECLOCK, id, 100, 100);
    int n = 0;
    for (char c : memo) n += c == '\n';
    return n;
  };
  const int before = lines();
  EXPECT_EQ(before, 1);  // the demo's own stamp text
  for (int post = 1; post <= 2; ++post) {
    t.Edit();
    t.Obj().Text->SetAsString("Fór í hádegismat");
    t.Post();
    EXPECT_EQ(lines(), before + post);
  }
  EXPECT_NE(t.FieldByNameZv("MemoText")->AsString().find("Fór í hádegismat"), std::string::npos);
}

}  // namespace
}  // namespace zv
