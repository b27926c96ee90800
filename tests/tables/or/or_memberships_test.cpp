// A member's membership periods: the checks of a period, and the period keeping that a logged
// membership runs (gaps closed, numbers carried, periods merged, the latest left open).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/activity_lists.h"
#include "tables/or/or_meetings.h"
#include "tables/or/or_registers.h"
#include "tables/or/membership_periods.h"
#include "tables/or/or_member_tables.h"
#include "tables/or/member_logs.h"
#include "engine/field_support.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {
namespace {

// Drives the membership table and the period manager on the test database and compares what ends
// up stored. Dates go in as packed integers, with 0 for an open end. The fixture puts in two
// customers as members, then stores periods, collects the validation's message for a trial period,
// or lists a member's rows as text. The manager is run in a fixed order: load a member, add a
// logged period, execute, read the item states, save. Applications, meeting lines and the next
// membership number are tested through the tables' own posts and deletes.
int32_t ORMembershipsTestD(int y, int m, int d) { return static_cast<int32_t>(PackDate(y, m, d)); }

constexpr const char* kMember = "0101701234";
constexpr const char* kOther = "0202802345";

// Filled by position in the tests, so the order From, To, Type, Number matters. A To of 0 is an
// open end.
struct Period {
  int32_t From, To;
  int32_t Type = 0;
  std::string Number;
};

class ORMemberships : public test::InstallationTest {
protected:
  void SetUp() override {
    InstallationTest::SetUp();
    // Both members need a customer record: validation refuses an unknown number, and the name set
    // here comes back in the message about a membership number already taken.
    for (const char* number : {kMember, kOther}) {
      _TTableARCustomer c(db_.get());
      c.Open();
      c.Insert();
      c.Obj().Number->SetAsString(number);
      c.Obj().Name->SetAsString(std::string("Félagi ") + number);
      c.Obj().RecType->SetAsInteger(2);
      c.Post();
    }
  }
  void Store(const std::string& member, const Period& p) {
    _TTableORMemberShip t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Member->SetAsString(member);
    t.Obj().DateFrom->SetAsInteger(p.From);
    t.Obj().DateTo->SetAsInteger(p.To);
    t.Obj().MembershipType->SetAsInteger(p.Type);
    t.Obj().MembershipNumber->SetAsString(p.Number);
    t.Post();
  }
  // The validation's message for a new period, "" when it passes.
  std::string Check(const std::string& member, const Period& p) {
    _TTableORMemberShip t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Member->SetAsString(member);
    t.Obj().DateFrom->SetAsInteger(p.From);
    t.Obj().DateTo->SetAsInteger(p.To);
    // The type in p is not written to the trial record, so giving one in a case would have no
    // effect here.
    t.Obj().MembershipNumber->SetAsString(p.Number);
    std::string message;
    try {
      t.Validate(nullptr);
    } catch (const Exception& e) {
      message = e.what();
    }
    // Drops the trial record, so no case leaves a row that the next one would collide with.
    t.Cancel();
    return message;
  }
  // The member's stored periods in start order.
  std::vector<std::string> Stored(const std::string& member) {
    std::vector<std::string> rows;
    _TTableORMemberShip t(db_.get());
    t.Open();
    t.SetIndexNumber(_TTableORMemberShip::kByMember);
    // The same key at both ends narrows the index to one member; without it the other member's
    // rows would be listed too.
    t.SetRange({Variant(member)}, {Variant(member)});
    for (t.First(); !t.Eof(); t.Next())
      rows.push_back(Text(t.Obj().DateFrom->AsInteger(), t.Obj().DateTo->AsInteger(),
                          t.Obj().MembershipType->AsInteger(), t.Obj().MembershipNumber->AsString()));
    return rows;
  }
  // One row as a string, so a failed comparison shows readable dates: 1 January 2010 to 0, type 1
  // and number 8 become "01.01.2010..open t1 #8".
  static std::string Text(int32_t from, int32_t to, int32_t type, const std::string& number) {
    return FormattedDate(from) + ".." + (to == 0 ? std::string("open") : FormattedDate(to)) + " t" +
           std::to_string(type) + " #" + _BOff(number);
  }
};

TEST_F(ORMemberships, APeriodIsCheckedOnMemberDatesStartAndNumber) {
  // The one stored row the cases are measured against. The same member may use 1042 again from
  // another start, but not start twice on 1 January 2015; the other member may start that day, but
  // not with 1042.
  Store(kMember, {ORMembershipsTestD(2015, 1, 1), 0, 0, "1042"});
  struct Case {
    std::string Member;
    Period P;
    std::string Message;  // a part of it; "" when the period passes
  } cases[] = {
      {kMember, {ORMembershipsTestD(2016, 1, 1), 0, 0, "1042"}, ""},
      {kMember, {ORMembershipsTestD(2016, 1, 1), ORMembershipsTestD(2016, 12, 31), 0, ""}, ""},
      {"0101709999", {0, 0, 0, ""}, "\"0101709999\" er ekki til."},
      {kMember, {0, 0, 0, ""}, "þarf að fylla út."},
      {kMember, {ORMembershipsTestD(2016, 1, 1), ORMembershipsTestD(2015, 12, 31), 0, ""}, "má ekki vera stærri en"},
      {kMember, {ORMembershipsTestD(2015, 1, 1), 0, 0, ""}, "með þessari dagsetningu frá"},
      {kOther, {ORMembershipsTestD(2015, 1, 1), 0, 0, "1042"}, "Þegar er skráð félagsnúmer 1042 á félaga 0101701234-Félagi 0101701234"},
      {kOther, {ORMembershipsTestD(2015, 1, 1), 0, 0, "1043"}, ""},
  };
  for (const Case& c : cases) {
    const std::string message = Check(c.Member, c.P);
    // An empty expected text needs the exact comparison, since find("") succeeds on any message.
    // The others look for a part, as the message can hold more words.
    if (c.Message.empty())
      EXPECT_EQ(message, "") << c.Member;
    else
      EXPECT_NE(message.find(c.Message), std::string::npos) << message << " / " << c.Message;
  }
}

TEST_F(ORMemberships, TheKeepingClosesGapsCarriesNumbersMergesAndLeavesTheLatestOpen) {
  struct Logged {
    int32_t From = 0, To = 0, Type = 0;
  };
  struct Case {
    const char* Name;
    std::vector<Period> Stored;
    Logged Log;  // none when From is 0
    std::vector<std::string> After;
    // One state per item in the manager, read after DoExecute and before SaveData. A stored row
    // merged into another stays in the list as isDelete, while a logged period that is swallowed
    // ends as isNothing, since it has no row to delete.
    std::vector<TORItemSaveState> States;
    // What SaveData answers: one for each item whose state is not isNothing, so {isUpdate,
    // isInsert} gives 2 and {isNothing, isUpdate, isNothing} gives 1.
    int Written;
  } cases[] = {
      {"adjoining periods of one kind become one open period",
       {{ORMembershipsTestD(2015, 1, 1), ORMembershipsTestD(2017, 12, 31), 0, "1042"}, {ORMembershipsTestD(2018, 1, 1), 0, 0, "1042"}},
       {},
       {"01.01.2015..open t0 #1042"},
       {isUpdate, isDelete},
       2},
      {"a period without a number takes the one before and merges with it",
       {{ORMembershipsTestD(2015, 1, 1), ORMembershipsTestD(2017, 12, 31), 0, "1042"}, {ORMembershipsTestD(2018, 1, 1), ORMembershipsTestD(2019, 6, 30), 0, ""}},
       {},
       {"01.01.2015..open t0 #1042"},
       {isUpdate, isDelete},
       2},
      {"when all have ended the latest opens again; an information period is left alone",
       {{ORMembershipsTestD(2010, 1, 1), ORMembershipsTestD(2012, 12, 31), 0, "7"}, {ORMembershipsTestD(2014, 1, 1), ORMembershipsTestD(2016, 12, 31), 1, "8"},
        {ORMembershipsTestD(2020, 1, 1), 0, 3, ""}},
       {},
       {"01.01.2010..31.12.2012 t0 #7", "01.01.2014..open t1 #8", "01.01.2020..open t3 #"},
       {isNothing, isUpdate, isNothing},
       1},
      {"a logged later period ends the open one the day before and carries its number",
       {{ORMembershipsTestD(2010, 1, 1), 0, 0, "7"}},
       {ORMembershipsTestD(2020, 3, 1), 0, 1},
       {"01.01.2010..29.02.2020 t0 #7", "01.03.2020..open t1 #7"},
       {isUpdate, isInsert},
       2},
      {"a logged period inside a stored one of the same kind goes",
       {{ORMembershipsTestD(2010, 1, 1), ORMembershipsTestD(2020, 12, 31), 0, ""}},
       {ORMembershipsTestD(2012, 1, 1), ORMembershipsTestD(2013, 1, 1), 0},
       {"01.01.2010..open t0 #"},
       {isUpdate, isNothing},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    {
      _TTableORMemberShip t(db_.get());
      t.Open();
      // The cases share one database, so the earlier rows go first. The loop has no Next because
      // it counts on Delete leaving the table on the following record; an extra step would skip
      // rows.
      for (t.First(); !t.Eof();) t.Delete();
    }
    for (const Period& p : c.Stored) Store(kMember, p);
    TORMembershipPeriodManager manager(db_.get());
    manager.LoadData(kMember);
    for (int i = 0; i < manager.Count(); ++i) EXPECT_EQ(manager.GetItemState(i), isNothing) << "loaded " << i;
    // AddItem takes the number before the type and the end last, unlike Period. The number is left
    // empty to show it being carried: the period from 1 March 2020 gets number 7 from the one
    // before, which then ends on 29 February.
    if (c.Log.From != 0) manager.AddItem(kMember, c.Log.From, "", c.Log.Type, c.Log.To);
    manager.DoExecute();
    std::vector<TORItemSaveState> states;
    for (int i = 0; i < manager.Count(); ++i) states.push_back(manager.GetItemState(i));
    EXPECT_EQ(states, c.States);
    EXPECT_EQ(manager.SaveData(), c.Written);
    EXPECT_EQ(Stored(kMember), c.After);
    // Saved once, nothing is left to write.
    EXPECT_EQ(manager.SaveData(), 0);
  }
}

TEST_F(ORMemberships, AStatusChangeIsLoggedAndARejectionNotedOnce) {
  {
    _TTableORMemberApplicationGroup groups(db_.get());
    groups.Open();
    groups.Insert();
    groups.FieldByNameZv("ApplicationType")->SetAsString("UMS");
    groups.FieldByNameZv("AddNewMemberShip")->SetAsBoolean(true);
    groups.Post();
  }
  _TTableORMemberShip t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().Member->SetAsString(kMember);
  t.Obj().DateFrom->SetAsInteger(ORMembershipsTestD(2024, 1, 1));
  t.Obj().MembershipType->SetAsInteger(5);
  t.Obj().ApplicationNumber->SetAsInteger(7);
  t.Obj().ApplicationType->SetAsString("UMS");
  t.Obj().MembershipStatus->SetAsInteger(1);
  t.Post();
  auto save = [&](int32_t status, const std::string& description) {
    t.Edit();
    t.Obj().MembershipStatus->SetAsInteger(status);
    t.Obj().Description->SetAsString(description);
    t.Post();
  };
  save(3, "");
  save(4, "");
  // This save and the next leave the status at 4 and change the description alone, which must not
  // add another rejection period.
  save(4, "Synjað aftur");
  save(4, "Og enn");

  std::vector<std::string> details;
  _TTableGeActionLogg log(db_.get());
  log.Open();
  for (log.First(); !log.Eof(); log.Next()) {
    EXPECT_EQ(log.Obj().ActionType->AsInteger(), 10);
    EXPECT_EQ(log.Obj().ActionSubType->AsInteger(), 17);
    EXPECT_NE(log.Obj().LinkId->AsInteger(), 0);
    details.push_back(log.Obj().Detail->AsString());
  }
  EXPECT_EQ(details, (std::vector<std::string>{"Stöðu umsóknar nr. 7 breytt frá Móttekið til Í vinnslu",
                                               "Stöðu umsóknar nr. 7 breytt frá Í vinnslu til Samþykkt",
                                               "Stöðu umsóknar nr. 7 breytt frá Samþykkt til Synjað"}));
  const int32_t today = static_cast<int32_t>(MachineDate());
  // The rejection shows as one period of type 3 that starts and ends today, although status 4 was
  // saved three times. The application itself keeps its open end.
  EXPECT_EQ(Stored(kMember), (std::vector<std::string>{Text(ORMembershipsTestD(2024, 1, 1), 0, 5, ""), Text(today, today, 3, "")}));
}

TEST_F(ORMemberships, ADeletedApplicationLeavesOnlyTheLinesOfMeetingsThatAreOver) {
  auto head = [&](int32_t number, bool obsolete) {
    _TTableORMeetingHead h(db_.get());
    h.Open();
    h.Insert();
    h.FieldByNameZv("MeetingNumber")->SetAsInteger(number);
    h.FieldByNameZv("Obsolete")->SetAsBoolean(obsolete);
    h.Post();
    return h.FieldByNameZv("RecordId")->AsInteger();
  };
  const int32_t open = head(1, false), over = head(2, true);
  _TTableORMeetingLine lines(db_.get());
  lines.Open();
  int32_t sequence = 0;
  // Application 7 is on both meetings and 8 on the open one, so a delete that went by meeting
  // alone or by application alone would show.
  for (auto [headId, application] : {std::pair{open, 7}, std::pair{over, 7}, std::pair{open, 8}}) {
    lines.Insert();
    lines.FieldByNameZv("HeadId")->SetAsInteger(headId);
    lines.FieldByNameZv("SequenceNumber")->SetAsInteger(++sequence);
    lines.FieldByNameZv("ApplicationNumber")->SetAsInteger(application);
    lines.Post();
  }
  _TTableORMemberShip t(db_.get());
  t.Open();
  auto period = [&](int32_t type, int32_t day) {
    t.Insert();
    t.Obj().Member->SetAsString(kMember);
    t.Obj().DateFrom->SetAsInteger(ORMembershipsTestD(2024, 1, day));
    t.Obj().MembershipType->SetAsInteger(type);
    t.Obj().ApplicationNumber->SetAsInteger(7);
    t.Post();
  };
  // Lists the lines in the table's own order, which the expectations take to be by head: {open, 8}
  // comes before {over, 7} though it was inserted last.
  auto left = [&] {
    std::vector<std::pair<int32_t, int32_t>> rows;
    for (lines.First(); !lines.Eof(); lines.Next())
      rows.emplace_back(lines.FieldByNameZv("HeadId")->AsInteger(), lines.FieldByNameZv("ApplicationNumber")->AsInteger());
    return rows;
  };
  // The membership an approved application became carries its number: deleting it, or a period
  // of any other kind, leaves the application's lines.
  for (int32_t type : {0, 1, 2, 3, 4}) {
    period(type, 2);
    t.Delete();
    EXPECT_EQ(left(), (std::vector<std::pair<int32_t, int32_t>>{{open, 7}, {open, 8}, {over, 7}})) << "type " << type;
  }
  period(5, 1);  // "Umsókn"
  t.Delete();
  // Of the two lines for application 7 the one on the open meeting goes; the obsolete meeting
  // keeps its line, and application 8 is untouched.
  EXPECT_EQ(left(), (std::vector<std::pair<int32_t, int32_t>>{{open, 8}, {over, 7}}));
  EXPECT_TRUE(Stored(kMember).empty());
}

TEST_F(ORMemberships, TheNextMembershipNumberFollowsTheHighest) {
  EXPECT_EQ(OrMembershipNextMemberShipNumber(*db_), "1");
  Store(kMember, {ORMembershipsTestD(2015, 1, 1), 0, 0, "998"});
  Store(kMember, {ORMembershipsTestD(2016, 1, 1), 0, 0, "1042"});
  Store(kOther, {ORMembershipsTestD(2016, 1, 1), 0, 0, ""});
  // The highest is taken by value, not as text, where "998" would sort above "1042". The other
  // member's empty number does not disturb it.
  EXPECT_EQ(OrMembershipNextMemberShipNumber(*db_), "1043");
}

// The number field keeps 12 characters: the next number goes on past 2,147,483,647, where it
// raised "is not a valid integer value".
TEST_F(ORMemberships, TheNextMembershipNumberGoesOnPast32Bits) {
  Store(kMember, {ORMembershipsTestD(2016, 1, 1), 0, 0, "2147483647"});
  EXPECT_EQ(OrMembershipNextMemberShipNumber(*db_), "2147483648");
}

TEST_F(ORMemberships, TheKeepingHoldsOneMember) {
  TORMembershipPeriodManager manager(db_.get());
  manager.AddItem(kMember, ORMembershipsTestD(2015, 1, 1), "", 0, 0);
  // An end of 0 is held as the greatest career date for type 0, so an open period compares as the
  // longest.
  EXPECT_EQ(manager.GetItem(0).DateTo, static_cast<int32_t>(MaxMemberCareerDate()));
  EXPECT_EQ(manager.GetItemState(0), isInsert);
  try {
    manager.AddItem(kOther, ORMembershipsTestD(2016, 1, 1), "", 0, 0);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "TORMembershipPeriodManager.AddItem");
  }
  // Same start: a longer period goes after, a shorter one before.
  manager.AddItem(kMember, ORMembershipsTestD(2015, 1, 1), "", 3, ORMembershipsTestD(2015, 6, 30));
  EXPECT_EQ(manager.GetItem(0).MembershipType, 3);
  manager.AddItem(kMember, ORMembershipsTestD(2015, 1, 1), "", 3, 0);
  // The first item and the two of type 3; the refused one for the other member was not kept.
  EXPECT_EQ(manager.Count(), 3);
  // Type 3 keeps its 0 as it is, so an open period of that type sorts as the shortest and comes
  // first.
  EXPECT_EQ(manager.GetItem(0).DateTo, 0);
}

}  // namespace
}  // namespace zv::testing

