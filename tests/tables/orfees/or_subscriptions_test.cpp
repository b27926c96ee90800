// Subscription heads and issues: the head's issue rules, the sales-head group an issue makes, the
// head's delete, issue dates, and which subscriptions and receivers count.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/table_ids.h"
#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "lookups/general_lookups.h"
#include "lookups/subscription_lookups.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/ge_groups.h"
#include "tables/ge/ge_person.h"
#include "tables/ge/person_link.h"
#include "tables/or/me_tables.h"
#include "tables/or/or_member_fees.h"
#include "tables/or/or_registers.h"
#include "tables/or/or_subscriptions.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_station_rounds.h"
#include "vocabulary/setting_keys.h"

namespace zv::testing {
namespace {

// The member of the subscriptions made here, and the person each receiver is linked from.
constexpr const char* kCustomer = "0101701234";

// Starts each test with one customer and the head AB. The helpers store heads, issues and
// subscriptions under it, except CheckHead, which tries a head's rules without storing it.
class ORSubscriptions : public test::InstallationTest {
protected:
  void SetUp() override {
    InstallationTest::SetUp();
    // Set before the head and its issues are entered, so it is in force for everything the tests
    // store.
    db_->SetGeCtrlNumber(setting::kOrSubscriptionBuildType, 1);
    _TTableARCustomer c(db_.get());
    c.Open();
    c.Insert();
    c.Obj().Number->SetAsString(kCustomer);
    c.Obj().Name->SetAsString("Áskrifandi");
    c.Post();
    // Tests depend on both values: the two-letter number lets an issue make a sales-head group,
    // and the next issue 202402 is the point against which a receiver's first and last issue are
    // judged.
    AddHead("AB", "Ársritið", "202402");
  }
  void AddHead(const std::string& number, const std::string& name, const std::string& next) {
    _TTableORFeeHead h(db_.get());
    h.Open();
    h.Insert();
    h.FieldByNameZv("Number")->SetAsString(number);
    h.FieldByNameZv("Name")->SetAsString(name);
    h.FieldByNameZv("IssueNext")->SetAsString(next);
    h.Post();
  }
  void AddIssue(const std::string& head, const std::string& issue, uint32_t date) {
    _TTableORFeeHeadIssue i(db_.get());
    i.Open();
    i.Insert();
    i.FieldByNameZv("FeeHeadNumber")->SetAsString(head);
    i.FieldByNameZv("Issue")->SetAsString(issue);
    i.FieldByNameZv("IssueDate")->SetAsDate(date);
    // A malformed issue such as "24" is expected to throw out of this call, so the issue rules
    // have to run here and not only the write.
    i.ValidatePost();
  }
  // A subscription of the head with one receiver (subscriber 7001 + n) from and to the issues.
  void AddSubscription(int n, bool disabled, bool free, const std::string& from, const std::string& to) {
    // Stores three rows that belong together: the fee, the receiver as a person, and the link
    // between customer and receiver. The fee is posted first because the link needs its record id.
    _TTableORMemberFee f(db_.get());
    f.Open();
    f.Insert();
    f.Obj().Member->SetAsString(kCustomer);
    f.Obj().FeeHeadNumber->SetAsString("AB");
    f.Obj().IsDisabled->SetAsBoolean(disabled);
    f.Obj().IsFreeOfCharge->SetAsBoolean(free);
    f.Post();
    // Each call in a test needs its own n. The number is the receiver's identity, so n = 0 gives
    // 7001 and n = 1 gives 7002.
    const std::string subscriber = std::to_string(7001 + n);
    _TTableGePerson p(db_.get());
    p.Open();
    p.Insert();
    p.Obj().PersonType->SetAsInteger(10);
    p.Obj().Number->SetAsString(subscriber);
    p.Obj().AliasNumber->SetAsString(subscriber);
    p.Post();
    _TTableGePersonLink l(db_.get());
    l.Open();
    // Switched on before Insert, so it already applies while the link is being filled in and
    // posted.
    l.SetUpdatingFromORMemberFee(true);
    l.Insert();
    l.Obj().FromPersonType->SetAsInteger(1);
    l.Obj().FromNumber->SetAsString(kCustomer);
    l.Obj().ToPersonType->SetAsInteger(10);
    l.Obj().ToNumber->SetAsString(subscriber);
    l.Obj().ExtraLinkNumber->SetAsString("AB");
    // Ties the link to this one subscription. The customer and receiver numbers alone could not
    // tell apart two subscriptions between the same people.
    l.Obj().ORMemFeeRecordId->SetAsInteger(f.Obj().RecordId->AsInteger());
    // The period is kept on the link and not on the fee, so receivers of one subscription can
    // start and stop at different issues.
    l.Obj().IssueFrom->SetAsString(from);
    l.Obj().IssueTo->SetAsString(to);
    l.Post();
  }
  std::string CheckHead(const std::string& next, const std::string& from, const std::string& to) {
    // The head CD is cancelled after its check, so every case can use the same number without
    // meeting an earlier one.
    _TTableORFeeHead h(db_.get());
    h.Open();
    h.Insert();
    h.FieldByNameZv("Number")->SetAsString("CD");
    h.FieldByNameZv("IssueNext")->SetAsString(next);
    h.FieldByNameZv("InvoicedIssueFrom")->SetAsString(from);
    h.FieldByNameZv("InvoicedIssueTo")->SetAsString(to);
    std::string message;
    try {
      h.Validate(nullptr);
    } catch (const Exception& e) {
      message = e.what();
    }
    h.Cancel();
    return message;
  }
};

// An issue is a four-digit year and a two-digit number. 202013 passes, so the number is not held
// to twelve as a month would be. For the invoiced pair, 202001 and 202101 fail on the year and
// 202005 before 202003 on the order, while a last issue without a first one is refused with the
// message about the year.
TEST_F(ORSubscriptions, AHeadsIssuesAreSixDigitsAndTheInvoicedOnesOfOneYearInOrder) {
  struct Case {
    const char *Next, *From, *To;
    const char* Message;  // a part of it; "" when the head passes
  } cases[] = {
      {"202013", "", "", ""},
      {"2020", "", "", "Formið 2020 er rangt!"},
      // Six characters that are not six digits: a sign, a hexadecimal number, a thousands
      // separator, a blank.
      {"-20201", "", "", "Formið -20201 er rangt!"},
      {"$FF001", "", "", "Formið $FF001 er rangt!"},
      {"20.201", "", "", "Formið 20.201 er rangt!"},
      {" 20201", "", "", "Formið  20201 er rangt!"},
      {"", "202001", "202101", "verður að koma fyrir á sama árinu!"},
      {"", "202005", "202003", "verður að koma fyrir fyrr á árinu en"},
      {"", "", "202003", "verður að koma fyrir á sama árinu!"},
      {"", "202003", "202005", ""},
  };
  for (const Case& c : cases) {
    const std::string message = CheckHead(c.Next, c.From, c.To);
    if (std::string(c.Message).empty())
      EXPECT_EQ(message, "") << c.Next << c.From << c.To;
    else
      EXPECT_NE(message.find(c.Message), std::string::npos) << message << " / " << c.Message;
  }
}

TEST_F(ORSubscriptions, AnIssueOfATwoLetterHeadMakesItsSalesHeadGroupAndGivesItsDate) {
  // The same issue is entered for a head of three letters, so the length of the head's number is
  // the only thing that can explain why one group exists and the other does not.
  AddHead("ABC", "Langt", "");
  AddIssue("AB", "202401", PackDate(2024, 1, 15));
  AddIssue("ABC", "202401", PackDate(2024, 1, 15));
  // The group's number is the head's number followed by the issue without its century: AB and
  // 202401 give AB2401.
  ASSERT_TRUE(GeGroupsExists(*db_, 10, "AB2401"));
  // No search is made here: the shared table is read at the row GeGroupsExists has just found.
  // Another lookup in the groups between these lines would change what they read. The text
  // combines the head's name, the issue number 01 and the year 2024.
  EXPECT_EQ(db_->SharedTable(IDTABLEGEGROUPS).FieldByNameZv("Description")->AsString(), "Ársritið 01. tbl. 2024");
  EXPECT_EQ(db_->SharedTable(IDTABLEGEGROUPS).FieldByNameZv("ReleaseDate")->AsInteger(),
            static_cast<int32_t>(PackDate(2024, 1, 15)));
  EXPECT_FALSE(GeGroupsExists(*db_, 10, "ABC2401"));
  EXPECT_EQ(OrSubscriptionDateFromIssue(*db_, "AB", "202401"), static_cast<int32_t>(PackDate(2024, 1, 15)));
  // 202402 is the head's next issue, but no issue row has been entered for it, so there is no date
  // to give and the answer is 0.
  EXPECT_EQ(OrSubscriptionDateFromIssue(*db_, "AB", "202402"), 0);
  EXPECT_THROW(AddIssue("AB", "24", PackDate(2024, 2, 15)), Exception);
}

TEST_F(ORSubscriptions, AReceiverCountsFromItsFirstIssueUpToButNotIncludingItsLast) {
  // All cases are judged at next issue 202402. In the last one the receiver starts at 202401 and
  // stops at 202403, so 202402 lies inside, and being free of charge does not keep it from
  // counting.
  struct Case {
    bool Disabled, Free;
    const char *From, *To;
    bool Counts;
  } cases[] = {
      {false, false, "202401", "202402", false},  // up to the next issue: no longer counts
      {false, false, "202402", "", true},         // from the next issue
      {false, false, "202403", "", false},        // not yet
      {true, true, "202401", "", false},          // a disabled subscription never counts
      {false, true, "202401", "202403", true},
  };
  int n = 0;
  for (const Case& c : cases) {
    AddSubscription(n, c.Disabled, c.Free, c.From, c.To);
    // Subscriptions of earlier cases stay in the table, so each case asks for its own receiver.
    EXPECT_EQ(OrSubscriptionExists(*db_, "AB", std::to_string(7001 + n)), c.Counts) << n;
    ++n;
  }
  // Receiver 7002 counts under AB from the second case, so it is the head XY that makes this
  // answer no.
  EXPECT_FALSE(OrSubscriptionExists(*db_, "XY", "7002"));
}

TEST_F(ORSubscriptions, AHeadWithSubscriptionsStaysAndItsDeleteTakesThemWithItsIssues) {
  AddIssue("AB", "202401", PackDate(2024, 1, 15));
  AddSubscription(0, false, false, "202401", "");
  {
    _TTableGePersonLink links(db_.get());
    links.Open();
    links.First();
    // The link stores only the head's number, AB; the description shown is the name of the head
    // with that number.
    EXPECT_EQ(links.SubscrDesc()->AsString(), "Ársritið");
  }
  _TTableORFeeHead h(db_.get());
  h.Open();
  h.SetIndexNumber(_TTableORFeeHead::kByNumber);
  ASSERT_TRUE(h.Findkey({Variant(std::string("AB"))}));
  std::string why;
  // The one subscription is enough for a no, and the reason is searched for a part of its text
  // because the rest of the message is not of interest here.
  EXPECT_FALSE(h.CanDelete(why));
  EXPECT_NE(why.find("á hreyfingar eða tengdur við skrár."), std::string::npos) << why;
  // Called in spite of the answer above, to see what the delete itself takes along once it is
  // carried out.
  h.Delete();
  _TTableORMemberFee fees(db_.get());
  fees.Open();
  fees.First();
  // Standing at the end straight after First means that the table has no rows, so the subscription
  // went with its head.
  EXPECT_TRUE(fees.Eof());
  // The issue was entered with 15 January 2024, so 0 here means that its row is gone too.
  EXPECT_EQ(OrSubscriptionDateFromIssue(*db_, "AB", "202401"), 0);
}

TEST_F(ORSubscriptions, AHeadKeepsItsNumberWhileSubscriptionsOrIssuesNameIt) {
  struct Case {
    const char* Name;
    bool Issue, Subscription;
  } cases[] = {{"an issue", true, false}, {"a subscription", false, true}, {"neither", false, false}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The first name raises n and the second reuses it, so a case renames H1 to K1, the next H2 to
    // K2, and no case meets the heads of another.
    const std::string from = "H" + std::to_string(++n), to = "K" + std::to_string(n);
    AddHead(from, "Fréttabréf", "");
    if (c.Issue) AddIssue(from, "202401", PackDate(2024, 1, 15));
    if (c.Subscription) {
      // Written out here because AddSubscription puts its rows under AB. No receiver is added: a
      // fee naming the head is enough to hold its number.
      _TTableORMemberFee f(db_.get());
      f.Open();
      f.Insert();
      f.Obj().Member->SetAsString(kCustomer);
      f.Obj().FeeHeadNumber->SetAsString(from);
      f.Post();
    }
    _TTableORFeeHead h(db_.get());
    h.Open();
    h.SetIndexNumber(_TTableORFeeHead::kByNumber);
    ASSERT_TRUE(h.Findkey({Variant(from)}));
    h.Edit();
    h.FieldByNameZv("Number")->SetAsString(to);
    const bool refused = c.Issue || c.Subscription;
    if (refused) {
      // The refusal comes from the write itself, as no separate validation is called. The row is
      // still in edit afterwards and has to be cancelled before the searches below.
      EXPECT_THROW(h.Post(), EzvDatabaseError);
      h.Cancel();
    } else {
      EXPECT_NO_THROW(h.Post());
    }
    // Exactly one of the two numbers must be found: the old one after a refusal, the new one after
    // a rename. This also catches a post that throws but has already changed the row.
    EXPECT_EQ(h.Findkey({Variant(from)}), refused);
    EXPECT_EQ(h.Findkey({Variant(to)}), !refused);
  }
}

TEST_F(ORSubscriptions, ASubscribersIssueBringsTheIssuesDate) {
  AddIssue("AB", "202401", PackDate(2024, 1, 15));
  _TTableGePerson p(db_.get());
  // Names the head whose issues are meant. The person row carries only issue numbers, and 202401
  // could exist under several heads.
  p.ORFEEExtraNumber = "AB";
  p.Open();
  p.Insert();
  // Assigning the field is enough to bring the date; the row is never posted, only cancelled at
  // the end.
  p.FieldByNameZv("GEPLinkIssueFrom")->SetAsString("202401");
  EXPECT_EQ(p.FieldByNameZv("GEPLinkDateFrom")->AsInteger(), static_cast<int32_t>(PackDate(2024, 1, 15)));
  // A date is put in first, so that one left alone can be told from one cleared by the failed
  // lookup.
  p.FieldByNameZv("GEPLinkDateTo")->SetAsDate(PackDate(2024, 12, 31));
  p.FieldByNameZv("GEPLinkIssueTo")->SetAsString("202409");  // no such issue: the date stays
  EXPECT_EQ(p.FieldByNameZv("GEPLinkDateTo")->AsInteger(), static_cast<int32_t>(PackDate(2024, 12, 31)));
  p.Cancel();
}

TEST_F(ORSubscriptions, AMealSubscriptionIsValidOnItsWeekdaysOutsideDaysWithoutService) {
  const uint32_t monday = PackDate(2025, 3, 3);
  {
    _TTableMEGroupDataLine lines(db_.get());
    lines.Open();
    lines.Insert();
    // The class 4 and school 7 given here are what the days without service below refer to.
    lines.FieldByNameZv("HeadId")->SetAsInteger(4);
    lines.FieldByNameZv("GroupTypeRecordId")->SetAsInteger(7);
    lines.FieldByNameZv("MemberName")->SetAsString("Lína Langsokkur");
    lines.FieldByNameZv("Password")->SetAsString("1234");
    lines.FieldByNameZv("SubScriptionFromDate")->SetAsDate(monday);
    lines.FieldByNameZv("SubScriptionToDate")->SetAsDate(PackDate(2025, 3, 7));
    // 0x3E is 111110 in binary: bits 1 to 5 are set, while bit 0 and bit 6 are clear.
    lines.FieldByNameZv("ValidForDays")->SetAsInteger(0x3E);  // Monday to Friday
    lines.Post();
    _TTableMeNoDate days(db_.get());
    days.Open();
    // The three days go from wide to narrow, with 0 meaning no limit: 4 March holds for every
    // school, 5 March for school 7 and 6 March for class 4 of that school. Each gives its own
    // message below.
    for (auto [day, school, group] : {std::tuple{4, 0, 0}, std::tuple{5, 7, 0}, std::tuple{6, 7, 4}}) {
      days.Insert();
      days.FieldByNameZv("NoDate")->SetAsDate(PackDate(2025, 3, day));
      days.FieldByNameZv("GroupTypeRecordId")->SetAsInteger(school);
      days.FieldByNameZv("GroupRecordId")->SetAsInteger(group);
      days.Post();
    }
  }
  // Returns the member's name when the subscription is valid and the refusal's text when it is
  // not, so both outcomes can be compared in the same way.
  auto check = [&](int32_t password, TDateTime moment) {
    try {
      return ValidSubscription(*db_, 7, password, moment);
    } catch (const Exception& e) {
      return std::string(e.what());
    }
  };
  // A TDateTime counts days, so adding 0.5 gives noon and adding whole numbers gives noon on the
  // following days.
  const TDateTime noon = PervasiveDateToDate(monday) + 0.5;
  EXPECT_EQ(check(1234, noon), "Lína Langsokkur");
  EXPECT_EQ(check(9999, noon), "Fann ekki áskrift");
  // Noon on Sunday 2 March, the day before the subscription starts.
  EXPECT_EQ(check(1234, noon - 1), "Utan gildistíma áskriftar");
  // The last day is inside whole, up to its last moment; the day after is outside.
  EXPECT_EQ(check(1234, noon + 4), "Lína Langsokkur");
  // 0.0001 of a day is a little under nine seconds, so this moment is still late on Friday 7
  // March.
  EXPECT_EQ(check(1234, PervasiveDateToDate(PackDate(2025, 3, 8)) - 0.0001), "Lína Langsokkur");
  EXPECT_EQ(check(1234, noon + 5), "Utan gildistíma áskriftar");
  // These three moments are weekdays within the period, Tuesday to Thursday, so only the days
  // without service can refuse them.
  EXPECT_EQ(check(1234, noon + 1), "Frídagur í öllum skólum");
  EXPECT_EQ(check(1234, noon + 2), "Frídagur í skólanum þínum");
  EXPECT_EQ(check(1234, noon + 3), "Frídagur hjá bekknum þínum");
}

// An issue added in a wider transaction (a year's issues entered together) while another user deletes
// its head, both at once, the delete a moment after the issue: the issue holds the head to its
// commit, and the delete then takes it with the head. Before, the delete did not wait, missed the
// issue not yet committed, and the issue was left under no head.
TEST_F(ORSubscriptions, AnIssueAddedWhileAnotherUserDeletesItsHeadLeavesNoIssueUnderNoHead) {
  // Every round has a head of its own, T10, T11 and so on, so what one round leaves behind does
  // not count in another.
  auto number = [](int round) { return "T" + std::to_string(10 + round); };
  auto issues = [&](int round) {
    _TTableORFeeHeadIssue t(db_.get());
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) n += _BOff_(t.FieldByNameZv("FeeHeadNumber")->AsString()) == number(round);
    return n;
  };
  // The table object is made without a database, so that is set first; the number index must then
  // be chosen for Findkey to search by number.
  auto head = [&](TzvDatabase* db, int round, _TTableORFeeHead& t) {
    t.SetDatabase(db);
    t.Open();
    t.SetIndexNumber(_TTableORFeeHead::kByNumber);
    return t.Findkey({Variant(number(round))});
  };
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "issue and delete", TwoUserRounds(),
      {.Prepare =
           [&](int round) {
             _TTableORFeeHead t(db_.get());
             t.Open();
             t.Insert();
             t.FieldByNameZv("Number")->SetAsString(number(round));
             t.Post();
           },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             try {
               if (station == 0) {
                 _TTableORFeeHead t;
                 if (!head(db.get(), round, t)) return 4;
                 together();
                 // Lets the other station get its issue written first, so that the delete starts
                 // while that issue is not yet committed.
                 std::this_thread::sleep_for(std::chrono::milliseconds(100));
                 t.Delete();
                 return 0;
               }
               _TTableORFeeHeadIssue t(db.get());
               t.Open();
               together();
               // The transaction is opened outside the post, so the issue stays uncommitted after
               // Post returns and whatever holds the head is kept until Commit.
               db->StartTransaction();
               t.Insert();
               t.FieldByNameZv("FeeHeadNumber")->SetAsString(number(round));
               t.FieldByNameZv("Issue")->SetAsString("202601");
               t.Validate(nullptr);
               t.Post();
               // The year's other issues.
               std::this_thread::sleep_for(std::chrono::milliseconds(400));
               db->Commit();
               return 0;
             } catch (const std::exception& e) {
               return StationRefusal(*db, e, station == 1 ? "eytt af öðrum notanda" : "", station, round);
             }
           },
       .Check = [&](int round, int first, int second) -> std::string {
         _TTableORFeeHead t;
         const bool there = head(db_.get(), round, t);
         const int left = issues(round);
         // Both stations must have answered 0 or 1, and issues may be left only under a head that
         // still exists. A head gone with 1 issue left is the failure this test looks for.
         if (first <= 1 && second <= 1 && (there || left == 0)) return "";
         return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                std::to_string(left) + " issues left under " + (there ? "the head" : "no head");
       }});
  // Every round has to hold, not just most of them, and the failed ones are printed with the text
  // that Check returned.
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing
