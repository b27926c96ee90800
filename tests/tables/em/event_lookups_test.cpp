// The event, hotel and course lookups on a small booking set-up: each finds its row, misses
// without raising when asked not to, and raises its own message when asked to.
#include "lookups/event_lookups.h"

#include <gtest/gtest.h>

#include <functional>

#include "foundation/exception.h"
#include "tables/em/em_least_tables.h"
#include "tests/tables/em/em_fixture.h"

namespace zv::testing {
namespace {

class EventLookups : public BookingTest {
protected:
  template <class T>
  int32_t Row(std::initializer_list<std::pair<const char*, Variant>> values) {
    T t(db_.get());
    t.Open();
    t.Insert();
    for (const auto& [name, value] : values) t.FieldByNameZv(name)->SetAsVariant(value);
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  }
};

TEST_F(EventLookups, FindMissAndRaise) {
  const int32_t hotel = Hotel("HOT1");
  Row<_TTableEMResourceGroup>({{"GroupId", Variant(std::string("DBL"))}, {"OwnerRecordId", Variant(hotel)}});
  const int32_t room = Row<_TTableEMResource>({{"Number", Variant(std::string("101"))},
                                               {"Group", Variant(std::string("DBL"))},
                                               {"OwnerRecordId", Variant(hotel)},
                                               {"ResourceLinkNumber", Variant(7)}});
  Row<_TTableEMPriceSetup>({{"PriceId", Variant(std::string("FULL"))}});
  Row<_TTableEMPrice>({{"PriceId", Variant(std::string("FULL"))}, {"EventBookingRecordId", Variant(5)}});
  const int32_t setup = Row<_TTableEMHotelroomOptionsSelection>({{"HotelId", Variant(hotel)},
                                                                 {"RoomTypeId", Variant(std::string("DBL"))},
                                                                 {"Description", Variant(std::string("Morgunverður"))}});
  Row<_TTableEMWaitingList>({{"BookingNumber", Variant(std::string("H1"))}});
  struct Case {
    const char* What;
    std::function<bool(bool)> Lookup;
    bool Found;
    const char* Message;  // of a miss with raiseIfNot
  };
  const Case cases[] = {
      {"resource by group", [&](bool r) { return EMResourceExists(*db_, "101", "DBL", hotel, r); }, true, ""},
      {"resource by owner", [&](bool r) { return EMResourceExists(*db_, "102", hotel, r); }, false, "Forði \"102\" er ekki til."},
      {"resource by id", [&](bool r) { return EMResourceExists(*db_, room, r); }, true, ""},
      {"group by owner number", [&](bool r) { return EMResourceGroupExists(*db_, "DBL", std::string("HOT1"), r); }, true, ""},
      {"group of unknown owner", [&](bool r) { return EMResourceGroupExists(*db_, "DBL", std::string("HOT9"), r); }, false,
       "Flokkur forða \"DBL\" er ekki til."},
      {"price set-up", [&](bool r) { return EMPriceSetupExists(*db_, "HALF", r); }, false, "Verð \"HALF\" er ekki til."},
      {"booking price", [&](bool r) { return EMPriceExits(*db_, "FULL", 5, r); }, true, ""},
      {"booking price of another booking", [&](bool r) { return EMPriceExits(*db_, "FULL", 6, r); }, false,
       "fyrir bókunaraupkenni 6"},
      {"room set-up by id", [&](bool r) { return EMHotelRoomOptionsSelectionExists(*db_, setup, r); }, true, ""},
      {"room set-up by description", [&](bool r) {
         return EMHotelRoomOptionsSelectionExists(*db_, hotel, "DBL", "Hálft fæði", r);
       }, false, "Verðuppsetning \"Hálft fæði\" er ekki til."},
      {"owner by number", [&](bool r) { return EMResourceGroupOwnerExists(*db_, "HOT1", r); }, true, ""},
      {"resource booking", [&](bool r) { return EMResourceBookingExists(*db_, 99, r); }, false, ""},
      {"course", [&](bool r) { return EMCourseExists(*db_, 99, r); }, false, "Námskeiðstegund"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.Lookup(false), c.Found) << c.What;
    if (c.Found) continue;
    try {
      c.Lookup(true);
      ADD_FAILURE() << c.What << ": no error";
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << c.What << ": " << e.what();
    }
  }
  EXPECT_EQ(EMResourceGroupOwnerName(*db_, hotel), "HOT1");
  EXPECT_EQ(EMResourceGroupOwnerName(*db_, "HOT9"), "");
  EXPECT_EQ(EMResourceLinkNumber(*db_, "101", hotel), "7");
  EXPECT_TRUE(EMBookingHasWaitingList(*db_, "H1"));
  EXPECT_FALSE(EMBookingHasWaitingList(*db_, "H2"));
  EXPECT_FALSE(EMBookingHasMemo(*db_, "H1"));
}

}  // namespace
}  // namespace zv::testing