namespace zv::testing {
namespace {

TEST_F(ORMemberships, APeriodShowsTheFirstCareerAndItsApplicationGroupAndTheUnionOfTheGroupSetUp) {
  {
    _TTableORMemCareer careers(db_.get());
    careers.Open();
    // Inserted with the later year first, so the expected 2010 has to come from the dates and not
    // from the order of insertion.
    for (int year : {2012, 2010}) {
      careers.Insert();
      careers.Obj().Member->SetAsString(kMember);
      careers.Obj().DateFrom->SetAsInteger(ORMembershipsTestD(year, 2, 1));
      careers.Post();
    }
    _TTableORMemberApplicationGroup groups(db_.get());
    groups.Open();
    groups.Insert();
    groups.FieldByNameZv("ApplicationType")->SetAsString("STH");
    groups.FieldByNameZv("Description")->SetAsString("Starfsheiti");
    groups.FieldByNameZv("IsJobTitleApplication")->SetAsBoolean(true);
    groups.Post();
  }
  _TTableORMemberShip t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().Member->SetAsString(kMember);
  t.Obj().DateFrom->SetAsInteger(ORMembershipsTestD(2024, 1, 1));
  t.Obj().ApplicationType->SetAsString("STH");
  t.Post();
  // The field starts inactive and is switched on below, together with the description; First then
  // goes to the row again with both active.
  EXPECT_FALSE(t.FieldByNameZv("TitleApplication")->Active());
  t.FieldByNameZv("TitleApplication")->SetActive(true);
  t.FieldByNameZv("ApplicationTypeDescription")->SetActive(true);
  t.First();
  EXPECT_EQ(DateTimeToPackedDate(t.FieldByNameZv("CareerDateFrom")->AsFloat()), static_cast<uint32_t>(ORMembershipsTestD(2010, 2, 1)));
  EXPECT_TRUE(t.FieldByNameZv("TitleApplication")->AsBoolean());
  EXPECT_EQ(t.FieldByNameZv("ApplicationTypeDescription")->AsString(), "Starfsheiti");

  // The union: the member's subgroup of the union head group, as a member company's number.
  EXPECT_EQ(OrMembershipFromMembershipCompanyGroupHeadSetup(*db_, kMember), "");
  // Names FELOG as the union head group. The next line puts the member in its subgroup EFLING, and
  // that code becomes the answer, which was empty before these two steps.
  db_->SetGeCtrlString(24728, "FELOG");
  ORLoggMemberToGroup(*db_, ORGroupType::kMembers, kMember, "FELOG", "EFLING", "", "", "", false);
  EXPECT_EQ(OrMembershipFromMembershipCompanyGroupHeadSetup(*db_, kMember), "EFLING");
}

}  // namespace
}  // namespace zv::testing
