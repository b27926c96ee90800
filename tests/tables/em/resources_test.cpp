// Resources: the rules in room or sub-resource wording, a booked room neither deleted nor
// renumbered, the lookup of the link number by the linked type, the group's values shown with the
// resource; a group's memo and parent name, and its default booking-period group checked; two
// users numbering one room, or coding one room type, at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "engine/table_ids.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_resources.h"
#include "tables/ge/ge_groups.h"
#include "tables/ge/memo_services.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/em/em_fixture.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv::testing {
namespace {

class Resources : public BookingTest {
protected:
  // Needs hotel_ to be set already. The description is built from the code, so DBL reads "Flokkur
  // DBL", which a later test expects to see on the room.
  void Group(const char* id, int32_t type, const char* parent = "") {
    _TTableEMResourceGroup t(db_.get());
    t.Open();
    t.Insert();
    t.FieldByNameZv("GroupId")->SetAsString(id);
    t.FieldByNameZv("Description")->SetAsString(std::string("Flokkur ") + id);
    t.FieldByNameZv("OwnerRecordId")->SetAsInteger(hotel_);
    t.FieldByNameZv("ResourceType")->SetAsInteger(type);
    t.FieldByNameZv("ParentGroupId")->SetAsString(parent);
    t.FieldByNameZv("Color")->SetAsInteger(0x0000FF);
    t.Post();
  }
  // The type keeps the lists of general groups apart: 26 is used here for parents of room types
  // and 25 for booking periods.
  void GeneralGroup(int32_t type, const char* code, const char* name) {
    _TTableGeGroups g(db_.get());
    g.Open();
    g.Insert();
    g.Obj().GroupType->SetAsInteger(type);
    g.Obj().Group->SetAsString(code);
    g.Obj().Description->SetAsString(name);
    g.Post();
  }
  int32_t Room(const char* number, const char* group) {
    _TTableEMResource t(db_.get());
    t.Open();
    t.Insert();
    t.FieldByNameZv("Number")->SetAsString(number);
    t.FieldByNameZv("Group")->SetAsString(group);
    t.FieldByNameZv("OwnerRecordId")->SetAsInteger(hotel_);
    t.Post();
    // Read after Post, while the table still stands on the new row.
    return t.FieldByNameZv("RecordId")->AsInteger();
  }
  // The order matters: the hotel's record id goes into every group and room, the parent YF is
  // named by DBL, and the groups must exist before the rooms that name them.
  void SetUp() override {
    BookingTest::SetUp();
    hotel_ = Hotel("HOT1");
    GeneralGroup(26, "YF", "Yfirflokkur gistingar");
    Group("DBL", kEMResourceTypeHotelRoom, "YF");
    Group("SGL", kEMResourceTypeHotelRoom);
    // A group that is not of the hotel room type, so that its resources get the sub-resource
    // wording in the messages.
    Group("BIL", 2);
    Room("101", "DBL");
    Room("201", "SGL");
    Room("B1", "BIL");
  }
  // Record id of HOT1, and 0 until SetUp has run.
  int32_t hotel_ = 0;
};

TEST_F(Resources, Validation) {
  // The value is copied into the returned function, so a temporary string passed in the case table
  // stays usable.
  auto set = [](const char* field, Variant value) {
    return [=](TzvTable& t) { t.FieldByNameZv(field)->SetAsVariant(value); };
  };
  auto both = [](const char* number, const char* group) {
    return [=](TzvTable& t) {
      t.FieldByNameZv("Number")->SetAsString(number);
      t.FieldByNameZv("Group")->SetAsString(group);
    };
  };
  struct Case {
    const char* What;
    bool Edit;  // of room 101, else a new resource 102 of DBL
    std::function<void(TzvTable&)> Fill;
    std::string Message;
  };
  // Numbers are unique across all the groups of the hotel. A new 101 in DBL clashes within its own
  // type and gets the short message; 201 is held by SGL, so that type is named. Even a
  // sub-resource of BIL may not take 201, and its message uses the sub-resource wording.
  const Case cases[] = {
      {"a new room", false, [](TzvTable&) {}, ""},
      {"blank group", false, set("Group", Variant(std::string("  "))), "Skrá þarf inn forða."},
      {"unknown group", false, set("Group", Variant(std::string("SVI"))), "Forðinn SVI er ekki til."},
      {"no room number", false, set("Number", Variant(std::string(""))), "Skrá þarf inn númer herbergis."},
      {"no sub-resource number", false, both("", "BIL"), "Skrá þarf inn númer undirforða."},
      {"room number taken in the type", false, set("Number", Variant(std::string("101"))),
       "Þegar er til herbergi með þessu númeri."},
      {"room number taken in another type", false, set("Number", Variant(std::string("201"))),
       "Þegar er til herbergi með þessu númeri af tegundinni SGL."},
      {"sub-resource number of a room", false, both("201", "BIL"),
       "Þegar er til undirforði með þessu númeri af tegundinni SGL."},
      {"renumbered to a free number", true, set("Number", Variant(std::string("103"))), ""},
      {"renumbered to a taken number", true, set("Number", Variant(std::string("201"))),
       "Þegar er til herbergi með þessu númeri af tegundinni SGL."},
      {"an employee link without number", false, set("ResourceType", Variant(_cbEMRtEmployee)),
       "Það verður að skrá starfmann"},
      {"an unknown employee", false,
       [](TzvTable& t) {
         // The type says what kind of thing the number stands for, so the same X9 would be looked
         // up elsewhere under another type.
         t.FieldByNameZv("ResourceType")->SetAsInteger(_cbEMRtEmployee);
         t.FieldByNameZv("ResourceLinkNumber")->SetAsString("X9");
       },
       "Starfsmaður X9 er ekki til"},
      {"a location link without number", false, set("ResourceType", Variant(_cbEMRtLocation)),
       "Það verður að skrá staðsetningu"},
      {"an item link without number", false, set("ResourceType", Variant(_cbEMRtItem)),
       "Það verður að skrá vöru"},
      {"unknown booking period", false, set("ResourceBookingPeriod", Variant(std::string("TB"))),
       "Bókunartímabilið TB er ekki til."},
  };
  for (const Case& c : cases) {
    _TTableEMResource t(db_.get());
    t.Open();
    if (c.Edit) {
      // Index 1 goes by number and then owner, and the key has to be given in that order.
      t.SetIndexNumber(1);
      ASSERT_TRUE(t.Findkey({Variant(std::string("101")), Variant(hotel_)}));
      t.Edit();
    } else {
      // These three values make a row that passes on its own, as the first case proves with a Fill
      // that does nothing. Any refusal is therefore due to what Fill changed.
      t.Insert();
      t.FieldByNameZv("Number")->SetAsString("102");
      t.FieldByNameZv("Group")->SetAsString("DBL");
      t.FieldByNameZv("OwnerRecordId")->SetAsInteger(hotel_);
    }
    c.Fill(t);
    std::string message;
    try {
      t.Validate(nullptr);
    } catch (const std::exception& e) {
      message = e.what();
    }
    if (c.Message.empty())
      EXPECT_EQ(message, "") << c.What;
    else
      EXPECT_NE(message.find(c.Message), std::string::npos) << c.What << ": " << message;
    t.Cancel();
  }
}

// A booked room can neither go nor get another number; an unbooked one can.
TEST_F(Resources, ABookedRoomStays) {
  // The booking is made first, as the resource line below refers to it by its number.
  Book(kEMKindHotel, "H1", Day(2026, 5, 1), Day(2026, 5, 3), "HOT1");
  _TTableEMResourceBooking rb(db_.get());
  rb.Open();
  rb.Insert();
  rb.FieldByNameZv("BookingNumber")->SetAsString("H1");
  // Owner, group and code together point the booking line at room 101.
  rb.FieldByNameZv("ResourceOwnerRecId")->SetAsInteger(hotel_);
  rb.FieldByNameZv("GroupId")->SetAsString("DBL");
  rb.FieldByNameZv("ResourceCode")->SetAsString("101");
  rb.Post();
  _TTableEMResource t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  std::string error;
  // The unbooked room is tried first, which shows that CanDelete does not simply refuse every
  // room.
  ASSERT_TRUE(t.Findkey({Variant(std::string("201")), Variant(hotel_)}));
  EXPECT_TRUE(t.CanDelete(error));
  ASSERT_TRUE(t.Findkey({Variant(std::string("101")), Variant(hotel_)}));
  EXPECT_FALSE(t.CanDelete(error));
  EXPECT_EQ(error, "Ekki er hægt að fella herbergi 101 þar sem það eru komnar bókanir á það.");
  t.Edit();
  t.FieldByNameZv("Number")->SetAsString("109");
  // Validate is run twice: first to prove that it throws, then to read the words. The second block
  // alone would pass if nothing were thrown. The row stays in edit after the first refusal.
  EXPECT_THROW(t.Validate(nullptr), std::exception);
  try {
    t.Validate(nullptr);
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Ekki er leyfilegt að breyta númerinu á herbergi sem er búið að bóka á"),
              std::string::npos);
  }
  t.Cancel();
}

