// Participants and sale lines on the demo installation, the way an event desk and a hotel desk meet
// them: the full event with its waiting list, its euro lines, the guests of room 101; then a
// registered participant deleted, lines sold and invoiced and taken off the invoice, a guest moved
// to another room and the stay cancelled with a reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "booking/booking_index_utils.h"
#include "booking/booking_services.h"
#include "booking/services_registry.h"
#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_info.h"
#include "tables/em/em_booking_ops.h"
#include "tables/em/em_booking_rooms.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_hotel_guests.h"
#include "tables/em/em_participants.h"
#include "tables/em/em_resource_booking_ops.h"
#include "tables/em/em_resources.h"
#include "tables/em/em_sale_line_ops.h"
#include "tables/em/em_sale_lines.h"
#include "tables/ge/memo_services.h"
#include "tests/support/hotel_service_stand_in.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

// The hotel service as far as the cancel needs it: the rooms it is asked to release.
struct HotelStandIn : test::THotelServiceStandIn {
  explicit HotelStandIn(TzvDefaultDatabase& db) : Index(db) {}
  bool DeAllocateHotelRoom(int32_t recordId, double, double, int32_t) override {
    Released.push_back(recordId);
    return true;
  }
  TBookingIndexUtils& GetBookingIndexUtils() override { return Index; }
  TBookingIndexUtils Index;
  std::vector<int32_t> Released;
};
std::shared_ptr<HotelStandIn> gHotel;

class DemoParticipants : public test::InstallationTest {
protected:
  DemoParticipants() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void TearDown() override {
    GetDefaultServicesRegistry().RegisterFactory(&BuildBookingServices);
    gHotel.reset();
    InstallationTest::TearDown();
  }
  int32_t BookingOf(int32_t kind, std::string& number) {
    _TTableEMBooking t(db_.get());
    t.Open();
    for (t.First(); !t.Eof(); t.Next())
      if (t.Obj().BookingType->AsInteger() == kind) {
        number = t.Obj().BookingNumber->AsString();
        return t.Obj().RecordId->AsInteger();
      }
    ADD_FAILURE() << "no booking of kind " << kind;
    return 0;
  }
  std::vector<int32_t> Statuses(int32_t booking) {
    _TTableEMParticipants t(db_.get());
    t.Open();
    t.SetIndexNumber(kEMParticipantsByBookingAndTime);
    t.SetRange({Variant(booking)}, {Variant(booking)});
    std::vector<int32_t> s;
    for (t.First(); !t.Eof(); t.Next()) s.push_back(t.FieldByNameZv("BookingStatus")->AsInteger());
    return s;
  }
  // The guests counted on the stay's room.
  int32_t Guests(const std::string& stay, const char* room) {
    _TTableEMResourceBooking t(db_.get());
    t.Open();
    for (t.First(); !t.Eof(); t.Next())
      if (t.FieldByNameZv("BookingNumber")->AsString() == stay && t.FieldByNameZv("ResourceCode")->AsString() == room)
        return t.FieldByNameZv("ResourceLinkCount")->AsInteger();
    return -1;
  }
  std::vector<std::string> LineItems(int32_t booking) {
    _TTableEMBookingSaleLines t(db_.get());
    t.Open();
    t.SetIndexNumber(kEMSaleLinesByBooking);
    t.SetRange({Variant(booking)}, {Variant(booking)});
    std::vector<std::string> items;
    for (t.First(); !t.Eof(); t.Next()) items.push_back(t.FieldByNameZv("ItemCode")->AsString());
    return items;
  }
};

TEST_F(DemoParticipants, TheFullEventItsLinesAndTheGuestsOfRoom101) {
  std::string eventNumber, stayNumber;
  const int32_t event = BookingOf(kEMKindEvent, eventNumber);
  BookingOf(kEMKindHotel, stayNumber);
  std::vector<int32_t> expected(11, kEMParticipantRegistered);
  expected.back() = kEMParticipantWaiting;
  EXPECT_EQ(Statuses(event), expected);
  EXPECT_EQ(EMBookGetParticipantsCount(*db_, event), 11);
  EXPECT_EQ(EMBookGetMaxParticipants(*db_, event), 10);
  // Each line brought its extra line: the room night its stay fee, the breakfast its coffee.
  std::vector<std::string> items = LineItems(event);
  std::sort(items.begin(), items.end());
  EXPECT_EQ(items, (std::vector<std::string>{"7001", "7002", "7003", "7004", "7005"}));
  _TTableEMBookingSaleLines lines(db_.get());
  lines.Open();
  lines.SetIndexNumber(kEMSaleLinesByBooking);
  lines.SetRange({Variant(event)}, {Variant(event)});
  for (lines.First(); !lines.Eof(); lines.Next()) {
    EXPECT_EQ(lines.FieldByNameZv("CurrencyCode")->AsString(), "EUR");
    if (lines.FieldByNameZv("ItemCode")->AsString() == "7001") {
      EXPECT_EQ(lines.FieldByNameZv("ItemPriceForeign")->AsFloat(), 140);
      EXPECT_GT(lines.FieldByNameZv("ItemDiscountPercent")->AsFloat(), 0);
      EXPECT_NEAR(lines.FieldByNameZv("ItemPrice")->AsFloat(), 140 * lines.FieldByNameZv("Exchange")->AsFloat(), 1e-6);
    }
  }
  EXPECT_EQ(Guests(stayNumber, "101"), 2);
}

