// What an application and its lines show beside their own fields: the member's person columns and
// union, what the posted grant payments of the application paid, its file links, the head's
// fields on the lines and who paid a line; and the sending status of a posted grant payment.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/or/or_groups.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/memo_tables.h"
#include "tables/or/member_logs.h"
#include "tables/or/or_application_lines.h"
#include "tables/or/or_application_services.h"
#include "tables/or/or_applications.h"
#include "tables/or/or_funds.h"
#include "tables/or/or_grant_batches.h"
#include "tables/or/or_grants.h"
#include "tables/or/or_registers.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {
namespace {

// Stores a member, a fund and a grant, adds applications with lines and payments, and then reads
// the columns that applications and lines gather from those other files. Many of these columns
// start inactive, so a test switches them on before it finds the row and checks them. Payments
// refer to an application by its number, while file links and row lookups use its record id, so
// the helpers keep the two apart. The last test leaves applications aside and updates a posted
// payment by its head and sequence number.
constexpr const char* kORApplicationColumnsTestMember = "0101701234";

// The base data is one member, one fund S1 and one grant G1 in it. The applications below all use
// these three, and the names stored here are the ones the shown columns must bring back.
class ORApplicationColumns : public test::InstallationTest {
protected:
  void SetUp() override {
    InstallationTest::SetUp();
    _TTableARCustomer members(db_.get());
    members.Open();
    members.Insert();
    members.Obj().Number->SetAsString(kORApplicationColumnsTestMember);
    members.Obj().Name->SetAsString("Anna Jónsdóttir");
    members.Obj().RecType->SetAsInteger(2);
    members.Post();
    _TTableOrFund funds(db_.get());
    funds.Open();
    funds.Insert();
    funds.Obj().FundCode->SetAsString("S1");
    funds.Obj().Name->SetAsString("Styrktarsjóður");
    funds.Post();
    _TTableORGrant grants(db_.get());
    grants.Open();
    grants.Insert();
    grants.Obj().FundCode->SetAsString("S1");
    grants.Obj().Grant->SetAsString("G1");
    grants.Obj().Description->SetAsString("Námsstyrkur");
    // Naming a first attachment is what makes applications for this grant need documents. The
    // second is left empty, so it must not be asked for.
    grants.Obj().Attachment1->SetAsString("Reikningur");
    grants.Post();
  }
  // A posted application of the member for S1/G1 with the total; its record id.
  int32_t NewApplication(_TTableORApplicationHead& heads, double total) {
    // Works on the caller's open table and leaves it standing on the new row, so the caller can go
    // on to read the application number or add lines under it.
    heads.Insert();
    heads.Obj().Member->SetAsString(kORApplicationColumnsTestMember);
    heads.Obj().FundCode->SetAsString("S1");
    heads.Obj().Grant->SetAsString("G1");
    heads.Obj().Status->SetAsInteger(1);
    heads.Obj().Purpose->SetAsString("-");
    heads.Obj().TotalAmount->SetAsFloat(total);
    heads.Post();
    return heads.Obj().RecordId->AsInteger();
  }
  // Tax is given as a negative amount and the allowance as a positive one, the way the payment
  // columns add them up.
  struct Paid {
    bool Posted;
    int32_t ApplicationNumber;
    double Grant, Tax, Allowance, Fee;
  };
  void AddPayment(const Paid& p) {
    _TTableORGrantPaymentLine open(db_.get());
    _TTableORGrantPostedPaymentLine posted(db_.get());
    // The posted table can be handled as an open one, so one path fills either file. Both objects
    // are made, but only the chosen one is opened.
    _TTableORGrantPaymentLine& t = p.Posted ? posted : open;
    t.Open();
    t.Insert();
    // One batch is made for the first open payment and used again for the later ones; a batch_ of
    // 0 means there is none yet.
    if (!p.Posted && batch_ == 0) {
      // An open payment counts in its batch.
      _TTableORGrantPaymentHead batches(db_.get());
      batches.Open();
      batches.Insert();
      batches.Post();
      batch_ = batches.Obj().RecordId->AsInteger();
    }
    t.Obj().HeadId->SetAsInteger(p.Posted ? 1 : batch_);
    // Counts on across open and posted payments, so no two rows under the same head share a
    // number.
    t.Obj().SequenceNumber->SetAsInteger(++sequence_);
    t.Obj().ApplicationNumber->SetAsInteger(p.ApplicationNumber);
    t.Obj().GrantAmount->SetAsFloat(p.Grant);
    t.Obj().TaxAmount->SetAsFloat(p.Tax);
    t.Obj().PersonalAllowanceAmount->SetAsFloat(p.Allowance);
    t.Obj().MembershipFee->SetAsFloat(p.Fee);
    t.Post();
  }
  int32_t sequence_ = 0;
  int32_t batch_ = 0;
};

TEST_F(ORApplicationColumns, WhatThePostedPaymentsOfTheNumberPaid) {
  // The inner block closes the table that made the application before others read it. The
  // application number is given by the table, not by the test, so it is read back after the post.
  int32_t id = 0, number = 0;
  {
    _TTableORApplicationHead heads(db_.get());
    heads.Open();
    id = NewApplication(heads, 50000);
    number = heads.Obj().ApplicationNumber->AsInteger();
  }
  AddPayment({true, number, 30000, -5000, 2000, 500});
  AddPayment({true, number, 10000, -1000, 0, 0});
  // The payments that must not count have amounts of their own, so any of them slipping into a sum
  // would change it visibly.
  AddPayment({true, number + 1, 99999, -9, 9, 9});  // another application's
  AddPayment({false, number, 77777, -7, 7, 7});      // not posted yet
  // The order has to match the expected values in want, which are compared by position.
  const std::vector<std::string> all = {"PaymentAmount", "TaxAmount", "PersonalAllowanceAmount", "MembershipFee",
                                        "DiffAmount"};
  struct Case {
    const char* Name;
    std::vector<std::string> Active;
  } cases[] = {
      {"all shown", all},
      {"the difference alone", {"DiffAmount"}},
      {"the fee alone", {"MembershipFee"}},
  };
  // Grant 40,000 less 6,000 tax and 2,000 allowance used: 36,000 paid; the application's 50,000
  // with tax, allowance and fee, less what was paid, leaves 10,500.
  const double want[] = {36000, -6000, 2000, 500, 10500};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    _TTableORApplicationHead heads(db_.get());
    heads.Open();
    // Columns are switched on or off before the row is found. With the difference alone active it
    // must still reach 10,500, though the paid, tax, allowance and fee columns it could be built
    // from are off.
    for (const std::string& name : all)
      heads.FieldByNameZv(name)->SetActive(std::find(c.Active.begin(), c.Active.end(), name) != c.Active.end());
    // Found by record id; the payments above were tied to the application number instead.
    ASSERT_TRUE(heads.Findkey({Variant(id)}));
    for (size_t n = 0; n < all.size(); ++n) {
      TzvField* f = heads.FieldByNameZv(all[n]);
      // Columns that are switched off are skipped, as nothing is promised about their value.
      if (f->Active()) {
        EXPECT_DOUBLE_EQ(f->AsFloat(), want[n]) << all[n];
      }
    }
  }
}

