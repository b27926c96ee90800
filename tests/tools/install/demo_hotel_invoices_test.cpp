// The demo's hotel invoices read back (the stay on account billed to its customer as a sales order,
// the stay paid at the desk at the point of sale, every sale line marked with its document), and
// the desk's billing on the demo: a room invoice after a room change bills the earlier room's lines
// once, a negative one is a credit, and nothing left to bill gives -1 and writes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "booking/hotel_booking.h"
#include "booking/hotel_guests.h"
#include "booking/hotel_prices.h"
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
#include "foundation/text_helpers.h"
#include "lookups/event_lookups.h"
#include "tables/em/em_register_invoices.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tests/booking/demo_hotel_fixture.h"
#include "tools/install/demo/ar/terms_and_customers.h"
#include "tools/install/demo/em/hotel_invoices.h"
#include "tools/install/demo/em/hotel_stays.h"

namespace zv {
namespace {

constexpr const char* kNight = "7001";    // the night the desk bills for a double room
constexpr const char* kStayFee = "7002";  // its stay fee: its sales line comes with the night's
constexpr const char* kMinibar = "3002";    // a demo item taken from the minibar
// A sale line's InvoiceStatus once billed (the sale lines' own header clashes with the guests' one
// this test needs for the extra costs).
constexpr int32_t kOnSalesHead = 1, kAtPointOfSale = 3;

class DemoHotelInvoices : public testing::DemoHotelTest {
protected:
  void SetUp() override {
    DemoHotelTest::SetUp();
    invoices_ = GetDefaultServicesRegistry().GetInvoiceService(*db_);
  }
  void TearDown() override {
    invoices_.reset();
    DemoHotelTest::TearDown();
  }
  struct TSaleLine {
    std::string Room, Item;
    double Quantity;
    int32_t Status, Document;
  };
  std::vector<TSaleLine> SaleLines(int32_t bookingRecId) {
    std::unique_ptr<TzvTable> t = db_->Factory(GetzvTableClassFromId(IDTABLEEMBOOKINGSALELINES));
    t->Open();
    std::vector<TSaleLine> rows;
    for (t->First(); !t->Eof(); t->Next())
      if (t->FieldByNameZv("BookingRecordId")->AsInteger() == bookingRecId)
        rows.push_back({t->FieldByNameZv("ResourceCode")->AsString(), t->FieldByNameZv("ItemCode")->AsString(),
                        t->FieldByNameZv("Quantity")->AsFloat(), t->FieldByNameZv("InvoiceStatus")->AsInteger(),
                        t->FieldByNameZv("SoHeadRecId")->AsInteger()});
    return rows;
  }
  // The ids of the sales heads made from the booking (origin 10, its number the reference).
  std::vector<int32_t> SalesHeadsOf(const std::string& number) {
    _TTableSoHead h(db_.get());
    h.Open();
    std::vector<int32_t> ids;
    for (h.First(); !h.Eof(); h.Next())
      if (h.Obj().Origin->AsInteger() == 10 && h.Obj().Reference->AsString() == number)
        ids.push_back(h.Obj().RecordId->AsInteger());
    return ids;
  }
  // (item, quantity) of the sales head's lines.
  std::vector<std::pair<std::string, double>> SalesLines(int32_t head) {
    _TTableSoLine l(db_.get());
    l.Open();
    l.SetRange({Variant(head)}, {Variant(head)});
    std::vector<std::pair<std::string, double>> rows;
    for (l.First(); !l.Eof(); l.Next())
      rows.emplace_back(l.Obj().ItemCode->AsString(), l.Obj().Quantity->AsFloat());
    return rows;
  }
  int Rows(int32_t tableId) {
    std::unique_ptr<TzvTable> t = db_->Factory(GetzvTableClassFromId(tableId));
    t->Open();
    int n = 0;
    for (t->First(); !t->Eof(); t->Next()) ++n;
    return n;
  }

