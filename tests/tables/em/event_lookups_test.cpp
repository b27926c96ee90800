// The event, hotel and course lookups on a small booking set-up: each finds its row, misses
// without raising when asked not to, and raises its own message when asked to.
#include "lookups/event_lookups.h"
#include "lookups/lookup_dispatch.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/table_ids.h"
#include "engine/zv_table.h"
#include "foundation/exception.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_participants.h"
#include "tests/tables/em/em_fixture.h"

namespace zv::testing {
namespace {

// Inserts one small set of rows, then puts a table of lookups to it, so an expected result follows
// from the values typed at the top and the ids that Row and the fixture's helpers hand back. A
// lookup is first asked not to raise; one that misses is asked again to raise, and its message is
// compared. The constant kNever marks the misses that must come back quietly even then. After the
// loop come the functions that return a name, then LookupDescription, which picks a register by a
// field's view id, and in a second test the participant names by kind.
constexpr const char* kNever = "(never raises)";

class EventLookups : public BookingTest {
protected:
  // Opens a table object of its own, assigns the fields in the order they are listed and posts one
  // row. The object is gone when the method returns, so only the row's id leaves it. The field
  // names must be those of T, and a value T's own rules refuse would stop the test here, before a
  // lookup is tried.
  template <class T>
  int32_t Row(std::initializer_list<std::pair<const char*, Variant>> values) {
    T t(db_.get());
    t.Open();
    t.Insert();
    for (const auto& [name, value] : values) t.FieldByNameZv(name)->SetAsVariant(value);
    t.Post();
    // Read after Post, while the object still stands on the new row. The id is what later rows use
    // to point at this one, as the hotel, booking and set-up ids below do.
    return t.FieldByNameZv("RecordId")->AsInteger();
  }
};

// All cases share the rows inserted here and none of the lookups is expected to change them, so
// the order of the cases does not matter. A value changed in a row can turn a hit into a miss
// several cases further down.
TEST_F(EventLookups, FindMissAndRaise) {
  const int32_t hotel = Hotel("HOT1");
  // The group is owned by the hotel through its record id, while the lookup cases name the owner
  // by its number, "HOT1". A hit therefore needs the number turned into the id first.
  Row<_TTableEMResourceGroup>({{"GroupId", Variant(std::string("DBL"))}, {"OwnerRecordId", Variant(hotel)}});
  // Owner 0 means no owner. This row tells an empty owner number, which must find it, from an
  // unknown one, which must not.
  Row<_TTableEMResourceGroup>({{"GroupId", Variant(std::string("FREE"))}, {"OwnerRecordId", Variant(0)}});
  // One row serves several checks: the lookups by group and by id, the link number 7 that must
  // come back as the text "7", and the description shown when a field points at a resource.
  const int32_t room = Row<_TTableEMResource>({{"Number", Variant(std::string("101"))},
                                               {"Group", Variant(std::string("DBL"))},
                                               {"OwnerRecordId", Variant(hotel)},
                                               {"ResourceLinkNumber", Variant(7)},
                                               {"Description", Variant(std::string("Herbergi 101"))}});
  Row<_TTableEMPriceSetup>({{"PriceId", Variant(std::string("FULL"))}});
  // The price belongs to booking id 5, a plain number that needs no booking row here. Asking for
  // the same price with id 6 must miss, which shows that the booking is part of the key.
  Row<_TTableEMPrice>({{"PriceId", Variant(std::string("FULL"))}, {"EventBookingRecordId", Variant(5)}});
  // The two descriptions differ so that the language flag of the description function can be seen
  // to choose between them.
  const int32_t setup = Row<_TTableEMHotelroomOptionsSelection>({{"HotelId", Variant(hotel)},
                                                                 {"RoomTypeId", Variant(std::string("DBL"))},
                                                                 {"Description", Variant(std::string("Morgunverður"))},
                                                                 {"ForeignDescription", Variant(std::string("Breakfast"))}});
  Row<_TTableEMWaitingList>({{"BookingNumber", Variant(std::string("H1"))}});
  Course("K1", "Bókhald I", "");
  const int32_t booking = Book(kEMKindHotel, "H1", Day(2026, 6, 1), Day(2026, 6, 4), "HOT1");
  // The participant is number 0101 of kind 1. The same number asked for with kind 0 must miss, so
  // the kind counts as well as the number.
  const int32_t participant = Row<_TTableEMParticipants>({{"EventBookingRecordId", Variant(booking)},
                                                          {"ParticipantsType", Variant(1)},
                                                          {"Participants", Variant(std::string("0101"))},
                                                          {"ParticipantName", Variant(std::string("Gróa"))}});
  // This row names room 101 and carries the channel-manager id, so it answers the lookups by room
  // and by "CM-7".
  Row<_TTableEMResourceBooking>({{"BookingNumber", Variant(std::string("H1"))},
                                                                 {"ResourceOwnerRecId", Variant(hotel)},
                                                                 {"ResourceCode", Variant(std::string("101"))},
                                                                 {"GroupId", Variant(std::string("DBL"))},
                                                                 {"DateFrom", Variant(Day(2026, 6, 1))},
                                                                 {"DateTo", Variant(Day(2026, 6, 4))},
                                                                 {"ChannelManagerBookId", Variant(std::string("CM-7"))}});
  // The same booking, group and dates again but with no room: a booking of a room type. Its id is
  // kept because the price row below hangs on it.
  const int32_t roomTypeBooking = Row<_TTableEMResourceBooking>({{"BookingNumber", Variant(std::string("H1"))},
                                                                 {"ResourceOwnerRecId", Variant(hotel)},
                                                                 {"GroupId", Variant(std::string("DBL"))},
                                                                 {"DateFrom", Variant(Day(2026, 6, 1))},
                                                                 {"DateTo", Variant(Day(2026, 6, 4))}});
  // Ties the room-type booking to the price set-up. The room-type lookup gets from booking H1 to
  // the set-up through this row, so without it the case with the right set-up would miss too.
  Row<_TTableEMHotelroomBookings>({{"ResourceBookingRecId", Variant(roomTypeBooking)},
                                   {"HotelRoomPriceRecId", Variant(setup)}});
  const int32_t schedule = Row<_TTableEMBookingSchedule>({{"EventBookingRecordId", Variant(booking)},
                                                          {"LineId", Variant(3)}});
  Row<_TTableEMBookingSaleLines>({{"BookingRecordId", Variant(booking)}, {"ParticipantRecordID", Variant(8)}});
  Row<_TTableEMResourceOptions>({{"OptionName", Variant(std::string("Sjávarsýn"))}});
  // One lookup with its arguments already bound, and what it must answer. Message is a part of the
  // expected text, not the whole of it, and stays empty for a lookup that finds its row.
  struct Case {
    const char* What;
    // The argument is passed on as raiseIfNot. A lambda that leaves its parameter unnamed wraps a
    // function without that choice, so a miss of such a function has to carry kNever.
    std::function<bool(bool)> Lookup;
    bool Found;
    std::string Message;  // of a miss with raiseIfNot; kNever for a lookup that never raises
  };
  // The cases go mostly in pairs that differ in one argument, so that a miss can be laid to that
  // argument alone. The lambdas hold the ids and the database by reference and are run inside this
  // test only.
  const Case cases[] = {
      {"resource by group", [&](bool r) { return EMResourceExists(*db_, "101", "DBL", hotel, r); }, true, ""},
      {"resource by owner", [&](bool r) { return EMResourceExists(*db_, "102", hotel, r); }, false, "Forði \"102\" er ekki til."},
      {"resource by id", [&](bool r) { return EMResourceExists(*db_, room, r); }, true, ""},
      {"group by owner number", [&](bool r) { return EMResourceGroupExists(*db_, "DBL", std::string("HOT1"), r); }, true, ""},
      {"group of unknown owner", [&](bool r) { return EMResourceGroupExists(*db_, "DBL", std::string("HOT9"), r); }, false,
       "Flokkur forða \"DBL\" er ekki til."},
      {"ownerless group by no owner", [&](bool r) { return EMResourceGroupExists(*db_, "FREE", std::string(), r); },
       true, ""},
      {"ownerless group by an unknown owner", [&](bool r) {
         // An unknown owner must not be treated as no owner: if "NOPE" came out as owner 0, the
         // ownerless group "FREE" would be found.
         return EMResourceGroupExists(*db_, "FREE", std::string("NOPE"), r);
       }, false, "Flokkur forða \"FREE\" er ekki til."},
      {"price set-up", [&](bool r) { return EMPriceSetupExists(*db_, "HALF", r); }, false, "Verð \"HALF\" er ekki til."},
      {"booking price", [&](bool r) { return EMPriceExits(*db_, "FULL", 5, r); }, true, ""},
      {"booking price of another booking", [&](bool r) { return EMPriceExits(*db_, "FULL", 6, r); }, false,
       "fyrir bókunaraupkenni 6"},
      {"room set-up by id", [&](bool r) { return EMHotelRoomOptionsSelectionExists(*db_, setup, r); }, true, ""},
      {"room set-up by description", [&](bool r) {
         // Hotel and room type are those of the stored set-up and only the description differs, so
         // the miss shows that the description is compared too.
         return EMHotelRoomOptionsSelectionExists(*db_, hotel, "DBL", "Hálft fæði", r);
       }, false, "Verðuppsetning \"Hálft fæði\" er ekki til."},
      {"owner by number", [&](bool r) { return EMResourceGroupOwnerExists(*db_, "HOT1", r); }, true, ""},
      {"resource booking", [&](bool r) { return EMResourceBookingExists(*db_, 99, r); }, false, "Forða Bókun \"99\" er ekki til."},
      {"course", [&](bool r) { return EMCourseExists(*db_, 99, r); }, false, "Námskeiðstegund"},
      {"course by code", [&](bool r) { return EMCourseExists(*db_, std::string("K1"), r); }, true, ""},
      {"unknown course code", [&](bool r) { return EMCourseExists(*db_, std::string("K2"), r); }, false,
       "Námskeiðstegund \"K2\" er ekki til."},
      {"participant", [&](bool r) { return EMParticipantExists(*db_, 1, "0101", booking, r); }, true, ""},
      {"participant of another kind", [&](bool r) { return EMParticipantExists(*db_, 0, "  0101", booking, r); },
       false, "Finn ekki þátttakenda númer 0101 fyrir bókun H1"},
      {"participant of no booking", [&](bool r) { return EMParticipantExists(*db_, 1, " 7", booking + 50, r); },
       false, "Finn ekki þátttakenda númer 7 fyrir bókun "},
      {"participant by id", [&](bool r) { return EMParticipantExists(*db_, 999, r); }, false,
       "Finn ekki þátttakenda með auðkennið 999"},
      {"prospect of an unknown kind", [&](bool r) { return EMProspectExists(*db_, "0101", 5, r); }, false, kNever},
      {"point-of-sale invoice", [&](bool r) { return EMInvoiceExists(*db_, 4, r); }, false,
       "zvPos reikningur \"4\" er ekki til."},
      {"resource booking of a room", [&](bool r) { return EMResourceBookingExists(*db_, "H1", hotel, "101", r); },
       true, ""},
      {"resource booking of another room",
       [&](bool r) { return EMResourceBookingExists(*db_, "H1", hotel, "102", r); }, false,
       "Forða Bókun \"H1 " + std::to_string(hotel) + " 102\" er ekki til."},
      {"room by booking id", [&](bool) { return EMResourceBookingExists(*db_, booking, "101"); }, true, ""},
      {"room of an unknown booking", [&](bool) { return EMResourceBookingExists(*db_, booking + 50, "101"); },
       false, kNever},
      {"room-type rows of a price", [&](bool) {
         // Booking, room type, set-up and both dates match the row without a room, 1 to 4 June,
         // and the price row that hangs on it.
         return EMHotelRoomBookingExists(*db_, "H1", "DBL", setup, Day(2026, 6, 1), Day(2026, 6, 4));
       }, true, ""},
      {"room-type rows of another price", [&](bool) {
         // The same booking and dates with the next set-up id, which no price row names. If the
         // set-up were left out of the search, this would be a hit.
         return EMHotelRoomBookingExists(*db_, "H1", "DBL", setup + 1, Day(2026, 6, 1), Day(2026, 6, 4));
       }, false, kNever},
      {"channel-manager booking", [&](bool) { return EMChannelManagerBookIdExists(*db_, "CM-7"); }, true, ""},
      {"schedule", [&](bool r) { return EMBookingScheduleExists(*db_, booking, r); }, true, ""},
      {"schedule line", [&](bool r) { return EMBookingScheduleExists(*db_, booking, 4.0, r); }, false,
       "Dagskrá Námskeiðs \"" + std::to_string(booking) + "\" er ekki til."},
      {"schedule row", [&](bool r) { return EMBookingScheduleExists(*db_, booking, schedule, r); }, true, ""},
      {"schedule row of another booking", [&](bool r) { return EMBookingScheduleExists(*db_, booking + 1, schedule, r); },
       false, std::to_string(booking + 1) + " - " + std::to_string(schedule)},
      {"sale line of a participant", [&](bool) { return EMBookingSaleLineExists(*db_, booking, 8); }, true, ""},
      {"sale line of another participant", [&](bool) { return EMBookingSaleLineExists(*db_, booking, 9); }, false, kNever},
      {"sale lines of a booking", [&](bool) { return EMBookingHasBookingSaleLines(*db_, booking); }, true, ""},
      {"sale lines of another booking", [&](bool) { return EMBookingHasBookingSaleLines(*db_, booking + 1); }, false,
       kNever},
      {"room option", [&](bool r) { return EMResourceOptionExists(*db_, std::string("Sjávarsýn"), r); }, true, ""},
      {"unknown room option", [&](bool r) { return EMResourceOptionExists(*db_, 999, r); }, false,
       "Valmöguleiki \"999\" er ekki til."},
      {"any room option", [&](bool) { return EMResourceOptionsCount(*db_); }, true, ""},
      {"parent group", [&](bool r) { return EMResourceGroupParentExists(*db_, "YF", r); }, false,
       "Yfirflokkur \"YF\" er ekki til."},
      {"booking period", [&](bool r) { return EMResourceBookingPeriodExists(*db_, "TB", r); }, false,
       "Tímabil bókana \"TB\" er ekki til."},
      {"group by channel manager", [&](bool r) { return EMResourceGroupByChannelManagerExists(*db_, 77, r); }, false,
       "Flokkur forða"},
      {"owner by channel manager", [&](bool r) { return EMResourceGroupOwnerByChannelManagerExists(*db_, 77, r); },
       false, "Forðaeigandi er ekki til"},
  };
  // Every failed check carries the case's What, since the line of the check is the same for all
  // cases.
  for (const Case& c : cases) {
    // Asked not to raise, a lookup has to answer with its result alone; an exception here would
    // leave the loop and end the test.
    EXPECT_EQ(c.Lookup(false), c.Found) << c.What;
    // A hit has no message to compare, so the second call is made for misses only.
    if (c.Found) continue;
    if (c.Message == kNever) {
      // The flag is ignored by these lookups or, for a prospect of an unknown kind, raises
      // nothing, so the answer must still be false.
      EXPECT_FALSE(c.Lookup(true)) << c.What;
      continue;
    }
    try {
      c.Lookup(true);
      // Reached only when the lookup returned instead of raising. Without it such a lookup would
      // pass unseen; as a non-fatal failure it lets the remaining cases run.
      ADD_FAILURE() << c.What << ": no error";
    } catch (const Exception& e) {
      // A search for a part of the text, so a case may give just the telling piece, such as "fyrir
      // bókunaraupkenni 6". The full text is printed when it does not match.
      EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << c.What << ": " << e.what();
    }
  }
  // The name functions have no flag: a miss gives an empty text. The owner is asked for once by
  // record id and once by number.
  EXPECT_EQ(EMResourceGroupOwnerName(*db_, hotel), "HOT1");
  EXPECT_EQ(EMResourceGroupOwnerName(*db_, "HOT9"), "");
  EXPECT_EQ(EMResourceLinkNumber(*db_, "101", hotel), "7");
  // Both waiting-list functions must give the same answers: H1 has a row in the list and H2 has
  // none.
  EXPECT_TRUE(EMBookingHasWaitingList(*db_, "H1"));
  EXPECT_FALSE(EMBookingHasWaitingList(*db_, "H2"));
  EXPECT_TRUE(EMBookingHasWaitingList2(*db_, "H1"));
  EXPECT_FALSE(EMBookingHasWaitingList2(*db_, "H2"));
  EXPECT_EQ(EMCourseName(*db_, "K1"), "Bókhald I");
  EXPECT_EQ(EMCourseName(*db_, "K2"), "");
  EXPECT_FALSE(EMBookingHasMemo(*db_, "H1"));
  EXPECT_EQ(EMParticipantName(*db_, participant), "Gróa");
  EXPECT_EQ(EMParticipantName(*db_, participant + 50), "");
  // The last argument chooses the text: false gives Description, true gives ForeignDescription.
  EXPECT_EQ(EMHotelRoomOptionsSelectionDescription(*db_, setup, false), "Morgunverður");
  EXPECT_EQ(EMHotelRoomOptionsSelectionDescription(*db_, setup, true), "Breakfast");
  EXPECT_EQ(EMHotelRoomOptionsSelectionDescription(*db_, setup + 50, false), "");

  // Fields pointing at booking registers are named by their view id; a resource by the owner of
  // the record shown.
  _TTableEMResource rooms(db_.get());
  // The table has to stand on a record, because a resource number is looked up under the owner of
  // that record. Only room 101 was inserted, so First lands on it.
  rooms.Open();
  rooms.First();
  _TTableEMParticipants participants(db_.get());
  participants.Open();
  participants.First();
  // Table and its current record are the surroundings of the field, ViewId says which register the
  // field points at, and Value is the text to be named. RecordId is left empty where the caller
  // has none to give.
  struct Named {
    TzvTable* Table;
    int32_t ViewId;
    std::string Value;
    Variant RecordId;
    std::string Want;
  };
  // The same "101" is named on a room row and gives nothing on a participant row, which has no
  // owner to search under. A set-up is given by its id as text, so "x", which is no number, must
  // give an empty answer and not an error.
  const Named named[] = {
      {&participants, IDTABLEEMPARTICIPANTS, "0101", Variant(participant), ""},  // customer 0101 is not there
      {&participants, IDTABLEEMPARTICIPANTS, "0101", Variant(), ""},
      {&rooms, IDTABLEEMRESOURCE, "101", Variant(room), "Herbergi 101"},
      {&participants, IDTABLEEMRESOURCE, "101", Variant(), ""},  // no owner on a participant row
      {&rooms, IDTABLEEMHOTEROOMOPTIONSSELECTION, std::to_string(setup), Variant(), "Morgunverður"},
      {&rooms, IDTABLEEMHOTEROOMOPTIONSSELECTION, "x", Variant(), ""},
      {&rooms, IDTABLEEMCOURSES, "K1", Variant(), "Bókhald I"},
  };
  for (const Named& n : named) {
    // RecordCreator is just a field both tables have. Its view id is overwritten for each case, so
    // no case depends on the one before, and the value travels as an argument of its own.
    TzvField* f = n.Table->FieldByNameZv("RecordCreator");
    f->Viewid = n.ViewId;
    EXPECT_EQ(LookupDescription(*db_, n.Table, f, n.Value, n.RecordId), n.Want) << n.ViewId << " " << n.Value;
  }
}

// A participant's name comes from the register his kind names; a kind with no register gives ''.
TEST_F(EventLookups, AParticipantsNameByHisKind) {
  // The row goes in through the database's shared employee table, and its number 10 is then asked
  // for under different kinds.
  TzvTable& employees = db_->SharedTable(IDTABLEGEEMPLOYEES);
  employees.Insert();
  employees.FieldByNameZv("Number")->SetAsString("10");
  employees.FieldByNameZv("Name")->SetAsString("Kári Jónsson");
  employees.FieldByNameZv("SSNumber")->SetAsString("1203805039");
  employees.Post();
  // Kind 3 is answered from the employee register, where number 10 was just stored.
  EXPECT_EQ(EMParticipantName(*db_, "10", 3), "Kári Jónsson");
  // Number 10 was stored as an employee only, so a name coming back for one of these kinds would
  // mean that the wrong register was read. A kind without a register and a register without the
  // number look the same to the caller.
  for (int32_t kind : {0, 1, 2, 4, 5, 10, 11, 12, 13})
    EXPECT_EQ(EMParticipantName(*db_, "10", kind), "") << kind;
}

}  // namespace
}  // namespace zv::testing
