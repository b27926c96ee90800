// Hotel price set-ups and room options: their rules (a duplicate name refused on an edit too), the
// hotel of a new set-up and of a typed owner number, the delete guard of a booked set-up and the
// delete that takes its links, options and prices along, and the facade's set-up list. Two users
// adding one name at once store one set-up.
#include "tables/em/em_hotel_setups.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "lookups/event_lookups.h"
#include "tables/em/em_least_tables.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/em/em_price_fixture.h"

namespace zv::testing {
namespace {

// Stores set-ups and options for one hotel and checks what validation, posting and deleting do to
// them and to the rows that point at them. SetUp creates that hotel, and the helpers add further
// rows, partly through the database's shared tables, whose position and range outlast a call.
// Single-user rules are read from the validation message or from a refused Post. The last test
// runs two connections against each other, since a clash between users shows up only when both are
// past validation.
class HotelSetups : public PriceTest {
protected:
  void SetUp() override {
    PriceTest::SetUp();
    hotel_ = Hotel("HOT1");
  }
  // HotelId is left out because a new set-up takes the only hotel. Call it before a second hotel
  // is added, or the row has no hotel and is refused.
  int32_t PriceSetup(const char* roomType, const char* description, int32_t maxGuests = 2) {
    _TTableEMHotelroomOptionsSelection t(db_.get());
    t.Open();
    t.Insert();
    t.FieldByNameZv("RoomTypeId")->SetAsString(roomType);
    t.FieldByNameZv("Description")->SetAsString(description);
    t.FieldByNameZv("MaxGuests")->SetAsInteger(maxGuests);
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  }
  // Writes through the shared option table and leaves it standing on the new row. An empty item
  // code is allowed, so an option needs no item.
  int32_t Option(const char* name, const char* item = "") {
    TzvTable& t = db_->SharedTable(IDTABLEEMROOMOPTIONS);
    t.Insert();
    t.FieldByNameZv("OptionName")->SetAsString(name);
    t.FieldByNameZv("ItemCode")->SetAsString(item);
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  }
  void Row(int32_t tableId, std::initializer_list<std::pair<const char*, int32_t>> values) {
    TzvTable& t = db_->SharedTable(tableId);
    t.Insert();
    for (const auto& [name, value] : values) t.FieldByNameZv(name)->SetAsInteger(value);
    t.Post();
  }
  // Walks the whole table. The range is cancelled and the index put back to 0 first, as either may
  // have been left changed by a delete or another helper; afterwards the shared table stands at
  // its end.
  int32_t Count(int32_t tableId, const char* field, int32_t value) {
    TzvTable& t = db_->SharedTable(tableId);
    t.CancelRange();
    t.SetIndexNumber(0);
    int32_t n = 0;
    for (t.First(); !t.Eof(); t.Next()) n += t.FieldByNameZv(field)->AsInteger() == value ? 1 : 0;
    return n;
  }
  // Record id of the only hotel at the start of each test, compared with what the tables fill in
  // by themselves.
  int32_t hotel_ = 0;
};

TEST_F(HotelSetups, RulesOfASetup) {
  // The id of this set-up is kept for the edit cases. The second one exists so that an edit has a
  // taken name to run into.
  const int32_t stored = PriceSetup("DBL", "Herbergi");
  PriceSetup("DBL", "Herbergi með morgunverði");
  struct TCase {
    const char* What;
    bool Edit;  // the stored set-up "Herbergi", else a new one
    const char* RoomType;
    const char* Description;
    int32_t MaxGuests;
    const char* Message;
  };
  // A name is taken within one room type only, so "Herbergi" is free under SGL. An edit that keeps
  // its name must not meet itself as a duplicate. Guests are tried on both sides of the limit: 0
  // is refused and 1 passes.
  const TCase cases[] = {
      {"a new set-up of a taken name", false, "DBL", "Herbergi", 2,
       "Til er verðuppsetning fyrir herbergjategundina DBL með lýsingunni Herbergi"},
      {"the same name of another room type", false, "SGL", "Herbergi", 2, ""},
      {"a stored set-up renamed to a taken name", true, "DBL", "Herbergi með morgunverði", 2,
       "Til er verðuppsetning fyrir herbergjategundina DBL með lýsingunni Herbergi með morgunverði"},
      {"a stored set-up keeping its name", true, "DBL", "Herbergi", 3, ""},
      {"a room type of spaces", false, "   ", "Herbergi", 2, "Nauðsynlegt að skrá tegund herbergis."},
      {"no description", false, "DBL", "", 2, "Nauðsynlegt að skrá lýsingu."},
      {"no guests", false, "DBL", "Svíta", 0, "Gestafjöldi verður að vera meiri en 0"},
      {"one guest", false, "DBL", "Svíta", 1, ""},
  };
  _TTableEMHotelroomOptionsSelection t(db_.get());
  t.Open();
  for (const TCase& c : cases) {
    if (c.Edit) {
      // Findkey searches the current index, so the record-id index is chosen each time and an edit
      // does not rely on where the case before left the table.
      t.SetIndexNumber(0);
      // Fatal on a miss, since Edit would otherwise change whatever row the table happens to stand
      // on.
      ASSERT_TRUE(t.Findkey({Variant(stored)}));
      t.Edit();
    } else {
      t.Insert();
    }
    t.FieldByNameZv("RoomTypeId")->SetAsString(c.RoomType);
    t.FieldByNameZv("Description")->SetAsString(c.Description);
    t.FieldByNameZv("MaxGuests")->SetAsInteger(c.MaxGuests);
    const std::string message = ValidationMessage(t);
    if (*c.Message == 0)
      EXPECT_EQ(message, "") << c.What;
    else
      EXPECT_NE(message.find(c.Message), std::string::npos) << c.What << ": " << message;
    // A room type of spaces counts as empty and must be refused for that alone, without the
    // duplicate message beside it.
    EXPECT_EQ(message.find("Til er verðuppsetning") != std::string::npos && *c.RoomType == ' ', false) << c.What;
    // Nothing is stored by a case, so the set-up edited here is still called "Herbergi" when the
    // next one starts.
    t.Cancel();
  }
}

// A new set-up takes the only hotel; a typed owner number names its hotel, and one that names no
// owner is refused instead of storing no hotel.
TEST_F(HotelSetups, TheHotelOfASetup) {
  _TTableEMHotelroomOptionsSelection t(db_.get());
  t.Open();
  t.Insert();
  // Filled in by Insert, before a field is typed.
  EXPECT_EQ(t.FieldByNameZv("HotelId")->AsInteger(), hotel_);
  t.Cancel();
  const int32_t second = Hotel("HOT2");
  t.Insert();
  // With two hotels there is no single one to choose, so the field stays 0 until the user names
  // one.
  EXPECT_EQ(t.FieldByNameZv("HotelId")->AsInteger(), 0);
  t.FieldByNameZv("RoomTypeId")->SetAsString("DBL");
  t.FieldByNameZv("Description")->SetAsString("Herbergi");
  t.FieldByNameZv("MaxGuests")->SetAsInteger(2);
  // The other required fields are filled by now, which leaves the missing hotel as the thing to
  // refuse.
  EXPECT_NE(ValidationMessage(t).find("Nauðsynlegt að skrá hótel."), std::string::npos);
  t.FieldByNameZv("OwnerNumber")->SetAsString("HOT2");
  t.Post();
  // Only the number "HOT2" was typed; the record id has been found from it by the time Post
  // returns.
  EXPECT_EQ(t.FieldByNameZv("HotelId")->AsInteger(), second);
  t.Edit();
  t.FieldByNameZv("OwnerNumber")->SetAsString("ENGIN");
  // The owner number is typed text that has to be turned into an id. Storing 0 for an unknown one
  // would quietly take the set-up away from its hotel.
  EXPECT_THROW(t.Post(), std::exception);
  t.Cancel();
  EXPECT_EQ(t.FieldByNameZv("HotelId")->AsInteger(), second);
}

// A booked set-up stays; an unbooked one goes with its links (as the composed set-up and as a
// member), its included options and its room prices.
TEST_F(HotelSetups, DeletingASetup) {
  // Three set-ups of one room type: the combined one is made up of the other two through the link
  // rows below. The room is the one to be deleted; breakfast and the combined one show what must
  // stay.
  const int32_t room = PriceSetup("DBL", "Herbergi");
  const int32_t breakfast = PriceSetup("DBL", "Morgunverður");
  const int32_t combined = PriceSetup("DBL", "Herbergi með morgunverði");
  const int32_t option = Option("Bílastæði");
  Row(IDTABLEEMROOMOPTIONSLINKS, {{"HotelroomOptionsSelectionRecId", combined}, {"SelectionDetailRecId", room}});
  Row(IDTABLEEMROOMOPTIONSLINKS, {{"HotelroomOptionsSelectionRecId", combined}, {"SelectionDetailRecId", breakfast}});
  // The same option is included in two set-ups, so a delete that went by the option and not by the
  // set-up would take both rows.
  Row(IDTABLEEMINCLUDEDHOTELROOMOPTIONS, {{"HotelroomOptSelRecId", combined}, {"HotelRoomOptionId", option}});
  Row(IDTABLEEMINCLUDEDHOTELROOMOPTIONS, {{"HotelroomOptSelRecId", room}, {"HotelRoomOptionId", option}});
  Row(IDTABLEEMHOTELROOMPRICES, {{"HotelroomOptionsSelectionRecId", room}});
  Row(IDTABLEEMHOTELROOMPRICES, {{"HotelroomOptionsSelectionRecId", combined}});
  // A resource booking names the combined set-up.
  Type("V", kEMKindEvent, "V");
  Book(kEMKindEvent, "V1", Day(2026, 6, 1), Day(2026, 6, 3));
  ResourceGroup("DBL", hotel_, 1);
  _TTableEMResourceBooking rb(db_.get());
  // The object is told its kind before it is opened, the same kind that booking V1 is made with.
  rb.BookingType = kEMKindEvent;
  rb.Open();
  rb.Insert();
  rb.FieldByNameZv("BookingNumber")->SetAsString("V1");
  rb.FieldByNameZv("ResourceOwnerRecId")->SetAsInteger(hotel_);
  rb.FieldByNameZv("GroupId")->SetAsString("DBL");
  rb.FieldByNameZv("DateFrom")->SetAsFloat(Day(2026, 6, 1));
  rb.FieldByNameZv("DateTo")->SetAsFloat(Day(2026, 6, 3));
  rb.FieldByNameZv("NumberOfResourcesReserved")->SetAsInteger(1);
  // This id is what makes the combined set-up booked; the room and breakfast set-ups are not named
  // by a booking.
  rb.FieldByNameZv("PriceRecId")->SetAsInteger(combined);
  rb.Post();

  _TTableEMHotelroomOptionsSelection t(db_.get());
  t.Open();
  t.SetIndexNumber(0);
  std::string error;
  ASSERT_TRUE(t.Findkey({Variant(combined)}));
  // CanDelete only answers and gives the reason in error; the set-up is still there for the edits
  // that follow.
  EXPECT_FALSE(t.CanDelete(error));
  EXPECT_EQ(error, "Ekki er hægt að fella verðuppsetningu þar sem það eru komnar bókanir á hana.");
  // Booked, it keeps its hotel and room type as it keeps its life; its description may change.
  const int32_t other = Hotel("HOT2");
  // One field changed on its own, so a refusal can be laid to that field.
  struct Move {
    const char* Field;
    Variant Value;
    bool Refused;
  };
  const Move moves[] = {{"HotelId", Variant(other), true},
                        {"RoomTypeId", Variant(std::string("SGL")), true},
                        {"Description", Variant(std::string("Herbergi og morgunverður")), false}};
  for (const Move& m : moves) {
    // Looked up anew for each move, so the edit starts from the stored row and not from the place
    // or values the last move left.
    ASSERT_TRUE(t.Findkey({Variant(combined)}));
    t.Edit();
    t.FieldByNameZv(m.Field)->SetAsVariant(m.Value);
    bool refused = false;
    try {
      t.Post();
    } catch (const std::exception&) {
      refused = true;
      // A refused Post leaves the edit open. Cancel drops the typed value, so the next Findkey
      // starts from a table at rest.
      t.Cancel();
    }
    EXPECT_EQ(refused, m.Refused) << m.Field;
  }
  // Read again from the table, to show that the refused hotel and room type did not reach the
  // stored row.
  ASSERT_TRUE(t.Findkey({Variant(combined)}));
  EXPECT_EQ(t.FieldByNameZv("HotelId")->AsInteger(), hotel_);
  EXPECT_EQ(t.FieldByNameZv("RoomTypeId")->AsString(), "DBL");
  ASSERT_TRUE(t.Findkey({Variant(room)}));
  // The room set-up is part of the booked combined one and may still be deleted: a booking holds
  // the set-up it names, not that set-up's members.
  EXPECT_TRUE(t.CanDelete(error));
  t.Delete();
  EXPECT_EQ(Count(IDTABLEEMROOMOPTIONSLINKS, "SelectionDetailRecId", room), 0) << "no link names a set-up gone";
  // The breakfast link hangs on the same combined set-up as the link just removed, so the delete
  // must pick links by the deleted id.
  EXPECT_EQ(Count(IDTABLEEMROOMOPTIONSLINKS, "SelectionDetailRecId", breakfast), 1);
  EXPECT_EQ(Count(IDTABLEEMINCLUDEDHOTELROOMOPTIONS, "HotelroomOptSelRecId", room), 0);
  EXPECT_EQ(Count(IDTABLEEMINCLUDEDHOTELROOMOPTIONS, "HotelroomOptSelRecId", combined), 1);
  EXPECT_EQ(Count(IDTABLEEMHOTELROOMPRICES, "HotelroomOptionsSelectionRecId", room), 0);
  EXPECT_EQ(Count(IDTABLEEMHOTELROOMPRICES, "HotelroomOptionsSelectionRecId", combined), 1);

  const auto list = GetEMHotelRoomOptionSelection(*db_, "DBL", hotel_);
  // Two of the three are left. The check is fatal because the next line reads the first entry,
  // whose second part is the record id.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].second, breakfast);
  // A deleted set-up is described by an empty text, like one that never existed.
  EXPECT_EQ(EMHotelRoomOptionsSelectionDescription(*db_, room, false), "");
  EXPECT_EQ(EMHotelRoomOptionsSelectionDescription(*db_, breakfast, false), "Morgunverður");
}

// The name check reads an object of its own: validating the database's shared option table keeps
// the row being typed.
TEST_F(HotelSetups, RulesOfARoomOption) {
  // The item has to be stored before the options that name it, as an unknown item code is refused.
  Item("7003", 2500);
  Option("Morgunverður", "7003");
  Option("Bílastæði");
  TzvTable& t = db_->SharedTable(IDTABLEEMROOMOPTIONS);
  struct TCase {
    const char* Name;
    const char* Item;
    const char* Message;
  };
  // A new name passes with or against its own merits only: the taken name comes without an item,
  // and "Nesti" is a free name with an item that does not exist, so each refusal has one cause.
  const TCase cases[] = {
      {"Kvöldverður", "7003", ""},
      {"Bílastæði", "", "Valmöguleikinn Bílastæði er nú þegar til"},
      {"", "", "Það verður að fylla út lýsingu á valmöguleika"},
      {"Nesti", "9999", "Engin vara til með vörunúmerið 9999."},
  };
  for (const TCase& c : cases) {
    t.Insert();
    t.FieldByNameZv("OptionName")->SetAsString(c.Name);
    t.FieldByNameZv("ItemCode")->SetAsString(c.Item);
    const std::string message = ValidationMessage(t);
    if (*c.Message == 0)
      EXPECT_EQ(message, "") << c.Name;
    else
      EXPECT_NE(message.find(c.Message), std::string::npos) << c.Name << ": " << message;
    // Had the duplicate search moved this same object, the insert would be over and the typed name
    // lost. Both are checked after a passing as well as a refused validation.
    EXPECT_EQ(t.State(), dsInsert) << c.Name;
    EXPECT_EQ(t.FieldByNameZv("OptionName")->AsString(), c.Name);
    t.Cancel();
  }
  // An option keeps its own name on an edit.
  t.SetIndexNumber(kEMRoomOptionsByName);
  // Found by name, which is the very value the duplicate rule searches for; the row must leave
  // itself out of that search.
  ASSERT_TRUE(t.Findkey({Variant(std::string("Morgunverður"))}));
  t.Edit();
  EXPECT_EQ(ValidationMessage(t), "");
  t.Cancel();
}

// Two users add a set-up of one name to one room type at the same moment, each past the validation:
// one is stored and the later user meets the rule's words. (Checked in the validation only, both
// were stored.)
TEST_F(HotelSetups, TwoUsersAddingOneNameAtOnceStoreOneSetup) {
  // Each round uses a name of its own, so rows stored in earlier rounds neither cause a refusal
  // nor enter the count.
  auto nameOf = [](int round) { return "Herbergi " + std::to_string(round); };
  // Station does one user's part and returns a code: 0 for stored, 1 for refused with the rule's
  // words, 3 for another error. Check receives both codes of a round and judges them together with
  // what is stored.
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "setups", TwoUserRounds(),
      {.Station =
           [&](int round, int station, const std::function<void()>& together) {
             // Each station has its own connection under its own user name, so the two share the
             // stored data but no table object.
             const std::unique_ptr<TzvDefaultDatabase> db = Connect(station == 0 ? "anna" : "bjorn");
             _TTableEMHotelroomOptionsSelection t(db.get());
             t.Open();
             t.Insert();
             t.FieldByNameZv("HotelId")->SetAsInteger(hotel_);
             t.FieldByNameZv("RoomTypeId")->SetAsString("DBL");
             t.FieldByNameZv("Description")->SetAsString(nameOf(round));
             t.FieldByNameZv("MaxGuests")->SetAsInteger(2);
             // Validated while neither station has posted, so both pass. The two then meet in
             // together() and post side by side, which leaves the rule to be kept by Post itself.
             // Posting without the meeting could let one station finish before the other
             // validates.
             t.Validate(nullptr);
             together();
             try {
               t.Post();
             } catch (const std::exception& e) {
               if (std::string(e.what()).find("Til er verðuppsetning fyrir herbergjategundina DBL með lýsingunni " +
                                              nameOf(round)) != std::string::npos)
                 return 1;
               // The unexpected error is printed here because only its code reaches Check.
               std::fprintf(stderr, "station %d: %s\n", station, e.what());
               return 3;
             }
             return 0;
           },
       .Check = [&](int round, int first, int second) {
         _TTableEMHotelroomOptionsSelection t(db_.get());
         t.Open();
         int stored = 0;
         // The comparison counts as 1 or 0, so the sum is the number of rows with this round's
         // name.
         for (t.First(); !t.Eof(); t.Next()) stored += t.FieldByNameZv("Description")->AsString() == nameOf(round);
         // The last argument is the code that stands for the expected refusal. A round should show
         // one 0, one 1 and a single stored row.
         return OneTakenOneRefused(first, second, stored, 1);
       }});
  // Every round has to hold, since a clash that slips through now and then still stores a
  // duplicate; the failures are printed when the numbers differ.
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing
