// Hotel administration through the hotel service: a hotel tree stored whole and read back, its
// validation, look-ups and lists, the guest limit, the delete checks, and the renames of a room
// across bookings, guests and stays, stopped in any phase without a trace.
#include <gtest/gtest.h>

#include "booking/hotel_model.h"
#include "booking/hotel_service.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_participants.h"
#include "tests/booking/booking_services_fixture.h"
#include "tests/booking/hotel_rows.h"
#include "tests/support/raised_message.h"

namespace zv::testing {
namespace {

using zv::test::RaisedMessage;

// Adds the hotel service to the booking fixture and counts rows in the hotel tables, so a test can
// see what a store inserted or deleted. The hotel of Stock is not set up here; a test that needs
// it calls Stock itself.
class HotelAdmin : public BookingServicesTest {
protected:
  void SetUp() override {
    BookingServicesTest::SetUp();
    // The registry answers with the service's interface while the tests hold the implementation.
    // The cast gives null if another implementation is registered, and the ASSERT then stops the
    // set-up.
    service_ = std::dynamic_pointer_cast<THotelServiceImpl>(GetDefaultServicesRegistry().GetHotelService(*db_));
    ASSERT_NE(service_, nullptr);
  }
  void TearDown() override {
    service_.reset();
    BookingServicesTest::TearDown();
  }
  // Counts by walking the whole table, with no filter on hotel, so tests compare the count with
  // one taken earlier.
  int32_t Rows(const TzvTableClassInfo& cls) {
    std::unique_ptr<TzvTable> t = db_->Factory(&cls);
    t->Open();
    int32_t n = 0;
    for (t->First(); !t->Eof(); t->Next()) ++n;
    return n;
  }
  // One total over hotels, room types and rooms. It shows that something was inserted or deleted,
  // but a row gained in one table and lost in another would cancel out.
  int32_t AllRows() {
    return Rows(k_TTableEMResourceGroupOwnerClass) + Rows(k_TTableEMResourceGroupClass) + Rows(k_TTableEMResourceClass);
  }
  // A new hotel of the types DBL (101, 102) and SGL (201, 202).
  static std::unique_ptr<THotelInfo> NewHotel(const char* number) {
    // The record id -1 marks a model that is not stored yet; a successful PersistHotel puts the
    // real ids into the hotel, its types and its rooms.
    auto hotel = std::make_unique<THotelInfo>(number, std::string("Hótel ") + number, -1, true, 0, 0, "5551234",
                                              "5551235", "hotel@example.is", "D1");
    auto types = std::make_unique<TRoomTypeInfoList>();
    for (const auto& [type, first] : std::vector<std::pair<const char*, int>>{{"DBL", 101}, {"SGL", 201}}) {
      auto t = std::make_unique<TRoomTypeInfo>(-1, type, std::string("Tegund ") + type, 2, 100, 0x00FF00, -1, 2);
      // Two rooms from the type's first number: 101 and 102 for DBL, 201 and 202 for SGL.
      for (int n = first; n < first + 2; ++n)
        t->AddRoomInfo(std::make_unique<THotelRoom>(-1, std::to_string(n), "Herbergi " + std::to_string(n), 2));
      // The type is filled with its rooms before it is moved into the list, because t is empty
      // afterwards.
      types->Add(std::move(t));
    }
    hotel->SetRoomTypes(std::move(types));
    return hotel;
  }
  std::shared_ptr<THotelServiceImpl> service_;
};

// Follows one hotel through insert, read, update and removal of rooms and a type, using two models
// of the same rows: the one made in memory and the one read back.
TEST_F(HotelAdmin, AHotelTreeIsStoredWholeAndReadBack) {
  Type("H", kEMKindHotel, "H");
  auto hotel = NewHotel("HOT2");
  // The count is taken before the first store, so the later checks are differences: 1 hotel + 2
  // types + 4 rooms = 7.
  const int32_t before = AllRows();
  service_->PersistHotel(*hotel);
  EXPECT_EQ(AllRows(), before + 7) << "one hotel, two types, four rooms";
  ASSERT_GT(hotel->GetHotelRecId(), 0);
  EXPECT_FALSE(hotel->HasChanged());
  for (int t = 0; t < 2; ++t) {
    const TRoomTypeInfo& type = hotel->GetRoomTypes().GetRoomtypeInfo(t);
    EXPECT_GT(type.GetRecordId(), 0);
    for (int r = 0; r < 2; ++r) EXPECT_GT(type.GetRooms().GetRoomInfo(r).GetRecordId(), 0);
  }

  // Read by record id into a second model, so the values checked come from the database and not
  // from the model that was stored.
  auto read = service_->GetHotelInfo(hotel->GetHotelRecId());
  EXPECT_EQ(read->GetHotelNumber(), "HOT2");
  EXPECT_EQ(read->GetPhoneNumber(), "5551234");
  EXPECT_EQ(read->GetEmailAddress(), "hotel@example.is") << "a typed address is written";
  EXPECT_EQ(read->GetDim1(), "D1");
  ASSERT_EQ(read->GetRoomTypes().Count(), 2);
  const TRoomTypeInfo& dbl = read->GetRoomTypes().GetRoomtypeInfo(0);
  EXPECT_EQ(dbl.GetRoomTypeId(), "DBL");
  EXPECT_EQ(dbl.GetMaxGuests(), 2);
  ASSERT_EQ(dbl.GetRooms().Count(), 2);
  EXPECT_EQ(dbl.GetRooms().GetRoomInfo(1).GetNumber(), "102");

  // Stored again: updated, nothing inserted; the read model stores as well.
  hotel->SetPhoneNumber("5559999");
  service_->PersistHotel(*hotel);
  // This model was read before the phone number changed and still holds 5551234, so storing it
  // last puts that number back over 5559999.
  service_->PersistHotel(*read);
  EXPECT_EQ(AllRows(), before + 7);
  EXPECT_EQ(service_->GetHotelInfo(hotel->GetHotelRecId())->GetPhoneNumber(), "5551234") << "the read model last";
  service_->PersistHotel(*hotel);
  EXPECT_EQ(service_->GetHotelInfo(hotel->GetHotelRecId())->GetRoomTypes().Count(), 2)
      << "the model stored first, stored again, keeps its types";

  // Rooms taken out are deleted, then the type emptied of them.
  TRoomTypeInfo& sgl = read->GetRoomTypes().GetRoomtypeInfo(1);
  while (sgl.GetRooms().Count() > 0) sgl.RemoveRoomInfo(&sgl.GetRooms().GetRoomInfo(0));
  // DBL loses just its first room, 101, while SGL loses both of its rooms in the loop above.
  TRoomTypeInfo& doubles = read->GetRoomTypes().GetRoomtypeInfo(0);
  doubles.RemoveRoomInfo(&doubles.GetRooms().GetRoomInfo(0));
  service_->PersistHotel(*read);
  // Three of the seven rows are gone (201, 202 and 101), which leaves the hotel, its two types and
  // room 102.
  EXPECT_EQ(AllRows(), before + 4);
  // The type is taken out in a store of its own, after the one that deleted its rooms. The hotel,
  // DBL and room 102 remain, hence the 3 below.
  read->GetRoomTypes().Delete(&sgl);
  service_->PersistHotel(*read);
  EXPECT_EQ(AllRows(), before + 3);
  auto again = service_->GetHotelInfo(hotel->GetHotelRecId());
  ASSERT_EQ(again->GetRoomTypes().Count(), 1);
  EXPECT_EQ(again->GetRoomTypes().GetRoomtypeInfo(0).GetRooms().Count(), 1);
}

// A model made in memory and stored keeps its room types with its hotel through later stores, with
// a room taken out and another added; storing it again changes nothing.
TEST_F(HotelAdmin, AModelStoredAgainAndAgainKeepsItsRooms) {
  Type("H", kEMKindHotel, "H");
  auto hotel = NewHotel("HOT2");
  service_->PersistHotel(*hotel);
  // This reference is used across several stores, so it also relies on PersistHotel keeping the
  // model's type objects in place.
  TRoomTypeInfo& sgl = hotel->GetRoomTypes().GetRoomtypeInfo(1);
  sgl.RemoveRoomInfo(&sgl.GetRooms().GetRoomInfo(1));  // 202, the last row written
  service_->PersistHotel(*hotel);
  // The types are looked up in the database by the hotel's id, so a type that lost its owner in
  // the second store would be missing from the count.
  EXPECT_EQ(service_->GetRoomTypes(hotel->GetHotelRecId())->Count(), 2) << "the types stay the hotel's";
  // With the id -1 this room is inserted, while 201 beside it already has its row.
  sgl.AddRoomInfo(std::make_unique<THotelRoom>(-1, "203", "Herbergi 203", 1));
  service_->PersistHotel(*hotel);
  // The second store in a row has no change to write and must neither repeat room 203 nor drop it.
  service_->PersistHotel(*hotel);
  auto read = service_->GetHotelInfo(hotel->GetHotelRecId());
  ASSERT_EQ(read->GetRoomTypes().Count(), 2);
  const THotelRoomList& rooms = read->GetRoomTypes().GetRoomtypeInfo(1).GetRooms();
  // Rooms 201 and 203 are left; 202 was deleted, so 203 is now at index 1.
  ASSERT_EQ(rooms.Count(), 2);
  EXPECT_EQ(rooms.GetRoomInfo(1).GetNumber(), "203");
}

// Each case spoils one field of a valid hotel and expects its message, an unchanged row count and
// a model that still has no id.
TEST_F(HotelAdmin, ValidationComesBeforeAnyWrite) {
  struct TCase {
    std::function<void(THotelInfo&)> Spoil;
    const char* Message;
  };
  // The return type is spelled out because a lambda would otherwise return a copy and the spoiling
  // would miss the hotel. It picks the second type, SGL, so the hotel and DBL before it are valid
  // and would show up as rows if anything were written while checking.
  auto type = [](THotelInfo& h) -> TRoomTypeInfo& { return h.GetRoomTypes().GetRoomtypeInfo(1); };
  const TCase cases[] = {
      {[](THotelInfo& h) { h.SetHotelNumber("   "); }, "Auðkenni hótels verður að vera útfyllt"},
      {[](THotelInfo& h) { h.SetHotelName(""); }, "Heiti hótels verður að vera útfyllt"},
      {[&](THotelInfo& h) { type(h).SetRoomTypeDescription(" "); }, "Lýsing herbegjategundar verður að vera útfyllt"},
      {[&](THotelInfo& h) { type(h).SetMaxBookingPercent(0); }, "Hámarksbókunarprósenta verður að vera hærri enn 0"},
      {[&](THotelInfo& h) { type(h).GetRooms().GetRoomInfo(1).SetMaxGuests(0); },
       "Hámarksfjöldi gesta í herbergi verður að vera hærri enn 0"},
      {[&](THotelInfo& h) { type(h).GetRooms().GetRoomInfo(1).SetNumber(""); },
       "Auðkenni herbergis verður að vera útfyllt"},
  };
  const int32_t before = AllRows();
  for (const TCase& c : cases) {
    // A new model for each case, so that one case's fault does not carry over to the next.
    auto hotel = NewHotel("HOT3");
    c.Spoil(*hotel);
    EXPECT_EQ(RaisedMessage([&] { service_->PersistHotel(*hotel); }), c.Message);
    EXPECT_EQ(AllRows(), before) << c.Message;
    // The id stays -1, so the refused model still counts as new and can be corrected and stored.
    EXPECT_EQ(hotel->GetHotelRecId(), -1);
  }
}

TEST_F(HotelAdmin, LookUpsListsAndRemoval) {
  Stock();
  {
    // An owner that is not a hotel, stored beside the hotels, to show that the look-ups go by
    // owner type and not just by number.
    _TTableEMResourceGroupOwner t(db_.get());
    t.Open();
    t.Insert();
    t.FieldByNameZv("Number")->SetAsString("BUS");
    t.FieldByNameZv("Name")->SetAsString("Rúta");
    t.FieldByNameZv("OwnerType")->SetAsInteger(2);
    t.Post();
  }
  auto hotel = NewHotel("HOT2");
  service_->PersistHotel(*hotel);
  const int32_t id2 = hotel->GetHotelRecId();
  // HOT1 and HOT2; the owner BUS is not counted.
  EXPECT_EQ(service_->GetHotelCount(), 2);
  EXPECT_EQ(service_->GetHotelId("HOT1"), hotel_);
  // The row BUS exists but is refused all the same, with the message for a hotel that is not
  // there.
  EXPECT_EQ(RaisedMessage([&] { service_->GetHotelId("BUS"); }), "Það er ekkert hótel 'BUS' til í kerfinu");
  EXPECT_EQ(service_->GetHotelNumber(id2), "HOT2");
  EXPECT_EQ(service_->GetHotelNameFromHotelId(id2), "Hótel HOT2");
  // The name can be asked for by record id or by hotel number; the explicit std::string picks the
  // second form.
  EXPECT_EQ(service_->GetHotelNameFromHotelId(std::string("HOT2")), "Hótel HOT2");
  EXPECT_EQ(RaisedMessage([&] { service_->GetHotelNumber(999); }), "Það er ekkert hótel númer '999' í kerfinu");
  auto hotels = service_->GetAllHotels();
  ASSERT_EQ(hotels->Count(), 2);
  EXPECT_EQ(hotels->GetHotelInfo(0).GetHotelNumber(), "HOT1");
  EXPECT_EQ(hotels->GetHotelInfo(1).GetRoomTypes().Count(), 2);
  auto first = service_->GetFirstRoomTypeInfo(id2);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetRoomTypeId(), "DBL");
  // The type comes without its rooms, although DBL of HOT2 has two stored.
  EXPECT_EQ(first->GetRooms().Count(), 0);

