// The hotel service's answer records: the booking list's numbers, the statistics counts, the memo
// report's sorts, a room's stay and the room status lists.
#include "booking/hotel_records.h"

#include <gtest/gtest.h>

#include "foundation/exception.h"

namespace zv {
namespace {

// Exercises the hotel service's record and list classes in memory, with no database or service
// behind them. Each test fills a list by hand, sorts it or changes it, and then reads the entries
// back by index, so the expected positions depend on the sort or removal made just before. The
// tests also pin down how a repeated or unknown key is treated: refused, merged, replaced or
// answered with null.
std::unique_ptr<THotelBookingListItem> Item(const char* number, int32_t recordId) {
  auto item = std::make_unique<THotelBookingListItem>();
  item->BookingNumber = number;
  item->RecordId = recordId;
  return item;
}

TEST(HotelRecords, BookingList) {
  THotelBookingList list;
  list.Add(Item("H2", 12));
  list.Add(Item("H1", -1));
  // A repeat is judged by booking number alone: record id 13 differs from -1, yet the item is
  // refused.
  EXPECT_THROW(list.Add(Item("H1", 13)), Exception);
  EXPECT_EQ(list.Count(), 2) << "a refused item is not taken";
  EXPECT_TRUE(list.HasBooking("H1"));
  list.SortByBookingNumber();
  EXPECT_EQ(list.GetItem(0).BookingNumber, "H1");
  list.RemoveBooking(&list.GetItem(0));
  // Removing index 0 moves H2 down to it, so the same line takes off both items. H2's id 12 is
  // remembered as deleted, while H1's -1 leaves no entry.
  list.RemoveBooking(&list.GetItem(0));
  EXPECT_FALSE(list.HasBooking("H1"));
  EXPECT_EQ(list.Count(), 0);
  ASSERT_EQ(list.GetDeletedRecIds().Count(), 1);
  EXPECT_EQ(list.GetDeletedRecIds().GetItem(0), 12);
}

// Booking numbers and room ids sort in the system's one order: Icelandic, letter case ignored.
TEST(HotelRecords, ListsSortInTheSystemsOrder) {
  const char* given[] = {"B1", "c3", "Á1", "a2"};
  // Plain byte order would give B1, a2, c3, Á1 instead, so this input tells the two orders apart.
  const std::string sorted = "a2 Á1 B1 c3 ";
  THotelBookingList bookings;
  THotelRoomStatusInfoList status;
  THotelCleaningReportItemList cleaning;
  for (const char* id : given) {
    bookings.Add(Item(id, -1));
    status.Add(std::make_unique<THotelRoomStatusInfo>(id, "DBL", ""));
    auto item = std::make_shared<THotelCleaningReportItem>();
    item->RoomId = id;
    cleaning.Add(item);
  }
  bookings.SortByBookingNumber();
  status.SortByRoomNumbers();
  cleaning.SortByRoomIds();
  std::string b, s, c;
  for (int i = 0; i < 4; ++i) {
    b += bookings.GetItem(i).BookingNumber + " ";
    s += status.GetRoomStatus(i).RoomNumber + " ";
    c += cleaning.GetItem(i)->RoomId + " ";
  }
  EXPECT_EQ(b, sorted);
  EXPECT_EQ(s, sorted);
  EXPECT_EQ(c, sorted);
}

TEST(HotelRecords, StatisticsCounts) {
  THagstofuReportData report;
  report.Add("IS", "100", kVisitBusiness, 3);
  // The same guest under "is" joins the IS entry and adds nothing: 1 guest and 3 nights, not 2 and
  // 6.
  report.Add("is", "100", kVisitBusiness, 3);
  report.Add("US", "200", kVisitPersonal, 2);
  report.Add("DE", "300", kVisitPersonal, 1);
  report.AddNights("FR", 4);
  ASSERT_EQ(report.GetCountryCodeCount(), 4);
  const char* order[] = {"DE", "FR", "IS", "US"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(report.GetItem(i).GetCountryCode(), order[i]);
  EXPECT_EQ(report.GetItem(2).GetNumberOfGuests(), 1);
  EXPECT_EQ(report.GetItem(2).GetNumberOfNights(), 3);
  EXPECT_EQ(report.GetItem(1).GetNumberOfGuests(), 0) << "nights alone make no guest";
  // A guest counted once counts its nights once for its visit reason too, so the nights by visit
  // reason add up to the nights by nationality.
  EXPECT_EQ(report.VisitReasonList().at(kVisitBusiness), 3);
  EXPECT_EQ(report.VisitReasonList().at(kVisitPersonal), 3);
  EXPECT_EQ(report.GetGuestCount(), 3);
  EXPECT_EQ(report.GetNightCount(), 3 + 2 + 1 + 4);
}

TEST(HotelRecords, MemoReportStayAndStatusLists) {
  THotelMemoReportData memos("ALM", 1, 30);
  const std::pair<const char*, double> items[] = {{"h10", 5}, {"H2", 1}, {"h3", 3}};
  int index = 0;
  for (const auto& [number, from] : items) {
    auto item = std::make_shared<THotelMemoReportDataItem>();
    item->BookingNumber = number;
    item->BookingDateFrom = from;
    item->OldIndexBeforeSorting = index++;
    memos.AddItem(item);
  }
  memos.SortList(kSortByDate);
  EXPECT_EQ(memos.GetItem(0)->BookingDateFrom, 1);
  EXPECT_EQ(memos.GetItem(2)->BookingDateFrom, 5);
  memos.SortList(kSortByBookingNumber);
  // Numbers compare as text, so h10 comes before H2 because '1' is less than '2'. Sorting by
  // numeric value, or with capitals first, would put H2 on top.
  EXPECT_EQ(memos.GetItem(0)->BookingNumber, "h10");
  EXPECT_EQ(memos.GetItem(1)->BookingNumber, "H2");

  IRoomBookingInfo stay(1, 2, "H1", "", "", "", "", 10, 13, 10, 13, kRbUsCheckedIn, "ISK", 1, nullptr);
  EXPECT_TRUE(stay.IsValidCheckinDate(10));
  // Both ends of the stay from 10 to 13 count as valid.
  EXPECT_TRUE(stay.IsValidCheckinDate(13));
  EXPECT_FALSE(stay.IsValidCheckinDate(14));

  THotelRoomStatusList status;
  status.UpdateStatusList("101a", {std::make_shared<THotelRoomViewStatus>()});
  EXPECT_EQ(status.Count(), 1) << "a room not held is added";
  // Room ids match without regard to letter case, so this reaches the entry added as "101a".
  status.UpdateStatusList("101A", {});
  EXPECT_EQ(status.Count(), 1);
  EXPECT_TRUE(status.GetRoomStatusList("101a")->empty()) << "a held room's list is replaced";
  // Null means the room is not held, which callers must tell apart from a held room's empty list.
  EXPECT_EQ(status.GetRoomStatusList("102"), nullptr);
}

}  // namespace
}  // namespace zv
