// Remittance journal lines: the checks of an open journal's line, and a posted journal's line
// teaching the member register; a posted head deleted with its lines, ledger rows and GL journal,
// and the settle status and reversing journal it shows; a journal deleted while another user adds
// a line to it.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/packed_dates.h"
#include "lookups/member_lookups.h"
#include "tables/ar/ar_contacts.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_settled.h"
#include "tables/ar/ar_trans.h"
#include "tables/ge/crm_person.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/payment_batches.h"
#include "tables/gl/gl_journal_head.h"
#include "tables/or/me_payment_heads.h"
#include "tables/or/or_fund_payments.h"
#include "tables/or/or_funds.h"
#include "tables/or/member_logs.h"
#include "tables/or/or_groups.h"
#include "tables/or/or_journal_side_tables.h"
#include "tables/or/or_member_tables.h"
#include "tables/or/or_tables.h"
#include "tables/system/public_lists.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_station_rounds.h"

namespace zv::testing {
namespace {

// Builds open and posted remittance journals through the table classes, then reads back what they
// stored, refused or show. SetUp seeds the people, the group and two settings; MakeHead stores one
// head, and a test hangs lines on its RecordId and ledger or link rows on its BatchId. Where a
// head's shown fields depend on such rows, the head is closed, reopened and found again before
// they are read. The tables are real ones on the fixture's database, so rows of an earlier loop
// pass stay, and later passes tell theirs apart by batch, number or date. The last test races two
// connections over one journal.
constexpr const char* kORJournalLinesTestMember = "0101302129";
constexpr const char* kBlockedMember = "0101701234";
constexpr const char* kORJournalLinesTestEmployer = "5501012340";
// SetUp must not make a customer of this number: the posted-line test relies on its being unknown
// to the register until a line is posted for it.
constexpr const char* kNewNumber = "1010102459";

// The integer date fields take and return the packed form, so each date is packed here once and
// compared as a plain int32_t.
int32_t ORJournalLinesTestD(int y, int m, int d) { return static_cast<int32_t>(PackDate(y, m, d)); }

// Counts through a table object of its own, so the caller's cursor, range and filter neither limit
// the count nor move. The scan runs over the whole table from First to Eof, and match gets the
// table standing on the current row; it should read fields and leave the cursor where it is, or
// rows would be skipped.
template <class T>
int Count(TzvDefaultDatabase& db, const std::function<bool(T&)>& match) {
  T t(&db);
  t.Open();
  int n = 0;
  for (t.First(); !t.Eof(); t.Next()) n += match(t) ? 1 : 0;
  return n;
}

class ORJournalLines : public test::InstallationTest {
protected:
  // Runs before each test, after the base class has made the database. The base call comes first
  // because db_ is used straight away.
  void SetUp() override {
    InstallationTest::SetUp();
    _TTableARCustomer c(db_.get());
    c.Open();
    for (const char* number : {kORJournalLinesTestMember, kBlockedMember, kORJournalLinesTestEmployer}) {
      c.Insert();
      c.Obj().Number->SetAsString(number);
      c.Obj().Name->SetAsString(std::string("Aðili ") + number);
      // The two persons get RecType 2 and the employer 0. The posted-line test expects the same 2
      // on the customer a line creates, so the values here and there belong together.
      c.Obj().RecType->SetAsInteger(number == kORJournalLinesTestEmployer ? 0 : 2);
      c.Obj().Blocked->SetAsBoolean(number == kBlockedMember);
      c.Post();
    }
    // The group has to be there for MakeHead, which names VINNA as Group1 of its heads; a line's
    // SubGroup1 is then checked against that group.
    _TTableORGrouphead groups(db_.get());
    groups.Open();
    groups.Insert();
    groups.Obj().GroupType->SetAsInteger(ORGroupType::kMembers);
    groups.Obj().Group->SetAsString("VINNA");
    groups.Obj().Description->SetAsString("Vinnustaðir");
    groups.Post();
    // This puts the subgroup SMIDJA under VINNA, through one member only. The open-line cases
    // accept SMIDJA on a line of the other, blocked member too, so what counts is that the group
    // knows the subgroup, not that the member is in it. HAFNIR is logged nowhere and is refused.
    ORLoggMemberToGroup(*db_, ORGroupType::kMembers, kORJournalLinesTestMember, "VINNA", "SMIDJA", "", "", "", false);
    // A member first met on a posted line is expected in these two groups: in NYIR under the year
    // and month of his line, in FELOG under the journal's union.
    db_->SetGeCtrlString(24725, "NYIR");
    db_->SetGeCtrlString(24728, "FELOG");
  }
  // A journal head of the employer for November 2024, open or posted, posted to the file.
  template <class THead>
  void MakeHead(THead& head, int32_t createType = 0) {
    // Works for the open and the posted head class alike, and leaves the head open on the stored
    // row, so callers read RecordId and BatchId or call Edit right away. DateTo is not set: the
    // head derives it from DateFrom, and tests below expect 30.11.2024. A createType of 5 makes
    // the claim journal that the reference look-ups below need.
    head.Open();
    head.Insert();
    head.Obj().DateFrom->SetAsInteger(ORJournalLinesTestD(2024, 11, 1));
    head.Obj().Customer->SetAsString(kORJournalLinesTestEmployer);
    head.Obj().WorkplaceId->SetAsString("1");
    head.Obj().MembershipCompany->SetAsString("EFLING");
    head.Obj().JournalCreateType->SetAsInteger(createType);
    head.Obj().Group1->SetAsString("VINNA");
    head.Post();
  }
};

TEST_F(ORJournalLines, AnOpenLineIsCheckedAgainstItsJournal) {
  _TTableORJournalHead head(db_.get());
  MakeHead(head);
  _TTableORJournalLine lines(db_.get());
  lines.Open();
  // The link is what gives an inserted line its HeadId; this test never sets that field and checks
  // below that it equals the head's RecordId.
  lines.LinkMaster(&head);
  lines.Insert();
  lines.Obj().Supporter->SetAsString(kORJournalLinesTestMember);
  lines.Obj().Fund1Amount->SetAsFloat(5000);
  // The line must end up stored, not just checked: the first two cases below need it as the line
  // the member already has.
  lines.ValidatePost();
  EXPECT_EQ(lines.Obj().HeadId->AsInteger(), head.Obj().RecordId->AsInteger());
  EXPECT_EQ(lines.Obj().DateTo->AsInteger(), ORJournalLinesTestD(2024, 11, 30));
  // The line itself is never its own duplicate.
  lines.Edit();
  EXPECT_NO_THROW(lines.ValidatePost());

  // Each case alters one thing on a line that would otherwise pass, so the outcome can be laid to
  // that change. The first two cases make the same change and expect the same text, once as a
  // refusal and once as a warning, depending on setting 24873. HAFNIR is refused, but the same
  // name with a leading blank is accepted.
  struct Case {
    const char* Name;
    std::function<void(ORJournalLineObject&)> Edit;
    int32_t SameMemberTwice;
    std::string Error;    // part of the refusal; "" = accepted
    std::string Warning;  // part of the one warning; "" = none
  } cases[] = {
      {"a second line for the member", [](ORJournalLineObject& o) { o.Supporter->SetAsString(kORJournalLinesTestMember); }, 0,
       "er þegar skráður á þessa skilagrein.", ""},
      {"allowed twice", [](ORJournalLineObject& o) { o.Supporter->SetAsString(kORJournalLinesTestMember); }, 1, "",
       "er þegar skráður á þessa skilagrein."},
      {"no amount", [](ORJournalLineObject& o) { o.Fund1Amount->SetAsFloat(0); }, 0, "", "Fylla þarf út einhvern sjóð."},
      {"negative job ratio", [](ORJournalLineObject& o) { o.JobRatio->SetAsFloat(-5); }, 0, "má ekki vera mínus tala.",
       ""},
      {"unknown subgroup", [](ORJournalLineObject& o) { o.SubGroup1->SetAsString("HAFNIR"); }, 0,
       "\"HAFNIR\" er ekki til í yfirhóp VINNA", ""},
      {"subgroup with a leading blank", [](ORJournalLineObject& o) { o.SubGroup1->SetAsString(" HAFNIR"); }, 0, "", ""},
      {"known subgroup", [](ORJournalLineObject& o) { o.SubGroup1->SetAsString("SMIDJA"); }, 0, "", ""},
      {"no member, no identity number", [](ORJournalLineObject& o) { o.Supporter->SetAsString("12345"); }, 0,
       "er ekki til.", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Written on every pass, also when it is 0, so the 1 of the "allowed twice" case does not
    // reach the cases after it.
    db_->SetGeCtrlNumber(24873, c.SameMemberTwice);
    lines.Insert();
    // The starting line is for a member without a line in this journal, so it is no duplicate
    // until a case makes it one. Being blocked brings neither an error nor a warning here, as the
    // "known subgroup" case shows.
    lines.Obj().Supporter->SetAsString(kBlockedMember);
    lines.Obj().Fund1Amount->SetAsFloat(1000);
    c.Edit(lines.Obj());
    std::vector<std::string> warnings;
    std::string error;
    // Validate throws for a refusal and fills the vector for a warning. Only the database error is
    // caught; an exception of another kind ends the test instead of passing for a refusal.
    try {
      lines.Validate(&warnings);
    } catch (const EzvDatabaseError& e) {
      error = e.what();
    }
    // Cancelling drops the trial line whether it was accepted or refused. The journal thus keeps
    // its single stored line, which the later cases compare with and which First finds after the
    // loop.
    lines.Cancel();
    if (c.Error.empty())
      EXPECT_EQ(error, "");
    else
      EXPECT_NE(error.find(c.Error), std::string::npos) << error;
    // Checked in the refusal cases as well, which must bring no warning. It is an ASSERT because
    // warnings[0] is read next and would not exist in an empty vector.
    ASSERT_EQ(warnings.size(), c.Warning.empty() ? 0u : 1u);
    if (!c.Warning.empty()) EXPECT_NE(warnings[0].find(c.Warning), std::string::npos) << warnings[0];
  }
  // A new member's line takes his latest line's subgroup.
  lines.First();
  lines.Edit();
  lines.Obj().SubGroup1->SetAsString("SMIDJA");
  lines.Post();
  // Setting Supporter is what fills in the subgroup: it is read back before any Post. The value
  // comes from the member's stored line, which was given SMIDJA just above.
  lines.Insert();
  lines.Obj().Supporter->SetAsString(kORJournalLinesTestMember);
  EXPECT_EQ(_BOff_(lines.Obj().SubGroup1->AsString()), "SMIDJA");
  lines.Cancel();
}

// Two amounts each a number whose sum is none (1e308 + 1e308): the line's total is worked out only
// to show it, so the line is either stored whole and read back, or refused with nothing stored;
// the journal's lines stay readable either way.
TEST_F(ORJournalLines, AmountsWhoseTotalIsNoNumberLeaveTheLinesReadable) {
  _TTableORJournalHead head(db_.get());
  MakeHead(head);
  // Either outcome is accepted, so the flag records which one came about and the count at the end
  // is held against it: 1 line if stored, 0 if refused.
  bool stored = true;
  {
    _TTableORJournalLine lines(db_.get());
    lines.Open();
    lines.LinkMaster(&head);
    lines.Insert();
    lines.Obj().Supporter->SetAsString(kORJournalLinesTestMember);
    // The largest double is about 1.8e308, so each amount fits by itself while 1e308 + 1e308
    // overflows to infinity.
    lines.Obj().Fund1Amount->SetAsFloat(1e308);
    lines.Obj().Fund2Amount->SetAsFloat(1e308);
    try {
      lines.Post();
    } catch (const Exception& e) {
      stored = false;
      // A refused Post must leave the row in insert state, so that Cancel can still drop it; a
      // half-finished change of state would show here.
      EXPECT_EQ(lines.State(), dsInsert) << e.what();
      lines.Cancel();
    }
  }
  // A second table object reads the rows anew once the writing one is gone, so the amounts come
  // from the store and not from the buffer they were typed into. It is not linked to the head and
  // walks all lines, of which there is at most this one.
  _TTableORJournalLine fresh(db_.get());
  fresh.Open();
  int count = 0;
  ASSERT_NO_THROW({
    for (fresh.First(); !fresh.Eof(); fresh.Next()) {
      ++count;
      EXPECT_EQ(fresh.Obj().Fund1Amount->AsFloat(), 1e308);
    }
  });
  EXPECT_EQ(count, stored ? 1 : 0);
}

TEST_F(ORJournalLines, APostedLineTeachesTheMemberRegister) {
  // The reactivation window counts back from today, so the clock is pinned. On 5.12.2024 with
  // three months, a line dated 1.11.2024 falls inside and one dated 1.6.2024 outside.
  ScopedClock clock(EncodeDate(2024, 12, 5));
  db_->SetGeCtrlNumber(24711, 3);  // lines of the last three months reactivate
  db_->SetGeCtrlNumber(24754, 1);  // compared with the line's total
  db_->SetGeCtrlNumber(24880, 1);  // careers only from the union fee (amount 1)
  _TTableORPostedJournalHead head(db_.get());
  MakeHead(head);
  _TTableORPostedJournalLine lines(db_.get());
  lines.Open();
  lines.LinkMaster(&head);
  // UnionFee goes into Fund1Amount and OtherFund into Fund2Amount. With setting 24880 on, the
  // 4,000 in the first gives its member a career, while the 3,000 in the second gives none.
  struct Line {
    const char* Member;
    double UnionFee, OtherFund;
    int32_t From;
  } posted[] = {
      {kNewNumber, 4000, 0, ORJournalLinesTestD(2024, 11, 1)},      // known only by his number: made a member
      {kORJournalLinesTestMember, 0, 3000, ORJournalLinesTestD(2024, 11, 1)},          // nothing for the union fee: no career
      {kBlockedMember, 0, 2500, ORJournalLinesTestD(2024, 6, 1)},    // older than the window: stays blocked
  };
  for (const Line& l : posted) {
    lines.Insert();
    lines.Obj().Supporter->SetAsString(l.Member);
    lines.Obj().Fund1Amount->SetAsFloat(l.UnionFee);
    lines.Obj().Fund2Amount->SetAsFloat(l.OtherFund);
    lines.Obj().DateFrom->SetAsInteger(l.From);
    // Post is the step that updates the register, so the customers, groups, careers and
    // memberships checked below must be read after it.
    lines.Post();
  }
  _TTableARCustomer members(db_.get());
  members.Open();
  // Findkey looks in the index chosen here, and its one key part is the customer number.
  members.SetIndexNumber(1);
  ASSERT_TRUE(members.Findkey({Variant(std::string(kNewNumber))}));
  EXPECT_EQ(members.Obj().RecType->AsInteger(), 2);
  // The subgroup is named after the line's month, November, although the clock stands in December.
  EXPECT_TRUE(ORMemberInGroup(*db_, ORGroupType::kMembers, kNewNumber, "NYIR", "2024-Nóvember"));
  EXPECT_TRUE(ORMemberInGroup(*db_, ORGroupType::kMembers, kNewNumber, "FELOG", "EFLING"));
  // Careers are matched on both member and employer, so a career of the same member elsewhere
  // would not be counted.
  const auto careersOf = [&](const char* member) {
    return Count<_TTableORMemCareer>(*db_, [&](_TTableORMemCareer& t) {
      return _BOff_(t.Obj().Member->AsString()) == member && _BOff_(t.Obj().Company->AsString()) == kORJournalLinesTestEmployer;
    });
  };
  EXPECT_EQ(careersOf(kNewNumber), 1);
  EXPECT_EQ(careersOf(kORJournalLinesTestMember), 0);
  EXPECT_EQ(Count<_TTableORMemberShip>(*db_, [&](_TTableORMemberShip& t) {
              return _BOff_(t.Obj().Member->AsString()) == kNewNumber;
            }),
            1);
  // The line took the journal's union.
  lines.First();
  EXPECT_EQ(_BOff_(lines.Obj().DovuzuMembershipCompany->AsString()), "EFLING");
  ASSERT_TRUE(members.Findkey({Variant(std::string(kBlockedMember))}));
  EXPECT_TRUE(members.Obj().Blocked->AsBoolean());
  // A line inside the window with enough paid unblocks him.
  lines.Insert();
  // DateFrom is left alone, so the line falls in the journal's own period, from 1.11.2024. Fund
  // and amount are the same as on his June line, 2,500 in the second fund, which leaves the date
  // as the reason that he is unblocked now and was not before.
  lines.Obj().Supporter->SetAsString(kBlockedMember);
  lines.Obj().Fund2Amount->SetAsFloat(2500);
  lines.Post();
  // The row has to be looked up again: the line's Post changed it through another table object,
  // and this one still holds the values read before.
  ASSERT_TRUE(members.Findkey({Variant(std::string(kBlockedMember))}));
  EXPECT_FALSE(members.Obj().Blocked->AsBoolean());
}

TEST_F(ORJournalLines, APostedHeadGoesWithItsLinesLedgerRowsAndGLJournalOrNotAtAll) {
  // The vetoed pass leaves its journal and rows in the database, and the second pass runs beside
  // them. The counts below are therefore narrowed to one batch or head and do not expect empty
  // tables.
  for (bool veto : {true, false}) {
    SCOPED_TRACE(veto ? "vetoed" : "not vetoed");
    _TTableORPostedJournalHead head(db_.get());
    MakeHead(head);
    // The batch number is kept in a variable because the rows are still counted by it once the
    // head may be deleted.
    const int32_t batch = head.Obj().BatchId->AsInteger();
    {
      // The inner block closes these tables before the delete, so none of them stands on a row
      // that the delete is to remove.
      _TTableORPostedJournalLine lines(db_.get());
      lines.Open();
      for (const char* m : {kORJournalLinesTestMember, kBlockedMember}) {
        lines.Insert();
        lines.Obj().HeadId->SetAsInteger(head.Obj().RecordId->AsInteger());
        lines.Obj().Supporter->SetAsString(m);
        lines.Post();
      }
      _TTableARTrans ledger(db_.get());
      ledger.Open();
      ledger.Insert();
      ledger.Obj().Origin->SetAsInteger(18);
      // A ledger row points at the remittance by its BatchId, together with Origin 18. The
      // journal's lines above point at the head's RecordId instead; the two numbers must not be
      // mixed up.
      ledger.Obj().HeadId->SetAsInteger(batch);
      ledger.Obj().Customer->SetAsString(kORJournalLinesTestEmployer);
      ledger.Obj().JournalDate->SetAsInteger(ORJournalLinesTestD(2024, 12, 10));
      ledger.Obj().Amount->SetAsFloat(8000);
      ledger.Obj().CurAmount->SetAsFloat(8000);
      ledger.Post();
      _TTableGLPostedJournalHead gl(db_.get());
      gl.Open();
      gl.Insert();
      gl.FieldByNameZv("Code")->SetAsString("SGR");
      // The GL journal has no field here that holds the head's id. The delete has to find it by
      // what is set on it, the code and this description ending in the batch number, so the
      // wording must match exactly.
      gl.FieldByNameZv("Description")->SetAsString("Skilagrein " + std::to_string(batch));
      gl.Post();
    }
    // The head asks this callback before the GL journal goes: true lets the delete run on, false
    // makes Delete throw, and head, lines, ledger row and GL journal all remain.
    head.OnDeleteGlJournal = [veto](TzvTable&) { return !veto; };
    // A kept GL journal keeps the whole remittance: no orphan GL journal naming a deleted one.
    if (veto)
      EXPECT_ANY_THROW(head.Delete());
    else
      head.Delete();
    const int kept = veto ? 1 : 0;
    EXPECT_EQ(Count<_TTableORPostedJournalHead>(*db_, [&](auto& t) { return t.Obj().BatchId->AsInteger() == batch; }),
              kept);
    EXPECT_EQ(Count<_TTableORPostedJournalLine>(*db_,
                                                [&](auto& t) {
                                                  return t.Obj().HeadId->AsInteger() == head.Obj().RecordId->AsInteger();
                                                }),
              2 * kept);
    EXPECT_EQ(Count<_TTableARTrans>(*db_, [&](_TTableARTrans& t) { return t.Obj().HeadId->AsInteger() == batch; }), kept);
    EXPECT_EQ(Count<_TTableGLPostedJournalHead>(*db_, [&](_TTableGLPostedJournalHead& t) {
                return t.FieldByNameZv("Description")->AsString() == "Skilagrein " + std::to_string(batch);
              }),
              kept);
    if (veto) head.Cancel();
  }
}

TEST_F(ORJournalLines, APostedHeadShowsItsSettleStatusAndTheJournalReversingIt) {
  // Settle 2 with Claim -1 is what a journal shows when no ledger row is found for it, whether or
  // not it was marked as paid outside. The third case is of type 5, where the reference is used
  // for the look-up, so text that is no number must end in "none found" and not in an error.
  struct Case {
    const char* Name;
    int32_t CreateType;
    const char* Reference;
    bool PaidOutside, LedgerRow;
    double Total;
    int32_t Settle, Claim;
  } cases[] = {
      {"paid in the outside system", 0, "", true, false, 5000, 2, -1},
      {"no ledger row", 0, "", false, false, 5000, 2, -1},
      {"a claim journal whose reference is no number", 5, "abc", false, false, 5000, 2, -1},
      {"an unsettled ledger row", 0, "", false, true, -5000, 0, 3},
  };
  std::vector<int32_t> batches;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    _TTableORPostedJournalHead head(db_.get());
    MakeHead(head, c.CreateType);
    head.Edit();
    head.Obj().Reference->SetAsString(c.Reference);
    head.Obj().DovuzuPayed->SetAsBoolean(c.PaidOutside);
    head.Obj().TotalAmount->SetAsFloat(c.Total);
    head.Post();
    const int32_t batch = head.Obj().BatchId->AsInteger();
    // The batches are kept in the order of the cases; the checks after the loop pick journals by
    // that position.
    batches.push_back(batch);
    if (c.LedgerRow) {
      _TTableARTrans ledger(db_.get());
      ledger.Open();
      ledger.Insert();
      ledger.Obj().Origin->SetAsInteger(18);
      ledger.Obj().HeadId->SetAsInteger(batch);
      ledger.Obj().Customer->SetAsString(kORJournalLinesTestEmployer);
      ledger.Obj().Voucher->SetAsString("S-7");
      ledger.Obj().ClaimStatus->SetAsInteger(3);
      ledger.Obj().CurAmount->SetAsFloat(c.Total);
      ledger.Post();
    }
    // The ledger row was written after the head was read. Closing and reopening makes the settle
    // status, claim status and voucher be worked out again with that row in place.
    head.Close();
    head.Open();
    head.SetIndexNumber(_TTableORJournalHead::kByBatch);
    head.SetRange({Variant(batch)}, {Variant(batch)});
    head.First();
    ASSERT_FALSE(head.Eof());
    EXPECT_EQ(head.FieldByNameZv("SettleStatus")->AsInteger(), c.Settle);
    EXPECT_EQ(head.FieldByNameZv("ClaimStatus")->AsInteger(), c.Claim);
    EXPECT_EQ(_BOff_(head.FieldByNameZv("Voucher")->AsString()), c.LedgerRow ? "S-7" : "");
  }
  // The first journal (5,000) and the last (-5,000) are of one employer, workplace, union and
  // period: each shows the other as its reversal; the others (5,000 too) show none.
  _TTableORPostedJournalHead head(db_.get());
  head.Open();
  head.SetIndexNumber(_TTableORJournalHead::kByBatch);
  // Narrows the shared head table to one batch and returns the reversing journal it shows. Each
  // call sets its own range, so the calls do not depend on each other.
  const auto creditOf = [&](int32_t batch) {
    head.SetRange({Variant(batch)}, {Variant(batch)});
    head.First();
    return head.FieldByNameZv("CreditJournal")->AsInteger();
  };
  // The fourth case is the one journal of -5,000, so it is the sole candidate to reverse the
  // first.
  EXPECT_EQ(creditOf(batches[0]), batches[3]);
  // Seen from the -5,000 journal, three journals carry the opposite amount; the one expected is
  // the third, which was made last of them.
  EXPECT_EQ(creditOf(batches[3]), batches[2]);
}

// A claim journal's ledger row: the claim of its number when that is the employer's, else the
// row of the journal's date and employer whose reference and amount are the journal's, wherever it
// stands among that day's rows; a row settled shows the day of the last payment of its sign.
TEST_F(ORJournalLines, AClaimJournalFindsItsLedgerRowByNumberElseByReferenceAndAmount) {
  const int32_t journalDate = ORJournalLinesTestD(2024, 12, 2);
  struct Row {
    int32_t HeadId;
    const char* Customer;
    const char* Reference;
    double Amount;
    int32_t Claim;
  };
  // The case's number is both the journal's reference and, in the first two cases, the ledger
  // row's HeadId. The first row is found though its reference is empty and its amount is 1, so a
  // hit by number and employer needs neither. The second matches in number, reference and amount
  // but has another customer, and nothing is shown.
  struct Case {
    const char* Name;
    std::vector<Row> Rows;
    int32_t Claim;  // the claim status shown
  } cases[] = {
      {"the claim of the number", {{81, kORJournalLinesTestEmployer, "", 1, 4}}, 4},
      {"the claim of the number is another customer's", {{82, kORJournalLinesTestMember, "82", 5000, 4}}, -1},
      {"the day's only row of the reference and amount", {{1, kORJournalLinesTestEmployer, "83", 5000, 3}}, 3},
      {"the last of the day's rows",
       {{1, kORJournalLinesTestEmployer, "X", 5000, 1}, {2, kORJournalLinesTestEmployer, "84", 5000, 3}}, 3},
      {"the first of the day's rows",
       {{1, kORJournalLinesTestEmployer, "85", 5000, 3}, {2, kORJournalLinesTestEmployer, "X", 5000, 1}}, 3},
      {"the reference with another amount", {{1, kORJournalLinesTestEmployer, "86", 4000, 3}}, -1},
  };
  // Raised before use, so the cases are numbered 81 to 86 in their order. The row literals above
  // repeat these numbers, so a case put in between shifts the ones after it and their literals
  // must follow.
  int n = 80;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ++n;
    _TTableORPostedJournalHead head(db_.get());
    MakeHead(head, 5);
    head.Edit();
    head.Obj().Reference->SetAsString(std::to_string(n));
    head.Obj().JournalDate->SetAsInteger(journalDate + n);  // a day of its own
    head.Obj().TotalAmount->SetAsFloat(5000);
    head.Post();
    const int32_t batch = head.Obj().BatchId->AsInteger();
    _TTableARTrans ledger(db_.get());
    ledger.Open();
    for (const Row& r : c.Rows) {
      ledger.Insert();
      ledger.Obj().Origin->SetAsInteger(18);
      // A HeadId equal to the case's number is stored as it is: 81 stays 81 in the first case. Any
      // other is moved out of the way: in case 84 the rows 1 and 2 become 84001 and 84002. No such
      // row can then be hit by number, and only reference and amount can find it.
      ledger.Obj().HeadId->SetAsInteger(r.HeadId + 1000 * n * (r.HeadId != n));
      ledger.Obj().Customer->SetAsString(r.Customer);
      ledger.Obj().JournalDate->SetAsInteger(journalDate + n);
      ledger.Obj().Reference->SetAsString(r.Reference);
      ledger.Obj().CurAmount->SetAsFloat(r.Amount);
      ledger.Obj().ClaimStatus->SetAsInteger(r.Claim);
      ledger.Post();
    }
    head.Close();
    head.Open();
    head.SetIndexNumber(_TTableORJournalHead::kByBatch);
    ASSERT_TRUE(head.Findkey({Variant(batch)}));
    EXPECT_EQ(head.FieldByNameZv("ClaimStatus")->AsInteger(), c.Claim);
  }
}

// A settled journal shows the day its last payment of the transaction's sign was recorded: the
// transaction's own settlement row and payments of the other sign do not count.
TEST_F(ORJournalLines, ASettledJournalShowsItsLastPaymentOfItsSign) {
  // Own marks the settlement row of the journal's own ledger transaction; the others stand for
  // payments. Day goes into JournalDate, which the expected date deliberately does not use.
  struct Settlement {
    bool Own;
    double Amount;
    int32_t Day;
  };
  struct Case {
    const char* Name;
    std::vector<Settlement> Rows;
    bool Dated;
  } cases[] = {
      {"a payment of its sign", {{true, 5000, 1}, {false, 5000, 2}}, true},
      {"only its own row and a reversal", {{true, 5000, 1}, {false, -5000, 3}}, false},
  };
  // Raised before use, so the cases settle under 901 and 902, and the payment in the first cannot
  // be taken for one in the second.
  int settledId = 900;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ++settledId;
    _TTableORPostedJournalHead head(db_.get());
    MakeHead(head);
    head.Edit();
    head.Obj().TotalAmount->SetAsFloat(5000);
    head.Post();
    const int32_t batch = head.Obj().BatchId->AsInteger();
    _TTableARTrans ledger(db_.get());
    ledger.Open();
    ledger.Insert();
    ledger.Obj().Origin->SetAsInteger(18);
    ledger.Obj().HeadId->SetAsInteger(batch);
    ledger.Obj().Customer->SetAsString(kORJournalLinesTestEmployer);
    ledger.Obj().CurAmount->SetAsFloat(5000);
    ledger.Obj().SettledType->SetAsInteger(2);
    ledger.Obj().SettledId->SetAsInteger(settledId);
    ledger.Post();
    // The id is read after Post, when the row is stored, because the settlement rows have to name
    // this very transaction.
    const int32_t trans = ledger.Obj().RecordId->AsInteger();
    _TTableARSettled settled(db_.get());
    settled.Open();
    int32_t want = 0;
    for (const Settlement& r : c.Rows) {
      settled.Insert();
      settled.FieldByNameZv("SettlementId")->SetAsInteger(settledId);
      // A payment row must link to some other transaction than the journal's own; adding 1000
      // gives a different id, and no ledger row needs to exist under it.
      settled.FieldByNameZv("LinkToRecordId")->SetAsInteger(r.Own ? trans : trans + 1000);
      settled.FieldByNameZv("SettlementCurAmount")->SetAsFloat(r.Amount);
      settled.FieldByNameZv("JournalDate")->SetAsInteger(ORJournalLinesTestD(2024, 12, r.Day));
      settled.Post();
      // The expected day comes from the stored row's RecordCreated, not from its JournalDate in
      // December 2024. Reading it from the row keeps the test independent of the day it runs on.
      // With rows of 5,000 (own) and -5,000 neither qualifies and want stays 0.
      if (!r.Own && r.Amount > 0)
        want = static_cast<int32_t>(DateToPervasiveDate(settled.FieldByNameZv("RecordCreated")->AsFloat()));
    }
    head.Close();
    head.Open();
    head.SetIndexNumber(_TTableORJournalHead::kByBatch);
    ASSERT_TRUE(head.Findkey({Variant(batch)}));
    EXPECT_EQ(head.FieldByNameZv("SettleStatus")->AsInteger(), 2);
    EXPECT_EQ(head.FieldByNameZv("LastPaymentDate")->AsInteger(), want);
    // Guards the expected value itself: had RecordCreated given 0, the comparison above could pass
    // with no date shown at all.
    EXPECT_EQ(want != 0, c.Dated);
  }
}

TEST_F(ORJournalLines, HeadsAndLinesShowTheirPeopleAndTheirHeadsValues) {
  _TTableARWorkPlace places(db_.get());
  places.Open();
  places.Insert();
  // Customer and number are the two values MakeHead puts on its heads, employer and workplace "1",
  // so the head can find this workplace and its name.
  places.Obj().Customer->SetAsString(kORJournalLinesTestEmployer);
  places.Obj().Number->SetAsString("1");
  places.Obj().Name->SetAsString("Verkstæði");
  places.Post();
  _TTableORJournalHead head(db_.get());
  MakeHead(head);
  head.Edit();
  head.Obj().Reference->SetAsString("R-11");
  head.Post();
  {
    _TTableORJournalLine lines(db_.get());
    lines.Open();
    lines.LinkMaster(&head);
    lines.Insert();
    lines.Obj().Supporter->SetAsString(kORJournalLinesTestMember);
    lines.Obj().Fund1Amount->SetAsFloat(100);
    lines.Post();
  }
  // The person look-ups are switched on before the table is reopened, so that they are active when
  // the row is read and the two name fields can be filled.
  head.EmployerPerson().SetActive(true);
  head.WorkplacePerson().SetActive(true);
  head.Close();
  head.Open();
  head.First();
  EXPECT_EQ(_BOff_(head.FieldByNameZv("Name")->AsString()), std::string("Aðili ") + kORJournalLinesTestEmployer);
  EXPECT_EQ(_BOff_(head.FieldByNameZv("WorkplaceName")->AsString()), "Verkstæði");
  EXPECT_EQ(head.FieldByNameZv("WorkplaceCRMLinkType_")->AsInteger(), 5);

  // A line read on its own finds its head's values through its private copy of the head.
  _TTableORJournalLine lines(db_.get());
  // No LinkMaster here, unlike the table that wrote the line, so the Head fields have to come from
  // the line's own HeadId.
  lines.MemberPerson().SetActive(true);
  lines.Open();
  lines.First();
  ASSERT_FALSE(lines.Eof());
  EXPECT_EQ(_BOff_(lines.FieldByNameZv("Name")->AsString()), std::string("Aðili ") + kORJournalLinesTestMember);
  EXPECT_EQ(_BOff_(lines.FieldByNameZv("HeadCustomer")->AsString()), kORJournalLinesTestEmployer);
  EXPECT_EQ(lines.FieldByNameZv("HeadDateTo")->AsInteger(), ORJournalLinesTestD(2024, 11, 30));
  EXPECT_EQ(_BOff_(lines.FieldByNameZv("HeadReferance")->AsString()), "R-11");
  EXPECT_EQ(_BOff_(lines.FieldByNameZv("HeadWorkPlaceID")->AsString()), "1");
  EXPECT_EQ(_BOff_(lines.FieldByNameZv("MembershipCompany")->AsString()), "EFLING");
}

