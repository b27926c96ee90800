// Option selections of a room booking: the counting questions allocation rests on (as a table of
// selections and periods), the price of the requested rooms, the list's removals and deleted ids,
// the allocation check and the order of the list.
#include "booking/hotel_option_selections.h"

#include <gtest/gtest.h>

#include <limits>

#include "booking/hotel_allocations.h"
#include "booking/hotel_room_bookings.h"

#include "foundation/packed_dates.h"
#include "foundation/format.h"
#include "foundation/user_texts.h"
#include "tables/gl/gl_currency.h"
#include "tests/booking/hotel_booking_fixture.h"

namespace zv::testing {
namespace {

class HotelOptionSelections : public HotelBookingTest {};

// Day n of the tables below (day 0 the day before the first).
double Day(double n) { return Mar(1) + n - 1; }

struct Sel {
  double from, to;
  int32_t reserved, allocated;
  int32_t price = 7;
};
struct CountCase {
  const char* name;
  std::vector<Sel> selections;  // the booking runs from day 1 to day 5
  double from, to;
  int32_t reserved, allocated;
};

TEST_F(HotelOptionSelections, CountingQuestions) {
  const CountCase cases[] = {
      {"whole stay alone", {{1, 5, 3, 1}}, 1, 5, 3, 1},
      {"a day inside the stay", {{1, 5, 3, 1}}, 2, 3, 3, 1},
      {"a period reaching before the stay", {{1, 5, 3, 1}}, 0, 5, 0, 1},
      {"partial over its own period", {{1, 5, 3, 1}, {1, 3, 3, 2}}, 1, 3, 3, 3},
      {"partial over a day inside it", {{1, 5, 3, 1}, {1, 3, 3, 2}}, 1, 2, 3, 3},
      {"partial over the first half adds nothing to the stay", {{1, 5, 3, 1}, {1, 3, 3, 2}}, 1, 5, 3, 1},
      {"after the partial", {{1, 5, 3, 1}, {1, 3, 3, 2}}, 3, 5, 3, 1},
      {"two partials through the stay add their least", {{1, 5, 3, 1}, {1, 3, 3, 2}, {3, 5, 3, 1}}, 1, 5, 3, 2},
      {"another set-up counts for nothing", {{1, 5, 3, 1}, {1, 5, 4, 2, 8}}, 1, 5, 3, 1},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto booking = RoomBooking("DBL", Mar(1), Mar(5));
    THoteRoomBookingOptionSelectionList& list = booking->GetHoteRoomBookingOptionSelectionList();
    for (const Sel& s : c.selections)
      list.AddSelection(THoteRoomBookingOptionSelection::CreateNew(PriceSetUp(s.price, "DBL", {}), s.reserved, s.allocated,
                                                                   booking.get(), Day(s.from), Day(s.to)));
    EXPECT_EQ(c.reserved, list.GetReserved(7, Day(c.from), Day(c.to)));
    EXPECT_EQ(c.allocated, list.GetTotalAllocated(7, Day(c.from), Day(c.to)));
    EXPECT_EQ(c.reserved - c.allocated > 0, list.IsUnAllocated(7, Day(c.from), Day(c.to)));
  }
}

struct PriceCase {
  const char* name;
  double from, to;  // of the selection, whole days or with hours
  std::vector<TResourceBookingPrice> stored;
  std::string currency;
  double exchange, discount;
  TComboBox_PriceGroup group;
  int32_t requested;
  double total;  // -1: the price-setup error
};

TResourceBookingPrice Stored(double from, double to, double withTax, double foreign = 0) {
  return TResourceBookingPrice("H100", 1, 0, 0, withTax, from, to, "DBL", "EUR", 150, 0, foreign);
}

TEST_F(HotelOptionSelections, PriceOfTheRequestedRooms) {
  const std::string local = LocalCurrency(*db_);
  std::string otherCase = local;
  for (char& ch : otherCase) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  const double d1 = Mar(1), d4 = Mar(4);
  const PriceCase cases[] = {
      {"3 nights at 10000 less 10 %", d1, d4, {}, local, 1, 0.1, _cbPrice1, 2, 54000},
      {"the second price group", d1, d4, {}, local, 1, 0, _cbPrice2, 1, 3 * 7000},
      {"an exchange rate of 0 counts as 1", d1, d4, {}, local, 0, 0, _cbPrice1, 1, 30000},
      {"a stored price in the local currency, whatever the discount", d1, d4, {Stored(d1, d4, 12000, 80)}, otherCase,
       1, 0.5, _cbPrice1, 2, 72000},
      {"a stored price in another currency", d1, d4, {Stored(d1, d4, 12000, 80)}, "EUR", 150, 0, _cbPrice1, 2, 480},
      // Each stored price over its own nights of the selection: 1 at 100, 2 at 40.
      {"stored prices over their own nights", d1, d4, {Stored(d1, Mar(2), 100), Stored(Mar(2), d4, 40)}, local, 1, 0,
       _cbPrice1, 1, 180},
      {"noon to noon", Mar(1, 12), Mar(3, 12), {}, local, 1, 0, _cbPrice1, 1, 20000},
      // The nights of an afternoon-to-morning stay are its whole-day steps.
      {"afternoon to morning", Mar(1, 14), Mar(3, 11), {}, local, 1, 0, _cbPrice1, 1, 20000},
      {"prices covering 2 of 3 nights", Mar(8), Mar(11), {}, local, 1, 0, _cbPrice1, 1, -1},
  };
  const auto price = PriceSetUp(7, "DBL", {RoomPrice(Mar(1) - 1, Mar(10), 10000, 7000)});
  for (const PriceCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto booking = RoomBooking("DBL", c.from, c.to);
    auto prices = std::make_unique<TResourceBookingPriceList>();
    for (const auto& p : c.stored) prices->Add(p);
    THoteRoomBookingOptionSelection s(-1, price, c.requested, 0, booking.get(), c.from, c.to, std::move(prices), 0, 0);
    if (c.total >= 0) {
      double total = -1;
      EXPECT_EQ("", RaisedMessage([&] { total = s.GetRequestedTotalWithTax(c.currency, c.exchange, c.discount, c.group); }));
      EXPECT_DOUBLE_EQ(c.total, total);
    } else {
      EXPECT_EQ(zvFormatString("Verðuppsetning fyrir herbergistegundina %s er ekki rétt.  Athugið uppsetningu",
                               {"DBL"}, 3030604),
                RaisedMessage([&] { s.GetRequestedTotalWithTax(c.currency, c.exchange, c.discount, c.group); }));
    }
  }
}

// Nights no price covers are never free: a stay across the gap between two periods of a set-up,
// or across a gap in one child of a multi set-up, is refused by the selection's total as by the
// set-up's own; priced throughout, both count every night.
TEST_F(HotelOptionSelections, NightsWithoutAPriceAreRefused) {
  const std::string local = LocalCurrency(*db_);
  const std::string refused = zvFormatString(
      "Verðuppsetning fyrir herbergistegundina %s er ekki rétt.  Athugið uppsetningu", {"DBL"}, 3030604);
  auto multi = [](std::initializer_list<THotelRoomPriceRef> second) {
    auto m = std::make_shared<TMultiHotelroomOptionSelectionPrice>();
    m->SetRecordId(9);
    m->SetRoomTypeId("DBL");
    m->AddSelection(PriceSetUp(10, "DBL", {RoomPrice(Mar(1), Mar(11), 10000)}));
    m->AddSelection(PriceSetUp(11, "DBL", second));
    return m;
  };
  struct Case {
    const char* What;
    THotelroomOptionSelectionPriceRef SetUp;
    double Total;  // -1: refused
  };
  const Case cases[] = {
      {"a gap of three nights", PriceSetUp(8, "DBL", {RoomPrice(Mar(1), Mar(5), 10000), RoomPrice(Mar(8), Mar(11), 10000)}),
       -1},
      {"a gap in one child", multi({RoomPrice(Mar(1), Mar(5), 500), RoomPrice(Mar(8), Mar(11), 500)}), -1},
      {"two children priced throughout", multi({RoomPrice(Mar(1), Mar(11), 500)}), 105000},
  };
  for (const Case& c : cases) {
    auto booking = RoomBooking("DBL", Mar(1), Mar(11));
    THoteRoomBookingOptionSelection s(-1, c.SetUp, 1, 0, booking.get(), Mar(1), Mar(11),
                                      std::make_unique<TResourceBookingPriceList>(), 0, 0);
    double total = -1;
    EXPECT_EQ(RaisedMessage([&] { total = s.GetRequestedTotalWithTax(local, 1, 0, _cbPrice1); }), c.Total < 0 ? refused : "")
        << c.What;
    EXPECT_EQ(RaisedMessage([&] { c.SetUp->GetRequestedTotalWithTax(Mar(1), Mar(11)); }), c.Total < 0 ? refused : "") << c.What;
    if (c.Total >= 0) EXPECT_DOUBLE_EQ(total, c.Total) << c.What;
  }
}

// A stay whose date is no number, or has no end, has no count of nights: its price, its
// waiting-list entry and its over-allocation are refused, not counted from an undefined number
// (nor walked day by day without end).
TEST_F(HotelOptionSelections, NightsOfADateThatIsNoNumberAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double endless = std::numeric_limits<double>::infinity();
  auto price = PriceSetUp(7, "DBL", {RoomPrice(Mar(1) - 5, Mar(20), 10000)});
  const std::pair<double, double> stays[] = {{Mar(1), nan}, {nan, Mar(3)}, {Mar(1), endless}};
  for (const auto& [from, to] : stays) {
    THotelRoomBookings bookings(fake_.get());
    THotelRoomBooking& booking = bookings.Add(RoomBooking("DBL", from, to));
    booking.AddRoomOptionSelection(THoteRoomBookingOptionSelection::CreateNew(price, 1, 0, &booking, from, to));
    const THoteRoomBookingOptionSelection& s = booking.GetHoteRoomBookingOptionSelectionList().GetSelection(0);
    EXPECT_NE(RaisedMessage([&] { s.GetRequestedTotalWithTax(LocalCurrency(*db_), 1, 0, _cbPrice1); }), "") << from << to;
    EXPECT_NE(RaisedMessage([&] { TWaitListBooking(booking, 1, "C1"); }), "") << from << to;
    EXPECT_NE(RaisedMessage([&] { bookings.GetOverAllocationListInfo(); }), "") << from << to;
  }
}

TEST_F(HotelOptionSelections, RemovalsKeepTheDeletedIds) {
  auto booking = RoomBooking("DBL", Mar(1), Mar(5));
  THoteRoomBookingOptionSelectionList& list = booking->GetHoteRoomBookingOptionSelectionList();
  const auto price = PriceSetUp(7, "DBL", {RoomPrice(Mar(1), Mar(20), 1000)});
  auto& whole = list.AddSelection(
      std::make_unique<THoteRoomBookingOptionSelection>(41, price, 2, 0, booking.get(), Mar(1), Mar(5), nullptr, 0, 0));
  list.RemoveSelection(&whole, true);
  EXPECT_EQ(1, list.Count()) << "the only selection stays";

  // Made from the covering selection: its reserved rooms, nothing allocated; the answer is none.
  EXPECT_EQ(nullptr, list.GetSelectionByRecordId(7, Mar(1), Mar(3), true));
  ASSERT_EQ(2, list.Count());
  THoteRoomBookingOptionSelection& part = list.GetSelection(1);
  EXPECT_TRUE(part.IsPartial());
  EXPECT_EQ(2, part.Reserved());
  EXPECT_EQ(&part, list.GetSelectionByRecordId(7, Mar(1), Mar(3), false));

  // A full-time selection stays at 0 allocated; a partial one is dropped, a stored id kept.
  list.ChangeAllocationCount(7, -1, Mar(1), Mar(5), true);
  EXPECT_EQ(2, list.Count());
  EXPECT_EQ(-1, whole.GetAllocated());
  list.ChangeAllocationCount(7, 1, Mar(1), Mar(5), true);
  part.SetRecordId(42);
  list.IncAllocated(7, Mar(1), Mar(3), false);
  list.DecAllocated(7, Mar(1), Mar(3), false);
  EXPECT_EQ(1, list.Count());
  ASSERT_EQ(1, list.GetDeletedRecIds().Count());
  EXPECT_EQ(42, list.GetDeletedRecIds().GetItem(0));

  // Reset: a never-stored partial selection leaves -1 among the deleted; the whole one moves.
  list.GetSelectionByRecordId(7, Mar(2), Mar(3), true);
  list.Reset(booking.get(), Mar(10), Mar(12));
  ASSERT_EQ(1, list.Count());
  EXPECT_EQ(Mar(10), whole.GetFromDate());
  EXPECT_TRUE(whole.Changed());
  EXPECT_EQ(-1, list.GetDeletedRecIds().GetItem(1));

  list.Delete(booking.get());
  EXPECT_EQ(0, list.Count());
  EXPECT_EQ(41, list.GetDeletedRecIds().GetItem(2));
  EXPECT_NE("", RaisedMessage([&] { list.GetSelectionByRecordId(7, Mar(1), Mar(3), true); }));
  EXPECT_NE("", RaisedMessage([&] { THoteRoomBookingOptionSelection(-1, price, 1, 0, nullptr, Mar(3), Mar(1), nullptr, 0, 0); }));
  EXPECT_NE("", RaisedMessage([&] { THoteRoomBookingOptionSelection(-1, nullptr, 1, 0, nullptr, Mar(1), Mar(3), nullptr, 0, 0); }));
}

TEST_F(HotelOptionSelections, AllocationBeyondTheReservedRoomsIsRefused) {
  auto booking = RoomBooking("DBL", Mar(1), Mar(5));
  THoteRoomBookingOptionSelectionList& list = booking->GetHoteRoomBookingOptionSelectionList();
  list.AddSelection(THoteRoomBookingOptionSelection::CreateNew(PriceSetUp(7, "DBL", {}), 1, 0, booking.get(), Mar(1), Mar(5)));
  EXPECT_TRUE(list.CanAllocate(7, Mar(2), Mar(3)));
  EXPECT_TRUE(list.CanAllocate(8, Mar(2), Mar(3))) << "no selection of the set-up";
  EXPECT_EQ("", RaisedMessage([&] { list.PreAllocateCheck(7, Mar(2), Mar(3)); }));
  list.IncAllocated(7, Mar(1), Mar(5), true);
  EXPECT_FALSE(list.CanAllocate(7, Mar(2), Mar(3)));
  EXPECT_EQ(zvFormatString("Úthlutun ekki leyfð. Fjöldi úthlutaðra herbergja á tímabilinu %s til %s yrði meiri en "
                           "fjöldi pantaðra herbergja",
                           {FormattedDate(Mar(2)), FormattedDate(Mar(3))}, 3028142),
            RaisedMessage([&] { list.PreAllocateCheck(7, Mar(2), Mar(3)); }));
}

TEST_F(HotelOptionSelections, SortAndRequestedRooms) {
  auto booking = RoomBooking("DBL", Mar(1), Mar(5));
  THoteRoomBookingOptionSelectionList& list = booking->GetHoteRoomBookingOptionSelectionList();
  const auto dbl7 = PriceSetUp(7, "DBL", {}), dbl3 = PriceSetUp(3, "DBL", {}), sgl = PriceSetUp(9, "SGL", {});
  list.SetRequested(dbl7, 2, booking.get());
  list.SetRequested(sgl, 1, booking.get());
  list.SetRequested(dbl3, 4, booking.get());
  list.SetRequested(dbl7, 3, booking.get());  // the same selection again
  list.AddSelection(THoteRoomBookingOptionSelection::CreateNew(dbl7, 0, 0, booking.get(), Mar(2), Mar(3)));
  list.AddSelection(THoteRoomBookingOptionSelection::CreateNew(dbl7, 0, 0, booking.get(), Mar(1), Mar(3)));
  EXPECT_EQ(5, list.Count());
  EXPECT_EQ(3, list.GetRequested(7, Mar(1), Mar(5)));
  EXPECT_EQ(7, list.GetRequestedRoomCountByRoomType("DBL", Mar(1), Mar(5)));
  list.SetReservedToRequested("DBL", Mar(1), Mar(5));
  EXPECT_EQ(3, list.GetSelection(0).Reserved());
  EXPECT_EQ(1, list.GetSelection(1).Reserved()) << "the owner's room type decides";
  EXPECT_EQ(0, list.GetSelection(3).Reserved());
  EXPECT_EQ(3, list.GetPrices()->Count());

  list.Sort();  // room types descending, set-up ascending, earlier start, later end
  std::vector<std::string> order;
  for (int i = 0; i < list.Count(); ++i) {
    const auto& s = list.GetSelection(i);
    order.push_back(s.GetPrice()->GetRoomTypeId() + std::to_string(s.GetPriceRecID()) + ":" +
                    std::to_string(static_cast<int>(s.GetFromDate() - Mar(1) + 1)) + "-" +
                    std::to_string(static_cast<int>(s.GetToDate() - Mar(1) + 1)));
  }
  EXPECT_EQ((std::vector<std::string>{"SGL9:1-5", "DBL3:1-5", "DBL7:1-5", "DBL7:1-3", "DBL7:2-3"}), order);
}

// Room types and set-up descriptions are shown to the user in the Icelandic alphabet, a small
// letter before its capital: the option list by room type last to first, the allocation list by
// room type and then by description, first to last.
TEST_F(HotelOptionSelections, ListsOfRoomTypesAndSetUpsFollowTheIcelandicAlphabet) {
  struct SetUp {
    const char* type;
    const char* description;
  };
  // In the order the allocation list shows them.
  const SetUp ordered[] = {{"ás", "Herbergi"}, {"ÁS", "Herbergi"}, {"BAÐ", "Herbergi"}, {"ÍS", "anddyri"},
                           {"ÍS", "Ásar"},     {"ÍS", "Íbúð"},     {"ÍS", "Þakíbúð"},  {"ÍS", "Örum"},
                           {"ZZ", "Herbergi"}, {"ÞAK", "Herbergi"}, {"ÆÐI", "Herbergi"}, {"ÖR", "Herbergi"}};
  const int n = static_cast<int>(std::size(ordered));
  auto booking = RoomBooking("DBL", Mar(1), Mar(5));
  THoteRoomBookingOptionSelectionList& list = booking->GetHoteRoomBookingOptionSelectionList();
  for (int i : {9, 3, 11, 0, 7, 5, 10, 2, 8, 6, 1, 4})
    list.AddSelection(THoteRoomBookingOptionSelection::CreateNew(
        PriceSetUp(100 + i, ordered[i].type, {}, 2, ordered[i].description), 1, 0, booking.get(), Mar(1), Mar(5)));
  ASSERT_EQ(n, list.Count());

  TAllocationSelectionList lines(*booking);
  ASSERT_EQ(n, lines.Count());
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ordered[i].type, lines.GetItem(i).GetRoomTypeId());
    EXPECT_EQ(ordered[i].description, lines.GetItem(i).GetPriceDescription());
  }
  list.Sort();
  std::vector<std::string> types;
  for (int i = 0; i < list.Count(); ++i) types.push_back(list.GetSelection(i).GetPrice()->GetRoomTypeId());
  EXPECT_EQ((std::vector<std::string>{"ÖR", "ÆÐI", "ÞAK", "ZZ", "ÍS", "ÍS", "ÍS", "ÍS", "ÍS", "BAÐ", "ÁS", "ás"}),
            types);
}

}  // namespace
}  // namespace zv::testing
