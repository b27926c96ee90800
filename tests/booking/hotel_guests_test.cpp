// Guests and extra costs: a guest moved between rooms through the registry's hotel service (one
// transaction, so a refused link undoes the unlink), the guest list's copies, moves and swaps, a
// customer's number giving the guest its name, and extra costs by room type.
#include "booking/hotel_guests.h"

#include <gtest/gtest.h>

#include "booking/booking_services.h"
#include "booking/services_registry.h"
#include "engine/table_ids.h"
#include "tests/support/hotel_service_stand_in.h"
#include "tests/tables/em/em_fixture.h"

namespace zv::testing {
namespace {

// The hotel service as far as guests need it: it logs what it is asked, refuses room 999, and
// its unlink writes a row so that a rollback shows.
struct GuestRooms : test::THotelServiceStandIn {
  explicit GuestRooms(TzvDefaultDatabase& db) : Db(db) {}
  // The refusal comes before the log entry, so a refused link leaves no "link" line. Any other
  // room is accepted.
  bool LinkGuestToRoom(const std::string&, int32_t guest, int32_t, const std::string& room) override {
    if (room == "999") throw Exception("Herbergi 999 er fullt");
    Log.push_back("link " + std::to_string(guest) + " " + room);
    return true;
  }
  void UnlinkGuestFromRoom(const std::string&, int32_t guest, int32_t, const std::string& room) override {
    Log.push_back("unlink " + std::to_string(guest) + " " + room);
    // The table is opened on the same connection the service was made for, so this row falls under
    // whatever transaction the caller has open there and disappears with its rollback. The log has
    // no such link to the database and keeps its line.
    _TTableEMResourceGroupOwner owners(&Db);
    owners.Open();
    owners.Insert();
    owners.FieldByNameZv("Number")->SetAsString("UNLINK" + std::to_string(++Written));
    owners.Post();
  }
  void addGuest(const std::string& number, THotelGuest& guest) override {
    Log.push_back("add " + number + " " + guest.FullName());
  }
  TzvDefaultDatabase& Db;
  std::vector<std::string> Log;
  int Written = 0;
};
// Filled by the factory that SetUp registers, so it is null until the registry has built its
// services. The tests read the log through it.
std::shared_ptr<GuestRooms> gRooms;

class HotelGuests : public BookingTest {
protected:
  void SetUp() override {
    BookingTest::SetUp();
    GetDefaultServicesRegistry().RegisterFactory([](TzvDefaultDatabase& db) {
      gRooms = std::make_shared<GuestRooms>(db);
      // Just the hotel service is supplied; code under test that asked for another booking service
      // would get a null pointer.
      return TBookingServices{nullptr, gRooms, nullptr, nullptr, 0};
    });
  }
  void TearDown() override {
    GetDefaultServicesRegistry().RegisterFactory(&BuildBookingServices);
    gRooms.reset();
    BookingTest::TearDown();
  }
  // Every guest belongs to booking H1, which is why the expected logs read "add H1 Anna". The room
  // is set directly from the values, and the caller owns the result until it releases it to a
  // list.
  std::unique_ptr<THotelGuest> Guest(const char* name, const char* room, int32_t recordId) {
    return std::make_unique<THotelGuest>(THotelGuestValues{.FullName = name, .CountryCode = "IS", .RoomId = room,
        .BookingNumber = "H1", .RecordId = recordId, .HotelId = 5, .BookingRecId = 7, .Db = db_.get()});
  }
  // Counts stored rows, not log lines, because only the rows show whether a transaction was
  // undone.
  int Unlinks() {
    _TTableEMResourceGroupOwner owners(db_.get());
    owners.Open();
    int n = 0;
    for (owners.First(); !owners.Eof(); owners.Next()) n += owners.FieldByNameZv("Number")->AsString().starts_with("UNLINK");
    return n;
  }
};

// The order of the log matters: the old room is left before the guest is added and linked to the
// new one. Setting the same room again still adds and links, but does not unlink; an empty room
// only unlinks.
TEST_F(HotelGuests, ARoomThroughTheHotelService) {
  struct TCase {
    const char* From;
    const char* To;
    std::vector<std::string> Log;
    const char* Room;  // afterwards
  };
  const TCase cases[] = {
      {"101", "101", {"add H1 Anna", "link 3 101"}, "101"},
      {"101", "", {"unlink 3 101"}, ""},
      {"101", "102", {"unlink 3 101", "add H1 Anna", "link 3 102"}, "102"},
      {"", "102", {"add H1 Anna", "link 3 102"}, "102"},
  };
  for (const TCase& c : cases) {
    auto guest = Guest("Anna", c.From, 3);
    GetDefaultServicesRegistry().GetHotelService(*db_);
    gRooms->Log.clear();
    guest->SetRoomId(c.To);
    EXPECT_EQ(gRooms->Log, c.Log) << c.From << " to " << c.To;
    EXPECT_EQ(guest->RoomId(), c.Room);
    EXPECT_TRUE(guest->GetChangedFlag());
  }
  // A refused link undoes the unlink and leaves the guest where it was.
  const int before = Unlinks();
  // The cases above left unlink rows of their own, so the count is compared with the one taken
  // before. Moving from 101 to 999 writes one more row and then throws at the link; an unchanged
  // count proves the rollback.
  auto guest = Guest("Anna", "101", 3);
  EXPECT_THROW(guest->SetRoomId("999"), Exception);
  EXPECT_EQ(guest->RoomId(), "101");
  EXPECT_EQ(Unlinks(), before);
}

TEST_F(HotelGuests, ListsMovesAndSwaps) {
  THotelGuestList source(true);
  source.AddGuest(Guest("A", "101", 1).release());
  // Record id -1 is the case that must not reach the deleted ids: three guests leave the source,
  // yet just 3 and 1 are listed there.
  source.AddGuest(Guest("B", "101", -1).release());
  source.AddGuest(Guest("C", "", 3).release());
  THotelGuestList list(true);
  // Guests are taken from the end of the source, so A, B, C arrive as C, B, A, and the deleted ids
  // follow the same order.
  list.AddGuests(&source);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetGuest(0).FullName() + list.GetGuest(1).FullName() + list.GetGuest(2).FullName(), "CBA");
  EXPECT_EQ(source.Count(), 0);
  ASSERT_EQ(source.GetDeletedRecIds().Count(), 2);
  EXPECT_EQ(source.GetDeletedRecIds().GetItem(0), 3);
  EXPECT_EQ(source.GetDeletedRecIds().GetItem(1), 1);

  THotelGuest stranger(THotelGuestValues{.FullName = "X", .RecordId = 9});
  list.RemoveGuest(&stranger);
  EXPECT_EQ(list.Count(), 3) << "a guest not held changes nothing";

  // A and B go from 101 to 102 and nobody comes back; C, who has no room, is untouched.
  list.SwithGuests("101", "102");  // room 102 has nobody
  EXPECT_EQ(list.GetNumberOfGuestsInRoom("102"), 2);
  EXPECT_EQ(list.GetNumberOfGuestsInRoom("101"), 0);
  const auto in102 = list.GetGuestListByRoomId("102");
  EXPECT_EQ(in102->Count(), 2);
  list.SortByRoomIdsAndName();
  EXPECT_EQ(list.GetGuest(0).FullName(), "C") << "no room first";
  list.SortByName();
  EXPECT_EQ(list.GetGuest(0).FullName(), "A");
  // Empties the room of A and B, who join C under the empty room id, which makes three.
  list.UnlinkRoom("102");
  EXPECT_EQ(list.GetNumberOfGuestsInRoom(""), 3);
}

// Guest lists are in the Icelandic order, never by bytes: names beginning with Á, Í, Þ, Æ, Ö or a
// small letter came after Z.
TEST_F(HotelGuests, ListsAreSortedInTheIcelandicOrder) {
  // Case and accents both count: "anna" comes before "Anna", and "Árni" after both but before
  // "Bára".
  const std::vector<std::string> byName = {"anna", "Anna", "Árni", "Bára", "Íris", "Zoe", "Þór", "Ævar", "Örn"};
  THotelGuestList list(true);
  int32_t id = 0;
  for (const char* name : {"Örn", "Zoe", "Þór", "Anna", "Íris", "Ævar", "Bára", "anna", "Árni"}) {
    ++id;
    // Odd ids get Á1 and even ids B2, so Örn (1), Þór (3), Íris (5), Bára (7) and Árni (9) share
    // Á1. The room names test the order too: by bytes, Á1 would come after B2.
    list.AddGuest(Guest(name, id % 2 == 0 ? "B2" : "Á1", id).release());
  }
  list.SortByName();
  std::vector<std::string> names;
  for (int i = 0; i < list.Count(); ++i) names.push_back(list.GetGuest(i).FullName());
  EXPECT_EQ(names, byName);
  list.SortByRoomIdsAndName();
  std::vector<std::string> rooms;
  names.clear();
  for (int i = 0; i < list.Count(); ++i) {
    rooms.push_back(list.GetGuest(i).RoomId());
    names.push_back(list.GetGuest(i).FullName());
  }
  EXPECT_EQ(rooms, (std::vector<std::string>{"Á1", "Á1", "Á1", "Á1", "Á1", "B2", "B2", "B2", "B2"}));
  EXPECT_EQ(names, (std::vector<std::string>{"Árni", "Bára", "Íris", "Þór", "Örn", "anna", "Anna", "Zoe", "Ævar"}));
}

TEST_F(HotelGuests, ACustomerNumberAndExtraCosts) {
  TzvTable& customers = db_->SharedTable(IDTABLEARCUSTOMERS);
  customers.Insert();
  customers.FieldByNameZv("Number")->SetAsString("0101302989");
  customers.FieldByNameZv("Name")->SetAsString("Jón Jónsson");
  customers.FieldByNameZv("CountryCode")->SetAsString("DK");
  // The customer must be posted before SetNumber can find it by its number.
  customers.Post();
  auto guest = Guest("Anna", "", 3);
  guest->SetNumber("999");
  EXPECT_EQ(guest->FullName(), "Anna") << "no customer: the name stays";
  // A number that is found replaces the country as well as the name: the guest began as "IS".
  guest->SetNumber("0101302989");
  EXPECT_EQ(guest->FullName(), "Jón Jónsson");
  EXPECT_EQ(guest->CountryCode(), "DK");

  TExtraCostList costs(true);
  costs.AddExtraCost(new TExtraCost("", "DBL", "MORGUN", "Morgunverður", 2, 1000, 1240, 0, 0, 0, 0, 0, 0, false,
                                    kEMInputSaleLine, 0));
  costs.AddExtraCost(new TExtraCost("", "DBL", "BAR", "Bar", 1, 500, 620, 0, 0, 0, 0, 0, 0, false,
                                    kEMInputSaleLine, 0));
  // Two costs share the room type DBL, and the lookup answers the first one added, MORGUN and not
  // BAR. A type with no cost gives null, so callers have to check before using the result.
  ASSERT_NE(costs.GetExtraCost("DBL"), nullptr);
  EXPECT_EQ(costs.GetExtraCost("DBL")->ItemCode, "MORGUN");
  EXPECT_EQ(costs.GetExtraCost("SGL"), nullptr);
}

}  // namespace
}  // namespace zv::testing
