// Room charges written as booking sale lines: a line per priced stretch of the set-up, at the
// customer's price level less the booking's discount; every reserved room billed when all rooms are;
// stored nightly prices billed night by night, net of the stay fee, for every reserved room; a
// new prepaid booking billed as it is stored; a room the booking does not hold billed nothing; a
// late arrival and a whole booking checked out billed at the desk; each room billed once a night
// when its allocations cover part of the stay.
#include "tests/booking/hotel_store_fixture.h"

#include "booking/hotel_option_selections.h"

namespace zv::testing {
namespace {

class HotelInvoiceLines : public HotelStoreTest {};

TEST_F(HotelInvoiceLines, ALinePerPricedStretch) {
  const int32_t whole = PriceSetup("Allur mánuðurinn", {{Mar(1), Mar(31), "DBL-NOTT"}});
  const int32_t split = PriceSetup("Tvö tímabil", {{Mar(1), Mar(4), "DBL-NOTT"}, {Mar(4), Mar(31), "SGL-NOTT"}});
  struct Case {
    int32_t Setup;
    double Discount;
    int32_t Rooms;
    bool AllRooms;
    std::vector<std::tuple<std::string, double, double>> Lines;  // item, nights, first night
  };
  const Case cases[] = {
      {whole, 0, 1, false, {{"DBL-NOTT", 3, Mar(2)}}},
      {split, 10, 1, false, {{"DBL-NOTT", 2, Mar(2)}, {"SGL-NOTT", 1, Mar(4)}}},
      {whole, 5, 2, true, {{"DBL-NOTT", 3, Mar(2)}, {"DBL-NOTT", 3, Mar(2)}}},
  };
  for (const Case& c : cases) {
    auto b = NewBooking(Mar(2), Mar(5), _cbEMHptPayOnCheckout, {{c.Setup, c.Rooms}});
    b->Discount = c.Discount;
    service_->ConfirmHotelBooking(*b);
    EXPECT_EQ(service_->AddInvoiceLines(b->BookingNumber(), "", c.AllRooms), static_cast<int32_t>(c.Lines.size()));
    const std::vector<TLine> lines = Lines(b->RecordId);
    ASSERT_EQ(lines.size(), c.Lines.size()) << c.Setup;
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].Item, std::get<0>(c.Lines[i]));
      EXPECT_EQ(lines[i].Quantity, std::get<1>(c.Lines[i]));
      EXPECT_EQ(lines[i].From, std::get<2>(c.Lines[i]));
      EXPECT_EQ(lines[i].To, std::get<2>(c.Lines[i]) + std::get<1>(c.Lines[i]));
      EXPECT_EQ(lines[i].PriceWithTax, lines[i].Item == "DBL-NOTT" ? 22000 : 16000) << "price level 1";
      EXPECT_EQ(lines[i].DiscountPercent, c.Discount);
    }
  }
}

// Stored nightly prices: each night is billed once per reserved room with all rooms, at its own
// dates, less the stay fee the room item carries (600 in the demo); with the fee the lines add up
// to the booking's price of the rooms.
TEST_F(HotelInvoiceLines, StoredPricesNightByNight) {
  const int32_t setup = PriceSetup("Verð bókunar", {{Mar(1), Mar(31), "DBL-NOTT"}});
  auto b = NewBooking(Mar(2), Mar(5), _cbEMHptPayOnCheckout, {{setup, 2}});
  THoteRoomBookingOptionSelection& s = Dbl(*b).GetHoteRoomBookingOptionSelectionList().GetSelection(0);
  for (int d = 2; d < 5; ++d)
    s.BookingPriceList().Add(
        TResourceBookingPrice(b->BookingNumber(), -1, -1, 18018, 20000, Mar(d), Mar(d + 1), "DBL-NOTT", "", 1, 18018,
                              20000));
  service_->ConfirmHotelBooking(*b);
  const double roomsPrice = service_->GetHotelBooking(b->BookingNumber())->GetTotalRoomPriceWithTax(false);

  struct Case {
    bool AllRooms;
    size_t Lines;
  };
  for (const Case c : {Case{false, 3}, Case{true, 6}}) {
    const size_t had = Lines(b->RecordId).size(), hadWithFees = Lines(b->RecordId, true).size();
    EXPECT_EQ(service_->AddInvoiceLines(b->BookingNumber(), "", c.AllRooms), 0) << "stored-price lines not counted";
    std::vector<TLine> lines = Lines(b->RecordId), withFees = Lines(b->RecordId, true);
    lines.erase(lines.begin(), lines.begin() + static_cast<long>(had));
    withFees.erase(withFees.begin(), withFees.begin() + static_cast<long>(hadWithFees));
    ASSERT_EQ(lines.size(), c.Lines);
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].Quantity, 1);
      EXPECT_EQ(lines[i].From, Mar(2 + static_cast<int>(i / (c.Lines / 3)))) << "a night's lines together";
      EXPECT_EQ(lines[i].To, lines[i].From + 1);
      EXPECT_DOUBLE_EQ(lines[i].PriceWithTax, 20000 - 600);
    }
    if (c.AllRooms) {
      double total = 0;
      for (const TLine& l : withFees) total += l.Quantity * l.PriceWithTax;
      EXPECT_DOUBLE_EQ(total, roomsPrice) << "the rooms' nights and their stay fees";
    }
  }
}

// A new prepaid booking, its room type booked, is billed as it is stored: a line for each
// requested room not allocated.
TEST_F(HotelInvoiceLines, ANewPrepaidBookingIsBilledAsItIsStored) {
  const int32_t setup = PriceSetup("Fyrirframgreitt", {{Mar(1), Mar(31), "DBL-NOTT"}});
  auto b = NewBooking(Mar(2), Mar(5), _cbEMHptPrepaied, {{setup, 2}});
  Dbl(*b).ReserveRooms();
  service_->StoreHotelBooking(*b, _cbEMRsReserved, {.NewBooking = true, .SkipHotelStayFeeItems = true});
  const std::vector<TLine> lines = Lines(b->RecordId);
  ASSERT_EQ(lines.size(), 2u);
  for (const TLine& l : lines) EXPECT_EQ(l.Quantity, 3);

  // A room the booking does not hold bills nothing.
  EXPECT_EQ(service_->AddInvoiceLines(b->BookingNumber(), Mar(2), Mar(5), "109", false, -1), 0);
  EXPECT_EQ(Lines(b->RecordId).size(), 2u);
  Dbl(*b).Allocate(b->BookingNumber(), "101", setup, Mar(2), Mar(5), "");
  EXPECT_EQ(service_->AddInvoiceLines(b->BookingNumber(), Mar(2), Mar(5), "101", false, -1), 1);
  EXPECT_EQ(Lines(b->RecordId).back().Room, "101");
}

// A room is billed once a night, whatever the selections its allocations made: one double room
// for three nights, given out in one room, in two one after the other (the party moved on the
// third night), or for the first two nights only. Billed as a new prepaid booking is stored, all
// rooms at once, and room by room.
TEST_F(HotelInvoiceLines, EachRoomOnceANight) {
  const int32_t setup = PriceSetup("Nótt fyrir nótt", {{Mar(1), Mar(31), "DBL-NOTT"}});
  struct Allocation {
    const char* Room;
    int From, To;
  };
  struct Case {
    const char* Name;
    std::vector<Allocation> Allocations;
    std::vector<std::pair<const char*, double>> RoomNights;  // room, nights billed for it alone
  };
  const Case cases[] = {
      {"the whole stay in 101", {{"101", 2, 5}}, {{"101", 3}}},
      {"moved from 102 to 103 on the third night", {{"102", 2, 4}, {"103", 4, 5}}, {{"102", 2}, {"103", 1}}},
      {"104 for the first two nights", {{"104", 2, 4}}, {{"104", 2}}},
  };
  auto nights = [&](int32_t recId, size_t from) {
    double n = 0;
    const std::vector<TLine> lines = Lines(recId);
    for (size_t i = from; i < lines.size(); ++i) n += lines[i].Quantity;
    return n;
  };
  for (const Case& c : cases) {
    auto b = NewBooking(Mar(2), Mar(5), _cbEMHptPrepaied, {{setup, 1}});
    Dbl(*b).ReserveRooms();
    for (const Allocation& a : c.Allocations)
      Dbl(*b).Allocate(b->BookingNumber(), a.Room, setup, Mar(a.From), Mar(a.To), "");
    service_->StoreHotelBooking(*b, _cbEMRsReserved, {.NewBooking = true, .SkipHotelStayFeeItems = true});
    EXPECT_EQ(nights(b->RecordId, 0), 3) << c.Name << ": stored";
    size_t had = Lines(b->RecordId).size();
    service_->AddInvoiceLines(b->BookingNumber(), "", true);
    EXPECT_EQ(nights(b->RecordId, had), 3) << c.Name << ": all rooms";
    for (const auto& [room, expected] : c.RoomNights) {
      had = Lines(b->RecordId).size();
      service_->AddInvoiceLines(b->BookingNumber(), room, false);
      EXPECT_EQ(nights(b->RecordId, had), expected) << c.Name << ": " << room;
    }
  }
}

// At the desk: a party paying at check-in that arrives a day late is billed for its room booking;
// a booking paid at check-out checks out of both its rooms at once, each room billed once.
TEST_F(HotelInvoiceLines, BilledAtTheDesk) {
  const int32_t setup = PriceSetup("Við afgreiðslu", {{Mar(1), Mar(31), "DBL-NOTT"}});
  auto late = NewBooking(Mar(2), Mar(5), _cbEMHptPayOnCheckin, {{setup, 1}});
  service_->ConfirmHotelBooking(*late);
  Dbl(*late).Allocate(late->BookingNumber(), "101", setup, Mar(2), Mar(5), "");
  service_->CheckInRoom(late->BookingNumber(), hotel_, "101", Mar(3) + 0.75);
  std::vector<TLine> lines = Lines(late->RecordId);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Room, "101");
  EXPECT_EQ(lines[0].Quantity, 3);

  auto two = NewBooking(Mar(2), Mar(5), _cbEMHptPayOnCheckout, {{setup, 2}});
  service_->ConfirmHotelBooking(*two);
  for (const char* room : {"102", "103"}) {
    Dbl(*two).Allocate(two->BookingNumber(), room, setup, Mar(2), Mar(5), "");
    service_->CheckInRoom(two->BookingNumber(), hotel_, room, Mar(2) + 0.6);
  }
  service_->CheckoutAllRooms(two->BookingNumber(), Mar(5) + 0.4);
  lines = Lines(two->RecordId);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].Room + lines[1].Room, "102103");
  EXPECT_FALSE(service_->IsRoomCheckedIn(two->BookingNumber(), hotel_, "102"));
  EXPECT_FALSE(service_->IsRoomCheckedIn(two->BookingNumber(), hotel_, "103"));
}

// The hotel's money agrees: a stay's price as the booking gives it, as its sale lines read back
// give it and as its invoice bills it is one amount, over a discount (the stay fee is never
// discounted), a prepaid stay billed when it is confirmed, and a stay sold in euros.
TEST_F(HotelInvoiceLines, TheBookingItsSaleLinesAndItsInvoiceAgree) {
  const int32_t setup = PriceSetup("Fjórar nætur", {{Mar(1), Mar(31), "DBL-NOTT"}});
  struct Case {
    const char* Name;
    TComboBox_EMHotelPaymentTypes Payment;
    double Discount;
    const char* Currency;
    double Exchange;
  };
  const Case cases[] = {
      {"no discount", _cbEMHptPayOnCheckout, 0, "ISK", 1},
      {"10 % off", _cbEMHptPayOnCheckout, 10, "ISK", 1},
      {"prepaid, 10 % off", _cbEMHptPrepaied, 10, "ISK", 1},
      {"in euros, 5 % off", _cbEMHptPayOnCheckout, 5, "EUR", 150},
  };
  for (const Case& c : cases) {
    const int week = 7 * static_cast<int>(&c - cases);
    auto b = NewBooking(Mar(1 + week), Mar(5 + week), c.Payment, {{setup, 1}});
    b->Discount = c.Discount;
    b->CurrencyCode = c.Currency;
    b->Exchange = c.Exchange;
    service_->ConfirmHotelBooking(*b);
    if (c.Payment != _cbEMHptPrepaied) service_->AddInvoiceLines(b->BookingNumber(), "", true);
    auto read = service_->GetHotelBooking(b->BookingNumber());
    const double booked = read->GetTotalRoomPriceWithTax(false);
    const double lines = read->GetTotalRoomPriceWithTax(true);
    std::shared_ptr<IEMInvoiceService> invoices = GetDefaultServicesRegistry().GetInvoiceService(*db_);
    const int32_t head = invoices->CreateHotelInvoice(b->BookingNumber(), true, true, "", "", -1);
    ASSERT_GT(head, 0) << c.Name;
    std::unique_ptr<TzvTable> heads = db_->Factory(GetzvTableClassFromId(IDTABLESOHEAD));
    heads->Open();
    heads->SetIndexNumber(0);
    ASSERT_TRUE(heads->Findkey({Variant(head)})) << c.Name;
    // Billed in the booking's currency: the head's own amount when it is in that currency, else its
    // local amount at the booking's rate (amounts in krónur are whole: a cent of a euro either way).
    const bool sameCurrency = heads->FieldByNameZv("CurrencyCode")->AsString() == c.Currency;
    const double billed = sameCurrency ? heads->FieldByNameZv("TotalCurAmount")->AsFloat()
                                       : heads->FieldByNameZv("TotalAmount")->AsFloat() / c.Exchange;
    const double cent = c.Exchange == 1 ? 0.005 : 0.01;
    EXPECT_GT(booked, 0) << c.Name;
    EXPECT_NEAR(lines, booked, cent) << c.Name << ": read back from the sale lines";
    EXPECT_NEAR(billed, booked, cent) << c.Name << ": invoiced";
  }
}

}  // namespace
}  // namespace zv::testing