TEST_F(ORApplicationColumns, TheMemberHisUnionAndTheFileLinks) {
  _TTableORApplicationHead heads(db_.get());
  heads.Open();
  // Two applications that differ only in the file link added below, so the second one shows the
  // answer without a link.
  const int32_t withLink = NewApplication(heads, 0), without = NewApplication(heads, 0);
  {
    _TTableGeFileLink links(db_.get());
    links.Open();
    links.Insert();
    // A link belongs to a row by table id and record id together.
    links.Obj().TableId->SetAsInteger(heads.TableID());
    links.Obj().TableRecordId->SetAsInteger(withLink);
    links.Obj().Filename->SetAsString("umsokn.pdf");
    links.Post();
  }
  // The control string and the logging below name the same group type; the union column shows the
  // group the member is logged into under it.
  db_->SetGeCtrlString(24728, "FELOG");
  ORLoggMemberToGroup(*db_, ORGroupType::kMembers, kORApplicationColumnsTestMember, "FELOG", "EFLING", "", "", "", false);
  EXPECT_EQ(heads.FieldByNameZv("_HasLinkFiles"), nullptr);  // only once asked for
  // Adds the link field to a table that is already open. Before this call the lookup by name
  // answers null, so the field must not be used earlier.
  heads.OpenWithLinkFieldsField();
  // The name column is off until asked for, so it is switched on before the rows are found.
  heads.FieldByNameZv("_Name")->SetActive(true);
  struct Case {
    int32_t Id, Links;
  } cases[] = {{withLink, 1}, {without, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Id);
    ASSERT_TRUE(heads.Findkey({Variant(c.Id)}));
    // 1 for the application with a link and 0 for the other, with the same field options on both.
    EXPECT_EQ(heads.FieldByNameZv("_HasLinkFiles")->AsInteger(), c.Links);
    EXPECT_EQ(heads.FieldByNameZv("_HasLinkFiles")->FieldOptions, foFileLink);
    EXPECT_EQ(heads.FieldByNameZv("_Name")->AsString(), "Anna Jónsdóttir");
    EXPECT_EQ(heads.FieldByNameZv("MemberShip")->AsString(), "EFLING");
    EXPECT_EQ(heads.FieldByNameZv("GrantDescription")->AsString(), "Námsstyrkur");
    EXPECT_EQ(heads.FieldByNameZv("FundDescription")->AsString(), "Styrktarsjóður");
    EXPECT_TRUE(heads.FieldByNameZv("NeedDocuments")->AsBoolean());  // the invoice is not in
    EXPECT_TRUE(heads.FieldByNameZv("NeedAttachment1")->AsBoolean());
    EXPECT_FALSE(heads.FieldByNameZv("NeedAttachment2")->AsBoolean());
  }
}

