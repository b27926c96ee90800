// The demo's hotel quotation read back (a double-room line and the weekend package of rooms for
// HOT1), and end to end: the quotation made a hotel booking for two nights and confirmed (head,
// room-type bookings, their selection rows and the quoted lines as included sale lines without a
// room, the booking whole by the booking check); a room of it then allocated, checked in and out,
// its nights not charged beside the quoted ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "booking/hotel_booking.h"
#include "booking/hotel_guests.h"
#include "booking/hotel_room_bookings.h"
#include "booking/hotel_service.h"
#include "booking/services_registry.h"
#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "lookups/event_lookups.h"
#include "lookups/stock_lookups.h"
#include "tables/em/em_booking_check.h"
#include "tables/em/em_booking_prices.h"
#include "tests/booking/demo_hotel_fixture.h"
#include "tools/install/demo/em/hotel_quotation.h"

namespace zv {
namespace {

class DemoHotelQuotation : public testing::DemoHotelTest {
protected:
  std::unique_ptr<TzvTable> Open(int32_t tableId) {
    std::unique_ptr<TzvTable> t = db_->Factory(GetzvTableClassFromId(tableId));
    t->Open();
    return t;
  }
  static std::string S(TzvTable& t, const char* name) { return t.FieldByNameZv(name)->AsString(); }
  static int32_t I(TzvTable& t, const char* name) { return t.FieldByNameZv(name)->AsInteger(); }
  static double D(TzvTable& t, const char* name) { return t.FieldByNameZv(name)->AsFloat(); }
  // (item, quantity, included, origin, room) of the booking's sale lines.
  struct TSaleLine {
    std::string Item;
    double Quantity;
    bool Included;
    int32_t Origin;
    std::string Room;
    bool operator==(const TSaleLine&) const = default;
  };
  std::vector<TSaleLine> SaleLines(int32_t bookingRecId) {
    auto t = Open(IDTABLEEMBOOKINGSALELINES);
    std::vector<TSaleLine> lines;
    for (t->First(); !t->Eof(); t->Next())
      if (I(*t, "BookingRecordId") == bookingRecId)
        lines.push_back({S(*t, "ItemCode"), D(*t, "Quantity"), t->FieldByNameZv("IncludedInPrice")->AsBoolean(),
                         I(*t, "Origin"), S(*t, "ResourceCode")});
    return lines;
  }

};

TEST_F(DemoHotelQuotation, QuotationToHotelBookingConfirmed) {
  // The demo's quotation: two double rooms and the package for two nights, valid for a month.
  int32_t quotation = 0, invoiceNumber = 0;
  {
    auto heads = Open(IDTABLESOHEAD);
    for (heads->First(); !heads->Eof(); heads->Next())
      if (S(*heads, "Reference") == kDemoHotelQuotationReference) {
        quotation = I(*heads, "RecordId");
        invoiceNumber = I(*heads, "InvoiceNumber");
        EXPECT_EQ(I(*heads, "SalesType"), 2) << "a quotation";
      }
  }
  ASSERT_GT(quotation, 0);
  // Its lines, with the stay fees (7002) the sales lines added for the room item and the package.
  std::vector<TSaleLine> quotedLines;
  std::vector<std::pair<std::string, double>> rooms;
  {
    auto lines = Open(IDTABLESOLINE);
    lines->SetIndexNumber(0);
    lines->SetRange({Variant(quotation)}, {Variant(quotation)});
    for (lines->First(); !lines->Eof(); lines->Next()) {
      quotedLines.push_back({S(*lines, "ItemCode"), D(*lines, "Quantity"), true, kEMSaleLineFromQuotation, ""});
      if (S(*lines, "ItemCode") != "7002") rooms.emplace_back(S(*lines, "ItemCode"), D(*lines, "Quantity"));
    }
  }
  EXPECT_EQ(rooms, (std::vector<std::pair<std::string, double>>{{"7001", 4}, {kDemoRoomPackageItem, 1}}));
  ASSERT_TRUE(InBOMItemCodeExists(*db_, kDemoRoomPackageItem, false));

  const double from = std::trunc(LocalNow()) + 40, to = from + kDemoHotelQuotationNights;
  std::string hotelNumber, number;
  int32_t units = 0;
  THotelBooking booking;
  ASSERT_TRUE(service_->QuotationToHotelBooking(quotation, from, to, hotelNumber, booking, number, units));
  EXPECT_EQ(hotelNumber, "HOT1");
  EXPECT_EQ(units, 6) << "four room-nights and the package's two";
  ASSERT_FALSE(number.empty());
  ASSERT_TRUE(service_->ConfirmHotelBooking(booking));
  ASSERT_GT(booking.RecordId, 0);

  // The head as the quotation gave it.
  {
    auto bookings = Open(IDTABLEEMBOOKING);
    int heads = 0;
    for (bookings->First(); !bookings->Eof(); bookings->Next()) {
      if (S(*bookings, "BookingNumber") != number) continue;
      ++heads;
      EXPECT_EQ(I(*bookings, "Origin"), _cbGeOriginSOQuotation);
      EXPECT_EQ(S(*bookings, "Reference"), "Tilb. " + std::to_string(invoiceNumber));
      EXPECT_EQ(I(*bookings, "PaymentType"), _cbEMHptPutOnCustomerBill);
      // Unconfirmed until the quotation's valid-until date.
      EXPECT_EQ(I(*bookings, "ConfirmationStatus"), _cbEMBookingConfirmationStatusUnconfirmed);
      EXPECT_EQ(D(*bookings, "ConfirmationDeadline"), std::trunc(LocalNow()) + kDemoHotelQuotationValidDays);
      EXPECT_EQ(S(*bookings, "MasterResourceGroupOwnerNumber"), "HOT1");
    }
    EXPECT_EQ(heads, 1);
  }
  // A room-type booking per room type, each with its selection row.
  std::string type;
  int32_t dblSetup = 0, sglSetup = 0, owner = 0;
  ASSERT_TRUE(GetItemCodeRoomType(*db_, "7001", std::trunc(LocalNow()), type, dblSetup, owner));
  ASSERT_TRUE(GetItemCodeRoomType(*db_, "DBL-NOTT", std::trunc(LocalNow()), type, sglSetup, owner));
  {
    std::vector<std::tuple<std::string, int32_t, int32_t>> roomTypes;  // (type, rooms, its row id)
    auto rows = Open(IDTABLEEMRESOURCEBOOKING);
    for (rows->First(); !rows->Eof(); rows->Next())
      if (S(*rows, "BookingNumber") == number) {
        EXPECT_EQ(S(*rows, "ResourceCode"), "") << "no room allocated yet";
        EXPECT_EQ(D(*rows, "DateFrom"), from);
        roomTypes.emplace_back(S(*rows, "GroupId"), I(*rows, "NumberOfResourcesReserved"), I(*rows, "RecordId"));
      }
    ASSERT_EQ(roomTypes.size(), 2u);
    std::sort(roomTypes.begin(), roomTypes.end());
    EXPECT_EQ(std::get<0>(roomTypes[0]), "DBL");
    EXPECT_EQ(std::get<1>(roomTypes[0]), 2);
    EXPECT_EQ(std::get<0>(roomTypes[1]), "SGL");
    EXPECT_EQ(std::get<1>(roomTypes[1]), 1);
    auto selections = Open(IDTABLEEMHOTELROOMBOOKINGS);
    std::vector<std::tuple<int32_t, int32_t, int32_t>> found, expected = {
                                                                    {std::get<2>(roomTypes[0]), dblSetup, 2},
                                                                    {std::get<2>(roomTypes[1]), sglSetup, 1}};
    for (selections->First(); !selections->Eof(); selections->Next())
      for (const auto& rt : roomTypes)
        if (I(*selections, "ResourceBookingRecId") == std::get<2>(rt))
          found.emplace_back(std::get<2>(rt), I(*selections, "HotelRoomPriceRecId"), I(*selections, "RoomCount"));
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
  }
  // The quoted lines as included sale lines without a room.
  EXPECT_EQ(SaleLines(booking.RecordId), quotedLines);
  std::string message;
  ValidateEMBooking(*db_, number, message);
  EXPECT_EQ(message, "");

  // A double room allocated, checked in and out: on account, the desk bills at check-out, but the
  // quoted lines hold the nights already.
  THotelRoomBooking& dbl = *booking.RoomBookings()->GetBookingByRoomTypeId("DBL");
  dbl.Allocate(number, "105", dblSetup, from, to, "");
  service_->CheckInRoom(number, hotel_, "105", from + 15.0 / 24);
  service_->CheckoutRoom(number, hotel_, "105", to + 11.0 / 24);
  EXPECT_TRUE(service_->IsRoomCheckedOut(number, hotel_, "105"));
  // The allocation gave the quoted room line its room; nothing was added beside it.
  auto itemsAndQuantities = [](const std::vector<TSaleLine>& lines) {
    std::vector<std::pair<std::string, double>> v;
    for (const TSaleLine& l : lines) v.emplace_back(l.Item, l.Quantity);
    return v;
  };
  EXPECT_EQ(itemsAndQuantities(SaleLines(booking.RecordId)), itemsAndQuantities(quotedLines))
      << "the nights are not charged again";
}

}  // namespace
}  // namespace zv
