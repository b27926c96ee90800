// The member table on company VH (and BI, a sub-company of VH): its year columns, the logs of a
// change of state or category, the delete rule and the mirror into the main company.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "lookups/member_lookups.h"
#include "tables/ge/activity_link.h"
#include "tables/ge/activity_lists.h"
#include "tables/ge/communication_log.h"
#include "engine/db_error.h"
#include "tables/or/member_system.h"
#include "tables/or/or_funds.h"
#include "tables/or/or_groups.h"
#include "tables/or/or_member_tables.h"
#include "tables/ormember/or_member.h"
#include "tables/ormember/ormember_ports.h"
#include "tables/system/event_log.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/stand_in.h"

namespace zv::testing {
namespace {

// Drives the member table through real posts in an installation of two companies, then reads the
// outcome from its calculated columns, the logs and the other company's tables. The helpers write
// through table objects of their own, so what a test sees has passed through the database and not
// through an object it shares with the writer. Find opens the table under test and places it on a
// member; the options a test needs, such as CompareAgeDate or LoadGetActiveInFund, are set before
// that call. Tests of cached columns keep one table object throughout, since a new one would hide
// a stale cache.
class ORMembers : public test::InstallationTest {
protected:
  // The fixture's own connection, db_, works in VH; BI is reached by a Connect that names it.
  ORMembers() : InstallationTest(std::vector<TzvInstallationCompany>{{"VH", "Vélsmiðja"}, {"BI", "Bókabúð"}}) {}