// The group's values are shown with the resource; the link number looks up what its type names.
TEST_F(Resources, ShownFieldsAndTheLinkLookup) {
  _TTableEMResource t(db_.get());
  // Set before Open; it is what turns the label of the number field into the one for room numbers
  // checked below.
  t.BookingType = kEMKindHotel;
  t.Open();
  // These fields belong to the group and its parent. They are switched on before the row is looked
  // up, so that they are filled when it is read.
  for (const char* name : {"ParentGroupDescription", "ParentGroupId", "GroupDescription", "Color"})
    t.FieldByNameZv(name)->SetActive(true);
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant(std::string("101")), Variant(hotel_)}));
  EXPECT_EQ(t.FieldByNameZv("GroupDescription")->AsString(), "Flokkur DBL");
  EXPECT_EQ(t.FieldByNameZv("ParentGroupId")->AsString(), "YF");
  // Reached in two steps: room 101 names the group DBL, and DBL names the parent YF, whose
  // description this is.
  EXPECT_EQ(t.FieldByNameZv("ParentGroupDescription")->AsString(), "Yfirflokkur gistingar");
  EXPECT_EQ(t.FieldByNameZv("Color")->AsInteger(), 0x0000FF);
  EXPECT_EQ(t.FieldByNameZv("Number")->DisplayLabel(), "Herbergjanúmer");
  t.Edit();
  // Remembered so that the loop can show that changing the type alters the lookup of the link
  // number and leaves the type's own lookup alone.
  const int32_t typeViewId = t.FieldByNameZv("ResourceType")->Viewid;
  // Type 0 comes last on purpose: it must bring the view back to -1, so the lookup set for the
  // type before it may not remain.
  for (const auto& [type, viewId] : {std::pair{1, 10250}, {2, 11352}, {3, 9216}, {0, -1}}) {
    t.FieldByNameZv("ResourceType")->SetAsInteger(type);
    EXPECT_EQ(t.FieldByNameZv("ResourceLinkNumber")->Viewid, viewId) << type;
    EXPECT_EQ(t.FieldByNameZv("ResourceType")->Viewid, typeViewId) << type;
  }
  t.Cancel();
}

