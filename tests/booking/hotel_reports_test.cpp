// The hotel's reports on the real hotel service: the statistics of July and August from the stays
// and from the room bookings (a stay across the month's end, a same-day stay, a room change, an
// open stay, a booking with two rooms, another hotel's room, guests of three nationalities and
// reasons), the rooms and beds, an unknown hotel; the memo report with and without a memo type.
#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "booking/hotel_guests.h"
#include "booking/hotel_records.h"
#include "booking/hotel_service.h"
#include "engine/table_ids.h"
#include "engine/zv_table.h"
#include "foundation/misc_cons.h"
#include "tables/ge/memo_services.h"
#include "tables/system/public_lists.h"
#include "tests/booking/booking_services_fixture.h"
#include "tests/booking/hotel_rows.h"

namespace zv::testing {
namespace {

double Jul(int d, int hour = 0) { return EncodeDateTime(2026, 7, d, hour, 0, 0, 0); }
double Aug(int d, int hour = 0) { return EncodeDateTime(2026, 8, d, hour, 0, 0, 0); }
double Sep(int d) { return EncodeDateTime(2026, 9, d, 0, 0, 0, 0); }

struct Guest {
  const char* Country;
  TEMParticipantVisitReason Reason;
};

class HotelReports : public BookingServicesTest {
protected:
  void SetUp() override {
    BookingServicesTest::SetUp();
    service_ = std::dynamic_pointer_cast<THotelServiceImpl>(GetDefaultServicesRegistry().GetHotelService(*db_));
    ASSERT_NE(service_, nullptr);
    Stock();
    _TTableCountry countries(db_.get());
    countries.Open();
    for (const auto& [code, name] : {std::pair{"IS", "Ísland"}, {"DE", "Þýskaland"}}) {
      countries.Insert();
      countries.FieldByNameZv("ISO2")->SetAsString(code);
      countries.FieldByNameZv("LocalName")->SetAsString(name);
      countries.Post();
    }
  }
  void TearDown() override {
    service_.reset();
    BookingServicesTest::TearDown();
  }
  int32_t Booking(const std::string& number, double from, double to, std::initializer_list<Guest> guests) {
    const int32_t id = Book(kEMKindHotel, number, from, to, "HOT1");
    THotelGuestList list(true);
    int n = 0;
    for (const Guest& g : guests)
      list.AddGuest(new THotelGuest(THotelGuestValues{.FullName = "Gestur " + number + "-" + std::to_string(++n),
          .CountryCode = g.Country, .BookingNumber = number, .VisitReason = g.Reason, .HotelId = hotel_,
          .BookingRecId = id, .Db = db_.get()}));
    service_->persistGuestList(id, list);
    return id;
  }
  int32_t Stay(const std::string& number, const char* room, double in, double out, int32_t previous = 0) {
    TzvTable& t = db_->SharedTable(IDTABLEEMHOTELROOMUSAGE);
    t.Insert();
    t.FieldByNameZv("BookingNumber")->SetAsString(number);
    t.FieldByNameZv("RoomNumber")->SetAsString(room);
    t.FieldByNameZv("HotelId")->SetAsInteger(hotel_);
    t.FieldByNameZv("CheckinTime")->SetAsFloat(in);
    t.FieldByNameZv("CheckoutTime")->SetAsFloat(out);
    t.FieldByNameZv("PrevRoomRecId")->SetAsInteger(previous);
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  }
  // Rooms and beds of DBL and SGL, and the bookings, stays and guests of the month's end.
  void Month() {
    TzvTable& types = db_->SharedTable(IDTABLEEMRESOURCEGROUP);
    types.CancelRange();
    types.SetIndexNumber(0);
    for (types.First(); !types.Eof(); types.Next()) {
      const std::string id = types.FieldByNameZv("GroupId")->AsString();
      if (id != "DBL" && id != "SGL") continue;
      types.Edit();
      types.FieldByNameZv("Accommodation")->SetAsBoolean(true);
      types.FieldByNameZv("MaxLinkCount")->SetAsInteger(id == "DBL" ? 2 : 1);
      types.Post();
    }
    // Across the month's end, two nationalities.
    Booking("B1", Jul(30), Aug(2), {{"IS", kVisitPersonal}, {"DE", kVisitBusiness}});
    BookRow("B1", "DBL", "101", Jul(30), Aug(2));
    Stay("B1", "101", Jul(30, 14), Aug(2, 11));
    // In and out on one day; a country code no country has.
    Booking("B2", Jul(10), Jul(11), {{"XX", kVisitPersonal}});
    BookRow("B2", "DBL", "102", Jul(10), Jul(11));
    Stay("B2", "102", Jul(10, 15), Jul(10, 18));
    // A room change: one party, two stays, counted from the first check-in.
    Booking("B3", Jul(5), Jul(9), {{"IS", kVisitConference}});
    BookRow("B3", "DBL", "103", Jul(5), Jul(9));
    const int32_t first = Stay("B3", "103", Jul(5, 14), Jul(7, 10));
    Stay("B3", "102", Jul(7, 10), Jul(9, 11), first);
    // Still in the room: to its room booking's end.
    Booking("B4", Jul(29), Aug(3), {{"DE", kVisitPersonal}});
    BookRow("B4", "SGL", "201", Jul(29), Aug(3));
    Stay("B4", "201", Jul(29, 16), MAX_DATE);
    // On the first day of August, in and out.
    Booking("B5", Aug(1), Aug(2), {{"IS", kVisitPersonal}});
    BookRow("B5", "DBL", "103", Aug(1), Aug(2));
    Stay("B5", "103", Aug(1, 10), Aug(1, 12));
    // Two rooms: the guest counted once, with the nights of the room counted first (102).
    Booking("B6", Jul(20), Jul(22), {{"IS", kVisitBusiness}});
    BookRow("B6", "DBL", "101", Jul(20), Jul(22));
    BookRow("B6", "DBL", "102", Jul(20), Jul(21));
    Stay("B6", "101", Jul(20, 14), Jul(22, 11));
    Stay("B6", "102", Jul(20, 14), Jul(21, 11));
    // Another hotel's room booking and stay, and a stay whose booking is gone.
    Booking("X1", Jul(15), Jul(18), {{"IS", kVisitPersonal}});
    SetField(BookRow("X1", "DBL", "101", Jul(15), Jul(18)), "ResourceOwnerRecId", hotel_ + 100);
    Stay("GONE", "101", Jul(12, 14), Jul(14, 11));
    // Room 103 is out of use now.
    RoomOutOfUse(*db_, "103", hotel_);
  }