  // Takes the connection as a parameter, unlike the other helpers, so that a member can also be
  // written in the sub-company.
  void AddMember(TzvDefaultDatabase& db, const std::string& number, const std::string& name) {
    _TTableORMember m(&db);
    m.Open();
    m.Insert();
    m.Obj().Number->SetAsString(number);
    m.Obj().Name->SetAsString(name);
    m.Post();
  }
  // A zero date leaves its field unset, so a zero end makes an open period. The membership number
  // is made from the member's, which shows later whose period a column was read from: a period
  // moved from 10 to 20 still says F-10.
  void AddPeriod(const std::string& member, uint32_t from, uint32_t to, int type = 0) {
    _TTableORMemberShip t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Member->SetAsString(member);
    if (from != 0) t.Obj().DateFrom->SetAsDate(from);
    if (to != 0) t.Obj().DateTo->SetAsDate(to);
    t.Obj().MembershipType->SetAsInteger(type);
    t.Obj().MembershipNumber->SetAsString("F-" + member);
    t.Post();
  }
  // No end date is written, so careers added here are open and overlap once a member has two.
  void AddCareer(const std::string& member, uint32_t from, double percent) {
    _TTableORMemCareer t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Member->SetAsString(member);
    t.Obj().DateFrom->SetAsDate(from);
    t.Obj().WorkPercentage->SetAsFloat(percent);
    t.Post();
  }
  // Opens the member table on the member.
  void Find(_TTableORMember& m, const std::string& number) {
    // May be called again on a table already open, as the tests do to move between members. Index
    // 1 stays selected, so a later Findkey by number needs no new SetIndexNumber. The ASSERT
    // leaves this helper but not the test that called it.
    m.Open();
    m.SetIndexNumber(1);
    ASSERT_TRUE(m.Findkey({Variant(number)}));
  }
  // Starts from First, so a table that is already open and stands elsewhere is still counted
  // whole.
  int Count(TzvTable& t) {
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }
};

TEST_F(ORMembers, YearColumnsCountEachMonthOnceAndOpenWorkUpToAWholeJob) {
  AddMember(*db_, "10", "Anna");
  // The counted periods overlap from January 2003 to June 2004. Added up they would give 3.5 + 8 =
  // 11.5 years; counted once, they run unbroken from 2001 through 2010, which is 10. The type 3
  // period would add five years and move the start to 1990 if it were counted.
  AddPeriod("10", asDate(1, 1, 2001), asDate(30, 6, 2004));
  AddPeriod("10", asDate(1, 1, 2003), 0);
  AddPeriod("10", asDate(1, 1, 1990), asDate(1, 1, 1995), 3);  // information only
  AddPeriod("10", asDate(1, 1, 2002), asDate(31, 12, 2002));   // ends before the counted end
  AddCareer("10", asDate(1, 1, 2005), 60);
  AddCareer("10", asDate(1, 1, 2008), 70);
  _TTableORMember m(db_.get());
  // Open periods and careers are measured up to this date; fixing it keeps the expected years from
  // growing with the calendar.
  m.CompareAgeDate = asDate(31, 12, 2010);
  Find(m, "10");
  EXPECT_DOUBLE_EQ(m.FieldByNameZv("MemberAge")->AsFloat(), 10.00);
  // Holds a whole packed date in spite of its name, not a bare year.
  EXPECT_EQ(m.FieldByNameZv("MemberStartYear")->AsInteger(), static_cast<int32_t>(asDate(1, 1, 2001)));
  EXPECT_EQ(_BOff_(m.FieldByNameZv("MembershipNumber")->AsString()), "F-10");
  // Both careers are open, and 60 + 70 = 130 is cut to 100.
  EXPECT_DOUBLE_EQ(m.FieldByNameZv("LastJobRatio")->AsFloat(), 100);
  // 2005 through 2010 is six years. The three years of overlap are not added again (that would be
  // 9), nor are years weighted by percentage (3 × 0.6 + 3 × 1.0 = 4.8).
  EXPECT_DOUBLE_EQ(m.FieldByNameZv("CareerAge")->AsFloat(), 6.0);
  EXPECT_EQ(m.FieldByNameZv("FirstName")->AsString(), "Anna");
}

TEST_F(ORMembers, CommunicationLatestEducationAndTheCacheFollowTheColumnsSwitchedOn) {
  AddMember(*db_, "10", "Anna");
  AddMember(*db_, "20", "Bjarni");
  {
    _TTableGECommunication log(db_.get());
    // The test sets no field of the log row; the member it belongs to comes from these two
    // properties, given before Open.
    log.MemberType = 11;
    log.WorkingMember = "10";
    log.Open();
    log.Insert();
    log.Post();
  }
  struct Education {
    const char* member;
    uint32_t from, to;
    const char* description;
  };
  // Anna's open study is never given up for a course that ended later; Bjarni's latest end wins.
  const Education rows[] = {
      {"10", asDate(1, 9, 2001), asDate(1, 6, 2004), "Stúdent"},
      {"10", asDate(1, 1, 2003), asDate(1, 3, 2012), "Námskeið"},
      {"10", asDate(1, 9, 2005), 0, "BS nám"},
      {"20", asDate(1, 1, 2004), asDate(1, 1, 2006), "Sveinspróf"},
      {"20", asDate(1, 1, 2000), asDate(1, 1, 2003), "Grunnnám"},
  };
  // Written in an order that gives the wrong answer to a lookup taking the last row: Bjarni's
  // older course comes after the one that must win.
  for (const Education& e : rows) {
    _TTableORMemEducation t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Member->SetAsString(e.member);
    t.Obj().DateFrom->SetAsDate(e.from);
    if (e.to != 0) t.Obj().DateTo->SetAsDate(e.to);
    t.Obj().Description->SetAsString(e.description);
    t.Post();
  }
  // A number without a member or educations gives an empty text, not an exception.
  EXPECT_EQ(ORGetLatestEducationDescription(*db_, "30"), "");
  _TTableORMember m(db_.get());
  Find(m, "10");
  EXPECT_TRUE(m.FieldByNameZv("HasCommunication")->AsBoolean());
  EXPECT_EQ(m.FieldByNameZv("LatestEducationDescription")->AsString(), "BS nám");
  EXPECT_FALSE(m.FieldByNameZv("HasOrMemberFee")->AsBoolean());
  ASSERT_TRUE(m.Findkey({Variant("20")}));
  EXPECT_FALSE(m.FieldByNameZv("HasCommunication")->AsBoolean());
  EXPECT_EQ(m.FieldByNameZv("LatestEducationDescription")->AsString(), "Sveinspróf");

  // A fee written since is seen once the column is switched on anew: the cached items lack it.
  _TTableORMemberFee fees(db_.get());
  fees.Open();
  fees.Insert();
  fees.Obj().Member->SetAsString("10");
  fees.Obj().DateFrom->SetAsDate(asDate(1, 1, 2020));
  fees.Post();
  ASSERT_TRUE(m.Findkey({Variant("10")}));
  EXPECT_FALSE(m.FieldByNameZv("HasOrMemberFee")->AsBoolean());
  // Switching the column off and on drops the items cached before the fee was written. Finding the
  // member alone did not, as the check above shows.
  m.FieldByNameZv("HasOrMemberFee")->SetActive(false);
  m.FieldByNameZv("HasOrMemberFee")->SetActive(true);
  ASSERT_TRUE(m.Findkey({Variant("10")}));
  EXPECT_TRUE(m.FieldByNameZv("HasOrMemberFee")->AsBoolean());

  // No fund columns while nothing answers for the funds.
  EXPECT_EQ(m.ActiveInFundCount(), 0);
  try {
    // Indexes run from 0 to the count less one, so with no columns even 0 is out of range. The
    // error number is checked too, so that another database error does not pass for this one.
    m.GetActiveInFund(0);
    ADD_FAILURE() << "no fund column 0";
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, 10013);
  }
}

TEST_F(ORMembers, ARowGivenToAnotherMemberRefreshesBothMembersColumns) {
  AddMember(*db_, "10", "Anna");
  AddMember(*db_, "20", "Bjarni");
  AddPeriod("10", asDate(1, 1, 2001), 0);
  AddCareer("10", asDate(1, 1, 2005), 60);
  {
    _TTableORMemEducation t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Member->SetAsString("10");
    t.Obj().DateFrom->SetAsDate(asDate(1, 9, 2005));
    t.Obj().Description->SetAsString("BS nám");
    t.Post();
  }
  _TTableORMember m(db_.get());
  m.CompareAgeDate = asDate(31, 12, 2010);
  struct Shown {
    std::string Number, Education;
    double Ratio;
  };
  // Returns copies of the values, since the one table moves on to another member at the next call.
  // Sharing that table is the point: its cache must notice rows changed through other objects.
  const auto shown = [&](const char* number) {
    Find(m, number);
    return Shown{_BOff_(m.FieldByNameZv("MembershipNumber")->AsString()),
                 m.FieldByNameZv("LatestEducationDescription")->AsString(), m.FieldByNameZv("LastJobRatio")->AsFloat()};
  };
  const Shown before = shown("10");
  EXPECT_EQ(before.Education, "BS nám");
  EXPECT_GT(before.Ratio, 0);
  // Reading Bjarni now caches his empty values; without this the later check would calculate him
  // for the first time and prove nothing about refreshing.
  EXPECT_EQ(shown("20").Ratio, 0);  // both members' columns are now cached
  // Each kind of row is given to Bjarni.
  const auto give = [&](TzvTable&& t) {
    t.Open();
    t.First();
    ASSERT_FALSE(t.Eof());
    t.Edit();
    t.FieldByNameZv("Member")->SetAsString("20");
    t.Post();
  };
  give(_TTableORMemEducation(db_.get()));
  give(_TTableORMemberShip(db_.get()));
  give(_TTableORMemCareer(db_.get()));
  const Shown anna = shown("10"), bjarni = shown("20");
  EXPECT_EQ(anna.Education, "");
  EXPECT_EQ(anna.Number, "");
  EXPECT_EQ(bjarni.Education, "BS nám");
  // The number travels with the period and is not made anew for its new owner.
  EXPECT_EQ(bjarni.Number, "F-10");
  EXPECT_EQ(anna.Ratio, 0);
  EXPECT_EQ(bjarni.Ratio, before.Ratio);
}

TEST_F(ORMembers, FundsShownOnMembersGetAColumnAnsweredByTheFundHook) {
  AddMember(*db_, "10", "Anna");
  AddMember(*db_, "11", "Bjarni");
  {
    // 22 funds shown on members (only 20 get a column) and one that is not.
    _TTableDoFund funds(db_.get());
    funds.Open();
    // Fund F01 is the one not shown, which leaves F00 and F02 to F22. After the first, a column's
    // index is therefore one below its fund's number: column 1 is F02 and column 19 is F20, while
    // F21 and F22 get none.
    for (int i = 0; i < 23; ++i) {
      funds.Insert();
      char code[8];
      std::snprintf(code, sizeof code, "F%02d", i);
      funds.Obj().FundCode->SetAsString(code);
      funds.Obj().Name->SetAsString(std::string("Sjóður ") + code);
      funds.Obj().ShowCompliesFundRulesOnMember->SetAsBoolean(i != 1);
      funds.Post();
    }
  }
  const test::TStandIn standIn(gOnGetActiveInFund, [](const std::string& member, const std::string& fund,
                                                       int32_t from, int32_t to) {
    // Says yes only when asked about the full range from 0 to the largest 32-bit integer, so a
    // true column below also proves the dates passed. The member is compared without blanks
    // because his number may arrive justified.
    return from == 0 && to == 2147483647 && BOff(member) == "10" && fund == "F02";
  });
  {
    // Not asked for: no columns even with the hook filled.
    _TTableORMember m(db_.get());
    Find(m, "10");
    EXPECT_EQ(m.ActiveInFundCount(), 0);
  }
  _TTableORMember m(db_.get());
  // Set before Find opens the table; the table above, opened without it, has no fund columns
  // although the hook is filled.
  m.LoadGetActiveInFund = true;
  Find(m, "10");
  ASSERT_EQ(m.ActiveInFundCount(), 20);
  EXPECT_EQ(m.GetActiveInFundNumber(0), "F00");
  EXPECT_EQ(m.GetActiveInFundNumber(1), "F02");
  EXPECT_EQ(m.GetActiveInFundNumber(19), "F20");
  EXPECT_EQ(m.GetActiveInFund(1)->DisplayLabel(), "Sjóður F02");
  EXPECT_EQ(m.GetActiveInFund(1), m.FieldByNameZv("ActiveInFund1"));
  // An unknown field name gives null, whereas an index out of range throws, as checked below.
  EXPECT_EQ(m.FieldByNameZv("ActiveInFund20"), nullptr);
  EXPECT_TRUE(m.GetActiveInFund(1)->AsBoolean());
  EXPECT_FALSE(m.GetActiveInFund(0)->AsBoolean());
  ASSERT_TRUE(m.Findkey({Variant("11")}));
  EXPECT_FALSE(m.GetActiveInFund(1)->AsBoolean());
  try {
    m.GetActiveInFundNumber(20);
    ADD_FAILURE() << "no fund column 20";
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, 10013);
  }
}