// The group's memo goes with it and is read back; its parent is named; a default booking-period
// group that names none is reported as the new group starts.
TEST_F(Resources, AGroupsMemoParentAndDefaultPeriod) {
  {
    // The table lives in a block of its own, so it is gone before the second half opens the same
    // table again.
    _TTableEMResourceGroup t(db_.get());
    t.Open();
    // The memo and the parent's name are switched on before the lookup, or the row would be read
    // without them.
    t.FieldByNameZv("ExtraDesc")->SetActive(true);
    t.FieldByNameZv("ParentGroupDescription")->SetActive(true);
    t.SetIndexNumber(1);
    ASSERT_TRUE(t.Findkey({Variant(std::string("DBL")), Variant(hotel_)}));
    EXPECT_EQ(t.FieldByNameZv("ParentGroupDescription")->AsString(), "Yfirflokkur gistingar");
    t.Edit();
    t.FieldByNameZv("ExtraDesc")->SetAsString("Sjávarútsýni");
    t.Post();
    const int32_t id = t.FieldByNameZv("RecordId")->AsInteger();
    // The memo is kept under the table's id and the row's record id. It comes back with a line end
    // that was not typed.
    EXPECT_EQ(GetGeMemo(*db_, IDTABLEEMRESOURCEGROUP, id, 200, 0), "Sjávarútsýni\r\n");
    // Moving to a group without a memo must empty the field. Coming back to DBL then shows that
    // the text is read again for each row, now with its line end.
    ASSERT_TRUE(t.Findkey({Variant(std::string("SGL")), Variant(hotel_)}));
    EXPECT_EQ(t.FieldByNameZv("ExtraDesc")->AsString(), "");
    ASSERT_TRUE(t.Findkey({Variant(std::string("DBL")), Variant(hotel_)}));
    EXPECT_EQ(t.FieldByNameZv("ExtraDesc")->AsString(), "Sjávarútsýni\r\n");
  }
  // TB1 is created as a period and TB9 is not, so the two passes of the loop differ just in
  // whether the default exists.
  GeneralGroup(25, "TB1", "Tímabil");
  for (const auto& [period, fails] : {std::pair{"TB9", true}, {"TB1", false}}) {
    _TTableEMResourceGroup t(db_.get());
    t.Open();
    // Given before Insert because the default goes into the row as it starts; the report is
    // expected from Insert itself, with no Validate.
    t.FieldByNameZv("ResourceBookingPeriod")->SetNewRecordValue(Variant(std::string(period)));
    std::string message;
    try {
      t.Insert();
    } catch (const std::exception& e) {
      message = e.what();
    }
    EXPECT_EQ(message.find("Bókunartímabilið TB9 er ekki til.") != std::string::npos, fails) << period << message;
    // After the error the table may or may not still hold the new row, so the state is asked
    // before cancelling.
    if (t.State() == dsInsert) t.Cancel();
  }
}

