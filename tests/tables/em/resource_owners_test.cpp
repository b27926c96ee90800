// Resource-group owners: the type a new owner takes, the rules of a post (number, name, and the
// department when departments are in use), a number taken by another owner refused also on an
// edit, an owner with room types kept; and the hotel counts. Two users storing one number at once
// store one owner, and the later meets the rule's words.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "engine/table_ids.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_resources.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/em/em_fixture.h"

namespace zv::testing {
namespace {

using ResourceOwners = BookingTest;

// Each case works on a table object of its own and gives its row up with Cancel, so the cases can
// reuse HOT3 and can be reordered or extended without one seeing another's row.
TEST_F(ResourceOwners, Validation) {
  const int32_t hotel = Hotel("HOT1");
  // HOT2 is the number the taken-number cases run into. It belongs to an owner other than HOT1, so
  // an edit of HOT1 can clash with it, while an edit that keeps HOT1's own number must pass.
  Hotel("HOT2");
  TzvTable& departments = db_->SharedTable(IDTABLEGEDIMENSION1);
  // D1 is open and D9 closed. The D5 that a case enters is deliberately absent here, which is what
  // makes it the unknown department.
  for (auto [number, closed] : {std::pair{"D1", false}, {"D9", true}}) {
    departments.Insert();
    departments.FieldByNameZv("Number")->SetAsString(number);
    departments.FieldByNameZv("Name")->SetAsString(number);
    departments.FieldByNameZv("Closed")->SetAsBoolean(closed);
    departments.Post();
  }
  struct Case {
    const char* What;
    bool Edit;  // of HOT1, else a new owner
    int32_t Kind;
    bool Departments;
    // Runs after the new row has its name, or after HOT1 is in edit, so it sets just what the case
    // is about.
    std::function<void(TzvTable&)> Fill;
    // Empty when the row must pass; otherwise a piece of text that the raised message has to
    // contain.
    const char* Message;
  };
  // The returned function keeps the two pointers, not copies of the text, so it must be given
  // literals or other strings that outlive the case table.
  auto set = [](const char* field, const char* value) {
    return [=](TzvTable& t) { t.FieldByNameZv(field)->SetAsString(value); };
  };
  // The kind decides the wording of a taken number: a hotel row speaks of a hotel, an undefined
  // kind of an owner. The second also enters "hot2" against the stored HOT2, so a difference in
  // case alone does not make a number free.
  const Case cases[] = {
      {"new owner", false, kEMKindHotel, false, set("Number", "HOT3"), ""},
      {"no number", false, kEMKindHotel, false, set("Number", "  "), "Nauðsynlegt að skrá númer."},
      {"no name", false, kEMKindHotel, false, [](TzvTable& t) {
         t.FieldByNameZv("Number")->SetAsString("HOT3");
         t.FieldByNameZv("Name")->SetAsString(" ");
       }, "Nauðsynlegt að skrá nafn."},
      {"hotel number taken", false, kEMKindHotel, false, set("Number", "HOT2"), "Þegar er til hótel með þessu númeri."},
      {"owner number taken", false, kEMKindUndefined, false, set("Number", "hot2"),
       "Þegar er til eigandi með þessu númeri."},
      {"edit keeping the number", true, kEMKindHotel, false, set("Name", "Hótel eitt"), ""},
      {"edit to a taken number", true, kEMKindHotel, false, set("Number", "HOT2"),
       "Þegar er til hótel með þessu númeri."},
      {"edit to a free number", true, kEMKindHotel, false, set("Number", "HOT5"), ""},
      {"no department", false, kEMKindHotel, true, set("Number", "HOT3"), "Deild verður að slá inn."},
      {"unknown department", false, kEMKindHotel, true, [](TzvTable& t) {
         t.FieldByNameZv("Number")->SetAsString("HOT3");
         t.FieldByNameZv("Dim1")->SetAsString("D5");
       }, "Innslegin deild er ekki til."},
      {"closed department", false, kEMKindHotel, true, [](TzvTable& t) {
         t.FieldByNameZv("Number")->SetAsString("HOT3");
         t.FieldByNameZv("Dim1")->SetAsString("D9");
       }, "Innslegin deild er lokuð fyrir bókun."},
      {"open department", false, kEMKindHotel, true, [](TzvTable& t) {
         t.FieldByNameZv("Number")->SetAsString("HOT3");
         t.FieldByNameZv("Dim1")->SetAsString("D1");
       }, ""},
  };
  for (const Case& c : cases) {
    // Set before the table is built and opened, because the visibility of Dim1 is checked right
    // after Open and must already follow the setting.
    db_->SetGeCtrlNumber(2, c.Departments ? 1 : 0);
    _TTableEMResourceGroupOwner t(db_.get());
    t.BookingType = c.Kind;
    t.Open();
    EXPECT_EQ(t.FieldByNameZv("Dim1")->Visible(), c.Departments) << c.What;
    if (c.Edit) {
      // The key is the record id, with no index chosen first. A missing HOT1 ends the test here,
      // as Edit would otherwise work on some other row.
      ASSERT_TRUE(t.Findkey({Variant(hotel)}));
      t.Edit();
    } else {
      t.Insert();
      // A name is filled in beforehand so that a case setting nothing but the number is not
      // refused for lacking a name.
      t.FieldByNameZv("Name")->SetAsString("Nýtt");
    }
    c.Fill(t);
    std::string message;
    // Validate reports a broken rule by throwing, so a message still empty afterwards means the
    // row passed.
    try {
      t.Validate(nullptr);
    } catch (const std::exception& e) {
      message = e.what();
    }
    if (*c.Message == 0)
      EXPECT_EQ(message, "") << c.What;
    else
      EXPECT_NE(message.find(c.Message), std::string::npos) << c.What << ": " << message;
    t.Cancel();
  }
  // The last case leaves the setting at 1; it is put back to 0 so that departments do not stay in
  // use after the loop.
  db_->SetGeCtrlNumber(2, 0);
}

TEST_F(ResourceOwners, HotelsTheirCountAndTheirDelete) {
  // -5 is a marker no record id is expected to have. It shows that a false answer leaves the
  // caller's variable as it was.
  int32_t only = -5;
  EXPECT_FALSE(GetOnlyHotelId(*db_, only));
  EXPECT_EQ(only, -5);
  _TTableEMResourceGroupOwner owners(db_.get());
  // Set before Insert, since the new row is expected to take its owner type from here without the
  // field being written.
  owners.OwnerType = 2;
  owners.Open();
  owners.Insert();
  EXPECT_EQ(owners.FieldByNameZv("OwnerType")->AsInteger(), 2);
  owners.FieldByNameZv("Number")->SetAsString("SKOLI");
  owners.FieldByNameZv("Name")->SetAsString("Skóli");
  owners.Post();
  // One owner is stored by now, but of type 2, so it must not count as a hotel.
  EXPECT_FALSE(GetOnlyHotelId(*db_, only));
  const int32_t hotel = Hotel("HOT1");
  // With the school and HOT1 stored there are two owners but one hotel, so the answer is true and
  // the id is HOT1's.
  EXPECT_TRUE(GetOnlyHotelId(*db_, only));
  EXPECT_EQ(only, hotel);
  Hotel("HOT2");
  // A second hotel ends the "only" answer, while the count, which still leaves the school out, is
  // 2.
  EXPECT_FALSE(GetOnlyHotelId(*db_, only));
  EXPECT_EQ(GetHotelCount(*db_), 2);

  _TTableEMResourceGroup groups(db_.get());
  groups.Open();
  groups.Insert();
  groups.FieldByNameZv("GroupId")->SetAsString("DBL");
  // This link by record id is what makes the hotel undeletable below; the room type needs no rooms
  // for that.
  groups.FieldByNameZv("OwnerRecordId")->SetAsInteger(hotel);
  groups.Post();
  ASSERT_TRUE(owners.Findkey({Variant(hotel)}));
  std::string error;
  EXPECT_FALSE(owners.CanDelete(error));
  EXPECT_EQ(error, "Ekki er hægt að eyða hóteli sem er tengt herbergjategundum");
  // The table still stands on the DBL row just posted, so this removes the one link and the same
  // hotel row becomes deletable.
  groups.Delete();
  // Emptied so that the last check cannot read the words of the earlier refusal.
  error.clear();
  EXPECT_TRUE(owners.CanDelete(error));
  EXPECT_EQ(error, "");
}

TEST_F(ResourceOwners, TwoUsersStoringOneHotelNumberStoreOneHotel) {
  // Each round fights over a number of its own, such as HT3 in round 3, so the hotel stored in one
  // round does not refuse both users in the next.
  auto numberOf = [](int round) { return "HT" + std::to_string(round); };
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "hotels", TwoUserRounds(),
      {.Station =
           [&](int round, int station, const std::function<void()>& together) {
             // Each station has its own connection and user; sharing one would not test two users.
             const std::unique_ptr<TzvDefaultDatabase> db = Connect(station == 0 ? "anna" : "bjorn");
             _TTableEMResourceGroupOwner t(db.get());
             t.BookingType = kEMKindHotel;
             t.Open();
             t.Insert();
             t.FieldByNameZv("Number")->SetAsString(numberOf(round));
             t.FieldByNameZv("Name")->SetAsString("Hótel " + std::to_string(station));
             t.FieldByNameZv("OwnerType")->SetAsInteger(kEMOwnerTypeHotel);
             // Called with the row filled but not yet posted, so that both stations reach Post
             // with neither hotel stored.
             together();
             try {
               t.Post();
             } catch (const Exception& e) {
               // The station's result is 0 for stored, 1 for refused in the rule's words and 3 for
               // any other engine error, which is also printed. A lock error therefore does not
               // pass as a proper refusal.
               if (e.Message.find("Þegar er til hótel með þessu númeri.") != std::string::npos) return 1;
               std::fprintf(stderr, "station %d: %s\n", station, e.Message.c_str());
               return 3;
             }
             return 0;
           },
       .Check = [&](int round, int first, int second) {
         _TTableEMResourceGroupOwner t(db_.get());
         t.Open();
         int stored = 0;
         // Adds 1 for each row with this round's number, so two stored hotels would show as 2 even
         // if both stations had reported success.
         for (t.First(); !t.Eof(); t.Next()) stored += _BOff_(t.FieldByNameZv("Number")->AsString()) == numberOf(round);
         return OneTakenOneRefused(first, second, stored, 1);
       }});
  // Every round has to hold; a single round that stored two hotels, or none, fails the test and is
  // listed.
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing
