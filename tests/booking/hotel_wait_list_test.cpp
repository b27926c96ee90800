// The waiting list: entries written with the booking's number and given their rows' ids, stored
// again without copies, the shared table used whatever range it had; the wait-list update writes
// nothing.
#include <gtest/gtest.h>

#include <functional>

#include "booking/hotel_room_bookings.h"
#include "booking/hotel_service.h"
#include "engine/table_ids.h"
#include "engine/zv_table.h"
#include "tables/ar/ar_customer.h"
#include "tests/booking/booking_services_fixture.h"

namespace zv::testing {
namespace {

class HotelWaitList : public BookingServicesTest {
protected:
  void SetUp() override {
    BookingServicesTest::SetUp();
    service_ = std::dynamic_pointer_cast<THotelServiceImpl>(GetDefaultServicesRegistry().GetHotelService(*db_));
    ASSERT_NE(service_, nullptr);
    Stock();
    for (const char* number : {"B1", "B2"}) Book(kEMKindHotel, number, Mar(1), Mar(28), "HOT1");
    // The party's customer, whom the customer file holds.
    _TTableARCustomer customers(db_.get());
    customers.Open();
    customers.Insert();
    customers.Obj().Number->SetAsString("2003");
    customers.Obj().Name->SetAsString("Ferðaskrifstofan ehf.");
    customers.Post();
  }
  void TearDown() override {
    service_.reset();
    BookingServicesTest::TearDown();
  }
  std::unique_ptr<TWaitListBooking> Entry(const char* type, int32_t count) {
    auto e = std::make_unique<TWaitListBooking>();
    e->Customer = "2003";
    e->ResourceGroupId = type;
    e->ResourceOwnerRecId = hotel_;
    e->ResourceGroupCount = count;
    e->ParticipantCount = 2 * count;
    e->NumberOfDays = 3;
    e->RegisterDate = Mar(1);
    e->ArrivalDate = Mar(2);
    e->DepartureDate = Mar(5);
    e->GroupReference = "Hópur";
    return e;
  }
  // (booking, type, rooms) of every row in record order.
  std::vector<std::string> Rows() {
    TzvTable& t = db_->SharedTable(IDTABLEEMWAITINGLIST);
    t.CancelRange();
    t.SetIndexNumber(0);
    std::vector<std::string> rows;
    for (t.First(); !t.Eof(); t.Next())
      rows.push_back(t.FieldByNameZv("BookingNumber")->AsString() + " " +
                     t.FieldByNameZv("ResourceGroupID")->AsString() + " " +
                     std::to_string(t.FieldByNameZv("ResourceGroupCount")->AsInteger()));
    return rows;
  }
  std::shared_ptr<THotelServiceImpl> service_;
};

TEST_F(HotelWaitList, StoredAndStoredAgainWithoutCopies) {
  std::vector<std::unique_ptr<TWaitListBooking>> list;
  list.push_back(Entry("DBL", 2));
  list.push_back(Entry("SGL", 1));
  // A range left on the shared table hides nothing from the store.
  TzvTable& t = db_->SharedTable(IDTABLEEMWAITINGLIST);
  t.SetIndexNumber(0);
  t.SetRange({Variant(9000)}, {Variant(9001)});
  service_->WaitListToDb(list, "B1");
  EXPECT_GT(list[0]->RecordId, 0);
  EXPECT_NE(list[0]->RecordId, list[1]->RecordId);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"B1 DBL 2", "B1 SGL 1"}));

  // Stored again (as a booking read back and stored is), one entry changed and one new: the rows
  // are updated, not copied.
  const int32_t first = list[0]->RecordId;
  list[0]->ResourceGroupCount = 3;
  list.push_back(Entry("DBL", 1));
  service_->WaitListToDb(list, "B1");
  EXPECT_EQ(list[0]->RecordId, first);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"B1 DBL 3", "B1 SGL 1", "B1 DBL 1"}));

  // An empty list and the wait-list update leave the table as it was.
  service_->WaitListToDb({}, "B1");
  service_->UpdateWaitList(Mar(1), Mar(9), "DBL");
  EXPECT_EQ(Rows().size(), 3u);
}

// An entry carrying another booking's row id (copied from it, or that booking's entry handed to
// this one) is written as a row of its own: the other booking keeps its request.
TEST_F(HotelWaitList, ARowIsWrittenOnlyUnderItsOwnBooking) {
  std::vector<std::unique_ptr<TWaitListBooking>> first;
  first.push_back(Entry("DBL", 2));
  service_->WaitListToDb(first, "B1");
  std::vector<std::unique_ptr<TWaitListBooking>> second;
  second.push_back(Entry("SGL", 1));
  second[0]->RecordId = first[0]->RecordId;
  service_->WaitListToDb(second, "B2");
  EXPECT_NE(second[0]->RecordId, first[0]->RecordId);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"B1 DBL 2", "B2 SGL 1"}));
  service_->WaitListToDb(second, "B2");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"B1 DBL 2", "B2 SGL 1"})) << "its own row, updated";
}

// An entry that asks for nothing a booking could meet is refused in the waiting list's words, and
// nothing of the list is written.
TEST_F(HotelWaitList, AnEntryAskingForNothingIsRefused) {
  struct Case {
    const char* What;
    std::function<void(TWaitListBooking&)> Change;
    const char* Refusal;
  } cases[] = {
      {"no room type", [](TWaitListBooking& e) { e.ResourceGroupId = " "; }, "Nauðsynlegt er að skrá tegund herbergis."},
      {"an unknown room type", [](TWaitListBooking& e) { e.ResourceGroupId = "XXX"; },
       "Herbergjategundin XXX er ekki til."},
      {"a room type of no hotel", [](TWaitListBooking& e) { e.ResourceOwnerRecId = 0; },
       "Herbergjategundin DBL er ekki til."},
      {"no rooms", [](TWaitListBooking& e) { e.ResourceGroupCount = 0; },
       "Fjöldi herbergja verður að vera stærri en 0."},
      {"no arrival", [](TWaitListBooking& e) { e.ArrivalDate = 0; },
       "Nauðsynlegt að skrá dagsetningu á umbeðinnu bókunardagsetningu."},
      {"a room the hotel does not have", [](TWaitListBooking& e) { e.ResourceCode = "999"; },
       "Herbergið 999 er ekki til."},
      {"a customer no register holds", [](TWaitListBooking& e) { e.Customer = " 9999"; },
       "Skuldunautur 9999 er ekki til."},
  };
  for (const Case& c : cases) {
    std::vector<std::unique_ptr<TWaitListBooking>> list;
    list.push_back(Entry("SGL", 1));
    list.push_back(Entry("DBL", 1));
    c.Change(*list[1]);
    EXPECT_EQ(RaisedMessage([&] { service_->WaitListToDb(list, "B1"); }), c.Refusal) << c.What;
    EXPECT_TRUE(Rows().empty()) << c.What;
    EXPECT_EQ(list[0]->RecordId, 0) << c.What;
  }
  // A list stored under a number no booking holds is refused: its rows would belong to no booking.
  std::vector<std::unique_ptr<TWaitListBooking>> stray;
  stray.push_back(Entry("DBL", 1));
  EXPECT_EQ(RaisedMessage([&] { service_->WaitListToDb(stray, "B9"); }), "Það er engin bókun númer 'B9' til í kerfinu");
  EXPECT_TRUE(Rows().empty());
  // Without a customer number the party still waits: the booking's head names the customer.
  std::vector<std::unique_ptr<TWaitListBooking>> list;
  list.push_back(Entry("DBL", 1));
  list[0]->Customer.clear();
  service_->WaitListToDb(list, "B1");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"B1 DBL 1"}));
}

}  // namespace
}  // namespace zv::testing