// Every step of the desks' day, on a copy of the demo installation.
TEST_F(DemoParticipants, ADayAtTheEventAndTheHotelDesks) {
  std::string eventNumber, stayNumber;
  const int32_t event = BookingOf(kEMKindEvent, eventNumber);
  const int32_t stay = BookingOf(kEMKindHotel, stayNumber);

  // A registered participant leaves the full event: the first waiting one moves up.
  {
    _TTableEMParticipants t(db_.get());
    t.BookingType = kEMKindEvent;
    t.Open();
    t.SetIndexNumber(kEMParticipantsByBookingAndTime);
    t.SetRange({Variant(event)}, {Variant(event)});
    t.First();
    t.Delete();
  }
  EXPECT_EQ(Statuses(event), std::vector<int32_t>(10, kEMParticipantRegistered));
  EXPECT_EQ(EMBookGetParticipantsCount(*db_, event), 10);

  // A room night sold on the euro event takes the item's euro price; a discount of 1,000 with tax
  // on 2 x 5,000 is 10 %; its stay-fee line comes with the insert, not with an edit.
  const size_t before = LineItems(event).size();
  _TTableEMBookingSaleLines lines(db_.get());
  lines.BookingType = kEMKindEvent;
  lines.Open();
  lines.Insert();
  lines.FieldByNameZv("BookingRecordId")->SetAsInteger(event);
  lines.FieldByNameZv("CurrencyCode")->SetAsString("EUR");
  lines.FieldByNameZv("ItemCode")->SetAsString("7001");
  EXPECT_EQ(lines.FieldByNameZv("ItemPriceForeign")->AsFloat(), 140);
  lines.FieldByNameZv("ItemPriceForeignWithTax")->SetAsFloat(5000);
  lines.FieldByNameZv("Quantity")->SetAsFloat(2);
  lines.FieldByNameZv("ItemDiscountWithTax")->SetAsFloat(1000);
  EXPECT_NEAR(lines.FieldByNameZv("ItemDiscountPercent")->AsFloat(), 10, 1e-9);
  lines.ValidatePost();
  EXPECT_TRUE(lines.AttachmentRecordWasPosted());
  EXPECT_EQ(LineItems(event).size(), before + 2);
  lines.Edit();
  lines.FieldByNameZv("Quantity")->SetAsFloat(3);
  lines.Post();
  EXPECT_EQ(LineItems(event).size(), before + 2);

  // Three lines on one open point-of-sale invoice count it once; taking the invoice's lines off it
  // marks the booking for refresh.
  TzvTable& heads = db_->SharedTable(IDTABLEEMINVOICES);
  heads.Insert();
  heads.FieldByNameZv("BookingNumber")->SetAsString(eventNumber);
  heads.FieldByNameZv("TotalAmount")->SetAsFloat(1234);
  heads.Post();
  const int32_t head = heads.FieldByNameZv("RecordId")->AsInteger();
  {
    _TTableEMBookingSaleLines all(db_.get());
    all.Open();
    all.SkipDoFieldChange = true;
    all.SetIndexNumber(kEMSaleLinesByBooking);
    all.SetRange({Variant(event)}, {Variant(event)});
    int moved = 0;
    for (all.First(); !all.Eof() && moved < 3; all.Next(), ++moved) {
      all.Edit();
      all.FieldByNameZv("InvoiceStatus")->SetAsInteger(kEMSaleLineUnpostedPosInvoice);
      all.FieldByNameZv("SoHeadRecId")->SetAsInteger(head);
      all.Post();
    }
  }
  double total = 0, invoiced = 0, open = 0, invoicedCur = 0, openCur = 0;
  GetEMBookingAmountInfo(*db_, eventNumber, total, invoiced, open, invoicedCur, openCur);
  EXPECT_EQ(open, 1234);
  EXPECT_GT(total, 0);
  EXPECT_FALSE(IsRefreshBookingPending(*db_, event));
  EXPECT_EQ(UpdateEMBookingSaleLinesInvoiceLink(*db_, head, kEMSaleLineUnpostedPosInvoice, 0, 0, false), 3);
  EXPECT_TRUE(IsRefreshBookingPending(*db_, event));

  // A guest moved from room 101 to 102 leaves one and joins the other.
  const int32_t hotel = GetEMBookingResourceGroupOwnerID(*db_, stay);
  {
    _TTableEMResourceBooking rows(db_.get());
    rows.BookingType = kEMKindHotel;
    rows.Open();
    int32_t block = 0;
    for (rows.First(); !rows.Eof() && block == 0; rows.Next())
      if (rows.FieldByNameZv("BookingNumber")->AsString() == stayNumber && rows.FieldByNameZv("ResourceCode")->AsString().empty())
        block = rows.FieldByNameZv("RecordId")->AsInteger();
    ASSERT_NE(block, 0);
    rows.Insert();
    rows.FieldByNameZv("BookingNumber")->SetAsString(stayNumber);
    rows.FieldByNameZv("ResourceOwnerRecId")->SetAsInteger(hotel);
    rows.FieldByNameZv("GroupId")->SetAsString("DBL");
    rows.FieldByNameZv("ResourceCode")->SetAsString("102");
    _TTableEMBooking b(db_.get());
    b.Open();
    ASSERT_TRUE(b.Findkey({Variant(stay)}));
    rows.FieldByNameZv("DateFrom")->SetAsFloat(b.Obj().DateFrom->AsFloat());
    rows.FieldByNameZv("DateTo")->SetAsFloat(b.Obj().DateTo->AsFloat());
    rows.FieldByNameZv("ResourceLinkMasterRecId")->SetAsInteger(block);
    rows.Post();
  }
  {
    _TTableEMParticipants guests(db_.get());
    guests.BookingType = kEMKindHotel;
    guests.Open();
    guests.SetIndexNumber(kEMParticipantsByBooking);
    guests.SetRange({Variant(stay)}, {Variant(stay)});
    guests.First();
    ASSERT_FALSE(guests.Eof());
    guests.Edit();
    guests.FieldByNameZv("Resource")->SetAsString("102");
    guests.ValidatePost();
  }
  EXPECT_EQ(Guests(stayNumber, "101"), 1);
  EXPECT_EQ(Guests(stayNumber, "102"), 1);

  // The stay cancelled with a reason: status cancelled, its rows cancelled, its rooms released and
  // the reason kept as a new memo page.
  GetDefaultServicesRegistry().RegisterFactory([](TzvDefaultDatabase& db) {
    gHotel = std::make_shared<HotelStandIn>(db);
    return TBookingServices{nullptr, gHotel, nullptr, nullptr, 0};
  });
  CancelEMBooking(*db_, stay, 0, "Gesturinn veiktist");
  _TTableEMBooking b(db_.get());
  b.Open();
  ASSERT_TRUE(b.Findkey({Variant(stay)}));
  EXPECT_EQ(b.Obj().Status->AsInteger(), kEMBStatusCancelled);
  ASSERT_TRUE(gHotel);
  EXPECT_EQ(gHotel->Released.size(), 2u) << "rooms 101 and 102";
  _TTableEMResourceBooking rows(db_.get());
  rows.Open();
  for (rows.First(); !rows.Eof(); rows.Next())
    if (rows.FieldByNameZv("BookingNumber")->AsString() == stayNumber)
      EXPECT_EQ(rows.FieldByNameZv("Status")->AsInteger(), 2) << rows.FieldByNameZv("ResourceCode")->AsString();
  // The reason is the memo's last page (its first when the stay had none), and the booking's
  // whole memo shows it.
  const int32_t page = GetLastPageID(*db_, IDTABLEEMBOOKING, stay, 0);
  std::string name;
  EXPECT_EQ(GetGeMemo(*db_, IDTABLEEMBOOKING, stay, 0, page, name).find("Gesturinn veiktist"), 0u);
  EXPECT_EQ(name, "Skýring afbókunar");
  EXPECT_NE(EMGetAllBookingMemo(*db_, stayNumber).find("Gesturinn veiktist"), std::string::npos);
}

}  // namespace
}  // namespace zv