TEST_F(ORApplicationColumns, LinesShowTheHeadOnceAskedAndWhoPaidThem) {
  _TTableORApplicationHead heads(db_.get());
  heads.Open();
  _TTableORApplicationLine lines(db_.get());
  lines.Open();
  // The line below never sets its head, so the link to the application table has to give it. It is
  // made before the application is added, and the head table then stays on that row.
  lines.LinkMaster(&heads);
  const int32_t id = NewApplication(heads, 0);
  lines.Insert();
  lines.Obj().PaymentDate->SetAsInteger(static_cast<int32_t>(PackDate(2024, 3, 1)));
  // The application was stored with a total of 0, so the 1,200 checked later as the head's total
  // comes from this line.
  lines.Obj().PaymentAmount->SetAsFloat(1200);
  lines.Post();
  // The line id is given by the table and is what ties the payment below to this line.
  const int32_t lineId = lines.Obj().LineId->AsInteger();
  std::string payer;
  {
    _TTableORGrantPostedPaymentLine posted(db_.get());
    posted.Open();
    posted.Insert();
    posted.Obj().HeadId->SetAsInteger(1);
    posted.Obj().SequenceNumber->SetAsInteger(1);
    posted.Obj().ApplicationLineId->SetAsInteger(lineId);
    posted.Post();
    // Read after the post, because the test itself never sets who changed the row.
    payer = posted.Obj().RecordModifier->AsString();
  }

  _TTableORApplicationLine shown(db_.get());
  shown.Open();
  // The head's columns and the payer are off in a newly opened line table; the calls below switch
  // them on before the range is read.
  EXPECT_FALSE(shown.FieldByNameZv("HeadStatus")->Active());
  EXPECT_FALSE(shown.FieldByNameZv("PaidByUser")->Active());
  shown.ActiveHeadFields();
  shown.FieldByNameZv("PaidByUser")->SetActive(true);
  shown.FieldByNameZv("_Name")->SetActive(true);
  shown.SetIndexNumber(0);
  // The same id as lower and upper bound limits the walk to the lines of this one application.
  shown.SetRange({Variant(id)}, {Variant(id)});
  shown.First();
  ASSERT_FALSE(shown.Eof());
  EXPECT_EQ(shown.FieldByNameZv("HeadApplicationNumber")->AsInteger(), heads.Obj().ApplicationNumber->AsInteger());
  EXPECT_EQ(shown.FieldByNameZv("HeadStatus")->AsInteger(), 1);
  EXPECT_EQ(shown.FieldByNameZv("HeadPurpose")->AsString(), "-");
  EXPECT_DOUBLE_EQ(shown.FieldByNameZv("HeadTotalAmount")->AsFloat(), 1200);
  EXPECT_EQ(shown.FieldByNameZv("HeadApplicationDate")->AsInteger(), heads.Obj().ApplicationDate->AsInteger());
  EXPECT_TRUE(shown.FieldByNameZv("HeadNeedDocuments")->AsBoolean());  // the invoice is still missing
  EXPECT_EQ(shown.FieldByNameZv("FundName")->AsString(), "Styrktarsjóður");
  EXPECT_EQ(shown.FieldByNameZv("GrantName")->AsString(), "Námsstyrkur");
  // The column takes over the label of the head's own field as well as its value.
  EXPECT_EQ(shown.FieldByNameZv("HeadTotalAmount")->DisplayLabel(), heads.Obj().TotalAmount->DisplayLabel());
  // Without this check, two empty values would pass the comparison below and prove nothing.
  EXPECT_FALSE(payer.empty());
  EXPECT_EQ(shown.FieldByNameZv("PaidByUser")->AsString(), payer);
  EXPECT_EQ(shown.FieldByNameZv("_Name")->AsString(), "Anna Jónsdóttir");
}

TEST_F(ORApplicationColumns, TheSendingStatusOfAPostedPayment) {
  _TTableORGrantPostedPaymentLine posted(db_.get());
  posted.Open();
  posted.Insert();
  // Head 7 and sequence 2 are the key by which the update and the lookup below find this row.
  posted.Obj().HeadId->SetAsInteger(7);
  posted.Obj().SequenceNumber->SetAsInteger(2);
  posted.Post();
  UpdateORGrantsPaymentsStarfsmenntSendingStatus(*db_, 7, 2, 3);
  // The status differs from the 3 above, so a write that hit the wrong row would show in the check
  // of sequence 2.
  UpdateORGrantsPaymentsStarfsmenntSendingStatus(*db_, 7, 3, 4);  // no such payment: nothing
  posted.SetIndexNumber(0);
  // The row is found again because the update did not go through this object, which could still
  // hold the values from before it.
  ASSERT_TRUE(posted.Findkey({Variant(7), Variant(2)}));
  EXPECT_EQ(posted.Obj().StarfsmenntSendingStatus->AsInteger(), 3);
  // The update for the payment that does not exist must not have created one.
  EXPECT_FALSE(posted.Findkey({Variant(7), Variant(3)}));
}

}  // namespace
}  // namespace zv::testing