  EXPECT_EQ(service_->GetAllRooms()->Count(), 5 + 4) << "HOT1's five (F1 of its fund group too), HOT2's four";
  EXPECT_EQ(service_->GetTotalHotelRoomCount(), 4) << "rooms of accommodation types only: HOT2's";
  EXPECT_EQ(service_->GetAllRooms(std::string("HOT2"))->Count(), 4);
  // Index 3 is the last of HOT2's four rooms. The type of the argument decides what GetAllRooms
  // filters by: a string is a hotel number, an int32_t a hotel's record id and a double a time of
  // change.
  const double last = service_->GetAllRooms(id2)->GetRoom(3).RecordModified;
  EXPECT_EQ(service_->GetAllRooms(last)->Count(), 0) << "nothing changed after the last change";
  // One less than the last change reaches back before the rooms were stored, so all four are
  // returned.
  EXPECT_EQ(service_->GetAllRooms(id2, last - 1)->Count(), 4);

  EXPECT_EQ(RaisedMessage([&] { service_->RemoveHotel(*hotel); }),
            "Það er ekki hægt að eyða hóteli sem inniheldur herbergistegundir");
  // No room types are set on this hotel, which is what allows it to be removed, unlike HOT2 just
  // above.
  auto empty = std::make_unique<THotelInfo>("HOT4", "Tómt", -1, true, 0, 0, "", "", "", "");
  service_->PersistHotel(*empty);
  EXPECT_EQ(service_->GetHotelCount(), 3);
  service_->RemoveHotel(*empty);
  EXPECT_EQ(service_->GetHotelCount(), 2);
  // A hotel with no type to give answers null here, where GetHotelNumber raises a message for an
  // unknown id.
  EXPECT_EQ(service_->GetFirstRoomTypeInfo(empty->GetHotelRecId()), nullptr);
}

TEST_F(HotelAdmin, GuestLimitsRoomCountsAndDeleteChecks) {
  Stock();
  // The type's own limit is 2 and the set-up stored below allows 3, so the answers show which of
  // the two was used.
  ChangeRoomType(*db_, "DBL", hotel_, [](TzvTable& t) { t.FieldByNameZv("MaxLinkCount")->SetAsInteger(2); });
  // Declared outside the block because the id is needed after the table object is gone.
  int32_t setup = 0;
  {
    _TTableEMHotelroomOptionsSelection t(db_.get());
    t.Open();
    t.Insert();
    t.FieldByNameZv("HotelId")->SetAsInteger(hotel_);
    t.FieldByNameZv("RoomTypeId")->SetAsString("DBL");
    t.FieldByNameZv("Description")->SetAsString("Þrír");
    t.FieldByNameZv("MaxGuests")->SetAsInteger(3);
    t.Post();
    setup = t.FieldByNameZv("RecordId")->AsInteger();
  }
  EXPECT_EQ(service_->GetMaxGuests(hotel_, "DBL", setup), 3) << "the set-up's limit first";
  // No set-up has this id, so the limit falls back to the type's 2.
  EXPECT_EQ(service_->GetMaxGuests(hotel_, "DBL", setup + 1), 2);
  // An unknown room type is refused with the hotel and type named, not answered with a default
  // limit.
  EXPECT_EQ(RaisedMessage([&] { service_->GetMaxGuests(hotel_, "XXX", 0); }),
            "Fann ekki herbergistegundarfærslu " + std::to_string(hotel_) + " XXX");

  Book(kEMKindHotel, "B1", Mar(2), Mar(4), "HOT1");
  // This one booking of 101 blocks deleting or renumbering that room and deleting its type DBL,
  // but leaves 102 of the same type and the type SGL free.
  BookRow("B1", "DBL", "101", Mar(2), Mar(4));
  EXPECT_FALSE(service_->CanDeleteRoom(hotel_, "101"));
  EXPECT_FALSE(service_->CanChangeRoomId(hotel_, "101"));
  EXPECT_TRUE(service_->CanDeleteRoom(hotel_, "102"));
  // A blank room number has no bookings to stand in the way, so the answer is yes.
  EXPECT_TRUE(service_->CanDeleteRoom(hotel_, "  "));
  EXPECT_FALSE(service_->CanDeleteRoomType(hotel_, "DBL"));
  EXPECT_TRUE(service_->CanDeleteRoomType(hotel_, "SGL"));
  EXPECT_TRUE(service_->CanDeleteRoom(hotel_ + 1, "101")) << "another hotel's room";
}

// Room 101 is named in all three tables a rename has to change: two room bookings, one guest and
// one stay. Room 111 does not appear anywhere at the start.
class HotelRoomRename : public HotelAdmin {
protected:
  void SetUp() override {
    HotelAdmin::SetUp();
    Stock();
    Book(kEMKindHotel, "B1", Mar(2), Mar(4), "HOT1");
    // Only the id of B2 is kept: guests are tied to a booking by its record id, stays by its
    // number.
    booking_ = Book(kEMKindHotel, "B2", Mar(5), Mar(7), "HOT1");
    BookRow("B1", "DBL", "101", Mar(2), Mar(4));
    BookRow("B2", "DBL", "101", Mar(5), Mar(7));
    Guest(booking_, "Anna", "101");
    // A guest in another room, who must not be moved: had the rename taken him too, the guest
    // count of 111 would be 2 and not 1.
    Guest(booking_, "Björn", "102");
    Stay("B2", "101");
  }
  void Guest(int32_t booking, const char* name, const char* room) {
    _TTableEMParticipants t(db_.get());
    t.Open();
    t.Insert();
    t.FieldByNameZv("EventBookingRecordId")->SetAsInteger(booking);
    t.FieldByNameZv("ParticipantName")->SetAsString(name);
    t.FieldByNameZv("Resource")->SetAsString(room);
    t.Post();
  }
  void Stay(const char* booking, const char* room) {
    _TTableEMHotelroomUsage t(db_.get());
    t.Open();
    t.Insert();
    t.FieldByNameZv("BookingNumber")->SetAsString(booking);
    t.FieldByNameZv("HotelId")->SetAsInteger(hotel_);
    t.FieldByNameZv("RoomNumber")->SetAsString(room);
    // Check-in at 15:00 on the first day of B2.
    t.FieldByNameZv("CheckinTime")->SetAsFloat(Mar(5, 15));
    t.Post();
  }
  // Where room 101 and 111 stand: room bookings, guests and stays naming each.
  std::string Where() {
    // Counts the rows whose field equals the room number exactly, over the whole table and not
    // just this hotel or booking.
    auto count = [&](const TzvTableClassInfo& cls, const char* field, const char* value) {
      std::unique_ptr<TzvTable> t = db_->Factory(&cls);
      t->Open();
      int n = 0;
      for (t->First(); !t->Eof(); t->Next()) n += t->FieldByNameZv(field)->AsString() == value ? 1 : 0;
      return std::to_string(n);
    };
    std::string s;
    // Each room gives bookings, guests and stays in that order, as in "101:2,1,1 ". The space
    // after each room, the last one included, is part of the expected strings.
    for (const char* room : {"101", "111"})
      s += std::string(room) + ":" + count(k_TTableEMResourceBookingClass, "ResourceCode", room) + "," +
           count(k_TTableEMParticipantsClass, "Resource", room) + "," +
           count(k_TTableEMHotelroomUsageClass, "RoomNumber", room) + " ";
    return s;
  }
  int32_t booking_ = 0;
};

TEST_F(HotelRoomRename, AcrossBookingsGuestsAndStays) {
  std::vector<std::string> seen;
  // The handler gets each progress text and answers whether to go on; true lets the rename run to
  // its end.
  service_->SetOnSplash([&](const std::string& text, bool) {
    seen.push_back(text);
    return true;
  });
  EXPECT_EQ(Where(), "101:2,1,1 111:0,0,0 ");
  const int32_t changed = service_->RenameHotelRoomNumber(hotel_, "101", "111", "DBL", 0);
  // All four rows have moved: 2 bookings + 1 guest + 1 stay, and none still names 101.
  EXPECT_EQ(Where(), "101:0,0,0 111:2,1,1 ");
  EXPECT_GE(changed, 4) << "two room bookings, a guest and a stay at least";
  // The progress text is the phase's name and a running count; the 1 is Anna, the one guest in
  // room 101.
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Þátttakendur: [1]"), seen.end());
  EXPECT_TRUE(service_->GetOnSplash()) << "the handler is the service's again";
  const auto rb = GetDefaultServicesRegistry().GetResourceBookingService(*db_);
  // The handler is called and not just tested for being set, so one that answers stop would fail
  // here too.
  EXPECT_TRUE(rb->GetOnSplash()("x", false)) << "and the resource booking service's";
}

// A stop in any phase, the resource bookings' own included, leaves everything as it was.
TEST_F(HotelRoomRename, AStopInAnyPhaseChangesNothing) {
  // The phases write to different tables, so a stop in a later one has to take back what the
  // earlier ones wrote.
  for (const char* phase : {"Forðabókanir", "Þátttakendur", "Innskráningar/útskráningar"}) {
    // rfind with position 0 matches only at the start of the text. "Þátttakendur: [1]" begins with
    // the phase "Þátttakendur", so the handler answers false and stops there, while texts of the
    // other phases get true.
    service_->SetOnSplash([&](const std::string& text, bool) { return text.rfind(phase, 0) != 0; });
    // A stopped rename answers 0 changed rows and raises nothing, so a caller tells it from a
    // finished one by the count.
    EXPECT_EQ(service_->RenameHotelRoomNumber(hotel_, "101", "111", "DBL", 0), 0) << phase;
    EXPECT_EQ(Where(), "101:2,1,1 111:0,0,0 ") << phase;
  }
}

}  // namespace
}  // namespace zv::testing
