// The satellites of the customer file: member counts of workplaces, the names a division shows,
// the contact table named after its owner's register, customers' network addresses, vehicles'
// running numbers and the deletion of an interest note with its lines.
#include "tables/ar/ar_contacts.h"
#include "tables/ar/ar_interest.h"
#include "tables/ar/ar_vehicles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "engine/zv_field.h"
#include "foundation/packed_dates.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/memo_services.h"
#include "engine/table_ids.h"
#include "tables/or/or_member_tables.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/ar/company_fixture.h"

namespace zv::testing {
namespace {

// Checks the small tables around a customer: workplaces, contacts, vehicles, network addresses and
// interest notes. Each test stores its own rows through db_, then reads a calculated field, a
// label or a row count back. The deletion tests put open and posted lines under the same head id,
// so a delete that reaches into the wrong file changes a count. The last test lets two users post
// the same contact at once and judges each round by both answers and by what was stored.
class SatelliteTest : public CompanyTest {
protected:
  // All careers start on 1 January 2020. A dateTo of 0 leaves the career without an end, and the
  // member count below takes such a member as present.
  void AddCareer(const char* member, const char* company, const char* workplace, uint32_t dateTo) {
    _TTableORMemCareer t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Member->SetAsString(member);
    t.Obj().Company->SetAsString(company);
    t.Obj().Workplace->SetAsString(workplace);
    t.Obj().DateFrom->SetAsDate(PackDate(2020, 1, 1));
    t.Obj().DateTo->SetAsDate(dateTo);
    t.Post();
  }
  void AddWorkplace(const char* customer, const char* number) {
    _TTableARWorkPlace t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Customer->SetAsString(customer);
    t.Obj().Number->SetAsString(number);
    t.Obj().Name->SetAsString("Vinnustaður");
    t.Post();
  }
};

TEST_F(SatelliteTest, AWorkplaceCountsItsMembersOnceHoweverOftenItIsAskedTo) {
  AddWorkplace("17", "1");
  AddWorkplace("17", "2");
  AddCareer("101", "17", "1", 0);
  AddCareer("102", "17", "1", 0);
  AddCareer("103", "17", "1", PackDate(2023, 5, 31));  // ended: not counted
  // Workplace 2 here belongs to company 18. A count that matched the workplace number alone would
  // give 17's workplace 2 one member instead of 0.
  AddCareer("104", "18", "2", 0);
  _TTableARWorkPlace t(db_.get());
  t.Open();
  // The field is fetched once and read in both rounds, so a second activation must leave this same
  // field object in use.
  TzvField* count = t.FieldByNameZv("MemberCount");
  count->SetActive(true);
  // The second round shows that activating again does not count twice: members 101 and 102 must
  // still give 2, not 4.
  for (int call = 1; call <= 2; ++call) {
    t.ActivateMemberCount();
    // Index 1 is the one searched by customer and workplace number together, so it is chosen
    // before the two-part key is looked up.
    t.SetIndexNumber(1);
    ASSERT_TRUE(t.Findkey({Variant("17"), Variant("1")}));
    EXPECT_EQ(count->AsInteger(), 2) << "call " << call;
    ASSERT_TRUE(t.Findkey({Variant("17"), Variant("2")}));
    EXPECT_EQ(count->AsInteger(), 0) << "call " << call;
  }
}

TEST_F(SatelliteTest, AContactTableIsNamedAfterItsOwnersRegister) {
  struct Case {
    int Type;
    const char* Caption;
    const char* Name;
  };
  const Case cases[] = {{0, "Skuldunautur", "Tengiliðir skuldunauta"},
                        {2, "Félagi", "Tengiliðir félaga"},
                        {3, "Styrkþegi", "Tengiliðir styrkþega"}};
  for (const Case& c : cases) {
    _TTableARContact t(db_.get());
    // The owner's type is set before Open, and the caption and table name are read right after it.
    // A new table object for each case keeps one type's names from carrying over to the next.
    t.SetConnectFromType(c.Type);
    t.Open();
    EXPECT_EQ(t.Obj().Customer->DisplayLabel(), c.Caption);
    EXPECT_EQ(t.DisplayName(), c.Name);
  }
}

TEST_F(SatelliteTest, VehiclesAreNumberedAndAddressesShowTheirCustomer) {
  _TTableARVehicle v(db_.get());
  v.Open();
  for (int32_t expected : {1, 2}) {
    v.Insert();
    // The number is already there after Insert, before the post. The second vehicle gets 2 because
    // the first was posted in between.
    EXPECT_EQ(v.Obj().TransactionNumber->AsInteger(), expected);
    v.Obj().Customer->SetAsString("17");
    v.Post();
  }
  EXPECT_FALSE(v.Obj().Integer1->VisibleSystemState());
  _TTableARCustIP ip(db_.get());
  ip.Open();
  ip.Insert();
  // This test stores no customer with this number, so the name column has to answer with an empty
  // text rather than fail.
  ip.Obj().CustomerNumber->SetAsString("987654");
  ip.Obj().IP->SetAsString("10.0.0.7");
  ip.Post();
  ip.FieldByNameZv("CustName")->SetActive(true);
  ip.First();
  EXPECT_EQ(ip.FieldByNameZv("CustName")->AsString(), "");
  // The blank at the end belongs to the expected label.
  EXPECT_EQ(ip.FieldByNameZv("CustName")->DisplayLabel(), "Nafn ");
}

TEST_F(SatelliteTest, DeletingAPostedNoteLeavesOpenLinesOfTheSameHeadIdAlone) {
  // Takes the base table type and sets fields by name, so one helper serves both the open and the
  // posted line table.
  auto addLine = [&](TzvTable& lines, int32_t headId, int32_t sequence) {
    lines.Insert();
    lines.FieldByNameZv("HeadId")->SetAsInteger(headId);
    lines.FieldByNameZv("SequenceNumber")->SetAsInteger(sequence);
    lines.FieldByNameZv("Customer")->SetAsString("17");
    lines.Post();
  };
  // Walks the table from the first row, so it also moves the position of the table it is given.
  auto count = [&](TzvTable& lines) {
    int n = 0;
    for (lines.First(); !lines.Eof(); lines.Next()) ++n;
    return n;
  };
  _TTableARPostedInterestHead head(db_.get());
  head.Open();
  head.Insert();
  head.Obj().Customer->SetAsString("17");
  head.Obj().InterestNoteNumber->SetAsInteger(9);
  head.Post();
  const int32_t id = head.Obj().RecordId->AsInteger();
  _TTableARPostedInterestLine posted(db_.get());
  posted.Open();
  _TTableARInterestLine open(db_.get());
  open.Open();
  // The posted file gets sequence 1 and 2 for the head and one line for id + 1; the open file gets
  // one line under the head's id. Deleting the posted head must take exactly the first two, which
  // leaves 1 and 1.
  for (int32_t seq : {1, 2}) addLine(posted, id, seq);
  addLine(open, id, 1);
  addLine(posted, id + 1, 1);
  head.Delete();
  EXPECT_EQ(count(posted), 1);
  EXPECT_EQ(count(open), 1);
  // The only head stored was the deleted one, so the table is at its end straight after First.
  head.First();
  EXPECT_TRUE(head.Eof());
}

// An open note takes its open lines and its memos; a posted note of the same record id keeps its
// memo and its lines.
TEST_F(SatelliteTest, DeletingAnOpenNoteTakesItsLinesAndMemosOnly) {
  auto addLine = [&](TzvTable& lines, int32_t headId, int32_t sequence) {
    lines.Insert();
    lines.FieldByNameZv("HeadId")->SetAsInteger(headId);
    lines.FieldByNameZv("SequenceNumber")->SetAsInteger(sequence);
    lines.FieldByNameZv("Customer")->SetAsString("17");
    lines.Post();
  };
  auto count = [&](TzvTable& lines) {
    int n = 0;
    for (lines.First(); !lines.Eof(); lines.Next()) ++n;
    return n;
  };
  _TTableARInterestHead head(db_.get());
  head.Open();
  head.Insert();
  head.Obj().Customer->SetAsString("17");
  head.Post();
  const int32_t id = head.Obj().RecordId->AsInteger();
  _TTableARPostedInterestHead posted(db_.get());
  posted.Open();
  posted.Insert();
  posted.Obj().Customer->SetAsString("17");
  posted.Post();
  const int32_t pid = posted.Obj().RecordId->AsInteger();
  // Each note is the first in its own file, which is what gives them equal ids. With different ids
  // the checks below would pass even for a delete that ignored the table.
  ASSERT_EQ(id, pid) << "the case needs both notes under one record id";
  // Two memos of the open note differ in their last two key numbers, 0 and 0 against 3 and 1, and
  // both must go. The third has the same record id under the posted table and must stay.
  InsertUpdateGeMemo(*db_, IDTABLEARINTERESTHEAD, id, 0, 0, "Athugasemd", 1);
  InsertUpdateGeMemo(*db_, IDTABLEARINTERESTHEAD, id, 3, 1, "Önnur", 1);
  InsertUpdateGeMemo(*db_, IDTABLEARPOSTEDINTERESTHEAD, pid, 0, 0, "Bókuð", 1);
  _TTableARInterestLine open(db_.get());
  open.Open();
  _TTableARPostedInterestLine plines(db_.get());
  plines.Open();
  for (int32_t seq : {1, 2}) addLine(open, id, seq);
  addLine(open, id + 1, 1);
  // A posted line under the very id that is deleted among the open notes; a count of 0 would mean
  // the delete crossed into the posted file.
  addLine(plines, id, 1);
  head.Delete();
  EXPECT_EQ(count(open), 1);
  EXPECT_EQ(count(plines), 1);
  // A memo that is not there reads as an empty text, so this stands for deleted.
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEARINTERESTHEAD, id, 0, 0), "");
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEARINTERESTHEAD, id, 3, 1), "");
  EXPECT_NE(GetGeMemo(*db_, IDTABLEARPOSTEDINTERESTHEAD, pid, 0, 0), "");
  head.First();
  EXPECT_TRUE(head.Eof());
}