  std::shared_ptr<THotelServiceImpl> service_;
};

struct Nationality {
  std::string Name;
  int32_t Guests, Nights;
};

std::vector<Nationality> Nationalities(const THagstofuReportData& r) {
  std::vector<Nationality> list;
  for (int i = 0; i < r.GetCountryCodeCount(); ++i)
    list.push_back({r.GetItem(i).GetCountryCode(), r.GetItem(i).GetNumberOfGuests(), r.GetItem(i).GetNumberOfNights()});
  return list;
}

bool operator==(const Nationality& a, const Nationality& b) {
  return a.Name == b.Name && a.Guests == b.Guests && a.Nights == b.Nights;
}
std::ostream& operator<<(std::ostream& o, const Nationality& n) {
  return o << n.Name << " " << n.Guests << "/" << n.Nights;
}

TEST_F(HotelReports, StatisticsOfTwoMonthsByStaysAndByRoomBookings) {
  Month();
  struct Case {
    const char* Name;
    double From, To;
    int32_t Type;
    int32_t RoomNights;
    std::vector<Nationality> Nationalities;
    std::map<TEMParticipantVisitReason, int32_t> Reasons;
  };
  // July: B1 2 nights (30th to the 1st), B2 1, B3 4 (5th to 9th over two rooms), B4 3 (29th to the
  // 1st), B6 2 + 1 rooms but its guest 1 night; B5 none. August: B1 1, B4 2, B5 1.
  const std::vector<Nationality> july = {{"Ísland", 3, 2 + 4 + 1}, {"Þjóðerni óþekkt", 1, 1}, {"Þýskaland", 2, 2 + 3}};
  const std::map<TEMParticipantVisitReason, int32_t> julyReasons = {
      {kVisitPersonal, 2 + 1 + 3}, {kVisitConference, 4}, {kVisitBusiness, 2 + 1}};
  const Case cases[] = {
      {"July by stays", Jul(1), Jul(31), 0, 2 + 1 + 4 + 3 + 3, july, julyReasons},
      {"July by room bookings", Jul(1), Jul(31), 1, 2 + 1 + 4 + 3 + 3, july, julyReasons},
      {"August by stays", Aug(1), Aug(31), 0, 1 + 2 + 1, {{"Ísland", 2, 1 + 1}, {"Þýskaland", 2, 1 + 2}},
       {{kVisitPersonal, 1 + 2 + 1}, {kVisitBusiness, 1}}},
      {"August by room bookings", Aug(1), Aug(31), 1, 1 + 2 + 1, {{"Ísland", 2, 1 + 1}, {"Þýskaland", 2, 1 + 2}},
       {{kVisitPersonal, 1 + 2 + 1}, {kVisitBusiness, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::unique_ptr<THagstofuReportData> r = service_->GetHagstofuReportData("HOT1", c.From, c.To, c.Type);
    EXPECT_EQ(r->RentedRoomCount, c.RoomNights);
    EXPECT_EQ(Nationalities(*r), c.Nationalities);
    EXPECT_EQ(r->VisitReasonList(), c.Reasons);
    EXPECT_EQ(r->HotelName, "HOT1");
    EXPECT_EQ(r->NumberOfRooms, 3) << "101, 102 and 201: 103 is out of use";
    EXPECT_EQ(r->NumberOfBeds, 2 + 2 + 1);
    EXPECT_EQ(r->DateFrom, c.From);
  }
}

// A period whose end is no number holds no day: nothing is counted, by stays or by room
// bookings. (The nights ran on uncut: every booking from the period's start counted to its end.)
TEST_F(HotelReports, APeriodEndingInNoNumberCountsNothing) {
  Month();
  for (const int32_t type : {0, 1}) {
    std::unique_ptr<THagstofuReportData> r =
        service_->GetHagstofuReportData("HOT1", Jul(1), std::numeric_limits<double>::quiet_NaN(), type);
    EXPECT_EQ(r->RentedRoomCount, 0) << type;
    EXPECT_EQ(r->GetCountryCodeCount(), 0) << type;
  }
}

TEST_F(HotelReports, UnknownHotel) {
  EXPECT_EQ(RaisedMessage([&] { service_->GetHagstofuReportData("HOT9", Jul(1), Jul(31), 0); }),
            "Það er ekkert hótel númer 'HOT9' í kerfinu");
  EXPECT_EQ(RaisedMessage([&] { service_->GetMemoReportData("HOT9", Jul(1), Jul(31), ""); }),
            "Það er ekkert hótel númer 'HOT9' í kerfinu");
}

TEST_F(HotelReports, MemosOfTheBookingsOfAPeriod) {
  const int32_t b1 = Booking("B1", Jul(30), Aug(2), {});
  const int32_t b3 = Booking("B3", Jul(5), Jul(9), {});
  const int32_t late = Booking("B9", Sep(1), Sep(3), {});
  InsertUpdateGeMemo(*db_, IDTABLEEMBOOKING, b3, 0, 0, "Koma seint.\r\nHringja á undan.", "Minnisbók", 0);
  InsertUpdateGeMemo(*db_, IDTABLEEMBOOKING, b3, 0, 1, "Auka handklæði.", "Þrif", 0);
  InsertUpdateGeMemo(*db_, IDTABLEEMBOOKING, b1, 0, 0, "Afmæli.", "Minnisbók", 0);
  InsertUpdateGeMemo(*db_, IDTABLEEMBOOKING, late, 0, 0, "Í september.", "Minnisbók", 0);
  struct Case {
    const char* Type;
    std::vector<std::pair<std::string, std::vector<std::string>>> Items;  // booking, lines
  };
  const Case cases[] = {
      {"", {{"B1", {"Afmæli."}}, {"B3", {"Koma seint.", "Hringja á undan."}}, {"B3", {"Auka handklæði."}}}},
      {"Þrif", {{"B3", {"Auka handklæði."}}}},
      {"Annað", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Type);
    std::shared_ptr<IHotelMemoReportData> r = service_->GetMemoReportData("HOT1", Jul(1), Jul(31), c.Type);
    ASSERT_EQ(r->Count(), static_cast<int>(c.Items.size()));
    EXPECT_EQ(r->GetMemoType(), c.Type);
    for (int i = 0; i < r->Count(); ++i) {
      EXPECT_EQ(r->GetItem(i)->BookingNumber, c.Items[i].first);
      EXPECT_EQ(r->GetItem(i)->MemoLines, c.Items[i].second);
      EXPECT_EQ(r->GetItem(i)->MemoType, c.Type);
      EXPECT_EQ(r->GetItem(i)->OldIndexBeforeSorting, i);
    }
  }
  std::shared_ptr<IHotelMemoReportData> r = service_->GetMemoReportData("HOT1", Jul(1), Jul(31), "");
  EXPECT_EQ(r->GetItem(0)->BookingName, "Bókun B1");
  EXPECT_EQ(r->GetItem(0)->BookingDateFrom, Jul(30));
  EXPECT_EQ(r->GetItem(0)->BookingDateTo, Aug(2));
}

}  // namespace
}  // namespace zv::testing
