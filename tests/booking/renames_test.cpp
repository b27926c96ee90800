// Renames of a room and a room type across the tables that name them, their progress, a stop half
// way that changes nothing, and a missing price mapping that fails the whole rename.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "tables/base/base_transaction.h"
#include "tables/em/em_least_tables.h"
#include "tables/system/event_log_services.h"
#include "tests/booking/booking_services_fixture.h"
#include "tests/support/two_stations.h"

namespace zv::testing {
namespace {

class Renames : public BookingServicesTest {
protected:
  int32_t Count(const TzvTableClassInfo& cls, int index, const std::vector<Variant>& key) {
    std::unique_ptr<TzvTable> t = db_->Factory(&cls);
    t->SetIndexNumber(index);
    t->SetRange(key, key);
    int32_t n = 0;
    for (t->First(); !t->Eof(); t->Next()) ++n;
    return n;
  }
  int32_t Resources(const char* number) {
    return Count(k_TTableEMResourceClass, 1, {Variant(std::string(number)), Variant(hotel_)});
  }
  int32_t RoomBookings(const char* code) {
    return Count(k_TTableEMResourceBookingClass, 1, {Variant(hotel_), Variant(std::string(code))});
  }
  int32_t GroupCount(const char* group) {
    _TTableEMResourceGroup t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    return t.Findkey({Variant(std::string(group)), Variant(hotel_)}) ? t.FieldByNameZv("Count")->AsInteger() : -1;
  }
  void Priced(const char* code, const char* group) {
    _TTableEMResourcePrices t(db_.get());
    t.Open();
    t.Insert();
    t.FieldByNameZv("ResourceCode")->SetAsString(code);
    t.FieldByNameZv("GroupID")->SetAsString(group);
    t.FieldByNameZv("OwnerRecordId")->SetAsInteger(hotel_);
    t.Post();
  }
  void RoomRow(int32_t bookingRow, int32_t price, double from, double to) {
    _TTableEMHotelroomBookings t(db_.get());
    t.Open();
    t.Insert();
    t.FieldByNameZv("ResourceBookingRecId")->SetAsInteger(bookingRow);
    t.FieldByNameZv("HotelRoomPriceRecId")->SetAsInteger(price);
    t.FieldByNameZv("RoomCount")->SetAsInteger(1);
    t.FieldByNameZv("AllocateFrom")->SetAsFloat(from);
    t.FieldByNameZv("AllocateTo")->SetAsFloat(to);
    t.Post();
  }
  std::vector<int32_t> RoomPrices(int32_t bookingRow, const char* field = "HotelRoomPriceRecId") {
    _TTableEMHotelroomBookings t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    t.SetRange({Variant(bookingRow)}, {Variant(bookingRow)});
    std::vector<int32_t> prices;
    for (t.First(); !t.Eof(); t.Next()) prices.push_back(t.FieldByNameZv(field)->AsInteger());
    return prices;
  }
  // A hotel booking with a DBL row of two rooms, 101 and 102 allocated under it (101 with price
  // set-up 7, 102 without one), its room-type row at price 7 and a price list of each room.
  void Bookings() {
    Stock();
    Group("DBX", 0, kEMResourceTypeHotelRoom);
    booking_ = Book(kEMKindHotel, "H100", Mar(1), Mar(30), "HOT1");
    group_ = BookRow("H100", "DBL", "", Mar(2), Mar(5), 2);
    TEMBookResourceRequest first = Request("H100", "DBL", "101", Mar(2), Mar(5), 1, -1, group_);
    first.PriceRecId = 7;
    room101_ = svc_->BookResource(first);
    room102_ = BookRow("H100", "DBL", "102", Mar(2), Mar(5), 1, -1, group_);
    RoomRow(group_, 7, Mar(2), Mar(5));
    Priced("101", "DBL");
    Priced("", "DBL");
  }
  void SaleLine(int32_t booking, const char* code) {
    std::unique_ptr<TzvTable> t = db_->Factory(&k_TTableEMBookingSaleLinesClass);
    t->Insert();
    t->FieldByNameZv("BookingRecordId")->SetAsInteger(booking);
    t->FieldByNameZv("ResourceCode")->SetAsString(code);
    t->FieldByNameZv("Quantity")->SetAsFloat(1);
    t->Post();
  }
  int32_t booking_ = 0, group_ = 0, room101_ = 0, room102_ = 0;
};

TEST_F(Renames, ARoomTakesItsNewNumberEverywhere) {
  Bookings();
  Type("V", kEMKindEvent, "V");
  std::vector<std::pair<std::string, bool>> progress;
  std::vector<int32_t> counts;
  svc_->SetOnSplash([&](const std::string& text, bool finish) {
    progress.push_back({text, finish});
    return true;
  });
  svc_->SetOnSetSplashCount([&](int32_t n) { counts.push_back(n); });
  const int32_t indexRows = Count(k_TTableEMBookingIndexClass, 11, {Variant(hotel_), Variant(std::string("101"))});
  EXPECT_GT(indexRows, 0);
  SaleLine(booking_, "101");
  Book(kEMKindEvent, "V1", Mar(1), Mar(2));
  SaleLine(booking_ + 1, "101");  // of a booking of no hotel: stays
  // 1 booking (whose post moves its index rows along), 1 sale line, no capacity period, 1 price
  // list.
  EXPECT_EQ(svc_->RenameResourceCode(hotel_, kEMOwnerTypeHotel, "101", "111", "", 0), 1 + 1 + 1);
  EXPECT_EQ(Count(k_TTableEMBookingSaleLinesClass, 1, {Variant(booking_), Variant(std::string("111"))}), 1);
  EXPECT_EQ(Count(k_TTableEMBookingSaleLinesClass, 1, {Variant(booking_ + 1), Variant(std::string("101"))}), 1);
  EXPECT_EQ(Resources("101"), 0);
  EXPECT_EQ(Resources("111"), 1);
  EXPECT_EQ(GroupCount("DBL"), 10) << "one room came, one went";
  EXPECT_EQ(RoomBookings("101"), 0);
  EXPECT_EQ(RoomBookings("111"), 1);
  EXPECT_EQ(Count(k_TTableEMBookingIndexClass, 11, {Variant(hotel_), Variant(std::string("111"))}), indexRows);
  EXPECT_EQ(Count(k_TTableEMResourcePricesClass, 4, {Variant(std::string("111"))}), 1);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.front().first.rfind("Forðabókanir: [" + std::to_string(room101_) + "]", 0), 0u)
      << progress.front().first;
  EXPECT_EQ(progress.back(), (std::pair<std::string, bool>{"Done", true}));
  EXPECT_EQ(counts.size(), 5u) << "a count before each table";
  EXPECT_NE(std::find(progress.begin(), progress.end(), std::pair<std::string, bool>{"Uppgjörslínur: [1]", false}),
            progress.end());
  EXPECT_EQ(GetLastLogMessage(*db_).Text, "Breytti 1 forðaverðsfærslum frá 101 í 111 [EMRESPRI]");
  // To a number that exists: the bookings move, no room is added.
  EXPECT_EQ(svc_->RenameResourceCode(hotel_, kEMOwnerTypeHotel, "102", "111", "", 0) > 0, true);
  EXPECT_EQ(Resources("102"), 0);
  EXPECT_EQ(Resources("111"), 1);
  EXPECT_EQ(RoomBookings("111"), 2);
  EXPECT_EQ(GroupCount("DBL"), 9);
}

// A room or room type booked by another desk while it is renamed, each desk a process of its own:
// the booking, committed after the rename has begun but before it has done, follows the rename,
// and no booking is left on a room that is gone or a type that holds no rooms. The room is renamed
// onto a number that exists.
TEST_F(Renames, ABookingMadeWhileTheRenameRunsFollowsIt) {
  struct Case {
    const char* What;
    const char* Group;
    const char* Room;
    std::function<void(TEMResourceBookingServiceTableImp&)> Rename;
    std::function<void()> Check;
  };
  const Case cases[] = {
      {"a room", "DBL", "103",
       [&](TEMResourceBookingServiceTableImp& s) { s.RenameResourceCode(hotel_, kEMOwnerTypeHotel, "103", "101", "", 0); },
       [&] {
         EXPECT_EQ(Resources("103"), 0);
         EXPECT_EQ(RoomBookings("103"), 0) << "a booking of a room that is gone";
         EXPECT_EQ(RoomBookings("101"), 1);
       }},
      {"a room type", "SGL", "",
       [&](TEMResourceBookingServiceTableImp& s) { s.RenameResourceGroup(hotel_, kEMOwnerTypeHotel, "SGL", "DBX", {}); },
       [&] {
         EXPECT_EQ(Count(k_TTableEMResourceBookingClass, 24, {Variant(hotel_), Variant(std::string("SGL"))}), 0)
             << "a booking of a type without rooms";
         EXPECT_EQ(Count(k_TTableEMResourceBookingClass, 24, {Variant(hotel_), Variant(std::string("DBX"))}), 1);
       }},
  };
  Stock();
  Group("DBX", 0, kEMResourceTypeHotelRoom);
  Book(kEMKindHotel, "H200", Mar(1), Mar(30), "HOT1");
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const testing_company::fs::path dir = dir_ / ("round" + std::to_string(++round));
    testing_company::fs::create_directories(dir);
    const testing_company::fs::path booked = dir / "booked", begun = dir / "rename-begun";
    const auto [booker, renamer] = testing_company::RunTwoStations(dir, [&](int desk, const auto& together) {
      auto db = Connect(desk == 0 ? "anna" : "bjorn");
      TEMResourceBookingServiceTableImp service(*db);
      together();
      if (desk == 0) {
        // The booking's transaction stays open until the rename has read the bookings, or a
        // while when the rename waits for it first.
        RunInTransaction(db.get(), [&] {
          service.BookResource(Request("H200", c.Group, c.Room, Mar(10), Mar(12), 1));
          testing_company::Touch(booked);
          testing_company::WaitForFile(begun, std::chrono::seconds(2));
        });
        return 0;
      }
      service.SetOnSplash([&](const std::string& text, bool finish) {
        if (finish && text == "Done") testing_company::Touch(begun);
        return true;
      });
      if (!testing_company::WaitForFile(booked, std::chrono::seconds(60))) return 3;
      c.Rename(service);
      return 0;
    });
    EXPECT_EQ(booker, 0);
    EXPECT_EQ(renamer, 0);
    c.Check();
  }
}

TEST_F(Renames, AStoppedRenameChangesNothing) {
  Bookings();
  int rows = 0;
  svc_->SetOnSplash([&](const std::string&, bool finish) { return finish || ++rows < 2; });
  EXPECT_EQ(svc_->RenameResourceCode(hotel_, kEMOwnerTypeHotel, "101", "111", "", 0), 0);
  EXPECT_EQ(Resources("101"), 1);
  EXPECT_EQ(Resources("111"), 0);
  EXPECT_EQ(RoomBookings("101"), 1);
  rows = 0;
  EXPECT_EQ(svc_->RenameResourceGroup(hotel_, kEMOwnerTypeHotel, "DBL", "DBX", {{7, 8}}), 0);
  EXPECT_EQ(GroupCount("DBL"), 10);
  EXPECT_EQ(Field(group_, "RecordId"), group_);
}

TEST_F(Renames, ARoomTypeTakesItsNewNameEverywhere) {
  Bookings();
  // Unmapped price of a room-type row: the whole rename fails and names the booking.
  EXPECT_EQ(RaisedMessage([&] { svc_->RenameResourceGroup(hotel_, kEMOwnerTypeHotel, "DBL", "DBX", {{3, 4}}); }),
            "Error changing booking H100\nFinn ekki vörpun fyrir verðflokk 7");
  EXPECT_EQ(GroupCount("DBX"), 0);
  // The 3 rooms, the group row, its two rooms (their posts move their index rows along) and the
  // two price lists.
  const int32_t indexRows = Count(k_TTableEMBookingIndexClass, 7, {Variant(hotel_), Variant(std::string("DBL"))});
  EXPECT_EQ(svc_->RenameResourceGroup(hotel_, kEMOwnerTypeHotel, "DBL", "DBX", {{7, 8}}), 3 + 1 + 2 + 2);
  EXPECT_EQ(Count(k_TTableEMBookingIndexClass, 7, {Variant(hotel_), Variant(std::string("DBX"))}), indexRows);
  EXPECT_EQ(GroupCount("DBL"), 0);
  EXPECT_EQ(GroupCount("DBX"), 3);
  EXPECT_EQ(Count(k_TTableEMResourceClass, 7, {Variant(std::string("DBX")), Variant(hotel_)}), 3);
  EXPECT_EQ(RoomPrices(group_), (std::vector<int32_t>{8}));
  EXPECT_EQ(Field(room101_, "PriceRecId"), 8);
  EXPECT_EQ(Field(room102_, "PriceRecId"), 0) << "a room without a price set-up keeps it";
  _TTableEMResourceBooking t(db_.get());
  t.Open();
  ASSERT_TRUE(t.GotoRecord(room102_));
  EXPECT_EQ(t.FieldByNameZv("GroupId")->AsString(), "DBX");
  EXPECT_EQ(Count(k_TTableEMResourcePricesClass, 5, {Variant(hotel_), Variant(std::string("DBX"))}), 2);
}

