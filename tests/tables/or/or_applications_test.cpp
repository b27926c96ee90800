// Grant applications: numbering, the grant's purposes and attachments, the lines that keep the
// application's total and status, the delete guards, denial codes, subgroups and the lookups.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "lookups/grant_lookups.h"
#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/memo_services.h"
#include "tables/or/or_application_services.h"
#include "tables/or/or_application_lines.h"
#include "tables/or/or_applications.h"
#include "tables/or/or_funds.h"
#include "tables/or/or_grant_batches.h"
#include "tables/or/or_grant_rules.h"
#include "tables/or/or_grants.h"
#include "tables/or/or_meetings.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_station_rounds.h"

namespace zv::testing {
namespace {

// Sets up the funds S1 and S2 with one grant each, which the fixtures further down build on. The
// helpers that read stored values open a table of their own, so what they return is what was
// written and not what a test holds in an edit.
class ORApplications : public test::InstallationTest {
protected:
  void SetUp() override {
    InstallationTest::SetUp();
    _TTableOrFund funds(db_.get());
    funds.Open();
    for (const char* code : {"S1", "S2"}) {
      funds.Insert();
      funds.Obj().FundCode->SetAsString(code);
      funds.Obj().Name->SetAsString(std::string("Sjóður ") + code);
      funds.Post();
    }
    // G1 carries two purposes and one attachment, G2 none. The test of purposes and attachments
    // counts on exactly these texts.
    AddGrant("S1", "G1", [](ORGrantObject& g) {
      g.Purpose1->SetAsString("Námskeið erlendis");
      g.Purpose2->SetAsString("Ráðstefna");
      g.Attachment1->SetAsString("Reikningur");
    });
    AddGrant("S2", "G2");
  }
  void AddGrant(const std::string& fund, const std::string& grant,
                const std::function<void(ORGrantObject&)>& edit = {}) {
    _TTableORGrant grants(db_.get());
    grants.Open();
    grants.Insert();
    grants.Obj().FundCode->SetAsString(fund);
    grants.Obj().Grant->SetAsString(grant);
    grants.Obj().Description->SetAsString("Styrkur " + grant);
    // The edit runs after the standard fields and before the post, so a test can override any of
    // them.
    if (edit) edit(grants.Obj());
    grants.Post();
  }
  // A new application of the member for the grant with the status, posted; its record id.
  int32_t NewApplication(_TTableORApplicationHead& heads, const std::string& fund, const std::string& grant,
                         int32_t status = 1, const std::string& member = "1001") {
    // The application is left as the current row of heads. Tests rely on that: lines linked to
    // heads attach to it, and Edit or Delete right after the call acts on it.
    heads.Insert();
    heads.Obj().Member->SetAsString(member);
    heads.Obj().FundCode->SetAsString(fund);
    heads.Obj().Grant->SetAsString(grant);
    heads.Obj().Status->SetAsInteger(status);
    heads.Post();
    return heads.Obj().RecordId->AsInteger();
  }
  // Type 0 is a general line and 1 a cost line. The new line stays current, so a caller can edit
  // or delete it at once.
  void AddLine(_TTableORApplicationLine& lines, double amount, int32_t type = 0) {
    lines.Insert();
    lines.Obj().PaymentDate->SetAsInteger(20240301);
    lines.Obj().PaymentAmount->SetAsFloat(amount);
    lines.Obj().TypeOfPayment->SetAsInteger(type);
    lines.Post();
  }
  double StoredTotal(int32_t headId) {
    // A fresh table is opened for each call, so the total comes from the stored row even while the
    // caller's own head is in an edit.
    _TTableORApplicationHead h(db_.get());
    h.Open();
    EXPECT_TRUE(h.Findkey({Variant(headId)}));
    return h.Obj().TotalAmount->AsFloat();
  }
  int32_t StoredStatus(int32_t headId) {
    _TTableORApplicationHead h(db_.get());
    // The after-scroll handling is turned off before the table opens, so that finding the row is a
    // plain read of its status.
    h.SetDisableDoAfterScroll(true);
    h.Open();
    EXPECT_TRUE(h.Findkey({Variant(headId)}));
    return h.Obj().Status->AsInteger();
  }
};

TEST_F(ORApplications, GeneralLinesMakeUpTheTotalAndCostLinesDoNot) {
  _TTableORApplicationHead heads(db_.get());
  heads.Open();
  _TTableORApplicationLine lines(db_.get());
  lines.Open();
  lines.LinkMaster(&heads);
  const int32_t id = NewApplication(heads, "S1", "G1");
  AddLine(lines, 100);
  EXPECT_TRUE(lines.Obj().PaymentApproved->AsBoolean());  // the application is approved
  // AddLine sets neither grant nor approval; both come from the application the line is linked to.
  EXPECT_EQ(lines.Obj().Grant->AsString(), "G1");
  AddLine(lines, 40, 1);
  // 100 general and 40 cost give 100, not 140.
  EXPECT_DOUBLE_EQ(StoredTotal(id), 100);
  // Changing a general line from 100 to 150 adds 50, with the head in edit state too.
  heads.Edit();
  // The first line is the general one of 100; the cost line of 40 was added after it.
  lines.First();
  lines.Edit();
  lines.Obj().PaymentAmount->SetAsFloat(150);
  lines.Post();
  // Posting the line must leave the user's open edit of the head alone. The head's own post must
  // then not write its older total of 100 over the new 150, which the next check reads from the
  // store.
  EXPECT_EQ(heads.State(), dsEdit);
  heads.Post();
  EXPECT_DOUBLE_EQ(StoredTotal(id), 150);
  // Deleting the cost line leaves the total; deleting the general line takes its amount.
  lines.Last();
  lines.Delete();
  EXPECT_DOUBLE_EQ(StoredTotal(id), 150);
  lines.First();
  lines.Delete();
  EXPECT_DOUBLE_EQ(StoredTotal(id), 0);

  // A line's type corrected between general and cost keeps the total the sum of the general lines,
  // through the change and the line's delete.
  struct Case {
    // The total moves by what the change means for the general lines: general to cost takes 1,000
    // off, cost to general puts 1,000 on, and cost to prepaid touches no general line and leaves
    // 0.
    const char* Name;
    int32_t From, To;
    double AfterChange;
  } cases[] = {{"general made cost", 0, 1, 0}, {"cost made general", 1, 0, 1000}, {"cost made prepaid", 1, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const int32_t head = NewApplication(heads, "S1", "G1");
    AddLine(lines, 1000, c.From);
    lines.Edit();
    lines.Obj().TypeOfPayment->SetAsInteger(c.To);
    lines.Post();
    EXPECT_DOUBLE_EQ(StoredTotal(head), c.AfterChange);
    // The delete has to go by the kind the line has now. The line made cost must take nothing off,
    // or the total would end at -1,000, while the line made general must take its 1,000 back.
    lines.Delete();
    EXPECT_DOUBLE_EQ(StoredTotal(head), 0);
  }
}

TEST_F(ORApplications, PaidAndBookedLinesMoveTheStatusUnlessTheApplicationIsSettled) {
  struct Case {
    int32_t Start;
    std::vector<int32_t> Want;  // after: first paid, second paid, first unpaid, second unpaid
  } cases[] = {
      {1, {4, 5, 4, 1}},
      {2, {2, 2, 2, 2}},  // denied: the lines never change it
      {3, {3, 3, 3, 3}},  // expired
  };
  for (const Case& c : cases) {
    _TTableORApplicationHead heads(db_.get());
    heads.Open();
    _TTableORApplicationLine lines(db_.get());
    lines.Open();
    lines.LinkMaster(&heads);
    const int32_t id = NewApplication(heads, "S1", "G1", c.Start);
    AddLine(lines, 100);
    AddLine(lines, 200);
    // Each pair is the line and its new paid mark. From status 1 the application goes to 4 with
    // one of two lines paid, to 5 with both, back to 4 with one, and to 1 again with none.
    const std::pair<int, bool> steps[] = {{1, true}, {2, true}, {1, false}, {2, false}};
    for (size_t n = 0; n < 4; ++n) {
      // The place is found anew in every step, so it does not depend on where the last post left
      // the cursor.
      lines.First();
      if (steps[n].first == 2) lines.Next();
      lines.Edit();
      lines.Obj().PaymentPaid->SetAsBoolean(steps[n].second);
      lines.Post();
      EXPECT_EQ(StoredStatus(id), c.Want[n]) << "start " << c.Start << " step " << n;
    }
  }
  // Booking the last unbooked line completes an approved application.
  _TTableORApplicationHead heads(db_.get());
  heads.Open();
  _TTableORApplicationLine lines(db_.get());
  lines.Open();
  lines.LinkMaster(&heads);
  const int32_t id = NewApplication(heads, "S1", "G1", 1);
  AddLine(lines, 100);
  AddLine(lines, 200);
  // AddLine left the cursor on the second line, so that one is booked first: with one of two
  // booked the status stays 1. First then moves to the other line, whose booking gives 6. Neither
  // line is marked paid, so the booked marks alone decide this.
  for (int32_t want : {1, 6}) {
    lines.Edit();
    lines.Obj().PaymentBooked->SetAsBoolean(true);
    lines.Post();
    EXPECT_EQ(StoredStatus(id), want);
    lines.First();
  }
  // A mark given up before the line is written leaves the status as it was.
  const int32_t other = NewApplication(heads, "S1", "G1", 1);
  AddLine(lines, 100);
  lines.Edit();
  lines.Obj().PaymentPaid->SetAsBoolean(true);
  // The status may therefore only move when the line is posted, not already when the mark is set
  // in the field.
  lines.Cancel();
  EXPECT_EQ(StoredStatus(other), 1);
}

TEST_F(ORApplications, AnApplicationWithAPaidOutLineIsNotDeleted) {
  _TTableORApplicationHead heads(db_.get());
  heads.Open();
  _TTableORApplicationLine lines(db_.get());
  lines.Open();
  lines.LinkMaster(&heads);
  const int32_t id = NewApplication(heads, "S1", "G1");
  AddLine(lines, 100);
  const int32_t lineId = lines.Obj().LineId->AsInteger();
  std::string why;
  EXPECT_TRUE(ORApplicationHead_CanDelete(*db_, id, why)) << why;
  // The try block is the body of the loop, so a database error is reported for its own pass and
  // the other pass still runs. The posted tables derive from the open ones, which lets the same
  // pointers serve both passes.
  for (bool posted : {false, true}) try {
    // A grant payment made of the line, open and then posted, keeps line and application.
    std::unique_ptr<_TTableORGrantPaymentHead> batch =
        posted ? std::make_unique<_TTableORGrantPostedPaymentHead>(db_.get())
               : std::make_unique<_TTableORGrantPaymentHead>(db_.get());
    batch->Open();
    batch->Insert();
    batch->Post();
    std::unique_ptr<_TTableORGrantPaymentLine> payments =
        posted ? std::make_unique<_TTableORGrantPostedPaymentLine>(db_.get())
               : std::make_unique<_TTableORGrantPaymentLine>(db_.get());
    payments->Open();
    payments->Insert();
    // This table is not linked to the batch, so the payment's head has to be set by hand.
    payments->Obj().HeadId->SetAsInteger(batch->Obj().RecordId->AsInteger());
    payments->Obj().ApplicationLineId->SetAsInteger(lineId);
    payments->Post();
    // The application's answer rests on its lines': once a line is held by a payment, the whole
    // application is held as well, which the check on the head shows.
    EXPECT_FALSE(ORApplicationLine_CanDelete(*db_, lineId, why));
    EXPECT_EQ(why, "Ekki er hægt að eyða umsóknarlínu þar sem búið er að búa til greiðslu fyrir hana.");
    EXPECT_FALSE(ORApplicationHead_CanDelete(*db_, id, why));
    heads.Findkey({Variant(id)});
    EXPECT_THROW(heads.Delete(), Exception);
    // The line's own delete asks the same (found by the random sequence, seed 1: the payment was
    // left naming a line that was gone).
    lines.First();
    EXPECT_THROW(lines.Delete(), Exception);
    // After the refusal the line must still be there, so the range is read again from its start.
    lines.First();
    EXPECT_FALSE(lines.Eof());
    // The payment is taken away so that the second pass is held by the posted payment alone, and
    // so that the checks after the loop find none.
    payments->First();
    payments->Delete();
  } catch (const EzvDatabaseError& e) {
    ADD_FAILURE() << e.what() << " posted " << posted;
  }
  // With the payments gone the line may be deleted again, although the empty batches remain. The
  // guard looks for payments that exist, not for a mark kept on the line.
  EXPECT_TRUE(ORApplicationLine_CanDelete(*db_, lineId, why));
  heads.Findkey({Variant(id)});
  heads.Delete();
  _TTableORApplicationLine left(db_.get());
  left.Open();
  // The range holds the lines of this one application, and its being empty shows that the delete
  // of the head took the lines along.
  left.SetRange({Variant(id)}, {Variant(id)});
  left.First();
  EXPECT_TRUE(left.Eof());
}

TEST_F(ORApplications, ACompletedApplicationAndAGrantsDeleteBanKeepIt) {
  AddGrant("S1", "G9", [](ORGrantObject& g) { g.DeleteApplicationNotAllowed->SetAsBoolean(true); });
  _TTableORApplicationHead heads(db_.get());
  heads.Open();
  const int32_t completed = NewApplication(heads, "S1", "G1", 6);
  // This one is completed and also under the grant's ban. The message expected below is the ban's,
  // so the ban is asked before the status.
  const int32_t banned = NewApplication(heads, "S1", "G9", 6);
  const int32_t open = NewApplication(heads, "S1", "G1", 0);
  std::string why;
  EXPECT_FALSE(ORApplicationHead_CanDelete(*db_, completed, why));
  EXPECT_EQ(why, "Umsókn er lokið. Ekki er hægt að eyða þessari umsókn.");
  EXPECT_FALSE(ORApplicationHead_CanDelete(*db_, banned, why));
  EXPECT_EQ(why, "Ekki er leyfilegt að fella umsókn með styrktegundinni G9 - Styrkur G9");
  EXPECT_TRUE(ORApplicationHead_CanDelete(*db_, open, why));
  // An application that does not exist is no obstacle to a delete, and the change of status
  // further down passes over a missing one in silence as well.
  EXPECT_TRUE(ORApplicationHead_CanDelete(*db_, 9999, why));
  ORApplicationChangeStatus(*db_, open, 2);
  EXPECT_EQ(StoredStatus(open), 2);
  EXPECT_NO_THROW(ORApplicationChangeStatus(*db_, 9999, 2));
}

TEST_F(ORApplications, TheGrantGivesPurposesAttachmentsAndPerFundNumbers) {
  _TTableORApplicationHead heads(db_.get());
  heads.Open();
  heads.Insert();
  heads.Obj().FundCode->SetAsString("S1");
  heads.Obj().Grant->SetAsString("G1");
  // The list opens with "-" for no choice, then gives the grant's filled purposes in order, each
  // closed by a semicolon; empty ones leave no gap. It is ready as soon as the grant is set,
  // before any post.
  EXPECT_EQ(heads.Purposes(), "-;Námskeið erlendis;Ráðstefna;");
  EXPECT_EQ(heads.Obj().AttachmentText1->AsString(), "Reikningur");
  heads.Obj().Purpose->SetAsString("Ráðstefna");
  heads.Obj().AttachmentData1->SetAsBoolean(true);
  heads.Obj().AttachmentData2->SetAsBoolean(true);  // no attachment text: never received
  heads.Obj().Member->SetAsString("1001");
  heads.Post();
  // Only the first mark survives the post: G1 has one attachment text, and a received mark without
  // a text is taken off again.
  EXPECT_TRUE(heads.Obj().AttachmentData1->AsBoolean());
  EXPECT_FALSE(heads.Obj().AttachmentData2->AsBoolean());
  EXPECT_EQ(heads.Obj().Purpose->AsString(), "Ráðstefna");
  // The purpose leaves the grant: the next edit of the application clears it.
  {
    // The grant is changed through a second table while heads still stands on the application, so
    // the application keeps its old purpose until its fields are loaded from the grant again.
    _TTableORGrant grants(db_.get());
    grants.Open();
    grants.SetIndexNumber(_TTableORGrant::kByFundGrant);
    ASSERT_TRUE(grants.Findkey({Variant("S1"), Variant("G1")}));
    grants.Edit();
    grants.Obj().Purpose2->SetAsString("");
    grants.Post();
  }
  heads.Edit();
  heads.LoadGrantsFields();
  EXPECT_EQ(heads.Obj().Purpose->AsString(), "");
  // The cleared purpose was only in the edit, and giving up the edit leaves the stored application
  // as it was.
  heads.Cancel();
  // With per-fund numbers, a change of fund draws the number from the new fund's series.
  db_->SetGeCtrlNumber(24768, 1);
  heads.Insert();
  heads.Obj().FundCode->SetAsString("S1");
  heads.Obj().Grant->SetAsString("G1");
  // With fund and grant both known, the number is drawn while the application is still being
  // filled in.
  const int32_t first = heads.Obj().ApplicationNumber->AsInteger();
  EXPECT_NE(first, 0);
  heads.Obj().FundCode->SetAsString("S2");
  EXPECT_EQ(heads.Obj().ApplicationNumber->AsInteger(), 0);  // G1 is no grant of S2
  EXPECT_EQ(heads.Obj().Grant->AsString(), "");
  // Only once the new fund has a grant of its own does the number come back, and it is 1, the
  // first of that fund's own series and not the next after the number drawn for S1.
  heads.Obj().Grant->SetAsString("G2");
  EXPECT_EQ(heads.Obj().ApplicationNumber->AsInteger(), 1);
  heads.Cancel();
}

TEST_F(ORApplications, DenialCodesSubgroupsAndTheirLookups) {
  _TTableOrGrantDenial codes(db_.get());
  codes.Open();
  // Gives back the refusal's words, or nothing when the code was stored. A refused row is
  // cancelled first, as it would otherwise still be in insert when the next call begins.
  const auto post = [&](const std::string& code) -> std::string {
    codes.Insert();
    codes.Obj().DenialCode->SetAsString(code);
    codes.Obj().Description->SetAsString("Ekki styrkhæft");
    try {
      codes.ValidatePost();
    } catch (const EzvDatabaseError& e) {
      codes.Cancel();
      return e.what();
    }
    return "";
  };
  EXPECT_EQ(post("A1"), "");
  // A code of blanks only counts as no code at all.
  EXPECT_NE(post("   ").find("Skrá þarf inn kóda."), std::string::npos);
  EXPECT_NE(post("A1").find("Þegar er til kódi með þessu númeri."), std::string::npos);
  EXPECT_EQ(OrGrantDenialCodeName(*db_, "A1"), "Ekki styrkhæft");

  _TTableORApplicationSubGroups groups(db_.get());
  groups.Open();
  groups.Insert();
  groups.Obj().ApplSupgroup->SetAsString("FERD");
  groups.Obj().Description->SetAsString("Ferðakostnaður");
  groups.ValidatePost();
  // The last argument chooses the answer for an unknown subgroup: false returns it, true raises.
  EXPECT_TRUE(ORApplSupgroupExists(*db_, "FERD", false));
  EXPECT_THROW(ORApplSupgroupExists(*db_, "XX", true), Exception);

  _TTableORApplicationHead heads(db_.get());
  heads.Open();
  _TTableORApplicationSubGroupLine subs(db_.get());
  subs.Open();
  subs.LinkMaster(&heads);
  NewApplication(heads, "S1", "G1");
  subs.Insert();
  subs.Obj().ApplSupgroup->SetAsString("FERD");
  // The description is fetched when the subgroup is set, so it can be read before the row is
  // posted.
  EXPECT_EQ(subs.Obj().Description->AsString(), "Ferðakostnaður");
  EXPECT_THROW(subs.ValidatePost(), EzvDatabaseError);  // an amount of 0
  // The refusal left the row in insert with its fields, so giving it an amount is enough to
  // validate the same row again.
  subs.Obj().Amount->SetAsFloat(5000);
  subs.ValidatePost();
  // The test never sets the member; it comes from the linked application. Member numbers are held
  // padded with blanks, which come off before the comparison.
  EXPECT_EQ(_BOff(subs.Obj().Member->AsString()), "1001");
}

TEST_F(ORApplications, ApplicationLookupsByNumberMemberAndDate) {
  _TTableORApplicationHead heads(db_.get());
  heads.Open();
  const int32_t id = NewApplication(heads, "S1", "G1", 1, "1234");
  const int32_t number = heads.Obj().ApplicationNumber->AsInteger();
  const int32_t date = heads.Obj().ApplicationDate->AsInteger();
  EXPECT_TRUE(ORApplicationHeadExists(*db_, id, false));
  EXPECT_TRUE(ORApplicationExists(*db_, number, false));
  // The number is given with a blank in front and is still found. In the refusal below, " 99"
  // appears as 99 in the message.
  EXPECT_TRUE(ORApplicationExists(*db_, number, std::string(" 1234"), false));
  try {
    ORApplicationExists(*db_, number, std::string(" 99"), true);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Umsókn nr. " + std::to_string(number) + " fyrir félagsmanninn 99 finnst ekki");
  }
  EXPECT_TRUE(ORApplicationExists(*db_, std::string("S1"), number, false));
  EXPECT_FALSE(ORApplicationExists(*db_, std::string("S2"), number, false));
  EXPECT_FALSE(ORApplicationExists(*db_, id, number, false));
  // The date bound is exclusive: an application made on the given date does not count, while one
  // made after it does. date - 1 only has to be a smaller number, so it need not be a day of the
  // calendar.
  EXPECT_FALSE(MemberHasORApplication(*db_, "1234", "S1", date));
  EXPECT_TRUE(MemberHasORApplication(*db_, "1234", "S1", date - 1));
  // An application that is not there has an amount of 0; nothing is raised.
  EXPECT_DOUBLE_EQ(GetORApplicationAmount(*db_, 424242), 0.0);
  // A second unfinished application of the member in the fund is refused.
  NewApplication(heads, "S1", "G1", 10, "1234");
  heads.Insert();
  heads.Obj().Member->SetAsString("1234");
  heads.Obj().FundCode->SetAsString("S1");
  heads.Obj().Grant->SetAsString("G1");
  heads.Obj().Status->SetAsInteger(10);
  try {
    heads.ValidatePost();
    ADD_FAILURE();
  } catch (const EzvDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("Félagi á núþegar óklaraða umsókn fyrir þennan sjóð"), std::string::npos);
  }
  heads.Cancel();
}

// Two users opening an unfinished application of one member in one fund at once, each past the
// validation before the other wrote: one is stored, the other refused in the rule's words. The
// second way: two stored applications, each edited to unfinished from a screen read before.
TEST_F(ORApplications, TwoUsersMakingAnUnfinishedApplicationOfOneFundAtOnceStoreOne) {
  _TTableORApplicationHead heads(db_.get());
  heads.Open();
  // Every round has a member of its own, since one unfinished application would otherwise get in
  // the way of the next round. The edited pass starts 10 higher, at 3110, which keeps its members
  // apart from the new ones as long as a pass has no more than ten rounds.
  auto member = [](int round) { return std::to_string(3100 + round); };
  for (const bool edit : {false, true}) {
    SCOPED_TRACE(edit ? "two stored applications edited" : "two new applications");
    const testing::TTwoUserRounds rounds = testing::RunTwoUserRounds(
        dir_ / (edit ? "edited" : "new"), testing::TwoUserRounds(),
        {.Prepare =
             [&](int round) {
               // For the edited pass two applications are stored with status 0, so that neither is
               // unfinished before the stations begin. The other pass starts from nothing.
               if (!edit) return;
               for (const char* grant : {"G1", "G1"}) NewApplication(heads, "S1", grant, 0, member(round + 10));
             },
         .Station =
             [&](int round, int station, const std::function<void()>& together) {
               // Each station works on a connection of its own, as two users would; sharing db_
               // would put both in one session.
               const std::unique_ptr<TzvDefaultDatabase> db = Connect(station == 0 ? "anna" : "bjorn");
               _TTableORApplicationHead mine(db.get());
               mine.Open();
               try {
                 if (edit) {
                   mine.SetIndexNumber(_TTableORApplicationHead::kByMemberDate);
                   // The key is the member's number set right in 12 places, so "3110" is sought
                   // with eight blanks before it. Both ends of the range are the same, which
                   // leaves just this member's two applications.
                   mine.SetRange({Variant(Rjust(member(round + 10), 12))}, {Variant(Rjust(member(round + 10), 12))});
                   mine.First();
                   // The stations must edit different rows, the first and the second, so that the
                   // rule is what stops one of them and not a clash over one row.
                   if (station == 1) mine.Next();
                   mine.Edit();
                 } else {
                   mine.Insert();
                   mine.Obj().Member->SetAsString(member(round));
                   mine.Obj().FundCode->SetAsString("S1");
                   mine.Obj().Grant->SetAsString("G1");
                 }
                 mine.Obj().Status->SetAsInteger(10);
                 // Validation comes before the meeting point, while neither station has written,
                 // so both pass it. What refuses one of them afterwards has to be the post itself.
                 mine.Validate(nullptr);
                 together();
                 mine.Post();
                 return 0;
               } catch (const std::exception& e) {
                 // A post that failed may leave its transaction open, and it is ended here before
                 // the station reports.
                 if (db->TransactionActive()) db->Rollback();
                 // The codes are 0 for stored, 1 for refused in the rule's own words, and 3 for
                 // anything else, which is printed so that a lock or other error is not taken for
                 // the rule.
                 if (std::string(e.what()).find("Félagi á núþegar óklaraða umsókn fyrir þennan sjóð") != std::string::npos)
                   return 1;
                 std::fprintf(stderr, "station %d, round %d: %s\n", station, round, e.what());
                 return 3;
               }
             },
         .Check =
             [&](int round, int first, int second) {
               _TTableORApplicationHead stored(db_.get());
               stored.Open();
               const std::string who = member(edit ? round + 10 : round);
               // The station codes alone do not show what was stored, so the rows are counted too:
               // for this member exactly one may have status 10. In the edited pass the loser's
               // row still exists but keeps status 0.
               int unfinished = 0;
               for (stored.First(); !stored.Eof(); stored.Next())
                 unfinished += _BOff_(stored.Obj().Member->AsString()) == who && stored.Obj().Status->AsInteger() == 10;
               return testing::OneTakenOneRefused(first, second, unfinished, 1);
             }});
    EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
  }
}

}  // namespace
}  // namespace zv::testing

