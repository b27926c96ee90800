// Room bookings and their allocations: the collection's searches and sums, listeners, date
// changes and cancelling through the room booking service; allocating, deallocating and moving
// the end of an allocation through the allocation service, each in one transaction that leaves
// the room booking as it was when the service fails; lookups and the allocation selection list.
#include "booking/hotel_room_bookings.h"

#include <gtest/gtest.h>

#include "foundation/packed_dates.h"
#include "foundation/format.h"
#include "foundation/user_texts.h"
#include "tests/booking/hotel_booking_fixture.h"

namespace zv::testing {
namespace {

// Tests room bookings against a fake service that logs its calls in Calls and raises an error at
// the call named in FailOn. A booking keeps two things in step: its allocations, one per room and
// period, and its option selections, which count requested, reserved and allocated rooms per price
// set-up and period. Allocating or cutting a room over part of the stay adds a partial selection
// beside the full one. The failure tests take a text snapshot with StateOf, make one service call
// fail, and compare the snapshot again.
class HotelRoomBookings : public HotelBookingTest {
protected:
  // 3 DBL rooms reserved under set-up 7 over [day 1, day 5].
  std::unique_ptr<THotelRoomBooking> Reserved3() {
    auto b = RoomBooking("DBL", Mar(1), Mar(5));
    Reserve(*b, price_, 3);
    return b;
  }
  // Each room takes 2 guests under this set-up, so three reserved rooms give the maximum of 6
  // checked below. The price runs from five days before day 1 up to day 20, which keeps the moved
  // stays in these tests inside the priced period.
  THotelroomOptionSelectionPriceRef price_ = PriceSetUp(7, "DBL", {RoomPrice(Mar(1) - 5, Mar(20), 10000)}, 2);
};

// What a failed operation must leave as it was.
std::string StateOf(const THotelRoomBooking& b) {
  // The snapshot leaves out the booking's own record id, dates and reserved count, so a test that
  // can change those must check them separately, as DatesChangedAndCancelled does.
  std::string text = "allocated " + std::to_string(b.Allocated()) + ":";
  for (int i = 0; i < b.Allocated(); ++i)
    text += " " + b.GetAllocation(i)->GetRoomId() + "/" + std::to_string(b.GetAllocation(i)->GetEndDate());
  const THoteRoomBookingOptionSelectionList& list = b.GetHoteRoomBookingOptionSelectionList();
  for (int i = 0; i < list.Count(); ++i) {
    const auto& s = list.GetSelection(i);
    text += " | id " + std::to_string(s.GetRecordId()) + " " + std::to_string(s.GetFromDate()) + "-" +
            std::to_string(s.GetToDate()) + " r" + std::to_string(s.Reserved()) + " a" +
            std::to_string(s.GetAllocated()) + " i" + std::to_string(s.GetIncludeAllocationCount());
  }
  text += " | deleted";
  // Ids waiting to be deleted are part of the state: if a failed operation left one behind, a
  // later store could act on it.
  for (int i = 0; i < list.GetDeletedRecIds().Count(); ++i) text += " " + std::to_string(list.GetDeletedRecIds().GetItem(i));
  return text;
}

TEST_F(HotelRoomBookings, TheCollectionsSearchesAndSums) {
  THotelRoomBookings bookings(fake_.get());
  // With no bookings there is nothing left to allocate, so "all allocated" holds for an empty
  // collection.
  EXPECT_TRUE(bookings.AllroomsAllocated());
  EXPECT_FALSE(bookings.ContainsUnallocatedRooms());
  THotelRoomBooking& dbl = bookings.Add(Reserved3());
  THotelRoomBooking& sgl = bookings.Add(RoomBooking("SGL", Mar(1), Mar(3)));
  // The SGL room is requested but never reserved. This separates the sums below: 4 rooms requested
  // against 3 reserved, and 6 guests from the DBL rooms alone.
  sgl.SetNumberOfRoomsRequested(PriceSetUp(9, "SGL", {RoomPrice(Mar(1), Mar(9), 5000)}, 1), 1);
  sgl.SetRequested(1);
  dbl.AddAllocation("DBL", "101", 500, 7, Mar(1), Mar(5), "");
  EXPECT_EQ(&dbl, bookings.GetBookingByRoomTypeId("DBL"));
  // Room type ids match by exact letter case, unlike the room lookup in GetAllocation.
  EXPECT_EQ(nullptr, bookings.GetBookingByRoomTypeId("dbl"));
  EXPECT_EQ(&sgl, bookings.GetBookingByRoomTypeId("SGL", Mar(1), Mar(3)));
  EXPECT_EQ(nullptr, bookings.GetBookingByRoomTypeId("SGL", Mar(1), Mar(4)));
  EXPECT_EQ(&dbl, bookings.GetBookingByRoomId("101"));
  EXPECT_EQ(&sgl, bookings.GetBookingByPrice(9));
  EXPECT_TRUE(bookings.ContainsNonZeroBooking());
  EXPECT_TRUE(bookings.ContainsNonZeroRequest());
  EXPECT_TRUE(bookings.ContainsUnallocatedRooms());
  EXPECT_FALSE(bookings.AllroomsAllocated());
  EXPECT_EQ(3, bookings.GetNumberOfReservedRooms());
  EXPECT_EQ(4, bookings.GetNumberOfRequestedRooms());
  EXPECT_EQ(1, bookings.GetNumberOfAllocatedRooms());
  // Unallocated rooms are counted from the reserved ones: 3 - 1 = 2. Counting from the 4 requested
  // would give 3.
  EXPECT_EQ(2, bookings.GetNumberOfUnallocatedRooms());
  EXPECT_EQ(6, bookings.GetMaxGuestCount());
  EXPECT_EQ(3, bookings.GetNumberOfRoomsRequested("DBL", 7));
  EXPECT_EQ(0, bookings.GetNumberOfRoomsRequested("DBL", 9));
  EXPECT_EQ(std::vector<std::string>{"101"}, bookings.GetAllocatedHotelroomIds());
  EXPECT_EQ((std::vector<std::string>{"DBL"}), bookings.GetUnallocatedRoomtypeIds());
  EXPECT_EQ("101", bookings.GetFirstAllocatedRoomId());
  EXPECT_EQ(1u, bookings.GetAllBookingPrices().size()) << "only selections with rooms reserved";
  // 3 rooms for 4 nights at 10000 and 1 for 2 nights at 5000, less 10 %.
  EXPECT_DOUBLE_EQ(117000, bookings.GetTotalRoomPriceWithTax("ISK", 1, 0.1, _cbPrice1));

  // Free rooms of the set-up, else an allocated room without guests that covers the stay.
  EXPECT_TRUE(dbl.ContainsAvailableRoom(7, 2, Mar(1), Mar(5)));
  EXPECT_FALSE(dbl.ContainsAvailableRoom(7, 3, Mar(1), Mar(5))) << "more guests than the set-up takes";
  // These two bring the allocations to 3 of 3. With no free room left, the next question has to
  // fall back on the allocated rooms, and the service is asked whether guests are linked to them.
  // The search stops at 101, the first room that qualifies.
  dbl.AddAllocation("DBL", "102", 501, 7, Mar(1), Mar(5), "");
  dbl.AddAllocation("DBL", "103", 502, 7, Mar(1), Mar(5), "");
  fake_->Calls.clear();
  EXPECT_TRUE(dbl.ContainsAvailableRoom(7, 2, Mar(2), Mar(3)));
  EXPECT_EQ(std::vector<std::string>{"NoGuestsLinked 101"}, fake_->Calls);
  fake_->NoGuests = false;
  EXPECT_FALSE(dbl.ContainsAvailableRoom(7, 2, Mar(2), Mar(3)));
  dbl.RemoveAllocation(*dbl.GetAllocation("103"));
  dbl.RemoveAllocation(*dbl.GetAllocation("102"));

  TWaitListBooking wait(*RoomBooking("DBL", Mar(10, 14), Mar(12, 11)), 2, "C1");
  EXPECT_EQ(2, wait.NumberOfDays);
  EXPECT_EQ(_cbzvWlEMWaiting, wait.WaitingListStatus);
  EXPECT_EQ(hotel_, wait.ResourceOwnerRecId);
}

TEST_F(HotelRoomBookings, ListenersAreTakenOffByTheirOwnHandle) {
  auto b = Reserved3();
  std::vector<std::string> told;
  struct Owner {
    std::string name;
    std::vector<std::string>* told;
    void Heard(THotelRoomBooking&) { told->push_back(name); }
  } first{"A", &told}, second{"B", &told};
  // Two owners with the same handler: the second taking its own off must leave the first's.
  auto heardBy = [](Owner& owner) { return [&owner](THotelRoomBooking& x) { owner.Heard(x); }; };
  b->AddOnHotelRoomBookingChangeListener(heardBy(first));
  const auto again = b->AddOnHotelRoomBookingChangeListener(heardBy(first));
  const auto mine = b->AddOnHotelRoomBookingChangeListener(heardBy(second));
  b->AddOnHotelRoomBookingChangeListener([&](THotelRoomBooking&) { told.push_back("C"); });
  b->DoOnHotelRoomBookingChange();
  // Listeners are told in the order they were added, and adding the same handler twice makes it
  // heard twice.
  EXPECT_EQ((std::vector<std::string>{"A", "A", "B", "C"}), told);
  told.clear();
  b->RemoveOnHotelRoomBookingChangeListener(mine);
  // Only the second A goes; the first registration has its own handle and stays.
  b->RemoveOnHotelRoomBookingChangeListener(again);
  b->DoOnHotelRoomBookingChange();
  EXPECT_EQ((std::vector<std::string>{"A", "C"}), told);
  told.clear();
  b->DisableChangeListeners = true;
  b->DoOnHotelRoomBookingChange();
  EXPECT_TRUE(told.empty());

  // The collection hears its members until it lets them go.
  THotelRoomBookings bookings(fake_.get());
  int heard = 0;
  bookings.OnHotelRoomBookingsChange = [&](THotelRoomBookings&) { ++heard; };
  THotelRoomBooking& member = bookings.Add(Reserved3());
  member.DoOnHotelRoomBookingChange();
  // Clear hands the members back to the caller, so the released booking is still alive and can
  // report a change that the collection no longer hears. Neither Add nor Clear raises the event
  // itself, which is why the count stays at 1.
  auto released = bookings.Clear();
  released[0]->DoOnHotelRoomBookingChange();
  EXPECT_EQ(1, heard);
  EXPECT_EQ(0, bookings.Count());
}

TEST_F(HotelRoomBookings, DatesChangedAndCancelled) {
  // Never stored: only the selections and the dates move.
  auto fresh = RoomBooking("DBL", Mar(1), Mar(5));
  fresh->SetNumberOfRoomsRequested(price_, 2);
  // A marker value: the stored path below overwrites OldRecordId with the previous record id, and
  // a booking without a record must leave it alone.
  fresh->OldRecordId = 12;
  fresh->ChangeDates(Mar(2), Mar(6));
  EXPECT_EQ(-1, fresh->RecordId());
  EXPECT_FALSE(fresh->Dirty);
  EXPECT_EQ(12, fresh->OldRecordId);
  EXPECT_EQ(Mar(6), fresh->ToDate());
  EXPECT_EQ(2, fresh->GetNumberOfRoomsRequested(7));
  EXPECT_TRUE(fake_->Calls.empty());
  // An end of 0 lies before the start, and such a stay is refused with an error.
  EXPECT_NE("", RaisedMessage([&] { fresh->ChangeDates(Mar(2), 0); }));

  // Stored: the rooms taken off, the reservation cancelled and the rooms booked again over the
  // new stay, in one step.
  auto stored = Reserved3();
  const int32_t id = stored->RecordId();
  stored->AddAllocation("DBL", "101", 500, 7, Mar(1), Mar(5), "");
  fake_->Calls.clear();
  stored->ChangeDates(Mar(2), Mar(6));
  EXPECT_EQ(id, stored->OldRecordId);
  EXPECT_NE(-1, stored->RecordId());
  EXPECT_NE(id, stored->RecordId());
  EXPECT_EQ(0, stored->PriorRecordId);
  EXPECT_TRUE(stored->Dirty);
  // The allocations are dropped with the old stay, while the 3 reserved rooms carry over. A caller
  // has to allocate rooms again after changing the dates.
  EXPECT_EQ(0, stored->Allocated());
  EXPECT_EQ(3, stored->Reserved());
  EXPECT_EQ(3, stored->GetNumberOfRoomsRequested(7));
  EXPECT_EQ((std::vector<std::string>{"CancelHotelroomBooking DBL -1", "ReserveRooms DBL"}), fake_->Calls);
  // Refused over the new stay: the booking keeps its stay, its reservation and its rooms.
  auto kept = Reserved3();
  kept->AddAllocation("DBL", "102", 501, 7, Mar(1), Mar(5), "");
  const std::string before = StateOf(*kept);
  const int32_t keptId = kept->RecordId();
  // ReserveRooms comes after CancelHotelroomBooking, so the failure strikes when the old
  // reservation has already been cancelled and there is real work to undo.
  fake_->FailOn = "ReserveRooms";
  EXPECT_NE("", RaisedMessage([&] { kept->ChangeDates(Mar(8), Mar(9)); }));
  EXPECT_EQ(before, StateOf(*kept));
  EXPECT_EQ(keptId, kept->RecordId());
  EXPECT_EQ(3, kept->Reserved());
  EXPECT_EQ(Mar(1), kept->FromDate());
  EXPECT_EQ(Mar(5), kept->ToDate());
  EXPECT_FALSE(kept->Dirty);
  fake_->FailOn.clear();

  // SetReserved copies the requested rooms of the selections inside the stay only.
  auto b = Reserved3();
  // This selection runs from day 4 to day 6, past the stay's end on day 5, so SetReserved must
  // skip it even though it has one room requested.
  b->AddRoomOptionSelection(THoteRoomBookingOptionSelection::CreateNew(price_, 0, 0, b.get(), Mar(4), Mar(6)));
  b->GetHoteRoomBookingOptionSelectionList().GetSelection(1).SetNumberOfRoomsRequested(1);
  // Set to 0 first, so that the 3 read back can only have come from the requested count. The
  // argument of SetReserved sets the booking's own figure, not the selections'.
  b->GetHoteRoomBookingOptionSelectionList().GetSelection(0).SetNumberOfRoomsReserved(0);
  b->SetReserved(0);
  EXPECT_EQ(0, b->Reserved());
  EXPECT_EQ(3, b->GetHoteRoomBookingOptionSelectionList().GetSelection(0).Reserved());
  EXPECT_EQ(0, b->GetHoteRoomBookingOptionSelectionList().GetSelection(1).Reserved());

  // Cancelled: nothing stays reserved, so no guests fit and no price is counted.
  THotelRoomBookings bookings(fake_.get());
  THotelRoomBooking& c = bookings.Add(Reserved3());
  c.AddAllocation("DBL", "102", 501, 7, Mar(1), Mar(5), "");
  EXPECT_EQ(6, bookings.GetMaxGuestCount());
  c.CancelBooking();
  EXPECT_EQ(-1, c.RecordId());
  EXPECT_EQ(0, c.Allocated());
  EXPECT_EQ(0, bookings.GetMaxGuestCount());
  EXPECT_TRUE(bookings.GetAllBookingPrices().empty());
}

TEST_F(HotelRoomBookings, AllocateStoresInOneTransaction) {
  auto b = Reserved3();
  int changes = 0;
  b->AddOnHotelRoomBookingChangeListener([&](THotelRoomBooking&) { ++changes; });
  fake_->Calls.clear();
  b->Allocate("H100", "101", 7, Mar(1), Mar(3), "");
  b->Allocate("H100", "102", 7, Mar(1), Mar(3), "");
  // Each Allocate persists both before and after the service allocates the room.
  EXPECT_EQ((std::vector<std::string>{"Persist", "AllocateHotelRoom 101 7", "Persist", "Persist",
                                      "AllocateHotelRoom 102 7", "Persist"}),
            fake_->Calls);
  THoteRoomBookingOptionSelectionList& list = b->GetHoteRoomBookingOptionSelectionList();
  ASSERT_EQ(2, list.Count()) << "the second finds the partial selection";
  EXPECT_EQ(2, list.GetSelectionByRecordId(7, Mar(1), Mar(3), false)->GetAllocated());
  // One change is reported per Allocate, although each one persists twice.
  EXPECT_EQ(2, changes);
  EXPECT_EQ(2, Rows("ALLOC"));
  const THotelRoomAllocationRef a = b->GetAllocation("101");
  EXPECT_EQ("Tegund DBL", a->GetRoomTypeDescription());
  EXPECT_EQ("Herbergi 101", a->GetRoomDescription());
  EXPECT_EQ(0x00FF00, a->GetColor());
  EXPECT_EQ(_cbRbUsUnused, a->GetRoomUseStatus());
  // The lowest 32-bit integer is written as a subtraction because 2147483648 does not fit an int
  // literal.
  EXPECT_NE(-2147483647 - 1, a->GetRecordId());
  EXPECT_EQ("101, 102", b->RoomAllocationNumbers());
  EXPECT_EQ("", RaisedMessage([&] { b->Allocate("H100", "103", 7, Mar(1), Mar(3), ""); }));
  // Days 1 to 2 lie inside days 1 to 3, where 101, 102 and 103 already use all three reserved
  // rooms. A fourth would exceed the order, even though no selection for exactly this period
  // exists yet.
  EXPECT_EQ(zvFormatString("Úthlutun ekki leyfð. Fjöldi úthlutaðra herbergja á tímabilinu %s til %s yrði meiri en "
                           "fjöldi pantaðra herbergja",
                           {FormattedDate(Mar(1)), FormattedDate(Mar(2))}, 3028142),
            RaisedMessage([&] { b->Allocate("H100", "201", 7, Mar(1), Mar(2), ""); }));
}

TEST_F(HotelRoomBookings, AFailedStoreLeavesTheRoomBookingAsItWas) {
  // The two names stop the operation at different depths: Persist at its first step,
  // AllocateHotelRoom after one Persist has already run.
  for (const char* failing : {"AllocateHotelRoom", "Persist"}) {
    SCOPED_TRACE(failing);
    auto b = Reserved3();
    // An id already waiting for deletion must survive the undo, so restoring by simply clearing
    // the list would fail here.
    b->GetHoteRoomBookingOptionSelectionList().GetDeletedRecIds().Add(77);
    b->AddAllocation("DBL", "101", 500, 7, Mar(1), Mar(5), "");
    const std::string before = StateOf(*b);
    int changes = 0;
    b->AddOnHotelRoomBookingChangeListener([&](THotelRoomBooking&) { ++changes; });
    const int32_t rows = Rows("ALLOC");
    fake_->FailOn = failing;
    EXPECT_NE("", RaisedMessage([&] { b->Allocate("H100", "102", 7, Mar(1), Mar(3), ""); }));
    EXPECT_EQ(before, StateOf(*b));
    EXPECT_EQ(rows, Rows("ALLOC")) << "rolled back";
    EXPECT_EQ(0, changes);
    fake_->FailOn.clear();
  }
}

TEST_F(HotelRoomBookings, DeAllocate) {
  auto b = Reserved3();
  b->Allocate("H100", "101", 7, Mar(1), Mar(3), "");
  const int32_t id = b->GetAllocation("101")->GetRecordId();
  const std::string allocated = StateOf(*b);
  fake_->FailOn = "DeAllocateHotelRoom";
  EXPECT_NE("", RaisedMessage([&] { b->DeAllocate(id, Mar(1), Mar(3)); }));
  EXPECT_EQ(allocated, StateOf(*b)) << "the dropped partial selection is back";
  fake_->FailOn.clear();

  // The service's false is passed on as the result and is not a failure: the allocation and its
  // emptied partial selection are still removed. Only an unknown record id raises an error.
  fake_->DeAllocateAnswer = false;
  fake_->Calls.clear();
  EXPECT_FALSE(b->DeAllocate(id, Mar(1), Mar(3)));
  EXPECT_EQ((std::vector<std::string>{"DeAllocateHotelRoom " + std::to_string(id), "Persist"}), fake_->Calls);
  EXPECT_EQ(0, b->Allocated());
  EXPECT_EQ(1, b->GetHoteRoomBookingOptionSelectionList().Count());
  EXPECT_EQ(Format("No allocation with recordId %d found", {id}), RaisedMessage([&] { b->DeAllocate(id, Mar(1), Mar(3)); }));

  THotelRoomBookings bookings(fake_.get());
  THotelRoomBooking& member = bookings.Add(Reserved3());
  member.AddAllocation("DBL", "102", 600, 7, Mar(1), Mar(5), "");
  int heard = 0;
  member.AddOnHotelRoomBookingChangeListener([&](THotelRoomBooking&) { ++heard; });
  // The collection lends its flag to the member for the length of the call, then restores the
  // member's own value. Without that, the member would stay silent afterwards.
  bookings.DisableChangeListeners = true;
  fake_->DeAllocateAnswer = true;
  EXPECT_TRUE(bookings.DeAllocate(600, Mar(1), Mar(5)));
  EXPECT_EQ(0, heard);
  EXPECT_FALSE(member.DisableChangeListeners) << "given back";
  EXPECT_EQ("No allocation with recordId 600 found", RaisedMessage([&] { bookings.DeAllocate(600, Mar(1), Mar(5)); }));
}

TEST_F(HotelRoomBookings, ChangeAllocationTime) {
  auto b = Reserved3();
  b->AddAllocation("DBL", "101", 500, 7, Mar(1), Mar(5), "");
  b->AddAllocation("DBL", "102", 501, 7, Mar(1), Mar(5), "");
  THoteRoomBookingOptionSelectionList& list = b->GetHoteRoomBookingOptionSelectionList();
  fake_->Calls.clear();
  b->ChangeAllocationTime("101", Mar(1), Mar(5), Mar(3));
  // The allocation no longer ends on day 5, but it already has the wanted end, so the call is
  // accepted without reaching the service. When neither end matches, as with day 4 to day 2 below,
  // an error is raised.
  b->ChangeAllocationTime("101", Mar(1), Mar(5), Mar(3));  // already done: nothing
  EXPECT_EQ((std::vector<std::string>{"ChangeAllocation 500 1"}), fake_->Calls);
  EXPECT_EQ(Mar(3), b->GetAllocation("101")->GetEndDate());
  EXPECT_EQ(1, list.GetSelectionByRecordId(7, Mar(1), Mar(5), false)->GetAllocated());
  EXPECT_EQ(1, list.GetSelectionByRecordId(7, Mar(1), Mar(3), false)->GetAllocated());
  // A second room cut to the same end is counted by the same partial selection.
  b->ChangeAllocationTime("102", Mar(1), Mar(5), Mar(3));
  EXPECT_EQ(2, list.GetSelectionByRecordId(7, Mar(1), Mar(3), false)->GetAllocated());
  // The full-stay selection stays in the list at 0 allocated; both rooms have moved to the
  // selection for days 1 to 3.
  EXPECT_EQ(0, list.GetSelectionByRecordId(7, Mar(1), Mar(5), false)->GetAllocated());
  EXPECT_EQ(zvFormatString("Fann ekki úthlutun sem á að breyta", {}, 3029292),
            RaisedMessage([&] { b->ChangeAllocationTime("101", Mar(1), Mar(4), Mar(2)); }));

  // Longer again: the added stretch counts the room; a failure puts everything back.
  const std::string before = StateOf(*b);
  fake_->FailOn = "ChangeAllocation";
  EXPECT_NE("", RaisedMessage([&] { b->ChangeAllocationTime("101", Mar(1), Mar(3), Mar(4)); }));
  EXPECT_EQ(before, StateOf(*b));
  fake_->FailOn.clear();
  b->ChangeAllocationTime("101", Mar(1), Mar(3), Mar(4));
  // The added days 3 to 4 get a selection of their own instead of stretching the one for days 1 to
  // 3.
  EXPECT_EQ(1, list.GetSelectionByRecordId(7, Mar(3), Mar(4), false)->GetAllocated());
  EXPECT_EQ(Mar(4), b->GetAllocation("101")->GetEndDate());
}

TEST_F(HotelRoomBookings, LookupsOfTheAllocations) {
  auto b = Reserved3();
  b->AddAllocation("DBL", "R101", 500, 7, Mar(1), Mar(3), "");
  b->AddAllocation("DBL", "R101", 501, 7, Mar(3), Mar(5), "");
  b->AddAllocation("DBL", "R102", 502, 7, Mar(2), Mar(2), "");
  EXPECT_EQ(500, b->GetAllocation("r101")->GetRecordId());
  // Letter case matters here and in GetRoomPriceId, which answers -1 for no match, while
  // GetAllocation ignores it.
  EXPECT_FALSE(b->ContainsRoom("r101"));
  EXPECT_TRUE(b->ContainsRoom("R101"));
  EXPECT_EQ(-1, b->GetRoomPriceId("r101"));
  THotelRoomAllocationRef found;
  // An allocation covers its start but not its end: on day 3 record 500 is over and 501 has begun,
  // and on day 5 nothing covers the room.
  EXPECT_TRUE(b->IsAllocated("R101", 7, Mar(3), found));
  EXPECT_EQ(501, found->GetRecordId()) << "the first that covers the date";
  EXPECT_TRUE(b->IsAllocated("R101", 7, Mar(1), found));
  EXPECT_EQ(500, found->GetRecordId());
  EXPECT_FALSE(b->IsAllocated("R101", 7, Mar(5), found));
  EXPECT_EQ(2, b->GetAllocatedRooms(7)->Count()) << "an allocation of no length is left out";
  // A price id of -1 matches any set-up. In days 1 to 2 only record 500 counts, since 501 starts
  // on day 3 and 502 has no length. Called without arguments, the method returns all three, 502
  // included.
  EXPECT_EQ(1, b->GetAllocatedRooms(-1, Mar(1), Mar(2))->Count());
  EXPECT_EQ(3, b->GetAllocatedRooms()->Count());
  EXPECT_TRUE(b->HasAllocation(502));
  EXPECT_EQ("No allocation with recordId 9 found", RaisedMessage([&] { b->GetAllocationByRecId(9); }));
  b->RemoveAllocation(*b->GetAllocationByRecId(500));
  EXPECT_EQ(2, b->Allocated());

  THotelRoomInfoList rooms, more;
  auto info = std::make_unique<THotelRoomInfo>();
  info->RoomId = "R101";
  rooms.Add(std::move(info));
  info = std::make_unique<THotelRoomInfo>();
  info->RoomId = "R102";
  more.Add(std::move(info));
  // Adding a whole list moves its rooms over and leaves the source empty, so ownership is never
  // shared.
  rooms.Add(more);
  EXPECT_EQ(0, more.Count());
  ASSERT_EQ(2, rooms.Count());
  ASSERT_NE(nullptr, rooms.GetRoomInfo("r102"));
  rooms.Remove(*rooms.GetRoomInfo("r102"));
  EXPECT_EQ(1, rooms.Count());
  THotelRoomInfo stranger;
  stranger.RoomId = "X";
  // Removing a room the list does not hold is an error, not a silent no-op.
  EXPECT_NE("", RaisedMessage([&] { rooms.Remove(stranger); }));
}

TEST_F(HotelRoomBookings, TheAllocationSelectionList) {
  auto b = Reserved3();
  b->Allocate("H100", "101", 7, Mar(1), Mar(3), "");
  TAllocationSelectionList list(*b);
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) {
    const TAllocationSelectionListItem& item = list.GetItem(i);
    lines.push_back(std::to_string(static_cast<int>(item.GetFromDate() - Mar(1) + 1)) + "-" +
                    std::to_string(static_cast<int>(item.GetToDate() - Mar(1) + 1)) + " r" +
                    std::to_string(item.GetReserved()) + " a" + std::to_string(item.GetTotalAllocated()));
  }
  // The booking itself holds the selections for days 1 to 5 and 1 to 3; the list adds the rest of
  // the stay, days 3 to 5, as a line with nothing allocated.
  EXPECT_EQ((std::vector<std::string>{"1-5 r3 a0", "1-3 r3 a1", "3-5 r3 a0"}), lines);
  // The period has to match exactly: the room allocated for days 1 to 3 does not count towards
  // days 1 to 5.
  EXPECT_EQ(0, list.GetAllocated(7, Mar(1), Mar(5)));
  EXPECT_EQ(1, list.GetAllocated(7, Mar(1), Mar(3)));
  EXPECT_TRUE(list.ContainsSelection(price_.get(), Mar(1), Mar(5)));
  EXPECT_EQ(0, b->GetFulllTimeAllocated(7));
  EXPECT_TRUE(b->CanAllocate(7, Mar(1), Mar(3)));
}

}  // namespace
}  // namespace zv::testing