// A group row meeting a row of the new name with the same dates joins it; its selection row joins
// the twin's of the same set-up, its rooms counted in.
TEST_F(Renames, AGroupRowJoinsItsTwinOfTheNewName) {
  Bookings();
  const int32_t twin = BookRow("H100", "DBX", "", Mar(2), Mar(5), 0);
  RoomRow(twin, 8, Mar(2), Mar(5));
  svc_->RenameResourceGroup(hotel_, kEMOwnerTypeHotel, "DBL", "DBX", {{7, 8}});
  EXPECT_EQ(Field(group_, "RecordId"), -1);
  EXPECT_EQ(Field(twin, "NumberOfResourcesReserved"), 2);
  EXPECT_EQ(Field(twin, "ResourceLinkCount"), 2);
  EXPECT_EQ(Field(room101_, "ResourceLinkMasterRecId"), twin);
  EXPECT_EQ(RoomPrices(twin), (std::vector<int32_t>{8})) << "the twin's own price row stays, the moved one goes";
  EXPECT_EQ(RoomPrices(twin, "RoomCount"), (std::vector<int32_t>{2})) << "with the moved one's rooms";
}

// A room or room type renamed to the name it has (as the tables' keys take it: letter case and
// trailing blanks aside) is left as it is: the old rename took the twin it found for the row itself,
// then deleted it (a room type's booking rows and its room count went). A rename to no name is
// refused in the table's words: it made the room's bookings rows of no room.
TEST_F(Renames, ARenameToItsOwnNameOrToNoNameChangesNothing) {
  Bookings();
  const int32_t links = Field(group_, "ResourceLinkCount");
  struct TCase {
    const char* What;
    bool Group;
    const char *From, *To, *Refusal;
  } cases[] = {
      {"a room to its number", false, "101", "101", ""},
      {"a room to its number and a blank", false, "101", "101 ", ""},
      {"a room to no number", false, "102", "", "Skrá þarf inn númer herbergis."},
      {"a room to blanks", false, "102", "  ", "Skrá þarf inn númer herbergis."},
      {"a room type to its name", true, "DBL", "DBL", ""},
      {"a room type to its name in small letters", true, "DBL", "dbl", ""},
      {"a room type to no name", true, "DBL", "", "Nauðsynlegt að skrá tegund."},
  };
  for (const TCase& c : cases) {
    int32_t changed = -1;
    const std::string error = RaisedMessage([&] {
      changed = c.Group ? svc_->RenameResourceGroup(hotel_, kEMOwnerTypeHotel, c.From, c.To, {{7, 7}})
                        : svc_->RenameResourceCode(hotel_, kEMOwnerTypeHotel, c.From, c.To, "", 0);
    });
    EXPECT_EQ(error, c.Refusal) << c.What;
    if (error.empty()) EXPECT_EQ(changed, 0) << c.What;
    EXPECT_EQ(Resources("101"), 1) << c.What;
    EXPECT_EQ(Resources("102"), 1) << c.What;
    EXPECT_EQ(RoomBookings("101"), 1) << c.What;
    EXPECT_EQ(RoomBookings("102"), 1) << c.What;
    EXPECT_EQ(GroupCount("DBL"), 10) << c.What;
    EXPECT_EQ(Field(group_, "NumberOfResourcesReserved"), 2) << c.What;
    EXPECT_EQ(Field(group_, "ResourceLinkCount"), links) << c.What;
    EXPECT_EQ(RoomPrices(group_), (std::vector<int32_t>{7})) << c.What;
  }
}

// A room type renamed to a type the hotel does not have is refused in the service's words and
// writes nothing: its rooms and bookings went to a type of no row, and the old type kept none.
TEST_F(Renames, ARoomTypeRenamedToNoTypeOfTheHotelChangesNothing) {
  Bookings();
  EXPECT_EQ(RaisedMessage([&] { svc_->RenameResourceGroup(hotel_, kEMOwnerTypeHotel, "DBL", "ZZZ", {{7, 8}}); }),
            "Flokkur ZZZ er ekki til");
  EXPECT_EQ(Count(k_TTableEMResourceClass, 7, {Variant(std::string("DBL")), Variant(hotel_)}), 3);
  EXPECT_EQ(GroupCount("DBL"), 10);
  _TTableEMResourceBooking t(db_.get());
  t.Open();
  for (const int32_t row : {group_, room101_, room102_}) {
    ASSERT_TRUE(t.GotoRecord(row));
    EXPECT_EQ(t.FieldByNameZv("GroupId")->AsString(), "DBL") << row;
  }
  EXPECT_EQ(RoomPrices(group_), (std::vector<int32_t>{7}));
}

}  // namespace
}  // namespace zv::testing