TEST_F(ORJournalLines, TheFundViewAndThePeriodFiltersPickTheirLines) {
  for (const char* code : {"F1", "O1", "S1"}) {
    _TTableDoFund funds(db_.get());
    funds.Open();
    funds.Insert();
    funds.Obj().FundCode->SetAsString(code);
    funds.Obj().Name->SetAsString(std::string("Sjóður ") + code);
    funds.Post();
  }
  // The slots' fund codes lie two settings apart, from 24704 on: F1 is in slot 1 and S1 in slot 2.
  // O1 exists as a fund but is given no slot.
  db_->SetGeCtrlString(24704, "F1");
  db_->SetGeCtrlString(24706, "S1");
  // A November and a December journal, each with a line for the member.
  _TTableORJournalHead head(db_.get());
  _TTableORJournalLine lines(db_.get());
  lines.Open();
  lines.LinkMaster(&head);
  MakeHead(head);
  const int32_t november = head.Obj().RecordId->AsInteger();
  head.Insert();
  head.Obj().DateFrom->SetAsInteger(ORJournalLinesTestD(2024, 12, 1));
  head.Obj().Customer->SetAsString(kORJournalLinesTestEmployer);
  head.Post();
  const int32_t december = head.Obj().RecordId->AsInteger();
  for (int32_t id : {november, december}) {
    // The lines are linked to this head table, so it is moved to the right journal before a line
    // is inserted; index 0 finds it by RecordId.
    head.SetIndexNumber(0);
    ASSERT_TRUE(head.Findkey({Variant(id)}));
    lines.Insert();
    lines.Obj().HeadId->SetAsInteger(id);
    lines.Obj().Supporter->SetAsString(kORJournalLinesTestMember);
    lines.Obj().DateFrom->SetAsInteger(head.Obj().DateFrom->AsInteger());
    // Here the number is the slot, not a place in the view: November gets 100 for F1 and 10 for
    // S1, December 200 and 20.
    lines.SetFundsAmount(1, id == november ? 100 : 200);
    lines.SetFundsAmount(2, id == november ? 10 : 20);
    lines.Post();
  }
  // Link and range are both dropped; otherwise the lines would stay confined to the journal the
  // head stands on, and the filters below could not show both.
  lines.LinkMaster(nullptr);
  lines.CancelRange();

  // The view over all funds in code order: F1, O1 (in no slot), S1.
  EXPECT_EQ(lines.PrepareViewFunds(), 3);
  EXPECT_EQ(lines.GetViewFunds(2).StringTag, "O1");
  EXPECT_EQ(lines.GetViewFunds(3).StringTag2, "Sjóður S1");
  EXPECT_FALSE(lines.GetViewFunds(4).Active());
  // Place 4 is past the three funds but still valid, and simply inactive; place 11 is out of range
  // and throws.
  EXPECT_THROW(lines.GetViewFunds(11), EzvDatabaseError);
  lines.SetIndexNumber(0);
  lines.First();
  EXPECT_DOUBLE_EQ(lines.FieldByNameZv("Fund_1")->AsFloat(), 100);
  EXPECT_DOUBLE_EQ(lines.FieldByNameZv("Fund_2")->AsFloat(), 0);
  // Places in the view and slots on the line differ: S1 is third in the view but lies in slot 2,
  // so Fund_3 shows 10. O1 has no slot and shows 0.
  EXPECT_DOUBLE_EQ(lines.FieldByNameZv("Fund_3")->AsFloat(), lines.GetFundsAmount(2));
  EXPECT_DOUBLE_EQ(lines.GetFundsAmount(2), 10);
  // Preparing the view for one fund replaces the earlier view: S1 moves to place 1, and place 2 is
  // no longer active.
  EXPECT_EQ(lines.PrepareViewFundsForFund("S1"), 1);
  lines.First();
  EXPECT_DOUBLE_EQ(lines.FieldByNameZv("Fund_1")->AsFloat(), 10);
  EXPECT_FALSE(lines.GetViewFunds(2).Active());

  const auto heads = [&] {
    std::vector<int32_t> got;
    for (lines.First(); !lines.Eof(); lines.Next()) got.push_back(lines.Obj().HeadId->AsInteger());
    return got;
  };
  // Lowest and Highest are the head ids at the two ends of the period's journals. When the fund
  // has no slot or no dates are given, they come back as the largest int32_t and 0, though the
  // lines differ: none in the first case, all in the second.
  struct Case {
    const char* Name;
    const char* Fund;
    int32_t From, To;
    std::vector<int32_t> Want;
    int32_t Lowest, Highest;
  } cases[] = {
      {"December", "", ORJournalLinesTestD(2024, 12, 1), ORJournalLinesTestD(2024, 12, 31), {december}, december, december},
      {"both months, holding S1", "S1", ORJournalLinesTestD(2024, 11, 1), ORJournalLinesTestD(2024, 12, 31), {november, december}, november, december},
      {"a fund in no slot", "O1", ORJournalLinesTestD(2024, 11, 1), ORJournalLinesTestD(2024, 12, 31), {}, std::numeric_limits<int32_t>::max(), 0},
      {"no dates: the filter goes", "", 0, 0, {november, december}, std::numeric_limits<int32_t>::max(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Both start at -1, a value no case expects, so the call has to set them even when it finds
    // nothing.
    int32_t lowest = -1, highest = -1;
    lines.PrepareFilterHeadPeriodFilter(c.Fund, c.From, c.To, lowest, highest);
    EXPECT_EQ(heads(), c.Want);
    EXPECT_EQ(lowest, c.Lowest);
    EXPECT_EQ(highest, c.Highest);
  }
  // The member's lines from a date on; an empty member lifts it.
  lines.PrepareFilterHeadPeriodFilter(kORJournalLinesTestMember, ORJournalLinesTestD(2024, 12, 1));
  EXPECT_EQ(heads(), std::vector<int32_t>{december});
  lines.PrepareFilterHeadPeriodFilter("", 0);
  EXPECT_EQ(heads(), (std::vector<int32_t>{november, december}));
}

TEST_F(ORJournalLines, APostedJournalShowsTheDayItWasPaidOnToTheUnion) {
  db_->SetGeCtrlString(24705, "Félagsgjald");
  // Link says whether the journal has a bank transaction at all. LineLink chooses how the payment
  // line is reached from it: by a row in the link table, or by the line's own LinkID.
  struct Case {
    const char* Name;
    bool Link, LineLink;
    int32_t Paid;
  } cases[] = {
      {"through the payment line's link", true, true, ORJournalLinesTestD(2024, 12, 12)},
      {"through the payment line's own link id", true, false, ORJournalLinesTestD(2024, 12, 13)},
      {"no bank transaction", false, false, 0},
  };
  // Raised for each case, so the payment line of one case cannot be reached from the journal of
  // another.
  int32_t bankTrans = 500;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ++bankTrans;
    _TTableORPostedJournalHead head(db_.get());
    MakeHead(head);
    const int32_t batch = head.Obj().BatchId->AsInteger();
    if (c.Link) {
      _TTableORJournalBankTransLink links(db_.get());
      links.Open();
      links.Insert();
      links.Obj().BankTransRecordId->SetAsInteger(bankTrans);
      links.Obj().JournalBatchID->SetAsInteger(batch);
      links.Post();
      _TTableGePaymentBatchLine payments(db_.get());
      // Both updates are switched off because the line is written alone: this test makes no
      // payment batch for HeadId 1 that could be brought up to date.
      payments.UpdateHead = payments.UpdateLinkedRecords = false;
      payments.Open();
      payments.Insert();
      payments.Obj().HeadId->SetAsInteger(1);
      // With a link row in use the line's own LinkID is 0, so the date can be reached in one way
      // only and each case tests its own path.
      payments.Obj().LinkID->SetAsInteger(c.LineLink ? 0 : bankTrans);
      payments.Obj().PaymentDate->SetAsInteger(c.Paid);
      payments.Post();
      if (c.LineLink) {
        _TTableGePaymentBatchLineLink lineLinks(db_.get());
        lineLinks.Open();
        lineLinks.Insert();
        lineLinks.Obj().BatchType->SetAsInteger(0);
        lineLinks.Obj().SourceID->SetAsInteger(bankTrans);
        lineLinks.Obj().PaymentBatchLineID->SetAsInteger(payments.Obj().LineId->AsInteger());
        lineLinks.Post();
      }
    }
    head.Close();
    head.Open();
    head.SetIndexNumber(_TTableORJournalHead::kByBatch);
    ASSERT_TRUE(head.Findkey({Variant(batch)}));
    EXPECT_EQ(head.FieldByNameZv("PaidToUnion")->AsInteger(), c.Paid);
  }
  // A posted line shows its head's settle status (no ledger row: settled) and the settings'
  // headings, "-" for a column without one.
  _TTableORPostedJournalHead head(db_.get());
  MakeHead(head);
  _TTableORPostedJournalLine lines(db_.get());
  lines.Open();
  lines.Insert();
  lines.Obj().HeadId->SetAsInteger(head.Obj().RecordId->AsInteger());
  lines.Obj().Supporter->SetAsString(kORJournalLinesTestMember);
  lines.Post();
  EXPECT_EQ(lines.FieldByNameZv("SettleStatus")->AsInteger(), 2);
  EXPECT_EQ(lines.FieldByNameZv("HeadSettledStatus")->AsInteger(), 2);
  EXPECT_EQ(lines.GetFunds(1).DisplayLabel(), "Félagsgjald");
  // Headings sit next to the codes, 24705 for slot 1 and two further for each slot. Only the first
  // is set in this test, so slot 3 has none.
  EXPECT_EQ(lines.GetFunds(3).DisplayLabel(), "-");
}

// A claim journal names in its reference the number of the member-payment journal it was made
// from; the day that journal's transfer went out is shown only when one journal holds the number.
TEST_F(ORJournalLines, AClaimJournalShowsTheDayItsMemberPaymentJournalWasTransferred) {
  _TTableMEPostedPaymentHead payments(db_.get());
  payments.Open();
  _TTableBATransSetup transfers(db_.get());
  transfers.Open();
  // Journal 70 alone, transferred on 12.12.2024; journal 71 twice, each transferred.
  for (auto [number, paid] : {std::pair{70, ORJournalLinesTestD(2024, 12, 12)}, std::pair{71, ORJournalLinesTestD(2024, 12, 13)},
                              std::pair{71, ORJournalLinesTestD(2024, 12, 14)}}) {
    payments.Insert();
    payments.FieldByNameZv("JournalFixedSeqNumber")->SetAsInteger(number);
    payments.Post();
    transfers.Insert();
    // The transfer names the payment journal by RecordId, which is there after Post, and not by
    // the number 70 or 71. Each of the two journals numbered 71 thus has a transfer of its own.
    transfers.FieldByNameZv("PaymentHeadRecordId")->SetAsInteger(payments.FieldByNameZv("RecordId")->AsInteger());
    transfers.FieldByNameZv("ActualPaymentDate")->SetAsInteger(paid);
    transfers.Post();
  }
  // Reference 71 fits two journals, 72 fits none and 7x is no number; all three show 0, not one of
  // the dates and not an error.
  struct Case {
    const char* Reference;
    int32_t Paid;
  } cases[] = {{"70", ORJournalLinesTestD(2024, 12, 12)}, {"71", 0}, {"72", 0}, {"7x", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Reference);
    _TTableORPostedJournalHead head(db_.get());
    MakeHead(head, 5);
    head.Edit();
    head.Obj().Reference->SetAsString(c.Reference);
    head.Post();
    const int32_t batch = head.Obj().BatchId->AsInteger();
    head.Close();
    head.Open();
    head.SetIndexNumber(_TTableORJournalHead::kByBatch);
    ASSERT_TRUE(head.Findkey({Variant(batch)}));
    EXPECT_EQ(head.FieldByNameZv("PaidToUnion")->AsInteger(), c.Paid);
  }
}

TEST_F(ORJournalLines, EachLineKeepsItsOwnMemoAndLogRows) {
  for (bool posted : {false, true}) {
    SCOPED_TRACE(posted ? "posted" : "open");
    // Held by the open classes' pointers, so one set of steps serves both kinds; the posted head
    // and line derive from the open ones.
    std::unique_ptr<_TTableORJournalHead> head =
        posted ? std::unique_ptr<_TTableORJournalHead>(std::make_unique<_TTableORPostedJournalHead>(db_.get()))
               : std::make_unique<_TTableORJournalHead>(db_.get());
    MakeHead(*head);
    std::unique_ptr<_TTableORJournalLine> lines =
        posted ? std::unique_ptr<_TTableORJournalLine>(std::make_unique<_TTableORPostedJournalLine>(db_.get()))
               : std::make_unique<_TTableORJournalLine>(db_.get());
    lines->Open();
    lines->LinkMaster(head.get());
    std::vector<int32_t> ids;
    for (const char* member : {kORJournalLinesTestMember, kBlockedMember}) {
      lines->Insert();
      lines->Obj().Supporter->SetAsString(member);
      lines->Obj().Fund1Amount->SetAsFloat(1000);
      lines->FieldByNameZv("MemoText")->SetAsString(std::string("Athugasemd ") + member);
      lines->Post();
      ids.push_back(lines->Obj().LineId->AsInteger());
      _TTableORCustmrwezenLog log(db_.get());
      log.Open();
      log.Insert();
      // Log rows name a line by its id and by whether it is posted. Both are needed, since the
      // open and the posted pass write to the same log table.
      log.Obj().JorunalLinePosted->SetAsInteger(posted ? 1 : 0);
      log.Obj().JorunalLineId->SetAsInteger(ids.back());
      log.Post();
    }
    // Without ids that are set and different, the memos and log rows of the two lines would share
    // a key, and the checks below would prove nothing.
    ASSERT_NE(ids[0], 0);
    ASSERT_NE(ids[0], ids[1]);
    const int32_t headId = head->Obj().RecordId->AsInteger();
    // The memo store ends a text with a line break.
    EXPECT_EQ(GetGeMemo(*db_, lines->TableID(), headId, ids[0], 101), std::string("Athugasemd ") + kORJournalLinesTestMember + "\r\n");
    EXPECT_EQ(GetGeMemo(*db_, lines->TableID(), headId, ids[1], 101), std::string("Athugasemd ") + kBlockedMember + "\r\n");
    // A line's delete takes its memo and log rows, and only its own.
    lines->First();
    // Makes sure the cursor is on the first line before Delete, which removes whatever row it
    // stands on.
    ASSERT_EQ(lines->Obj().LineId->AsInteger(), ids[0]);
    lines->Delete();
    EXPECT_EQ(GetGeMemo(*db_, lines->TableID(), headId, ids[0], 101), "");
    EXPECT_NE(GetGeMemo(*db_, lines->TableID(), headId, ids[1], 101), "");
    const auto logRows = [&](int32_t id) {
      return Count<_TTableORCustmrwezenLog>(*db_, [&](_TTableORCustmrwezenLog& l) {
        return l.Obj().JorunalLinePosted->AsInteger() == (posted ? 1 : 0) && l.Obj().JorunalLineId->AsInteger() == id;
      });
    };
    EXPECT_EQ(logRows(ids[0]), 0);
    EXPECT_EQ(logRows(ids[1]), 1);
  }
}

// One user deletes a journal while another adds a line to it through the journal on his screen,
// released together: the delete takes the line with the journal, or the line waits and is refused
// as the journal is gone, or the delete is refused while the line is written and both stay; never
// a line left of a journal that is gone (before, about one round in twenty left one).
TEST_F(ORJournalLines, AJournalDeletedWhileAnotherUserAddsALineLeavesNoLineOfIt) {
  // Prepare stores the round's head id here; both stations and Check then look up the same journal
  // by it.
  std::map<int, int32_t> heads;
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "journal", TwoUserRounds(),
      {.Prepare =
           [&](int round) {
             _TTableORJournalHead head(db_.get());
             MakeHead(head);
             heads[round] = head.Obj().RecordId->AsInteger();
           },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             // Each station opens its own connection under its own user name, so the two meet in
             // the database and share no table object.
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             _TTableORJournalHead head(db.get());
             head.Open();
             head.SetIndexNumber(0);
             // Answer 4 means the station never got as far as the race. Check accepts only 0 and
             // 1, so such a round counts as failed.
             if (!head.Findkey({Variant(heads[round])})) return 4;
             if (station == 0) {
               // Called once the journal is found and just before the delete, so that what
               // overlaps with the other station is the delete itself.
               together();
               try {
                 head.Delete();
               } catch (const std::exception& e) {
                 return StationRefusal(*db, e, "Annar notandi er að bóka skjalið.", station, round, "the delete");
               }
               return 0;
             }
             _TTableORJournalLine lines(db.get());
             lines.Open();
             lines.LinkMaster(&head);
             try {
               lines.Insert();
               lines.Obj().Supporter->SetAsString(kORJournalLinesTestMember);
               lines.Obj().Fund1Amount->SetAsFloat(1000);
               // The line is validated before the signal, so an ordinary mistake in it gives 4 and
               // is not taken for a refusal caused by the race.
               lines.Validate(nullptr);
             } catch (const std::exception& e) {
               std::fprintf(stderr, "the line before the write: %s\n", e.what());
               return 4;
             }
             together();
             try {
               lines.Post();
             } catch (const std::exception& e) {
               return StationRefusal(*db, e, "Skjalinu hefur verið eytt af öðrum notanda.", station, round, "the line");
             }
             return 0;
           },
       .Check = [&](int round, int first, int second) -> std::string {
         const int left = Count<_TTableORJournalLine>(
             *db_, [&](_TTableORJournalLine& t) { return t.Obj().HeadId->AsInteger() == heads[round]; });
         _TTableORJournalHead head(db_.get());
         head.Open();
         head.SetIndexNumber(0);
         const bool there = head.Findkey({Variant(heads[round])});
         // The delete succeeded, so head and lines must be gone. The other station may answer 0,
         // its line having been written first and deleted along with the journal, or 1, its line
         // having been refused.
         const bool deleted = first == 0 && !there && left == 0 && (second == 0 || second == 1);
         // The delete was refused, which is accepted only if the line got in: answers 1 and 0, the
         // journal there and exactly one line. If both were refused the round fails.
         const bool kept = first == 1 && second == 0 && there && left == 1;
         if (deleted || kept) return "";
         return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", journal " +
                (there ? "there" : "gone") + ", " + std::to_string(left) + " lines of it";
       }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing
