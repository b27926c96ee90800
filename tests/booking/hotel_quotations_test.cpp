// Hotel bookings made from sales quotations on the demo installation (HOT1: ten double rooms, five
// single; item 7001 a night under a set-up of the double rooms, DBL-NOTT one of the single rooms,
// the weekend package two DBL-NOTT nights and two breakfasts): room-nights divided into rooms, the
// shortages and the counts of no whole rooms raised in one list once the booking is filled, the
// booking taken from the quotation's head, customer and lines, the refusals, and an earlier
// booking of the number replaced only when the conversion passes.
#include <cmath>

#include "booking/hotel_model.h"
#include "booking/hotel_option_selections.h"
#include "foundation/date_format.h"
#include "foundation/message_list.h"
#include "foundation/text_helpers.h"
#include "foundation/packed_dates.h"
#include "tables/em/em_booking_prices.h"
#include "tables/in/in_items.h"
#include "tables/so/so_head.h"
#include "tests/booking/hotel_store_fixture.h"
#include "tools/install/demo/ar/terms_and_customers.h"
#include "tools/install/demo/em/hotel_quotation.h"

namespace zv::testing {
namespace {

class HotelQuotations : public HotelStoreTest {
protected:
  void SetUp() override {
    HotelStoreTest::SetUp();
    std::string type;
    int32_t owner = 0;
    ASSERT_TRUE(GetItemCodeRoomType(*db_, "7001", std::trunc(LocalNow()), type, dblSetup_, owner));
    ASSERT_EQ(type, "DBL");
    ASSERT_TRUE(GetItemCodeRoomType(*db_, "DBL-NOTT", std::trunc(LocalNow()), type, sglSetup_, owner));
    ASSERT_EQ(type, "SGL");
  }
  int32_t Quote(std::initializer_list<std::pair<const char*, double>> lines, uint32_t dueDate = 0) {
    return AddHotelQuotation(*db_, "PROFUN", lines, dueDate);
  }
  struct TConversion {
    std::unique_ptr<THotelBooking> Booking = std::make_unique<THotelBooking>();
    std::string Hotel, Number, Error;
    std::vector<std::string> Messages;  // of the gathered list
    int32_t Units = -1;
    bool Answer = false;
  };
  TConversion Convert(int32_t quotation, double from, double to, const std::string& number = "") {
    TConversion c;
    c.Number = number;
    try {
      c.Answer = service_->QuotationToHotelBooking(quotation, from, to, c.Hotel, *c.Booking, c.Number, c.Units);
    } catch (const EMessageListException& e) {
      for (const auto& line : e.MessageListStringList().Lines()) c.Messages.push_back(line.Text);
    } catch (const std::exception& e) {
      c.Error = e.what();
    }
    return c;
  }
  // (requested, reserved, confirmed) of the room type's booking and its selection's (reserved,
  // requested); all -1 without one.
  static std::vector<int32_t> Rooms(THotelBooking& b, const char* type, int32_t setup) {
    THotelRoomBooking* rb = b.RoomBookings()->GetBookingByRoomTypeId(type);
    if (rb == nullptr) return {-1, -1, -1, -1, -1};
    const THoteRoomBookingOptionSelection* s = rb->GetRoomOptionSelection(setup);
    return {rb->Requested(), rb->Reserved(), rb->Confirmed, s ? s->Reserved() : -1, s ? s->Requested() : -1};
  }
  // The quotation's lines in order, those the sales line table added (stay fees) included.
  struct TQuoted {
    std::string Item, Description;
    double Quantity, UnitPrice, UnitPriceWithTax;
  };
  std::vector<TQuoted> QuotedLines(int32_t quotation) {
    std::unique_ptr<TzvTable> t = db_->Factory(GetzvTableClassFromId(IDTABLESOLINE));
    t->Open();
    t->SetIndexNumber(0);
    t->SetRange({Variant(quotation)}, {Variant(quotation)});
    std::vector<TQuoted> lines;
    auto f = [&](const char* name) { return t->FieldByNameZv(name); };
    for (t->First(); !t->Eof(); t->Next())
      lines.push_back({f("ItemCode")->AsString(), f("ItemDescription")->AsString(), f("Quantity")->AsFloat(),
                       f("UnitPrice")->AsFloat(), f("UnitPriceWithTax")->AsFloat()});
    return lines;
  }
  int32_t InvoiceNumber(int32_t quotation) {
    _TTableSoHead heads(db_.get());
    heads.Open();
    heads.SetIndexNumber(0);
    EXPECT_TRUE(heads.Findkey({Variant(quotation)}));
    return heads.Obj().InvoiceNumber->AsInteger();
  }
  // Rows of the table whose field holds the value.
  int RowsWith(int32_t tableId, const char* field, const std::string& value) {
    std::unique_ptr<TzvTable> t = db_->Factory(GetzvTableClassFromId(tableId));
    t->Open();
    int n = 0;
    for (t->First(); !t->Eof(); t->Next()) n += t->FieldByNameZv(field)->AsString() == value ? 1 : 0;
    return n;
  }
  int32_t dblSetup_ = 0, sglSetup_ = 0;
};

TEST_F(HotelQuotations, RoomNightsBecomeRoomsOverTheStay) {
  struct Case {
    const char* Name;
    std::initializer_list<std::pair<const char*, double>> Lines;
    int Nights;
    std::vector<int32_t> Dbl, Sgl;
    int32_t Units;
    std::vector<std::string> Messages;
  };
  const std::vector<int32_t> none = {-1, -1, -1, -1, -1};
  const Case cases[] = {
      {"6 room-nights over 3 nights", {{"7001", 6}}, 3, {2, 2, 2, 2, 2}, none, 6, {}},
      {"7 room-nights over 3 nights", {{"7001", 7}}, 3, none, none, 7,
       {"7001: 7 gistinætur gefa ekki heil herbergi á 3 nóttum"}},
      {"two packages and breakfasts", {{kDemoRoomPackageItem, 2}, {"7003", 4}}, 2, none, {2, 2, 2, 2, 2}, 4, {}},
      {"rooms of a line and a package add up in one selection",
       {{"DBL-NOTT", 2}, {kDemoRoomPackageItem, 1}, {"7001", 2}}, 2, {1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}, 6, {}},
      {"more rooms than free and a count of no whole rooms: one list",
       {{"7001", 33}, {kDemoRoomPackageItem, 2}, {"7001", 3}}, 3, {1, 1, 1, 1, 1}, none, 40,
       {"Aðeins laus 10 herbergi af tegundinni DBL. Beðið um 11",
        "DBL-NOTT: 4 gistinætur gefa ekki heil herbergi á 3 nóttum"}},
  };
  for (const Case& c : cases) {
    const int32_t quotation = Quote(c.Lines);
    TConversion r = Convert(quotation, Mar(2), Mar(2 + c.Nights));
    EXPECT_EQ(r.Error, "") << c.Name;
    EXPECT_EQ(r.Answer, c.Messages.empty()) << c.Name;
    EXPECT_EQ(r.Messages, c.Messages) << c.Name;
    EXPECT_EQ(r.Units, c.Units) << c.Name;
    EXPECT_EQ(Rooms(*r.Booking, "DBL", dblSetup_), c.Dbl) << c.Name;
    EXPECT_EQ(Rooms(*r.Booking, "SGL", sglSetup_), c.Sgl) << c.Name;
    // Filled all the same when the list is raised.
    EXPECT_EQ(r.Booking->ExtraCostList().Count(), static_cast<int>(QuotedLines(quotation).size())) << c.Name;
    EXPECT_EQ(r.Hotel, "HOT1") << c.Name;
    EXPECT_EQ(r.Booking->HotelNumber(), "HOT1") << c.Name;
  }
}

TEST_F(HotelQuotations, TheBookingTakesTheQuotationsHeadCustomerAndLines) {
  struct Case {
    const char* Name;
    uint32_t DueDate;
    TComboBox_EMBookingConfirmationStatus Status;
    TComboBox_EMReservationStatus RoomStatus;
    int32_t Confirmed;
  };
  const uint32_t due = DateTimeToLongIntDate(Mar(1));
  const Case cases[] = {
      {"no due date: confirmed", 0, _cbEMBookingConfirmationStatusConfirmed, _cbEMRsConfirmed, 2},
      {"a due date: unconfirmed until then", due, _cbEMBookingConfirmationStatusUnconfirmed, _cbEMRsReserved, 0},
  };
  for (const Case& c : cases) {
    const int32_t quotation = Quote({{"7001", 4}, {kDemoRoomPackageItem, 1}, {"7003", 2}}, c.DueDate);
    TConversion r = Convert(quotation, Mar(2), Mar(4));
    ASSERT_TRUE(r.Answer) << c.Name << r.Error;
    THotelBooking& b = *r.Booking;
    EXPECT_EQ(b.RecordId, -1);
    EXPECT_EQ(b.Origin, _cbGeOriginSOQuotation);
    EXPECT_FALSE(r.Number.empty());
    EXPECT_EQ(b.BookingNumber(), r.Number);
    EXPECT_EQ(_BOff_(b.CustomerNumber()), kDemoCustomerAndMember) << "as the head holds it, right-justified";
    EXPECT_EQ(b.BookingName, "Verkfræðistofan Brú");
    EXPECT_EQ(b.Reference, "Tilb. " + std::to_string(InvoiceNumber(quotation)));
    EXPECT_EQ(b.PaymentType, _cbEMHptPutOnCustomerBill);
    EXPECT_TRUE(b.OneInvoiceForAllRooms && b.SeperateExtrasInvoice);
    EXPECT_EQ(b.NumberOfNights, 2);
    EXPECT_EQ(b.FromDate, Mar(2));
    EXPECT_EQ(b.ToDate, Mar(4));
    EXPECT_EQ(b.BookingStatus, _cbEMBStatusActive);
    EXPECT_EQ(b.ConfirmationStatus, c.Status) << c.Name;
    EXPECT_EQ(b.ConfirmationDeadline, c.DueDate != 0 ? Mar(1) : 0.0) << c.Name;
    THotelRoomBooking& dbl = *b.RoomBookings()->GetBookingByRoomTypeId("DBL");
    EXPECT_EQ(dbl.ReservationStatus, c.RoomStatus) << c.Name;
    EXPECT_EQ(dbl.Confirmed, c.Confirmed) << c.Name;
    EXPECT_EQ(dbl.ConfirmationDeadline, c.DueDate != 0 ? Mar(1) : 0.0) << c.Name;
    EXPECT_EQ(dbl.LabelColor, 0xC0E0FF);
    EXPECT_EQ(dbl.HotelId, hotel_);
    EXPECT_EQ(dbl.BookingNumber, r.Number);
    EXPECT_EQ(dbl.FromDate(), Mar(2));
    EXPECT_EQ(dbl.ToDate(), Mar(4));

    // Each line an included cost without a room (the stay-fee lines the room items brought to the
    // quotation too); only a room line or a package's rooms carry a room type and set-up.
    const std::vector<TQuoted> quoted = QuotedLines(quotation);
    ASSERT_EQ(b.ExtraCostList().Count(), static_cast<int>(quoted.size()));
    for (int i = 0; i < b.ExtraCostList().Count(); ++i) {
      const TExtraCost& cost = b.ExtraCostList().GetExtraCost(i);
      const TQuoted& line = quoted[i];
      const bool room = line.Item == "7001", package = line.Item == kDemoRoomPackageItem;
      EXPECT_EQ(cost.ItemCode, line.Item);
      EXPECT_EQ(cost.ResourceGroupID, room ? "DBL" : package ? "SGL" : "") << cost.ItemCode;
      EXPECT_EQ(cost.PriceRecID, room ? dblSetup_ : package ? sglSetup_ : -1) << cost.ItemCode;
      EXPECT_EQ(cost.Quantity, line.Quantity) << cost.ItemCode;
      EXPECT_EQ(cost.ItemPrice, line.UnitPrice) << cost.ItemCode;
      EXPECT_EQ(cost.ItemPriceWithTax, line.UnitPriceWithTax) << cost.ItemCode;
      EXPECT_EQ(cost.ItemDescription, line.Description) << cost.ItemCode;
      EXPECT_EQ(cost.ResourceCode, "");
      EXPECT_TRUE(cost.IncludedInPrice);
      EXPECT_EQ(cost.Origin, kEMSaleLineFromQuotation);
      EXPECT_EQ(cost.RecordId, -1);
    }
    EXPECT_EQ(quoted[0].Item, "7001");
  }
}

TEST_F(HotelQuotations, RefusalsTakeNoNumber) {
  const int32_t quotation = Quote({{"7001", 2}});
  const int32_t number = InvoiceNumber(quotation);
  // The quotation's date outside every price period of its room item.
  const int32_t undated = Quote({{"7001", 2}});
  {
    _TTableSoHead heads(db_.get());
    heads.Open();
    heads.SetIndexNumber(0);
    ASSERT_TRUE(heads.Findkey({Variant(undated)}));
    heads.Edit();
    heads.Obj().InvoiceDate->SetAsDate(DateTimeToLongIntDate(EncodeDate(2040, 1, 2)));
    heads.Post();
  }
  struct Case {
    const char* Name;
    int32_t Quotation;
    double From, To;
    std::string Error;
  };
  const Case cases[] = {
      {"no such quotation", 999999, Mar(2), Mar(4), "Finn ekki sölutilboð með auðkennið 999999"},
      {"a stay of no night", quotation, Mar(2), Mar(2) + 0.9,
       "Sölutilboð " + std::to_string(number) + " (auðkenni " + std::to_string(quotation) +
           "): dvölin verður að vera minnst ein nótt"},
      {"no set-up on the quotation's date", undated, Mar(2), Mar(4),
       "Finn enga hótelverðuppsetningu fyrir vörunúmerið 7001 - dags. " + FormatDateTime("ddddd", EncodeDate(2040, 1, 2))},
  };
  for (const Case& c : cases) {
    TConversion r = Convert(c.Quotation, c.From, c.To);
    EXPECT_EQ(r.Error, c.Error) << c.Name;
    EXPECT_TRUE(r.Messages.empty()) << c.Name;
    if (c.Quotation != undated) {
      EXPECT_EQ(r.Number, "") << c.Name << ": refused before a number is taken";
    }
  }
}

// Every room of a quotation must be of one hotel: a room line of another raises 3032110, a
// package's room of another 3032109.
TEST_F(HotelQuotations, RoomsOfTwoHotelsAreRefused) {
  auto other = std::make_unique<THotelInfo>("HOT2", "Hótel tvö", -1, true, 0, 0, "", "", "", "");
  auto types = std::make_unique<TRoomTypeInfoList>();
  auto type = std::make_unique<TRoomTypeInfo>(-1, "DBL", "Tveggja manna", 2, 100, 0x00FF00, -1, 2);
  type->AddRoomInfo(std::make_unique<THotelRoom>(-1, "301", "Herbergi 301", 2));
  types->Add(std::move(type));
  other->SetRoomTypes(std::move(types));
  service_->PersistHotel(*other);
  {
    _TTableINItems items(db_.get());
    items.Open();
    items.Insert();
    items.Obj().ItemCode->SetAsString("HOT2-NOTT");
    items.Obj().Description->SetAsString("Gistinótt á hóteli tvö");
    items.Obj().UnitCode->SetAsString("stk");
    items.Obj().ItemClass->SetAsInteger(6);
    items.Obj().UnitPrice1->SetAsFloat(15000);
    items.Post();
  }
  auto setup = std::make_shared<THotelroomOptionSelectionPrice>(db_.get());
  setup->SetHotelId(other->GetHotelRecId());
  setup->SetRoomTypeId("DBL");
  setup->SetDescription("Herbergi");
  setup->SetMaxGuests(2);
  setup->SetIncludesRoomPrice(true);
  auto price = std::make_shared<THotelRoomPrice>(db_.get());
  price->SetFromDate(EncodeDate(2026, 1, 1));
  price->SetToDate(EncodeDate(2030, 12, 31));
  price->SetItemCode("HOT2-NOTT");
  setup->AddPrice(price);
  service_->persistRoomOptionsSelection(*setup);

  struct Case {
    const char* Name;
    std::initializer_list<std::pair<const char*, double>> Lines;
    std::string Error;
  };
  const Case cases[] = {
      {"a room line of another hotel", {{"7001", 2}, {"HOT2-NOTT", 2}},
       "Sölutilboð má ekki innihalda herbergi frá mismunandi hótelum"},
      {"a package's room of another hotel", {{"HOT2-NOTT", 2}, {kDemoRoomPackageItem, 1}},
       "Sölutilboð má ekki innihalda herbergi frá mismunandi hótelum"},
      {"one hotel, the other", {{"HOT2-NOTT", 2}}, ""},
  };
  for (const Case& c : cases) {
    TConversion r = Convert(Quote(c.Lines), Mar(2), Mar(4));
    EXPECT_EQ(r.Error, c.Error) << c.Name;
    if (c.Error.empty()) {
      EXPECT_EQ(r.Hotel, "HOT2") << c.Name;
      EXPECT_EQ(r.Booking->RoomBookings()->GetBookingByRoomTypeId("DBL")->HotelId, other->GetHotelRecId());
    }
  }
}

// An earlier booking of the number given goes only once every check passed: a conversion that
// fails (its list of shortages included) leaves it whole; one that passes deletes it with its rows
// in one transaction, and the booking confirmed takes the number.
// The confirmation books its rooms under the number the deleted booking had: the resource
// bookings' own booking cursor, left on the deleted one, must seek the new one.
TEST_F(HotelQuotations, AnEarlierBookingOfTheNumberGoesOnlyWhenTheConversionPasses) {
  const int32_t eleven = Quote({{"7001", 33}}), ten = Quote({{"7001", 30}}), three = Quote({{"7001", 3}});
  auto earlier = NewBooking(Mar(2), Mar(5), _cbEMHptPayOnCheckout, {{PriceSetup("Herbergi", {{Mar(1), Mar(31), "7001"}}), 1}});
  ASSERT_TRUE(service_->ConfirmHotelBooking(*earlier));
  const std::string number = earlier->BookingNumber();
  auto rowsOfNumber = [&] {
    return std::vector<int>{RowsWith(IDTABLEEMBOOKING, "BookingNumber", number),
                            RowsWith(IDTABLEEMRESOURCEBOOKING, "BookingNumber", number)};
  };
  const std::vector<int> stored = rowsOfNumber();
  ASSERT_EQ(stored, (std::vector<int>{1, 1})) << "header and room type";

  // Eleven double rooms of ten.
  TConversion shortOne = Convert(eleven, Mar(2), Mar(5), number);
  EXPECT_EQ(shortOne.Messages, std::vector<std::string>{"Aðeins laus 10 herbergi af tegundinni DBL. Beðið um 11"});
  EXPECT_EQ(rowsOfNumber(), stored) << "the earlier booking stays whole";

  // Ten.
  TConversion passed = Convert(ten, Mar(2), Mar(5), number);
  ASSERT_TRUE(passed.Answer) << passed.Error;
  EXPECT_EQ(passed.Number, number);
  EXPECT_EQ(rowsOfNumber(), (std::vector<int>{0, 0}));
  EXPECT_EQ(RowsWith(IDTABLEEMBOOKINGSALELINES, "BookingRecordId", std::to_string(earlier->RecordId)), 0);
  ASSERT_TRUE(service_->ConfirmHotelBooking(*passed.Booking));
  EXPECT_EQ(rowsOfNumber(), (std::vector<int>{1, 1}));
  {
    std::unique_ptr<TzvTable> t = db_->Factory(GetzvTableClassFromId(IDTABLEEMBOOKING));
    t->Open();
    t->SetIndexNumber(1);
    ASSERT_TRUE(t->Findkey({Variant(number)}));
    EXPECT_EQ(t->FieldByNameZv("Origin")->AsInteger(), _cbGeOriginSOQuotation);
  }

  // Without a number the next one is taken.
  TConversion fresh = Convert(three, Mar(10), Mar(13));
  ASSERT_TRUE(fresh.Answer) << fresh.Error;
  EXPECT_FALSE(fresh.Number.empty());
  EXPECT_NE(fresh.Number, number);
}

}  // namespace
}  // namespace zv::testing