// Two users adding one contact number to one customer at the same moment, each past the
// validation before the other wrote: stored once, the later user meets the validation's words,
// not the record manager's duplicate key.
TEST_F(SatelliteTest, OneContactAddedTwiceAtOnceIsStoredOnceAndRefusedInWords) {
  // The contacts below all belong to customer 17, who is stored once before the rounds start.
  _TTableARCustomer customers(db_.get());
  customers.Open();
  customers.Insert();
  customers.Obj().Number->SetAsString("17");
  customers.Obj().Name->SetAsString("Jón");
  customers.Post();
  constexpr const char* kTaken = "Þegar er tengiliður með þetta númer.";
  // A new number for each round, 40, 41 and so on, so a contact left by one round can neither
  // block nor be counted in the next.
  auto number = [](int round) { return std::to_string(40 + round); };
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "contacts", TwoUserRounds(),
      {.Prepare = nullptr,
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             // Each station works on its own connection under its own user name, not on the
             // fixture's db_.
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             try {
               _TTableARContact t(db.get());
               t.Open();
               t.Insert();
               t.Obj().Customer->SetAsString("17");
               t.Obj().Number->SetAsString(number(round));
               t.Obj().Name->SetAsString(station == 0 ? "Anna" : "Björn");
               // Both stations validate before either has posted, so both pass. together then
               // brings them to the same point, and only a check made during Post can still refuse
               // one.
               t.Validate(nullptr);
               together();
               t.Post();
               return 0;
             } catch (const std::exception& e) {
               return StationRefusal(*db, e, kTaken, station, round);
             }
           },
       .Check =
           [&](int round, int first, int second) {
             _TTableARContact rows(db_.get());
             const int stored = CountStored(rows, [&](_TTableARContact& t) { return _BOff(t.Obj().Number->AsString()) == number(round); });
             // A round holds when one station stored its contact, the other was refused in the
             // expected words, and exactly one row has the number.
             return OneTakenOneRefused(first, second, stored, 1);
           }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing
