// The hotel model on the demo installation: set-ups priced from the demo's room items, a stay over
// two periods in krónur and in euros, a combined set-up, a room number in two room types, and a
// guest given a room through a stand-in hotel service.
#include <gtest/gtest.h>

#include <string>

#include "booking/booking_services.h"
#include "booking/hotel_guests.h"
#include "booking/hotel_model.h"
#include "booking/hotel_prices.h"
#include "booking/hotel_service.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "lookups/item_lookups.h"
#include "tests/support/hotel_service_stand_in.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

class DemoHotelRoomItems : public test::InstallationTest {
protected:
  DemoHotelRoomItems() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void TearDown() override {
    GetDefaultServicesRegistry().RegisterFactory(&BuildBookingServices);
    InstallationTest::TearDown();
  }
  // A period of the room item at a price level, with the item's stay fee.
  THotelRoomPriceRef Period(const char* item, double from, double to, int level) {
    auto p = std::make_shared<THotelRoomPrice>(db_.get());
    p->SetItemCode(item);
    p->SetCurrencyCode("ISK");
    p->SetFromDate(from);
    p->SetToDate(to);
    // Level 1 of a period stands for the level asked.
    p->SetPriceWithTax(p->Price(level, true));
    p->SetPriceWithoutTax(p->Price(level, false));
    EXPECT_TRUE(ItemExists(*db_, "7002", false));
    p->SetHotelStayFeeWithTax(db_->SharedTable(IDTABLEINITEMS).FieldByNameZv("UnitPrice1WithTax")->AsFloat());
    p->SetDiscountPercent(10);
    return p;
  }
};

TEST_F(DemoHotelRoomItems, SetUpsPricedFromTheRoomItems) {
  THotelRoomPrice dbl(db_.get());
  dbl.SetItemCode("DBL-NOTT");
  EXPECT_EQ(dbl.GetItemDescription(), "Gistinótt, tvíbýli");
  EXPECT_DOUBLE_EQ(dbl.GetPriceWithTax(), 22000);
  EXPECT_DOUBLE_EQ(dbl.GetPrice2WithTax(), 19800);
  EXPECT_DOUBLE_EQ(dbl.GetPrice3WithTax(), 17600);

  // A from day 1 to 11 at level 1, B from 11 to 21 at level 2; the stay 5 to 15.
  auto single = std::make_shared<THotelroomOptionSelectionPrice>(db_.get());
  single->SetRoomTypeId("DBL");
  single->AddPrice(Period("DBL-NOTT", 1, 11, 1));
  single->AddPrice(Period("DBL-NOTT", 11, 21, 2));
  const double a = 22000 * 0.9 + 600, b = 19800 * 0.9 + 600;
  EXPECT_DOUBLE_EQ(single->GetRequestedTotalWithTax(5, 15), 6 * a + 4 * b);
  // In euros: the item's fixed euro price for the first period, the rate for the second.
  const double rate = 150;
  single->GetPrices()->GetHotelroomPrice(0)->AddCurrencyPrice({"EUR", 150, 0, 0, 0, 0, 0});
  const auto stretches = single->GetPriceLists(5, 15);
  ASSERT_EQ(stretches->Count(), 2);
  const auto& periods = *single->GetPrices();
  const double euros = 6 * periods.GetHotelroomPrice(0)->NetPrice(1, true, "EUR", rate) +
                       4 * periods.GetHotelroomPrice(1)->NetPrice(1, true, "EUR", rate);
  EXPECT_NEAR(euros, 6 * (150 * 0.9 + 600 / rate) + 4 * (19800 / rate * 0.9 + 600 / rate), 1e-9);

  // A combined set-up of the double and the single room adds both.
  auto sgl = std::make_shared<THotelroomOptionSelectionPrice>(db_.get());
  sgl->AddPrice(Period("SGL-NOTT", 1, 21, 1));
  TMultiHotelroomOptionSelectionPrice both(db_.get());
  both.SetRoomTypeId("FJOLSK");
  both.AddSelection(single);
  both.AddSelection(sgl);
  EXPECT_DOUBLE_EQ(both.GetRequestedTotalWithTax(5, 15), 6 * a + 4 * b + 10 * (16000 * 0.9 + 600));
}

TEST_F(DemoHotelRoomItems, RoomsAndGuests) {
  THotelInfo hotel("HOT1", "Hótel", 1, true, 0, 0, "", "", "", "");
  for (const char* type : {"DBL", "SGL"}) {
    auto t = std::make_unique<TRoomTypeInfo>(-1, type, type, 0, 100, 0, 1, 2);
    t->AddRoomInfo(std::make_unique<THotelRoom>(-1, std::string(type) == "DBL" ? "101" : "201", "", 2));
    t->AddRoomInfo(std::make_unique<THotelRoom>(-1, "150", "", 2));
    hotel.GetRoomTypes().Add(std::move(t));
  }
  EXPECT_THROW(hotel.CheckForDuplicates(), Exception);

  struct Rooms : test::THotelServiceStandIn {
    bool LinkGuestToRoom(const std::string&, int32_t, int32_t, const std::string& room) override {
      Linked = room;
      return true;
    }
    void addGuest(const std::string&, THotelGuest&) override {}
    std::string Linked;
  };
  static std::shared_ptr<Rooms> rooms;
  GetDefaultServicesRegistry().RegisterFactory([](TzvDefaultDatabase&) {
    rooms = std::make_shared<Rooms>();
    return TBookingServices{nullptr, rooms, nullptr, nullptr, 0};
  });
  THotelGuest guest(THotelGuestValues{
      .FullName = "Anna", .CountryCode = "IS", .BookingNumber = "H1", .RecordId = 4, .HotelId = 1, .BookingRecId = 1,
      .Db = db_.get()});
  guest.SetRoomId("101");
  ASSERT_TRUE(rooms);
  EXPECT_EQ(rooms->Linked, "101");
  EXPECT_EQ(guest.RoomId(), "101");
  rooms.reset();
}

}  // namespace
}  // namespace zv