  std::shared_ptr<IEMInvoiceService> invoices_;
};

TEST_F(DemoHotelInvoices, TheDemoStaysInvoiced) {
  // The stay on account: one sales order to its customer, a line for its two nights and the stay
  // fee's line that comes with it (the fee's sale line is marked, not written again), every sale
  // line billed on it.
  const auto [onAccount, onAccountId] = BookingOf(kDemoCheckedOutStayName);
  ASSERT_FALSE(onAccount.empty());
  const std::vector<int32_t> heads = SalesHeadsOf(onAccount);
  ASSERT_EQ(heads.size(), 1u);
  const int32_t head = heads[0];
  {
    _TTableSoHead h(db_.get());
    h.Open();
    h.SetIndexNumber(0);
    ASSERT_TRUE(h.Findkey({Variant(head)}));
    EXPECT_EQ(_BOff_(h.Obj().Customer->AsString()), kDemoCustomerAndMember);
    EXPECT_EQ(h.Obj().CName->AsString(), kDemoCheckedOutStayName);
    EXPECT_EQ(h.Obj().TypeOfSalesOrder->AsInteger(), 0);
    EXPECT_GT(h.Obj().TotalAmount->AsFloat(), 0);
  }
  EXPECT_EQ(SalesLines(head), (std::vector<std::pair<std::string, double>>{{kNight, 2}, {kStayFee, 2}}));
  std::vector<std::string> items;
  for (const TSaleLine& line : SaleLines(onAccountId)) {
    items.push_back(line.Item);
    EXPECT_EQ(line.Room, kDemoCheckedOutStayRoom);
    EXPECT_EQ(line.Status, kOnSalesHead) << line.Item;
    EXPECT_EQ(line.Document, head) << line.Item;
  }
  EXPECT_EQ(items, (std::vector<std::string>{kNight, kStayFee}));

  // The stay paid at the desk: one point-of-sale invoice of its lines (the stay fee included),
  // its total theirs, every sale line billed on it.
  const auto [paid, paidId] = BookingOf(kDemoPosStayName);
  ASSERT_FALSE(paid.empty());
  TzvTable& posHeads = db_->SharedTable(IDTABLEEMINVOICES);
  posHeads.CancelRange();
  std::vector<int32_t> posIds;
  for (posHeads.First(); !posHeads.Eof(); posHeads.Next())
    if (posHeads.FieldByNameZv("BookingNumber")->AsString() == paid)
      posIds.push_back(posHeads.FieldByNameZv("RecordId")->AsInteger());
  ASSERT_EQ(posIds.size(), 1u);
  posHeads.SetIndexNumber(0);
  ASSERT_TRUE(posHeads.Findkey({Variant(posIds[0])}));
  EXPECT_EQ(posHeads.FieldByNameZv("BookingName")->AsString(), kDemoPosStayName);
  EXPECT_EQ(posHeads.FieldByNameZv("BookingRecId")->AsInteger(), paidId);
  const double total = posHeads.FieldByNameZv("TotalAmount")->AsFloat();
  _TTableEMInvoiceLines posLines(db_.get());
  posLines.Open();
  double sum = 0, nights = 0;
  for (posLines.First(); !posLines.Eof(); posLines.Next()) {
    if (posLines.FieldByNameZv("HeadId")->AsInteger() != posIds[0]) continue;
    const double quantity = posLines.FieldByNameZv("Quantity")->AsFloat();
    sum += posLines.FieldByNameZv("ItemPriceWithTax")->AsFloat() * quantity *
           (1 - posLines.FieldByNameZv("ItemDiscountPercent")->AsFloat() / 100);
    if (posLines.FieldByNameZv("ItemCode")->AsString() == kNight) nights += quantity;
  }
  EXPECT_EQ(nights, kDemoPosStayNights);
  EXPECT_GT(total, 0);
  EXPECT_NEAR(total, sum, 0.005);
  const std::vector<TSaleLine> paidLines = SaleLines(paidId);
  EXPECT_FALSE(paidLines.empty());
  for (const TSaleLine& line : paidLines) {
    EXPECT_EQ(line.Room, kDemoPosStayRoom);
    EXPECT_EQ(line.Status, kAtPointOfSale) << line.Item;
    EXPECT_EQ(line.Document, posIds[0]) << line.Item;
  }

  // Both billed in full: asked again, nothing to bill.
  const int heads0 = Rows(IDTABLESOHEAD), pos0 = Rows(IDTABLEEMINVOICES);
  EXPECT_EQ(invoices_->CreateHotelInvoice(onAccount, true, true, "", "", -1), -1);
  EXPECT_EQ(invoices_->CreateZvPosInvoice(paid, true, true, ""), -1);
  EXPECT_EQ(Rows(IDTABLESOHEAD), heads0);
  EXPECT_EQ(Rows(IDTABLEEMINVOICES), pos0);
}

// A party paying at check-out takes chocolate from the minibar of 101, moves to 102 and checks
// out: the room invoice of 102 bills the nights (written on 102 at check-out) and 101's extra once;
// 101 and 102 have nothing left; a refund on 102 is billed as a credit.
TEST_F(DemoHotelInvoices, ARoomInvoiceAfterARoomChange) {
  const double today = std::trunc(LocalNow());
  const auto setups = service_->GetRoomTypeOptionSelectionList(hotel_, "DBL", true, "", 0);
  ASSERT_GT(setups->Count(), 0);
  const THotelroomOptionSelectionPriceRef setup = setups->GetOptionSelection(0);
  int32_t recordId = 0;
  std::string number;
  service_->CreateNewHotelBooking(recordId, number);
  THotelBooking booking;
  booking.RecordId = recordId;
  booking.SetBookingNumber(number);
  booking.SetHotelNumber("HOT1");
  booking.BookingName = "Prófun";
  booking.FromDate = today;
  booking.ToDate = today + 3;
  booking.PaymentType = _cbEMHptPayOnCheckout;
  auto rooms = std::make_unique<THotelRoomBookings>(service_.get());
  auto dbl = std::make_unique<THotelRoomBooking>(service_.get());
  dbl->RoomTypeId = "DBL";
  dbl->HotelId = hotel_;
  dbl->BookingNumber = number;
  dbl->SetFromDate(today);
  dbl->SetToDate(today + 3);
  dbl->SetHotelService(service_.get());
  dbl->SetNumberOfRoomsRequested(setup, 2);
  dbl->SetRequested(2);
  THotelRoomBooking& room = rooms->Add(std::move(dbl));
  booking.SetRoomBookings(std::move(rooms));
  ASSERT_TRUE(service_->ConfirmHotelBooking(booking));
  room.Allocate(number, "101", setup->GetRecordId(), today, today + 3, "");
  room.Allocate(number, "102", setup->GetRecordId(), today, today + 3, "");
  service_->CheckInRoom(number, hotel_, "101", LocalNow());

  // An extra cost of a room, stored with the booking as the desk stores it.
  auto charge = [&](const char* roomId, const char* item, double quantity, double priceWithTax) {
    std::unique_ptr<THotelBooking> read = service_->GetHotelBooking(number);
    read->ExtraCostList().AddExtraCost(new TExtraCost(roomId, "DBL", item, "", quantity, priceWithTax / 1.11,
                                                      priceWithTax, 0, 0, 0, 0, 0, LocalNow(), false,
                                                      kEMInputSaleLine, 0));
    service_->StoreHotelBooking(*read, _cbEMRsConfirmed, {.SkipHotelStayFeeItems = true});
  };
  charge("101", kMinibar, 2, 350);
  service_->ChangeRoom(number, hotel_, "101", "102", today + 3, false);
  service_->CheckoutRoom(number, hotel_, "102", today + 3 + 10.0 / 24);

  const int32_t head = invoices_->CreateHotelInvoice(number, true, true, "102", "", -1);
  ASSERT_GT(head, 0);
  std::vector<std::pair<std::string, double>> billed = SalesLines(head);
  std::sort(billed.begin(), billed.end());
  EXPECT_EQ(billed, (std::vector<std::pair<std::string, double>>{{kMinibar, 2}, {kNight, 3}, {kStayFee, 3}}))
      << "each once";
  for (const TSaleLine& line : SaleLines(recordId)) {
    EXPECT_EQ(line.Status, kOnSalesHead) << line.Room << " " << line.Item;
    EXPECT_EQ(line.Document, head) << line.Room << " " << line.Item;
  }
  {
    _TTableSoHead h(db_.get());
    h.Open();
    h.SetIndexNumber(0);
    ASSERT_TRUE(h.Findkey({Variant(head)}));
    EXPECT_EQ(h.Obj().TypeOfSalesOrder->AsInteger(), 0);
  }

  // Nothing left: -1, no document written.
  const int heads0 = Rows(IDTABLESOHEAD), pos0 = Rows(IDTABLEEMINVOICES);
  EXPECT_EQ(invoices_->CreateHotelInvoice(number, true, true, "102", "", -1), -1);
  EXPECT_EQ(invoices_->CreateHotelInvoice(number, true, true, "101", "", -1), -1);
  EXPECT_EQ(invoices_->CreateZvPosInvoice(number, true, true, ""), -1);
  EXPECT_EQ(Rows(IDTABLESOHEAD), heads0);
  EXPECT_EQ(Rows(IDTABLEEMINVOICES), pos0);

  // A night refunded: the extras invoice of 102 comes out negative, a credit.
  charge("102", kNight, -1, 22000);
  const int32_t credit = invoices_->CreateHotelInvoice(number, false, true, "102", "", -1);
  ASSERT_GT(credit, 0);
  _TTableSoHead h(db_.get());
  h.Open();
  h.SetIndexNumber(0);
  ASSERT_TRUE(h.Findkey({Variant(credit)}));
  EXPECT_EQ(h.Obj().TypeOfSalesOrder->AsInteger(), 1);
  EXPECT_LT(h.Obj().TotalAmount->AsFloat(), 0);
}

}  // namespace
}  // namespace zv