// Two users storing one room number of the hotel, in one room type or in two, or one room type
// code, each past the validation before the other wrote: one is stored, the other meets the rule.
TEST_F(Resources, TwoUsersNumberingOneRoomOrCodingOneRoomTypeAtOnceStoreOne) {
  // Both the loop counter below and an input of code(), which holds it by reference. The codes
  // thus follow the case being run.
  int which = 0;
  // Gives each case its own hundred: case 1, round 4 is 604. Up to 100 rounds the cases cannot
  // meet each other's codes, nor the rooms 101 and 201 from SetUp.
  auto code = [&which](int round) { return std::to_string(500 + 100 * which + round); };
  auto field = [](TzvTable& t, const char* name) { return t.FieldByNameZv(name); };
  struct Case {
    const char* What;
    std::function<std::unique_ptr<TzvTable>(TzvDatabase*)> Make;
    std::function<void(TzvTable&, int round, int station)> Fill;
    const char* Words;
    const char* Key;  // the field holding the once-only code
  };
  // twoTypes is captured by value because it is a parameter of this outer function and ends with
  // it; the rest is captured by reference and lives as long as the test.
  auto room = [&](bool twoTypes) {
    return [&, twoTypes](TzvTable& t, int round, int station) {
      field(t, "Number")->SetAsString(code(round));
      // With two types station 0 writes to DBL and station 1 to SGL, so a rule that looked within
      // one type alone would let both rooms through.
      field(t, "Group")->SetAsString(twoTypes && station == 1 ? "SGL" : "DBL");
      field(t, "OwnerRecordId")->SetAsInteger(hotel_);
    };
  };
  const Case cases[] = {
      {"one room number in one room type", [](TzvDatabase* d) { return std::make_unique<_TTableEMResource>(d); },
       room(false), "Þegar er til herbergi með þessu númeri", "Number"},
      {"one room number in two room types", [](TzvDatabase* d) { return std::make_unique<_TTableEMResource>(d); },
       room(true), "Þegar er til herbergi með þessu númeri", "Number"},
      {"one room type code", [](TzvDatabase* d) { return std::make_unique<_TTableEMResourceGroup>(d); },
       [&](TzvTable& t, int round, int) {
         field(t, "GroupId")->SetAsString(code(round));
         field(t, "Description")->SetAsString("Tegund");
         field(t, "OwnerRecordId")->SetAsInteger(hotel_);
       },
       "Þegar er til forði með þessu númeri", "GroupId"},
  };
  // Uses the variable declared above. A new one declared in the loop would leave code() at case 0
  // throughout.
  for (which = 0; which < static_cast<int>(std::size(cases)); ++which) {
    const Case& k = cases[which];
    SCOPED_TRACE(k.What);
    const TTwoUserRounds rounds = RunTwoUserRounds(
        dir_ / ("case" + std::to_string(which)), TwoUserRounds(),
        {.Station =
             [&](int round, int station, const std::function<void()>& together) {
               const std::unique_ptr<TzvDefaultDatabase> db = Connect(station == 0 ? "anna" : "bjorn");
               const std::unique_ptr<TzvTable> t = k.Make(db.get());
               t->Open();
               // Up to here the other station has stored nothing, so an error is not the rule at
               // work. It is printed and returned as 4, apart from a refusal met in Post.
               try {
                 t->Insert();
                 k.Fill(*t, round, station);
                 t->Validate(nullptr);
               } catch (const std::exception& e) {
                 std::fprintf(stderr, "station %d before the write: %s\n", station, e.what());
                 return 4;
               }
               // Both rows have passed their validation by now, so whichever station writes second
               // has to be stopped by Post.
               together();
               try {
                 t->Post();
               } catch (const Exception& e) {
                 return StationRefusal(*db, e, k.Words, station, round);
               }
               return 0;
             },
         .Check = [&](int round, int first, int second) {
           const std::unique_ptr<TzvTable> t = k.Make(db_.get());
           // Counts by the code alone, whatever the room type, so that a room stored in both DBL
           // and SGL would show as 2.
           const int stored =
               CountStored(*t, [&](TzvTable& row) { return _BOff_(field(row, k.Key)->AsString()) == code(round); });
           return OneTakenOneRefused(first, second, stored, 1);
         }});
    EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
  }
}

}  // namespace
}  // namespace zv::testing
