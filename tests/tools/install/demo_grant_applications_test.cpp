// The demo's grants and applications: the two approved applications of the batch's member keep
// the totals of their general lines, G1's amount rules suggest its capped share, and paying and
// booking the G1 application's line completes it; a new G1 application of 50,000 goes over rule
// A and is accepted with the warning, then moves to partly paid, fully paid and completed.
#include <gtest/gtest.h>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/ar/ar_customer.h"
#include "tables/or/or_application_lines.h"
#include "tables/or/or_application_services.h"
#include "tables/or/or_applications.h"
#include "tables/or/or_meetings.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/or/funds_and_remittances.h"
#include "tools/install/demo/or/grant_applications.h"
#include "tools/install/demo/or/grant_rules_batches_and_tax_cards.h"

namespace zv {
namespace {

// Application heads and their payment lines are opened as linked tables, and the tests work mostly
// by posting lines. A posted line updates its head: the amounts add up to the total, and the paid
// and booked marks move the status on. The status is read back through a second head table opened
// for the purpose, so the checks see what was stored. The first test uses the demo's own
// applications, the second enters a new one and takes it from acceptance to completion.
class DemoGrantApplications : public test::InstallationTest {
protected:
  DemoGrantApplications() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
};

TEST_F(DemoGrantApplications, TwoApprovedApplicationsAndALineThatCompletesOne) {
  _TTableORApplicationHead heads(db_.get());
  heads.Open();
  heads.SetIndexNumber(_TTableORApplicationHead::kByMemberFundGrant);
  _TTableORApplicationLine lines(db_.get());
  lines.Open();
  lines.LinkMaster(&heads);
  // Searches by fund and grant without the member. The linked lines follow the head, so after the
  // G1 search below they are G1's lines.
  const auto seek = [&](const char* grant) {
    heads.SetIndexNumber(_TTableORApplicationHead::kByFundGrant);
    return heads.Findkey({Variant(kDemoSicknessFund), Variant(grant)});
  };
  ASSERT_TRUE(seek(kDemoGrantG2));
  EXPECT_DOUBLE_EQ(heads.Obj().TotalAmount->AsFloat(), kDemoG2Lines[0] + kDemoG2Lines[1]);
  EXPECT_EQ(heads.Obj().Status->AsInteger(), 1);
  ASSERT_TRUE(seek(kDemoGrantG1));
  EXPECT_DOUBLE_EQ(heads.Obj().TotalAmount->AsFloat(), kDemoG1Line);
  // The list begins with a dash entry, and each entry ends with a semicolon.
  EXPECT_EQ(heads.Purposes(), "-;Starfstengt nám;Tómstundanám;");
  // 36,000 is 72 % of 50,000; for 500,000 the cap decides instead.
  EXPECT_DOUBLE_EQ(GetORGrantSuggestedAmount(*db_, kDemoSicknessFund, kDemoGrantG1, 50000), 36000);
  EXPECT_DOUBLE_EQ(GetORGrantSuggestedAmount(*db_, kDemoSicknessFund, kDemoGrantG1, 500000), kDemoG1Cap);
  const int32_t id = heads.Obj().RecordId->AsInteger();
  lines.First();
  ASSERT_FALSE(lines.Eof());
  // The application has a single line, so paying it goes straight to 5 with no partly paid stage,
  // and booking it gives 6.
  for (int32_t want : {5, 6}) {
    lines.Edit();
    (want == 5 ? lines.Obj().PaymentPaid : lines.Obj().PaymentBooked)->SetAsBoolean(true);
    lines.Post();
    _TTableORApplicationHead check(db_.get());
    // This table only reads the status, so its work after scrolling is switched off before it is
    // opened.
    check.SetDisableDoAfterScroll(true);
    check.Open();
    ASSERT_TRUE(check.Findkey({Variant(id)}));
    EXPECT_EQ(check.Obj().Status->AsInteger(), want);
  }
}

TEST_F(DemoGrantApplications, AG1ApplicationAboveRuleAIsAcceptedWithTheAmountWarning) {
  {
    // The office records where the member is paid.
    _TTableARCustomer members(db_.get());
    // The bank details are stored before the application is entered, so they are in place when
    // acceptance is checked.
    members.Open();
    members.SetIndexNumber(1);
    ASSERT_TRUE(members.Findkey({Variant(kDemoGrantMember)}));
    members.Edit();
    members.Obj().BankCode->SetAsString("0101");
    members.Obj().BankAccGroup->SetAsString("26");
    members.Obj().BankAccount->SetAsString("123456");
    members.Post();
  }
  _TTableORApplicationHead heads(db_.get());
  heads.Open();
  _TTableORApplicationLine lines(db_.get());
  lines.Open();
  lines.LinkMaster(&heads);
  heads.Insert();
  heads.Obj().Member->SetAsString(kDemoGrantMember);
  heads.Obj().FundCode->SetAsString(kDemoSicknessFund);
  heads.Obj().Grant->SetAsString(kDemoGrantG1);
  heads.Obj().Purpose->SetAsString("Starfstengt nám");
  // The head is posted before its lines are entered, so they have a stored application to belong
  // to.
  heads.Post();
  for (double amount : {30000.0, 20000.0}) {
    lines.Insert();
    // The test never sets the application date itself; the lines take over the one the head was
    // given.
    lines.Obj().PaymentDate->SetAsInteger(heads.Obj().ApplicationDate->AsInteger());
    lines.Obj().PaymentAmount->SetAsFloat(amount);
    lines.Post();
  }
  // 30,000 and 20,000 make 50,000, seen on the open head without finding it again.
  EXPECT_DOUBLE_EQ(heads.Obj().TotalAmount->AsFloat(), 50000);
  std::string error, warning;
  // Going over the amount rule gives a warning and not an error, so the answer is still true; the
  // error text is printed if it is not.
  EXPECT_TRUE(ORCanAcceptApplication(*db_, heads.Obj(), error, warning)) << error;
  EXPECT_NE(warning.find("getur ekki sótt um styrk að upphæð 50.000."), std::string::npos) << warning;
  // Accepted, then paid line by line and booked: partly paid, fully paid, completed.
  const int32_t id = heads.Obj().RecordId->AsInteger();
  ORApplicationChangeStatus(*db_, id, 1);
  // The status was changed by id and not through this table, so the head is found again before its
  // lines are worked on.
  heads.Findkey({Variant(id)});
  const auto status = [&] {
    _TTableORApplicationHead check(db_.get());
    check.SetDisableDoAfterScroll(true);
    check.Open();
    check.Findkey({Variant(id)});
    return check.Obj().Status->AsInteger();
  };
  // Line counts from 0, and Book chooses the booked mark over the paid one. One line paid of two
  // gives 4, both paid 5; booking the first leaves 5, and only the second booking gives 6.
  struct Step {
    int Line;
    bool Book;
    int32_t Want;
  } steps[] = {{0, false, 4}, {1, false, 5}, {0, true, 5}, {1, true, 6}};
  for (const Step& st : steps) {
    // Starts from the first line in each step, so the position left by the step before does not
    // matter.
    lines.First();
    if (st.Line == 1) lines.Next();
    lines.Edit();
    (st.Book ? lines.Obj().PaymentBooked : lines.Obj().PaymentPaid)->SetAsBoolean(true);
    lines.Post();
    EXPECT_EQ(status(), st.Want) << st.Line << st.Book;
  }
}

}  // namespace
}  // namespace zv