TEST_F(ORMembers, BlockingAndRecategorisingAreLoggedDeathBlocks) {
  // Names the group that the blocked member is looked for in below; set before he is blocked.
  db_->SetGeCtrlString(24734, "VIRK");
  AddMember(*db_, "10", "Anna Jóns");
  _TTableORMember m(db_.get());
  Find(m, "10");
  m.Edit();
  m.BlockChangeDesc = "Hætt";
  // Setting the death flag sets Blocked at once, within the edit and before the post.
  m.Obj().Dead->SetAsBoolean(true);
  EXPECT_TRUE(m.Obj().Blocked->AsBoolean());
  m.Post();
  const uint32_t today = MachineDate();
  // The expected subgroup is named after the day of blocking: a dash and blank, the year, the
  // month's name and the day without a leading zero, so the fifth ends in "-5".
  const std::string day = "- " + std::to_string(DateYear(today)) + "-" + GetMonthName(DateMonth(today), false) +
                          "-" + std::to_string(DateDay(today));
  EXPECT_TRUE(ORMemberInGroup(*db_, 11, "10", "VIRK", day)) << day;
  // The table still stands on the member after the post. A second edit keeps the change of
  // category apart from the blocking, so each gives its own entry.
  m.Edit();
  m.Obj().Group->SetAsString("B");
  m.Post();
  _TTableGeActionLogg log(db_.get());
  log.Open();
  std::vector<std::string> entries;
  for (log.First(); !log.Eof(); log.Next())
    entries.push_back(std::to_string(log.Obj().ActionType->AsInteger()) + "/" +
                      std::to_string(log.Obj().ActionSubType->AsInteger()) + " " + log.Obj().Detail->AsString());
  // An entry reads type/subtype and detail. The first carries the text given in BlockChangeDesc;
  // the two blanks in the second stand around the old category, which was empty.
  EXPECT_EQ(entries, (std::vector<std::string>{"5/8 Hætt", "9/16 Flokkur félaga breytt frá  til B"}));
  // The delete takes the member's log with him.
  m.Delete();
  EXPECT_EQ(Count(log), 0);
}

TEST_F(ORMembers, BlockingAPayerAsksBeforeBlockingThoseHePaysFor) {
  db_->SetGeCtrlNumber(25925, 1);
  for (const char* n : {"10", "11", "12", "13", "14", "15"}) AddMember(*db_, n, std::string("Félagi ") + n);
  {
    _TTableORMember m(db_.get());
    Find(m, "13");
    m.Edit();
    m.Obj().Blocked->SetAsBoolean(true);
    m.Post();
  }
  // 10 pays for 11 (twice), 12 and 13 (already blocked); 14's fee is closed, 15 pays his own.
  struct Fee {
    const char* member;
    const char* payer;
    bool disabled;
  };
  for (const Fee& f : {Fee{"11", "10", false}, Fee{"11", "10", false}, Fee{"12", "10", false},
                       Fee{"13", "10", false}, Fee{"14", "10", true}, Fee{"15", "15", false}}) {
    _TTableORMemberFee fees(db_.get());
    fees.Open();
    fees.Insert();
    fees.Obj().Member->SetAsString(f.member);
    fees.Obj().Payer->SetAsString(f.payer);
    fees.Obj().RateIntervalType->SetAsInteger(1);
    fees.Obj().IsDisabled->SetAsBoolean(f.disabled);
    fees.Post();
  }
  // Reads through a new table, so the answer is what was posted and not what the blocking table
  // holds.
  auto blocked = [&](const char* n) {
    _TTableORMember m(db_.get());
    Find(m, n);
    return m.Obj().Blocked->AsBoolean();
  };
  // The handler is in place before Blocked is changed, so it is there whenever the question comes.
  // A nullptr becomes an empty function, which is the case of no handler.
  auto setBlocked = [&](const char* n, bool value, std::function<bool(const std::string&)> handler) {
    _TTableORMember m(db_.get());
    Find(m, n);
    m.OnShowQuestionBox = std::move(handler);
    m.Edit();
    m.Obj().Blocked->SetAsBoolean(value);
    m.Post();
  };
  std::vector<std::string> asked;
  // Records each question and agrees to one. The question is the member's name and number with a
  // semicolon between.
  auto yesTo11 = [&asked](const std::string& q) {
    asked.push_back(q);
    return q == "Félagi 11;11";
  };
  // Without the setting nobody is asked; without a handler nobody is blocked.
  db_->SetGeCtrlNumber(25936, 0);
  setBlocked("10", true, yesTo11);
  EXPECT_TRUE(asked.empty());
  // Unblocks the payer so that the next call is again a change from open to blocked.
  setBlocked("10", false, nullptr);
  db_->SetGeCtrlNumber(25936, 1);
  setBlocked("10", true, nullptr);
  EXPECT_FALSE(blocked("11"));
  setBlocked("10", false, nullptr);
  // Each member not yet blocked is asked about once; only a yes blocks.
  setBlocked("10", true, yesTo11);
  // Two fees for 11 give one question. 13 is already blocked, 14's fee is closed and 15 has
  // another payer, so none of them is asked about.
  EXPECT_EQ(asked, (std::vector<std::string>{"Félagi 11;11", "Félagi 12;12"}));
  EXPECT_TRUE(blocked("11"));
  EXPECT_FALSE(blocked("12"));
  EXPECT_FALSE(blocked("14"));
  EXPECT_FALSE(blocked("15"));
}

// The register's family-state code: a code too long for a number once ended the set-up of a member
// from the register with the conversion's own exception.
TEST(ORMemberFamilyState, RegisterCodesGiveTheMaritalStatusAndAnyOtherCodeNone) {
  // Blanks around a code are ignored, and 5 and 6 share one status. The last code is beyond a
  // 32-bit integer and must give 0 like any unknown one.
  const std::pair<const char*, int32_t> cases[] = {{" 1 ", 1}, {"3", 2}, {"4", 4}, {"5", 3}, {"6", 3},
                                                   {"2", 0}, {"", 0}, {"x", 0}, {"-1", 0}, {"99999999999999", 0}};
  for (const auto& [code, want] : cases) {
    // Starts at a value no case expects, so a conversion that throws cannot pass as the 0 of an
    // unknown code.
    int32_t got = -1;
    EXPECT_NO_THROW(got = ConvertToCombo193(code)) << code;
    EXPECT_EQ(got, want) << code;
  }
}

TEST_F(ORMembers, AMemberWithActivitiesMayNotBeDeleted) {
  AddMember(*db_, "10", "Anna");
  _TTableGeActivityLink a(db_.get());
  a.Open();
  a.Insert();
  a.FieldByNameZv("ActivityID")->SetAsInteger(1);
  a.FieldByNameZv("ActivityLinkType")->SetAsInteger(1);
  a.FieldByNameZv("LinkNumber")->SetAsString("10");
  a.Post();
  _TTableORMember m(db_.get());
  Find(m, "10");
  std::string why;
  // Asks the rule without deleting: a refusal comes back as false, with the reason in the text
  // passed in, and not as an exception.
  EXPECT_FALSE(m.CanDelete(why));
  EXPECT_EQ(why, "Félagi 10 er skráður með aðgerðir og því má ekki fella hann!");
}

// A busy main-company copy once ended the mirror without a word; the member is posted in his own
// company all the same, and the event log now says which copy was left behind.
TEST_F(ORMembers, ASubCompanysMemberReachesTheMainCompanyOrTheEventLogSaysWhy) {
  std::unique_ptr<TzvDefaultDatabase> bi = Connect("jon", "BI");
  // Both settings come before the member is added: they make BI a sub-company and name VH as the
  // company its members are copied to.
  bi->SetGeCtrlNumber(24695, _mtSubCompany);
  bi->SetGeCtrlString(24726, "VH");
  AddMember(*bi, "20", "Bjarni");
  _TTableARCustomer vh(db_.get());
  vh.Open();
  vh.SetIndexNumber(1);
  // The copy is looked for among VH's customers, where the member appears as a row of type 2.
  ASSERT_TRUE(vh.Findkey({Variant("20")}));
  EXPECT_EQ(vh.Obj().Name->AsString(), "Bjarni");
  EXPECT_EQ(vh.Obj().RecType->AsInteger(), 2);

  // Another user holds the main company's copy in an open transaction.
  std::unique_ptr<TzvDefaultDatabase> other = Connect("jon", "VH");
  // Left open until after the sub-company's post, so the mirror meets a row that another
  // connection has changed and not yet released.
  other->StartTransaction();
  _TTableARCustomer held(other.get());
  held.Open();
  held.SetIndexNumber(1);
  ASSERT_TRUE(held.Findkey({Variant("20")}));
  held.Edit();
  held.Obj().Name->SetAsString("Bjarni í VH");
  held.Post();

  _TTableORMember m(bi.get());
  Find(m, "20");
  m.Edit();
  m.Obj().Name->SetAsString("Bjarni Þór");
  // The failed copy must not reach the user as an exception, nor undo the post in his own company.
  EXPECT_NO_THROW(m.Post());
  // Frees the row and discards the name written there. VH must then still show plain "Bjarni":
  // neither the other user's text nor the new name.
  other->Rollback();
  _TTableORMember again(bi.get());
  Find(again, "20");
  EXPECT_EQ(again.Obj().Name->AsString(), "Bjarni Þór");
  ASSERT_TRUE(vh.Findkey({Variant("20")}));
  EXPECT_EQ(vh.Obj().Name->AsString(), "Bjarni");
  _TTableGeEventLog events(bi.get());
  events.Open();
  // The entry is expected last in the log of BI, where the post was made, and not in that of VH.
  events.Last();
  EXPECT_NE(events.FieldByNameZv("Text")->AsString().find("Félagi 20"), std::string::npos);
  bi.reset();
  other.reset();
}

}  // namespace
}  // namespace zv::testing
