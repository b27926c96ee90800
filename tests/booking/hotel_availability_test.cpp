// Availability and over-allocation records: the order rooms are shown in, the room lookup, runs of
// over-allocated days per room booking and set-up, and picking allocations to give up.
#include "booking/hotel_availability.h"

#include <gtest/gtest.h>

#include "tests/booking/hotel_booking_fixture.h"

namespace zv::testing {
namespace {

class HotelAvailability : public HotelBookingTest {
protected:
  THotelroomOptionSelectionPriceRef price_ = PriceSetUp(7, "DBL", {RoomPrice(Mar(1), Mar(20), 10000)});
};

THotelRoomAvailabilityInfoRef Room(const char* id, double from, double to) {
  return std::make_shared<THotelRoomAvailabilityInfo>(id, "DBL", "", from, to, false, 0, "", _cbRbUsUnused);
}

TEST_F(HotelAvailability, RoomsInTheirOrder) {
  IHotelRoomAvailabilityInfoList list(Mar(1), Mar(5));
  list.Sort();  // empty: nothing
  list.Add(Room("102", Mar(1), Mar(5)));
  list.Add(Room("101", Mar(1), Mar(5)));
  list.Add(Room("100", Mar(2), Mar(4)));
  list.Add(Room("099", Mar(1), Mar(3)));
  list.Sort();
  std::string order;
  for (int i = 0; i < list.Count(); ++i) order += list.GetInfo(i)->GetRoomId() + " ";
  EXPECT_EQ("101 102 099 100 ", order);
  list.SortForPossibleToRoomSelection();
  EXPECT_EQ("101", list.GetInfo(0)->GetRoomId());

  THotelRoomAvailabilityInfoRef found;
  EXPECT_TRUE(list.IsAllocated("100", Mar(2), found));
  EXPECT_EQ("100", found->GetRoomId());
  EXPECT_FALSE(list.IsAllocated("100", Mar(4), found)) << "the end is not held";
  list.Exchange(0, 3);
  EXPECT_EQ("100", list.GetInfo(0)->GetRoomId());
}

// Rooms of one span are shown in the Icelandic order of their names, not by bytes (which put Á,
// Ý and a small letter after Z).
TEST_F(HotelAvailability, RoomsOfOneSpanInTheIcelandicOrder) {
  IHotelRoomAvailabilityInfoList list(Mar(1), Mar(5));
  for (const char* room : {"Ýr", "aðal", "Zeta", "Bær", "Ás"}) list.Add(Room(room, Mar(1), Mar(5)));
  list.Sort();
  std::string order;
  for (int i = 0; i < list.Count(); ++i) order += list.GetInfo(i)->GetRoomId() + " ";
  EXPECT_EQ("aðal Ás Bær Ýr Zeta ", order);
}

TEST_F(HotelAvailability, OverAllocatedRuns) {
  struct Case {
    const char* name;
    double from, to;                                // the room booking
    std::vector<std::pair<double, double>> rooms;  // allocations beside one reserved room
    std::vector<std::string> runs;                 // start-end: over-allocated
  };
  const Case cases[] = {
      {"two rooms over days 1 and 2", Mar(1), Mar(4), {{Mar(1), Mar(3)}, {Mar(1), Mar(3)}}, {"1-3:1"}},
      {"excess 1 then 2", Mar(1), Mar(4), {{Mar(1), Mar(3)}, {Mar(1), Mar(3)}, {Mar(2), Mar(3)}}, {"1-2:1", "2-3:2"}},
      {"one night", Mar(1), Mar(2), {{Mar(1), Mar(2)}, {Mar(1), Mar(2)}}, {"1-2:1"}},
      {"a stay inside one day is looked at once", Mar(1, 14), Mar(1, 20), {{Mar(1, 14), Mar(1, 20)}}, {}},
      {"nothing beyond the reserved room", Mar(1), Mar(4), {{Mar(1), Mar(4)}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    THotelRoomBookings bookings(fake_.get());
    THotelRoomBooking& b = bookings.Add(RoomBooking("DBL", c.from, c.to));
    Reserve(b, price_, 1);
    int32_t id = 500;
    for (const auto& [from, to] : c.rooms) {
      // Partial stays are counted by a selection of their own, as allocating makes them.
      b.GetHoteRoomBookingOptionSelectionList().GetSelectionByRecordId(7, from, to, true);
      b.AddAllocation("DBL", std::to_string(id), id, 7, from, to, "");
      ++id;
    }
    const auto records = bookings.GetOverAllocationListInfo();
    std::vector<std::string> runs;
    for (int i = 0; i < records->Count(); ++i) {
      const auto& r = *records->GetItem(i);
      runs.push_back(std::to_string(static_cast<int>(r.GetStartDate() - Mar(1) + 1)) + "-" +
                     std::to_string(static_cast<int>(r.GetEndDate() - Mar(1) + 1)) + ":" +
                     std::to_string(r.GetOverAllocatedCount()));
      EXPECT_EQ(price_, r.GetPrice());
    }
    EXPECT_EQ(c.runs, runs);
  }
}

TEST_F(HotelAvailability, PickingAllocationsToGiveUp) {
  THotelRoomBookings bookings(fake_.get());
  THotelRoomBooking& b = bookings.Add(RoomBooking("DBL", Mar(1), Mar(4)));
  Reserve(b, price_, 1);
  b.AddAllocation("DBL", "101", 500, 7, Mar(1), Mar(4), "");
  b.AddAllocation("DBL", "102", 501, 7, Mar(1), Mar(4), "");
  const auto records = bookings.GetOverAllocationListInfo();
  ASSERT_EQ(1, records->Count());
  THotelRoomOverAllocationInfo& record = *records->GetItem(0);
  ASSERT_EQ(2, record.GetRoomAllocationList()->Count());
  const THotelRoomAllocationRef second = record.GetRoomAllocationList()->GetInfo(1);
  int told = 0;
  records->SetOnOverAllocationChangeHandler([&] { ++told; });
  EXPECT_TRUE(records->ContainsAllocation(second.get()));
  EXPECT_TRUE(records->ContainsOverAllocation());
  record.RemoveAllocation(second);
  EXPECT_FALSE(records->ContainsOverAllocation());
  EXPECT_FALSE(record.ContainsAllocation(second.get()));
  record.AddAllocation(second);
  EXPECT_EQ(1, record.GetOverAllocatedCount());
  EXPECT_EQ(0, record.GetRemovedAllocationList().Count());
  EXPECT_EQ(2, told);

  record.RemoveAllocation(second);
  fake_->Calls.clear();
  bookings.RemoveOverAllocated(*records);
  EXPECT_EQ((std::vector<std::string>{"DeAllocateHotelRoom 501"}), fake_->Calls);
  EXPECT_EQ(1, b.Allocated());
  EXPECT_EQ(0, bookings.GetOverAllocationListInfo()->Count());
  // Picked again, it is gone: the error of a missing allocation.
  EXPECT_EQ("No allocation with recordId 501 found", RaisedMessage([&] { bookings.RemoveOverAllocated(*records); }));
}

// A pick counts once, and taking back what was never picked changes nothing: the count stays the
// rooms still too many, and giving up the picks gives up each room once.
TEST_F(HotelAvailability, APickCountsOnce) {
  THotelRoomBookings bookings(fake_.get());
  THotelRoomBooking& b = bookings.Add(RoomBooking("DBL", Mar(1), Mar(4)));
  Reserve(b, price_, 1);
  for (int32_t id : {500, 501, 502}) b.AddAllocation("DBL", std::to_string(id), id, 7, Mar(1), Mar(4), "");
  const auto records = bookings.GetOverAllocationListInfo();
  ASSERT_EQ(1, records->Count());
  THotelRoomOverAllocationInfo& record = *records->GetItem(0);
  ASSERT_EQ(2, record.GetOverAllocatedCount());
  const THotelRoomAllocationRef third = record.GetRoomAllocationList()->GetInfo(2);
  const THotelRoomAllocationRef second = record.GetRoomAllocationList()->GetInfo(1);
  record.AddAllocation(second);
  EXPECT_EQ(2, record.GetOverAllocatedCount()) << "never picked: nothing to take back";
  record.RemoveAllocation(third);
  record.RemoveAllocation(third);
  EXPECT_EQ(1, record.GetOverAllocatedCount());
  EXPECT_TRUE(records->ContainsOverAllocation()) << "one room too many remains";
  fake_->Calls.clear();
  bookings.RemoveOverAllocated(*records);
  EXPECT_EQ((std::vector<std::string>{"DeAllocateHotelRoom 502"}), fake_->Calls);
  EXPECT_EQ(2, b.Allocated());
}

// A room too many over two runs of days (excess 1, then 2) stands in both runs' records: picked in
// both, it is given up once, and the walk goes on to the end instead of failing half way.
TEST_F(HotelAvailability, ARoomPickedInTwoRunsIsGivenUpOnce) {
  THotelRoomBookings bookings(fake_.get());
  THotelRoomBooking& b = bookings.Add(RoomBooking("DBL", Mar(1), Mar(4)));
  Reserve(b, price_, 1);
  const std::pair<double, double> rooms[] = {{Mar(1), Mar(3)}, {Mar(1), Mar(3)}, {Mar(2), Mar(3)}};
  int32_t id = 500;
  for (const auto& [from, to] : rooms) {
    b.GetHoteRoomBookingOptionSelectionList().GetSelectionByRecordId(7, from, to, true);
    b.AddAllocation("DBL", std::to_string(id), id, 7, from, to, "");
    ++id;
  }
  const auto records = bookings.GetOverAllocationListInfo();
  ASSERT_EQ(2, records->Count());
  auto pick = [](THotelRoomOverAllocationInfo& record, int32_t recordId) {
    const auto& list = *record.GetRoomAllocationList();
    for (int i = 0; i < list.Count(); ++i)
      if (list.GetInfo(i)->GetRecordId() == recordId) return record.RemoveAllocation(list.GetInfo(i));
    ADD_FAILURE() << recordId << " is not in the record";
  };
  pick(*records->GetItem(0), 501);
  pick(*records->GetItem(1), 501);
  pick(*records->GetItem(1), 502);
  fake_->Calls.clear();
  EXPECT_EQ("", RaisedMessage([&] { bookings.RemoveOverAllocated(*records); }));
  EXPECT_EQ((std::vector<std::string>{"DeAllocateHotelRoom 501", "DeAllocateHotelRoom 502"}), fake_->Calls);
  EXPECT_EQ(1, b.Allocated());
}

// Two room bookings under one set-up, the second holding a room too many: the room is given up by
// the booking that holds it.
TEST_F(HotelAvailability, TheRoomIsGivenUpByTheBookingHoldingIt) {
  THotelRoomBookings bookings(fake_.get());
  THotelRoomBooking& first = bookings.Add(RoomBooking("DBL", Mar(1), Mar(4)));
  THotelRoomBooking& second = bookings.Add(RoomBooking("DBL", Mar(10), Mar(12)));
  Reserve(first, price_, 1);
  Reserve(second, price_, 1);
  first.AddAllocation("DBL", "101", 500, 7, Mar(1), Mar(4), "");
  second.AddAllocation("DBL", "102", 600, 7, Mar(10), Mar(12), "");
  second.AddAllocation("DBL", "103", 601, 7, Mar(10), Mar(12), "");
  const auto records = bookings.GetOverAllocationListInfo();
  ASSERT_EQ(1, records->Count());
  THotelRoomOverAllocationInfo& record = *records->GetItem(0);
  ASSERT_EQ(2, record.GetRoomAllocationList()->Count());
  record.RemoveAllocation(record.GetRoomAllocationList()->GetInfo(1));
  fake_->Calls.clear();
  EXPECT_EQ("", RaisedMessage([&] { bookings.RemoveOverAllocated(*records); }));
  EXPECT_EQ((std::vector<std::string>{"DeAllocateHotelRoom 601"}), fake_->Calls);
  EXPECT_EQ(1, first.Allocated());
  EXPECT_EQ(1, second.Allocated());
  EXPECT_EQ(0, bookings.GetOverAllocationListInfo()->Count());
}

// A screen may keep a record after the list it came in is released: picking on it then tells no
// one and reads nothing of the list (the test build's memory checker sees a read of freed memory).
TEST_F(HotelAvailability, ARecordKeptAfterItsListIsReleased) {
  THotelRoomBookings bookings(fake_.get());
  THotelRoomBooking& b = bookings.Add(RoomBooking("DBL", Mar(1), Mar(4)));
  Reserve(b, price_, 1);
  b.AddAllocation("DBL", "101", 500, 7, Mar(1), Mar(4), "");
  b.AddAllocation("DBL", "102", 501, 7, Mar(1), Mar(4), "");
  int told = 0;
  THotelRoomOverAllocationInfoRef kept;
  {
    const auto records = bookings.GetOverAllocationListInfo();
    records->SetOnOverAllocationChangeHandler([&] { ++told; });
    kept = records->GetItem(0);
    kept->RemoveAllocation(kept->GetRoomAllocationList()->GetInfo(1));
    EXPECT_EQ(1, told);
  }
  const THotelRoomAllocationRef picked = kept->GetRoomAllocationList()->GetInfo(1);
  kept->AddAllocation(picked);
  kept->RemoveAllocation(picked);
  EXPECT_EQ(1, told);
  EXPECT_EQ(0, kept->GetOverAllocatedCount());
}

}  // namespace
}  // namespace zv::testing