namespace zv::testing {
namespace {

// Inherits the funds and grants, so G1 is already taken in S1 when these tests begin.
class ORGrants : public ORApplications {
protected:
  // Validates and posts a new grant of fund S1 as the edit makes it; "" when accepted.
  std::string PostGrant(const std::string& code, const std::function<void(ORGrantObject&)>& edit) {
    // The table lives for this call only, so a refused insert goes with it and the next call
    // starts clean. Errors other than EzvDatabaseError are not caught and fail the test.
    _TTableORGrant grants(db_.get());
    grants.Open();
    grants.Insert();
    grants.Obj().FundCode->SetAsString("S1");
    grants.Obj().Grant->SetAsString(code);
    if (edit) edit(grants.Obj());
    try {
      grants.ValidatePost();
    } catch (const EzvDatabaseError& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(ORGrants, AmountRulesAndTheGrantCode) {
  struct Case {
    // The cases stand on both sides of each bound: a ratio of 100 passes and 100.5 does not, a
    // fixed amount of 500 passes under a cap of 500 and 501 does not. Without a cap 501 passes, so
    // a cap of 0 limits nothing. A ratio of 0 is refused under restriction 2 but not under 0.
    const char* Name;
    std::function<void(ORGrantObject&)> Edit;
    const char* Refusal;  // "" when accepted
  } cases[] = {
      {"ratio 100", [](ORGrantObject& g) { g.GrantAmountRestrictions->SetAsInteger(1); g.GrantAmountRestrictionRatio->SetAsFloat(100); }, ""},
      {"ratio 100.5", [](ORGrantObject& g) { g.GrantAmountRestrictions->SetAsInteger(1); g.GrantAmountRestrictionRatio->SetAsFloat(100.5); }, "má ekki vera stærra en 100."},
      {"ratio 0 under 2", [](ORGrantObject& g) { g.GrantAmountRestrictions->SetAsInteger(2); }, "má ekki vera 0."},
      {"ratio 0 under 0", [](ORGrantObject& g) { g.GrantAmountRestrictions->SetAsInteger(0); }, ""},
      {"fixed at the cap", [](ORGrantObject& g) { g.GrantMaxAmount->SetAsFloat(500); g.ConstantAmount->SetAsFloat(500); }, ""},
      {"fixed above the cap", [](ORGrantObject& g) { g.GrantMaxAmount->SetAsFloat(500); g.ConstantAmount->SetAsFloat(501); }, "Föst upphæð styrks má ekki vera hærri en hámarksupphæð styrks"},
      {"no cap", [](ORGrantObject& g) { g.ConstantAmount->SetAsFloat(501); }, ""},
      {"negative sort", [](ORGrantObject& g) { g.SortIndex->SetAsInteger(-1); }, "má ekki vera minna en 0."},
      {"unknown account", [](ORGrantObject& g) { g.Account->SetAsString("99999"); }, "\"99999\" er ekki til."},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Accepted grants stay in the fund, so each case takes a fresh code, R1, R2 and on, and is
    // never refused as a duplicate of the one before.
    const std::string got = PostGrant("R" + std::to_string(++n), c.Edit);
    if (std::string(c.Refusal).empty())
      EXPECT_EQ(got, "") << c.Name;
    else
      EXPECT_NE(got.find(c.Refusal), std::string::npos) << c.Name << ": " << got;
  }
  EXPECT_NE(PostGrant("G1", {}).find("er þegar til í sjóðnum \"S1\"."), std::string::npos);
}

TEST_F(ORGrants, CaptionsPurposesMemosAndTheDeleteGuard) {
  _TTableORGrant grants(db_.get());
  grants.Open();
  grants.Insert();
  // The captions are there straight after Insert, before any field has been set.
  EXPECT_EQ(grants.Obj().AmountLabel->AsString(), "Upphæð");
  EXPECT_EQ(grants.Obj().DescriptionLabel->AsString(), "Skýring");
  grants.Obj().FundCode->SetAsString("S1");
  grants.Obj().Grant->SetAsString("G3");
  grants.Obj().Description->SetAsString("Gleraugnastyrkur");
  grants.Obj().Purpose3->SetAsString("Gleraugu");
  // Only the third purpose is filled, yet the count is 3. It gives the place of the last filled
  // purpose, so a loop up to it reaches them all.
  EXPECT_EQ(grants.GetPurposeCount(), 3);
  std::string purpose = "kept";
  // Asking for a purpose beyond those there are leaves the caller's string as it was, so the
  // caller has to give it a value first.
  grants.GetPurpose(9, purpose);
  EXPECT_EQ(purpose, "kept");
  grants.GetPurpose(3, purpose);
  EXPECT_EQ(purpose, "Gleraugu");
  TzvField* desc = grants.FieldByNameZv("PeriodDesc");
  // The memo field is made active before it is written; its text is then kept among the memos when
  // the grant is posted, and not read back from the grant's own row.
  desc->SetActive(true);
  EXPECT_EQ(grants.GetFieldMiscId(*desc), 306);
  // An ordinary field has no memo id, which is told by 0.
  EXPECT_EQ(grants.GetFieldMiscId(*grants.Obj().Grant), 0);
  desc->SetAsString("Tímabil námsins");
  grants.Post();
  const int32_t id = grants.Obj().RecordId->AsInteger();
  // The search is tied to position 0, so the memo has to begin with the text but may have
  // something after it.
  EXPECT_EQ(GetGeMemo(*db_, 10587, id, 306, 0).rfind("Tímabil námsins", 0), 0u);
  // An application names the grant: it stays.
  _TTableORApplicationHead heads(db_.get());
  heads.Open();
  NewApplication(heads, "S1", "G3", 9);
  std::string why;
  // One application is enough to hold the grant, whatever else it carries; its status here is 9.
  EXPECT_FALSE(grants.CanDelete(why));
  EXPECT_EQ(why, "Ekki er leyfilegt að fella styrk G3 - Gleraugnastyrkur þar sem hann er tengist umsóknum");
  // The delete itself refuses the same, for a caller that never asks (the tool, a service).
  try {
    grants.Delete();
    ADD_FAILURE() << "deleted";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), why);
  }
  // The refused delete must have left the grant stored. Finding it also puts the cursor back on it
  // for the delete further down.
  EXPECT_TRUE(grants.Findkey({Variant(id)}));
  // heads still stands on the application made above, the only one that names this grant.
  heads.Delete();
  EXPECT_TRUE(grants.CanDelete(why));
  grants.Delete();
  // The delete of the grant takes its memo along, so no text is left under the record's id.
  EXPECT_EQ(GetGeMemo(*db_, 10587, id, 306, 0), "");
}

TEST_F(ORGrants, AGrantNamedByApplicationsOrRuleLinesKeepsItsCode) {
  struct Case {
    const char* Name;
    // These two choose what names the grant. Each is tried alone, so a refusal can be put down to
    // that one, and the last case with neither shows that a free grant may be renamed.
    bool Application, RuleLine;
    const char* NewFund;
    const char* NewGrant;
  } cases[] = {{"an application names it", true, false, "S1", "G9"},
               {"a rule line names it", false, true, "S1", "G9"},
               {"moved to another fund", true, false, "S2", "G3"},
               {"nothing names it", false, false, "S1", "G9"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Every case starts with a new G3 in S1, which only works because the end of the loop deletes
    // the one before.
    ASSERT_EQ(PostGrant("G3", {}), "");
    _TTableORApplicationHead heads(db_.get());
    heads.Open();
    if (c.Application) NewApplication(heads, "S1", "G3", 9);
    _TTableORGrantRuleLine rules(db_.get());
    rules.Open();
    if (c.RuleLine) {
      rules.Insert();
      // No rule head is inserted here, so the line alone, by naming the fund and grant, is enough
      // to hold the code.
      rules.Obj().HeadId->SetAsInteger(1);
      rules.Obj().FundCode->SetAsString("S1");
      rules.Obj().Grant->SetAsString("G3");
      rules.Post();
    }
    const bool refused = c.Application || c.RuleLine;
    _TTableORGrant grants(db_.get());
    grants.Open();
    grants.SetIndexNumber(_TTableORGrant::kByFundGrant);
    // The same change is tried through ValidatePost and through a plain Post, so a caller that
    // skips validation is held to the rule as well.
    for (bool validate : {true, false}) {
      ASSERT_TRUE(grants.Findkey({Variant("S1"), Variant("G3")}));
      grants.Edit();
      grants.Obj().FundCode->SetAsString(c.NewFund);
      grants.Obj().Grant->SetAsString(c.NewGrant);
      if (refused) {
        EXPECT_THROW(validate ? grants.ValidatePost() : grants.Post(), EzvDatabaseError);
        // The refused edit is dropped, and the next round can find S1 and G3 again under their old
        // key.
        grants.Cancel();
      } else {
        EXPECT_NO_THROW(validate ? grants.ValidatePost() : grants.Post());
        // Once renamed, the grant is no longer found as G3, so a second round would stop at the
        // search above.
        break;
      }
    }
    // What named it goes, and the grant after it, for the next case.
    if (c.Application) heads.Delete();
    if (c.RuleLine) rules.Delete();
    // After a refusal the grant is sought again under its old code. When it was renamed the cursor
    // already stands on it, now as G9, and a search for G3 would fail.
    if (refused) ASSERT_TRUE(grants.Findkey({Variant("S1"), Variant("G3")}));
    grants.Delete();
  }
}

}  // namespace
}  // namespace zv::testing

namespace zv::testing {
namespace {

class ORApplicationServices : public ORApplications {
protected:
  // The name is built from the number, as in "Félagi 2001"; the acceptance test puts that same
  // text in place of "%n" in its warnings.
  void AddMember(const std::string& number, const std::function<void(ARCustomerObject&)>& edit = {}) {
    _TTableARCustomer c(db_.get());
    c.Open();
    c.Insert();
    c.Obj().Number->SetAsString(number);
    c.Obj().Name->SetAsString("Félagi " + number);
    if (edit) edit(c.Obj());
    c.Post();
  }
};

TEST_F(ORApplicationServices, SuggestedAmountsFollowTheRestrictionAndTheCap) {
  struct Case {
    // Restriction 0 suggests what was applied for. Under 1 it is the ratio of the whole amount,
    // 50% of 50,000 being 25,000. Under 2 it is the ratio of what exceeds the minimum, 50% of
    // 40,000 being 20,000, which a cap of 15,000 brings down to 15,000. Below the minimum, as
    // 9,000 or 9,999 against 10,000, both give 0.
    int32_t Restriction;
    double Ratio, Minimum, Cap, Applied, Want;
  } cases[] = {
      {0, 0, 0, 0, 50000, 50000},   {1, 50, 10000, 0, 50000, 25000}, {1, 50, 10000, 0, 9000, 0},
      {2, 50, 10000, 0, 50000, 20000}, {2, 50, 10000, 15000, 50000, 15000}, {2, 50, 10000, 0, 9999, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string code = "A" + std::to_string(++n);
    AddGrant("S1", code, [&](ORGrantObject& g) {
      g.GrantAmountRestrictions->SetAsInteger(c.Restriction);
      g.GrantAmountRestrictionRatio->SetAsFloat(c.Ratio);
      g.GrantAmountRestrictionMin->SetAsFloat(c.Minimum);
      g.GrantMaxAmount->SetAsFloat(c.Cap);
    });
    EXPECT_DOUBLE_EQ(GetORGrantSuggestedAmount(*db_, "S1", code, c.Applied), c.Want) << code;
  }
  // An unknown grant suggests nothing and does not raise.
  EXPECT_DOUBLE_EQ(GetORGrantSuggestedAmount(*db_, "S1", "NONE", 100), 0);
}

TEST_F(ORApplicationServices, ACreditReversesTheApplicationAndItsLines) {
  _TTableORApplicationHead heads(db_.get());
  heads.Open();
  _TTableORApplicationLine lines(db_.get());
  lines.Open();
  lines.LinkMaster(&heads);
  const int32_t id = NewApplication(heads, "S1", "G1", 5);
  // The applied amount is set in a second edit, since NewApplication leaves it alone. The total of
  // 300 comes from the two lines added next.
  heads.Edit();
  heads.Obj().ApplicationAmount->SetAsFloat(300);
  heads.Post();
  AddLine(lines, 100);
  AddLine(lines, 200);
  lines.First();
  lines.Edit();
  // One line is marked paid so that the credit can be seen not to copy the mark.
  lines.Obj().PaymentPaid->SetAsBoolean(true);
  lines.Post();
  // From here on the test moves heads by itself, and lines should no longer follow it.
  lines.LinkMaster(nullptr);
  // An application that does not exist gives 0 and not an error.
  EXPECT_EQ(ORCreateCreditApplication(*db_, 9999), 0);
  // Head and lines are written in one transaction: a failure between them leaves no credit
  // without lines.
  int starts = 0;
  auto kept = db_->OnStartTransaction;
  // The counter wraps the handler that was already there and still calls it. The old one is put
  // back right after the credit, because the new one holds references to locals of this test.
  db_->OnStartTransaction = [&](TzvDatabase& d) {
    ++starts;
    if (kept) kept(d);
  };
  const int32_t credit = ORCreateCreditApplication(*db_, id);
  db_->OnStartTransaction = kept;
  // Exactly one start means that the head and its lines share a transaction.
  EXPECT_EQ(starts, 1);
  ASSERT_NE(credit, 0);
  _TTableORApplicationHead h(db_.get());
  h.SetDisableDoAfterScroll(true);
  h.Open();
  ASSERT_TRUE(h.Findkey({Variant(credit)}));
  // The credit starts at status 0 and does not take over the 5 of the application it reverses.
  EXPECT_EQ(h.Obj().Status->AsInteger(), 0);
  EXPECT_DOUBLE_EQ(h.Obj().ApplicationAmount->AsFloat(), -300);
  // The total equals the two reversed lines, -100 and -200. Had the lines been added on top of a
  // total already copied, it would stand at -600.
  EXPECT_DOUBLE_EQ(h.Obj().TotalAmount->AsFloat(), -300);
  EXPECT_EQ(h.Obj().Grant->AsString(), "G1");
  ASSERT_TRUE(h.Findkey({Variant(id)}));
  const int32_t number = h.Obj().ApplicationNumber->AsInteger();
  // The search before this moved h to the original to read its number, so the credit has to be
  // found again before the two are compared.
  ASSERT_TRUE(h.Findkey({Variant(credit)}));
  EXPECT_NE(h.Obj().ApplicationNumber->AsInteger(), number);
  _TTableORApplicationLine copies(db_.get());
  copies.Open();
  copies.SetRange({Variant(credit)}, {Variant(credit)});
  std::vector<double> amounts;
  for (copies.First(); !copies.Eof(); copies.Next()) {
    amounts.push_back(copies.Obj().PaymentAmount->AsFloat());
    EXPECT_FALSE(copies.Obj().PaymentPaid->AsBoolean());
    EXPECT_FALSE(copies.Obj().PaymentApproved->AsBoolean());
  }
  // Both the sign and the order are checked: the lines come in the same order as those they
  // reverse.
  EXPECT_EQ(amounts, (std::vector<double>{-100, -200}));
  // Within a caller's transaction that is rolled back, neither head nor lines remain (a second
  // application of the same member, grant and amount, which takes a credit of its own).
  heads.LinkLineDetail(nullptr);
  const int32_t second = NewApplication(heads, "S1", "G1", 5);
  heads.Edit();
  heads.Obj().ApplicationAmount->SetAsFloat(300);
  // This application has no lines to make up its total, so it is set by hand.
  heads.Obj().TotalAmount->SetAsFloat(300);
  heads.Post();
  // The credit has to join the transaction that is already open. If it committed on its own, the
  // rollback below would come too late and the head would still be found.
  db_->StartTransaction();
  const int32_t undone = ORCreateCreditApplication(*db_, second);
  db_->Rollback();
  // The call did make a credit and gave its id, so the rows missing afterwards are missing because
  // of the rollback.
  EXPECT_NE(undone, 0);
  EXPECT_FALSE(ORApplicationHeadExists(*db_, undone, false));
  copies.SetRange({Variant(undone)}, {Variant(undone)});
  copies.First();
  EXPECT_TRUE(copies.Eof());
}

// An application is reversed once: its second credit is refused in words, one after the other or
// by two users at once, and so is a credit of a credit. Two applications alike take a credit each.
TEST_F(ORApplicationServices, AnApplicationIsCreditedOnce) {
  _TTableORApplicationHead heads(db_.get());
  heads.Open();
  auto application = [&](const std::string& member, double amount) {
    const int32_t id = NewApplication(heads, "S1", "G1", 5, member);
    heads.Edit();
    heads.Obj().ApplicationAmount->SetAsFloat(amount);
    heads.Obj().TotalAmount->SetAsFloat(amount);
    heads.Post();
    return id;
  };
  // Turns the three outcomes into text: empty for a credit made, "no credit" for a result of 0,
  // and otherwise the words of the refusal.
  auto refusal = [&](int32_t id) -> std::string {
    try {
      return ORCreateCreditApplication(*db_, id) != 0 ? "" : "no credit";
    } catch (const Exception& e) {
      return e.Message;
    }
  };
  auto numberOf = [&](int32_t id) {
    // Findkey goes by the current index, so the index on the record id is chosen before an id is
    // sought.
    heads.SetIndexNumber(_TTableORApplicationHead::kByRecordId);
    EXPECT_TRUE(heads.Findkey({Variant(id)}));
    return std::to_string(heads.Obj().ApplicationNumber->AsInteger());
  };
  const int32_t once = application("1001", 500);
  EXPECT_EQ(refusal(once), "");
  EXPECT_EQ(refusal(once), "Umsókn númer \"" + numberOf(once) + "\" hefur þegar verið bakfærð.");
  heads.SetIndexNumber(_TTableORApplicationHead::kByRecordId);
  // In the order of record ids the last row is the newest, which is the credit just made; the
  // refused second attempt added none.
  heads.Last();
  const int32_t credit = heads.Obj().RecordId->AsInteger();
  EXPECT_EQ(refusal(credit), "Umsókn númer \"" + numberOf(credit) + "\" hefur þegar verið bakfærð.");
  // The two agree in member, grant and amount, so a check that looked for a reversed application
  // by such values would take one's credit for the other's. The later one is credited first, and
  // the earlier must still get its own.
  const int32_t twins[] = {application("1001", 700), application("1001", 700)};
  EXPECT_EQ(refusal(twins[1]), "");
  EXPECT_EQ(refusal(twins[0]), "");
  EXPECT_NE(refusal(twins[0]), "");
  // Two users crediting one application at once: one credit.
  const testing::TTwoUserRounds rounds = testing::RunTwoUserRounds(
      dir_ / "credits", testing::TwoUserRounds(),
      {.Prepare = [&](int round) { application("1001", 900 + round); },
       .Station =
           [&](int, int station, const std::function<void()>& together) {
             const std::unique_ptr<TzvDefaultDatabase> db = Connect(station == 0 ? "anna" : "bjorn");
             _TTableORApplicationHead mine(db.get());
             mine.SetDisableDoAfterScroll(true);
             mine.Open();
             mine.Last();
             // The id is read before the stations meet. After that the last row might already be
             // the other station's credit.
             const int32_t id = mine.Obj().RecordId->AsInteger();
             together();
             // The result is 0 for a credit made, 1 for the refusal that it was already reversed,
             // and 3 for any other refusal, which is printed.
             try {
               ORCreateCreditApplication(*db, id);
             } catch (const Exception& e) {
               if (e.Message.find("hefur þegar verið bakfærð") != std::string::npos) return 1;
               std::fprintf(stderr, "station %d: %s\n", station, e.Message.c_str());
               return 3;
             }
             return 0;
           },
       .Check = [&](int round, int first, int second) {
         int credits = 0;
         // A credit carries the negated total, so in round 2 the rows with -902 are counted. One
         // is wanted, whichever station made it.
         for (heads.First(); !heads.Eof(); heads.Next()) credits += heads.Obj().TotalAmount->AsFloat() == -900 - round;
         return testing::OneTakenOneRefused(first, second, credits, 1);
       }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

// What a line's grant payment paid: the open payment's when there is one, else the posted one's,
// else nothing; who paid it is the one who last changed that payment.
TEST_F(ORApplicationServices, APaidLineShowsItsOpenPaymentElseItsPostedOne) {
  _TTableORGrantPaymentHead batch(db_.get());
  batch.Open();
  batch.Insert();
  batch.Post();
  struct Payment {
    int32_t Line;
    bool Posted;
    double Grant;
  };
  for (const Payment& p : {Payment{601, true, 300}, Payment{602, true, 300}, Payment{602, false, 200}}) {
    std::unique_ptr<_TTableORGrantPaymentLine> payments =
        p.Posted ? std::make_unique<_TTableORGrantPostedPaymentLine>(db_.get())
                 : std::make_unique<_TTableORGrantPaymentLine>(db_.get());
    payments->Open();
    payments->Insert();
    payments->Obj().HeadId->SetAsInteger(batch.Obj().RecordId->AsInteger());
    payments->Obj().ApplicationLineId->SetAsInteger(p.Line);
    payments->Obj().GrantAmount->SetAsFloat(p.Grant);
    // The amount paid differs from the grant by 30, so that a mix-up of the two fields would show.
    payments->Obj().PaymentAmount->SetAsFloat(p.Grant - 30);
    payments->Obj().TaxAmount->SetAsFloat(20);
    payments->Obj().PersonalAllowanceAmount->SetAsFloat(5);
    payments->Obj().UnusedPersonalAllowance->SetAsFloat(1);
    payments->Obj().MembershipFee->SetAsFloat(10);
    payments->Post();
  }
  struct Case {
    int32_t Line;
    // For 602 the answer is 200 and 170 from the open payment, neither the posted 300 nor the two
    // added together.
    double Grant, Payment;
    bool Paid;
  } cases[] = {{601, 300, 270, true}, {602, 200, 170, true}, {603, 0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    const TORApplicationLinePaid paid = ORApplicationLinePaidAmounts(*db_, c.Line);
    EXPECT_DOUBLE_EQ(paid.GrantAmount, c.Grant);
    EXPECT_DOUBLE_EQ(paid.PaymentAmount, c.Payment);
    EXPECT_DOUBLE_EQ(paid.TaxAmount, c.Paid ? 20 : 0);
    EXPECT_DOUBLE_EQ(paid.PersonalAllowanceAmount, c.Paid ? 5 : 0);
    EXPECT_DOUBLE_EQ(paid.UnusedPersonalAllowance, c.Paid ? 1 : 0);
    EXPECT_DOUBLE_EQ(paid.MembershipFee, c.Paid ? 10 : 0);
    // The user's name is filled exactly when a payment was found.
    EXPECT_EQ(paid.PaidByUser.empty(), !c.Paid);
  }
}

// The member's standing in the fund under control 24770: a fund asking paid months finds none
// for him, unless he is disabled or retired and those count; the warning is the same for every
// member, and nothing is asked without a member, a fund or the control.
TEST_F(ORApplicationServices, TheMembershipRulesOfTheFundAndWhoPassesThem) {
  {
    _TTableOrFund funds(db_.get());
    funds.Open();
    funds.SetIndexNumber(_TTableDoFund::kByCode);
    ASSERT_TRUE(funds.Findkey({Variant("S1")}));
    funds.Edit();
    // The fund asks for three paid months, and the members added below have paid none, so only an
    // exemption can let them through.
    funds.Obj().MembershipMonthPayedTotal->SetAsInteger(3);
    funds.Obj().AliasFundCodes->SetAsString("S2");
    funds.Post();
  }
  AddMember("3001");
  AddMember("3002", [](ARCustomerObject& m) { m.Disabled->SetAsBoolean(true); });
  AddMember("3003", [](ARCustomerObject& m) { m.Retierd->SetAsBoolean(true); });
  const std::string inactive = "Félagsmaður er ekki virkur í sjóðnum.";
  struct Case {
    const char* Member;
    const char* Fund;
    // Control 24770 turns the rule on, 24772 lets disabled members through and 24771 retired ones.
    // Each exemption covers its own kind only, so the retired 3003 still fails under 24772. Member
    // 9999 is not on file and fails without an error.
    std::vector<std::pair<int32_t, int32_t>> Controls;
    bool Want;
    std::string Warning;
  } cases[] = {
      {"3001", "S1", {{24770, 1}}, false, inactive},
      {"3001", "S1", {}, true, inactive},
      {"3001", "", {{24770, 1}}, true, inactive},
      {"3002", "S1", {{24770, 1}}, false, inactive},
      {"3002", "S1", {{24770, 1}, {24772, 1}}, true, inactive},
      {"3003", "S1", {{24770, 1}, {24772, 1}}, false, inactive},
      {"3003", "S1", {{24770, 1}, {24771, 1}}, true, inactive},
      {"9999", "S1", {{24770, 1}, {24771, 1}, {24772, 1}}, false, inactive},
      {"", "S1", {{24770, 1}}, true, ""},
  };
  _TTableORApplicationHead heads(db_.get());
  heads.Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Member) + " " + c.Fund + " " + std::to_string(c.Controls.size()));
    // The controls are kept in the database from case to case, so all three are cleared before
    // this case sets its own.
    for (int32_t control : {24770, 24771, 24772}) db_->SetGeCtrlNumber(control, 0);
    for (const auto& [control, value] : c.Controls) db_->SetGeCtrlNumber(control, value);
    heads.Insert();
    heads.Obj().Member->SetAsString(c.Member);
    heads.Obj().FundCode->SetAsString(c.Fund);
    // A value given beforehand shows whether the call writes the warning at all. Without a member
    // it must come back empty, and not as "before".
    std::string warning = "before";
    EXPECT_EQ(ORValidateMembershipRules(*db_, heads.Obj(), warning), c.Want);
    EXPECT_EQ(warning, c.Warning);
    // The application is never posted; the rules read the fields of the row being filled in, so a
    // cancel is enough to clear up.
    heads.Cancel();
  }
  // A fund that is not there, asked under the control, raises.
  db_->SetGeCtrlNumber(24770, 1);
  heads.Insert();
  heads.Obj().Member->SetAsString("3001");
  heads.Obj().FundCode->SetAsString("NONE");
  std::string warning;
  EXPECT_THROW(ORValidateMembershipRules(*db_, heads.Obj(), warning), Exception);
  heads.Cancel();
}

TEST_F(ORApplicationServices, AcceptanceErrorsStopAndWarningsDoNot) {
  // Member 1001 lacks bank data while 1002 has it; both are dead, so the two differ in nothing but
  // the bank error.
  AddMember("1001", [](ARCustomerObject& m) { m.Dead->SetAsBoolean(true); });
  AddMember("1002", [](ARCustomerObject& m) {
    m.Dead->SetAsBoolean(true);
    m.BankCode->SetAsString("0101");
    m.BankAccGroup->SetAsString("26");
    m.BankAccount->SetAsString("123456");
  });
  AddGrant("S1", "P1", [](ORGrantObject& g) {
    g.PurposeSelectionRequired->SetAsBoolean(true);
    g.Purpose1->SetAsString("Nám");
  });
  _TTableORApplicationHead heads(db_.get());
  heads.Open();
  std::string error, warning;
  heads.Insert();
  heads.Obj().Member->SetAsString("1001");
  heads.Obj().FundCode->SetAsString("S1");
  heads.Obj().Grant->SetAsString("G1");
  // A dead member without bank data gets the bank error alone.
  EXPECT_FALSE(ORCanAcceptApplication(*db_, heads.Obj(), error, warning));
  EXPECT_EQ(error, "Bankaupplýsingar fyrir félagann 1001 eru ekki fullnægjandi");
  // An error ends the check before the warnings, so nothing is said of the member's death here.
  EXPECT_EQ(warning, "");
  heads.Obj().Member->SetAsString("1002");
  EXPECT_TRUE(ORCanAcceptApplication(*db_, heads.Obj(), error, warning)) << error;
  EXPECT_EQ(warning, "Viðkomandi umsækjandi er látinn.");
  // A purpose of "-" only is no purpose; a meeting still to come stops it.
  heads.Obj().Grant->SetAsString("P1");
  // "-" is the first entry in the list of purposes and means that none was chosen.
  heads.Obj().Purpose->SetAsString("-");
  EXPECT_FALSE(ORCanAcceptApplication(*db_, heads.Obj(), error, warning));
  EXPECT_EQ(error, "Það verður að velja \"vegna\"");
  heads.Obj().Purpose->SetAsString("Nám");
  heads.Obj().ManagedBy->SetAsInteger(1);
  // A meeting held today does not stop the application, only one on a later day. Tomorrow comes
  // from IncDay, as adding 1 to a packed date does not give the next day at the end of a month.
  heads.Obj().DateOfMeeting->SetAsInteger(static_cast<int32_t>(MachineDate()));
  EXPECT_TRUE(ORCanAcceptApplication(*db_, heads.Obj(), error, warning)) << error;
  heads.Obj().DateOfMeeting->SetAsInteger(static_cast<int32_t>(IncDay(MachineDate(), 1)));
  EXPECT_FALSE(ORCanAcceptApplication(*db_, heads.Obj(), error, warning));
  heads.Cancel();
}

TEST_F(ORApplicationServices, AcceptanceCasesOfMembersGrantsRulesAndEarlierApplications) {
  db_->SetGeCtrlNumber(24797, 0);  // rule windows on application dates
  const int32_t today = static_cast<int32_t>(MachineDate());
  // Grants: P0 asks a purpose but offers none, A1 wants every attachment, OFF is inactive, C1 is
  // under a count rule of 3 and an amount rule of 1,000 a year.
  AddGrant("S1", "P0", [](ORGrantObject& g) { g.PurposeSelectionRequired->SetAsBoolean(true); });
  AddGrant("S1", "A1", [](ORGrantObject& g) {
    g.AllAttachmentsRequrited->SetAsBoolean(true);
    g.Attachment1->SetAsString("Reikningur");
  });
  AddGrant("S1", "OFF", [](ORGrantObject& g) { g.Inactive->SetAsBoolean(true); });
  AddGrant("S1", "C1");
  // Rule type 1 limits the number of applications and type 0 the sum. Each rule is a head with its
  // limit and 365 days, plus one line naming the grant it covers, so C1 is under both at once.
  for (const auto& [type, value] : {std::pair{1, 3.0}, std::pair{0, 1000.0}}) {
    _TTableORGrantRuleHead rules(db_.get());
    rules.Open();
    rules.Insert();
    rules.Obj().RuleType->SetAsInteger(type);
    rules.Obj().RuleValue->SetAsFloat(value);
    rules.Obj().Interval->SetAsInteger(365);
    rules.Post();
    _TTableORGrantRuleLine lines(db_.get());
    lines.Open();
    lines.Insert();
    lines.Obj().HeadId->SetAsInteger(rules.Obj().RecordId->AsInteger());
    lines.Obj().FundCode->SetAsString("S1");
    lines.Obj().Grant->SetAsString("C1");
    lines.Post();
  }
  // Every member gets complete bank data, since its lack would be the error reported in place of
  // the one a case is about.
  const auto banked = [](ARCustomerObject& m) {
    m.BankCode->SetAsString("0101");
    m.BankAccGroup->SetAsString("26");
    m.BankAccount->SetAsString("123456");
  };
  // An application the member already has in S1 when the case begins.
  struct Earlier {
    const char* Grant;
    int32_t Date;
    double Amount;
  };
  struct Case {
    const char* Name;
    // Runs after the bank data is set, so a case only has to give what makes its member special.
    std::function<void(ARCustomerObject&)> Member;
    std::vector<std::pair<int32_t, int32_t>> Controls;
    const char* Grant;
    std::function<void(ORApplicationHeadObject&)> Application;
    std::vector<Earlier> Before;
    bool Want;
    std::string Error, Warning;  // "%n": the member's name
  };
  const int32_t march15 = static_cast<int32_t>(PackDate(2024, 3, 15));
  // 365 days back from 15 March 2024 is 16 March 2023, because 29 February 2024 lies between. Both
  // dates are fixed, so the window in the message does not depend on the day the test runs.
  const std::string window = FormattedDate(PackDate(2023, 3, 16)) + " - " + FormattedDate(static_cast<uint32_t>(march15));
  // A case gives either an error, which refuses the application, or warnings, which let it
  // through. Control 24769 demands an active member, with 24772 and 24771 excusing the disabled
  // and the retired. Under 24776 a repeat of the same grant and amount is warned of when it is 30
  // days old and no longer at 31.
  const Case cases[] = {
      {"blocked, but activity not demanded", [](ARCustomerObject& m) { m.Blocked->SetAsBoolean(true); }, {}, "G1",
       nullptr, {}, true, "", ""},
      {"blocked with activity demanded", [](ARCustomerObject& m) { m.Blocked->SetAsBoolean(true); }, {{24769, 1}},
       "G1", nullptr, {}, false, "Viðkomandi umsækjandi er ekki virkur.", ""},
      {"blocked but disabled, disabled members active",
       [](ARCustomerObject& m) {
         m.Blocked->SetAsBoolean(true);
         m.Disabled->SetAsBoolean(true);
       },
       {{24769, 1}, {24772, 1}}, "G1", nullptr, {}, true, "", ""},
      {"blocked but retired, retired members active",
       [](ARCustomerObject& m) {
         m.Blocked->SetAsBoolean(true);
         m.Retierd->SetAsBoolean(true);
       },
       {{24769, 1}, {24771, 1}}, "G1", nullptr, {}, true, "", ""},
      {"blocked and retired, only disabled members active",
       [](ARCustomerObject& m) {
         m.Blocked->SetAsBoolean(true);
         m.Retierd->SetAsBoolean(true);
       },
       {{24769, 1}, {24772, 1}}, "G1", nullptr, {}, false, "Viðkomandi umsækjandi er ekki virkur.", ""},
      {"not eligible for grants", [](ARCustomerObject& m) { m.CannotApplyForGrants->SetAsBoolean(true); }, {}, "G1",
       nullptr, {}, false, "Viðkomandi umsækjandi er ekki styrkhæfur.", ""},
      {"a purpose asked of a grant that offers none", nullptr, {}, "P0", nullptr, {}, true, "", ""},
      {"an attachment not delivered", nullptr, {}, "A1",
       [](ORApplicationHeadObject& a) { a.AttachmentText1->SetAsString("Reikningur"); }, {}, false,
       "Ekki er búið að skila öllum fylgigögnum og því er ekki hægt að samþykkja umsókn", ""},
      {"an inactive grant", nullptr, {}, "OFF", nullptr, {}, false, "Viðkomandi styrkur er óvirkur.", ""},
      {"within both rules", nullptr, {}, "C1", [&](ORApplicationHeadObject& a) {
         a.ApplicationDate->SetAsInteger(march15);
         // The 300 granted before and these 700 make exactly the 1,000 allowed, and this is the
         // second use of three, so neither rule has anything to say.
         a.TotalAmount->SetAsFloat(700);
       }, {{"C1", static_cast<int32_t>(PackDate(2023, 6, 1)), 300}}, true, "", ""},
      {"dead, three uses of three and above the amount left: each warning on its line",
       [](ARCustomerObject& m) { m.Dead->SetAsBoolean(true); }, {}, "C1",
       [&](ORApplicationHeadObject& a) {
         a.ApplicationDate->SetAsInteger(march15);
         // Three earlier uses already fill the count of 3, and 300 with these 800 comes to 1,100,
         // above 1,000. Both rules warn, after the warning of the death, and the application is
         // accepted all the same.
         a.TotalAmount->SetAsFloat(800);
       },
       {{"C1", static_cast<int32_t>(PackDate(2023, 6, 1)), 100},
        {"C1", static_cast<int32_t>(PackDate(2023, 9, 1)), 100},
        {"C1", static_cast<int32_t>(PackDate(2024, 1, 1)), 100}},
       true, "",
       "Viðkomandi umsækjandi er látinn.\n"
       "%n getur ekki sótt um styrk fyrir 1 skipti.\nEinungis má sækja um styrkinn 3 sinnum á tímabilinu " + window +
           ", en áður er búið að sækja um hann 3 sinnum\n"
           "%n getur ekki sótt um styrk að upphæð 800.\nHámarks úthlutun á tímabilinu " + window +
           " er 1.000 kr., en áður er búið að úthluta 300 kr"},
      {"the same grant and amount 30 days ago", nullptr, {{24776, 1}}, "G1",
       [](ORApplicationHeadObject& a) { a.TotalAmount->SetAsFloat(5000); },
       {{"G1", static_cast<int32_t>(DecDay(static_cast<uint32_t>(today), 30)), 5000}}, true, "",
       "Félagsmaður sótti um sama styrk með sömu upphæð þann " + FormattedDate(DecDay(static_cast<uint32_t>(today), 30))},
      {"the same grant and amount 31 days ago", nullptr, {{24776, 1}}, "G1",
       [](ORApplicationHeadObject& a) { a.TotalAmount->SetAsFloat(5000); },
       {{"G1", static_cast<int32_t>(DecDay(static_cast<uint32_t>(today), 31)), 5000}}, true, "", ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case has a member of its own, from 2001 up, so the earlier applications of one case do
    // not count against the next.
    const std::string member = std::to_string(2000 + ++n);
    AddMember(member, [&](ARCustomerObject& m) {
      banked(m);
      if (c.Member) c.Member(m);
    });
    // Cleared for every case, as a control set by one would still hold in the next. Control 24797
    // is not among them and keeps the 0 set at the start.
    for (int32_t control : {24769, 24771, 24772, 24776}) db_->SetGeCtrlNumber(control, 0);
    for (const auto& [control, value] : c.Controls) db_->SetGeCtrlNumber(control, value);
    _TTableORApplicationHead heads(db_.get());
    heads.Open();
    for (const Earlier& e : c.Before) {
      heads.Insert();
      heads.Obj().Member->SetAsString(member);
      heads.Obj().FundCode->SetAsString("S1");
      heads.Obj().Grant->SetAsString(e.Grant);
      heads.Obj().Status->SetAsInteger(1);
      heads.Obj().ApplicationDate->SetAsInteger(e.Date);
      heads.Obj().TotalAmount->SetAsFloat(e.Amount);
      heads.Post();
      _TTableORApplicationLine lines(db_.get());
      lines.Open();
      lines.LinkMaster(&heads);
      // The head was stored with its total already set. Without this the line's post would add its
      // amount once more, and an earlier application of 300 would count as 600.
      lines.DoNotUpdateHead = true;
      lines.Insert();
      lines.Obj().PaymentDate->SetAsInteger(e.Date);
      lines.Obj().PaymentAmount->SetAsFloat(e.Amount);
      lines.Post();
    }
    heads.Insert();
    heads.Obj().Member->SetAsString(member);
    heads.Obj().FundCode->SetAsString("S1");
    heads.Obj().Grant->SetAsString(c.Grant);
    // Runs after the standard fields, and the application is then judged as it stands in the
    // insert, without being posted.
    if (c.Application) c.Application(heads.Obj());
    std::string error, warning;
    EXPECT_EQ(ORCanAcceptApplication(*db_, heads.Obj(), error, warning), c.Want);
    EXPECT_EQ(error, c.Error);
    std::string want = c.Warning;
    // Every "%n" is replaced by the member's name. The loop ends because the name put in holds no
    // "%n" itself.
    for (size_t at; (at = want.find("%n")) != std::string::npos;) want.replace(at, 2, "Félagi " + member);
    EXPECT_EQ(warning, want);
    heads.Cancel();
  }
}

}  // namespace
}  // namespace zv::testing
