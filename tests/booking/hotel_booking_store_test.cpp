// Hotel bookings stored, confirmed and cancelled through the hotel service: the prepaid refusals
// and a missing header writing nothing; a booking confirmed, read back and stored again without
// its extra costs doubled; a failed store leaving every table as it was, telling no listener and
// giving back the record ids, so that the retry stores the booking once; one set-up of two
// cancelled with the other's room kept.
#include "tests/booking/hotel_store_fixture.h"

#include "lookups/event_lookups.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_numbering.h"
#include "tables/ge/number_series.h"
#include "tests/support/two_station_rounds.h"

namespace zv::testing {
namespace {

struct HotelBookingStoreTestHeard : IHotelServiceChangeListener {
  void RoomChanged(int32_t, const std::string&, const std::string&, int32_t) override { ++Count; }
  void RoomsChanged(int32_t, const std::string&, const std::vector<std::string>&) override { ++Count; }
  void GuestListChanged(int32_t, const std::string&, const std::string&) override { ++Count; }
  void GuestListChanged(int32_t, const std::string&, const std::vector<std::string>&) override { ++Count; }
  void BookingChanged(int32_t, bool) override { ++Count; }
  int Count = 0;
};

class HotelBookingStore : public HotelStoreTest {
protected:
  void SetUp() override {
    HotelStoreTest::SetUp();
    setup_ = PriceSetup("Herbergi", {{Mar(1), Mar(31), "DBL-NOTT"}});
    heard_ = std::make_shared<HotelBookingStoreTestHeard>();
    service_->AddHotelServiceChangeListener(heard_);
  }
  // The rows a store writes, table by table.
  std::vector<int> Counts() {
    std::vector<int> n;
    for (int32_t id : {IDTABLEEMBOOKING, IDTABLEEMWAITINGLIST, IDTABLEEMPARTICIPANTS, IDTABLEEMBOOKINGSALELINES,
                       IDTABLEEMHOTELROOMBOOKINGS, IDTABLEEMRESOURCEBOOKING})
      n.push_back(Rows(id));
    return n;
  }
  void AddGuest(THotelBooking& b, const char* name) {
    b.GuestList().AddGuest(new THotelGuest(THotelGuestValues{.FullName = name, .CountryCode = "IS",
        .BookingNumber = b.BookingNumber(), .ArrivalDate = b.FromDate, .CheckoutDate = b.ToDate, .HotelId = hotel_,
        .BookingRecId = b.RecordId, .Db = db_.get()}));
  }
  static void AddBreakfast(THotelBooking& b) {
    b.ExtraCostList().AddExtraCost(new TExtraCost("7003", "Morgunverður", 2, 2500, 2500, kEMInputSaleLine));
  }
  int32_t setup_ = 0;
  std::shared_ptr<HotelBookingStoreTestHeard> heard_;
};

TEST_F(HotelBookingStore, RefusalsWriteNothing) {
  struct Case {
    const char* Name;
    TComboBox_EMHotelPaymentTypes Payment;
    int32_t Reserved;
    bool OneInvoice, SeparateExtras;
    int32_t RecordId;  // 0: the header made for the booking
    std::string Error;
  };
  const Case cases[] = {
      {"prepaid, two rooms on their own invoices", _cbEMHptPrepaied, 2, false, true, 0,
       "Það er ekki hægt að velja sér reikning fyrir hvert herbergi ef greiðslutegund er fyrirframgreitt"},
      {"prepaid, extras not apart", _cbEMHptPrepaied, 1, false, false, 0,
       "Það verður að velja sér reikning fyrir aukakostnaði ef greiðslutegund er fyrirframgreitt"},
      {"no such header", _cbEMHptPayOnCheckout, 1, true, true, 999999, "Bókun númer 999999 er ekki til í ZV"},
      {"paid at check-out, two rooms apart", _cbEMHptPayOnCheckout, 2, false, false, 0, ""},
  };
  for (const Case& c : cases) {
    auto b = NewBooking(Mar(2), Mar(5), c.Payment, {{setup_, c.Reserved}});
    Dbl(*b).SetReserved(c.Reserved);
    b->OneInvoiceForAllRooms = c.OneInvoice;
    b->SeperateExtrasInvoice = c.SeparateExtras;
    if (c.RecordId != 0) b->RecordId = c.RecordId;
    AddBreakfast(*b);
    const std::vector<int> before = Counts();
    heard_->Count = 0;
    EXPECT_EQ(RaisedMessage([&] { service_->StoreHotelBooking(*b, _cbEMRsReserved, {.NewBooking = true}); }), c.Error)
        << c.Name;
    if (c.Error.empty()) continue;
    EXPECT_EQ(Counts(), before) << c.Name;
    EXPECT_EQ(heard_->Count, 0) << c.Name;
    EXPECT_EQ(b->ExtraCostList().GetExtraCost(0).RecordId, -1) << c.Name;
  }
}

// Without a hotel booking type the header is made all the same: numbered from the hotel series
// without a prefix, no colour.
TEST_F(HotelBookingStore, ANewHeaderWithoutAHotelBookingType) {
  {
    _TTableEMBookingType types(db_.get());
    types.Open();
    for (types.First(); !types.Eof();)
      if ((types.Obj().BookingType->AsInteger() & 0x7F) == kEMKindHotel)
        types.Delete();
      else
        types.Next();
  }
  ASSERT_FALSE(EMBookingTypeOfKindExists(*db_, kEMKindHotel, false));
  const int32_t series = EMBookingNumberSeries(kEMKindHotel);
  for (int i = 1; i <= 2; ++i) {
    const int32_t next = GetGeNumbers(*db_, series) + 1;
    int32_t recId = -1;
    std::string number;
    service_->CreateNewHotelBooking(recId, number);
    EXPECT_EQ(number, std::to_string(next));
    EXPECT_EQ(GetGeNumbers(*db_, series), next);
    _TTableEMBooking t(db_.get());
    t.Open();
    t.SetIndexNumber(kEMBookingById);
    ASSERT_TRUE(t.Findkey({Variant(recId)}));
    EXPECT_EQ(t.Obj().BookingNumber->AsString(), number);
    EXPECT_EQ(t.Obj().BookingType->AsInteger(), kEMKindHotel);
    EXPECT_EQ(t.FieldByNameZv("LabelColor")->AsInteger(), 0);
    EXPECT_EQ(t.FieldByNameZv("MaxParticipants")->AsInteger(), -1);
  }
}

// Extra costs read back, or stored before, keep their lines: storing again bills nothing twice.
TEST_F(HotelBookingStore, ConfirmedReadBackAndStoredAgain) {
  auto b = NewBooking(Mar(2), Mar(5), _cbEMHptPayOnCheckout, {{setup_, 2}});
  AddGuest(*b, "Anna");
  AddBreakfast(*b);
  EXPECT_TRUE(service_->ConfirmHotelBooking(*b));
  EXPECT_GT(Dbl(*b).RecordId(), 0);
  EXPECT_EQ(Dbl(*b).Reserved(), 2);
  EXPECT_EQ(heard_->Count, 1) << "the booking, once, after the commit";
  ASSERT_FALSE(Lines(b->RecordId).empty());
  EXPECT_EQ(Lines(b->RecordId)[0].Item, "7003");
  for (const TLine& line : Lines(b->RecordId)) EXPECT_EQ(line.Room, "") << "nothing billed before check-out";
  EXPECT_GT(b->ExtraCostList().GetExtraCost(0).RecordId, 0);
  const std::vector<int> stored = Counts();

  service_->StoreHotelBooking(*b, _cbEMRsConfirmed, {.SkipHotelStayFeeItems = true});
  EXPECT_EQ(Counts(), stored);
  auto read = service_->GetHotelBooking(b->BookingNumber());
  ASSERT_EQ(read->ExtraCostList().Count(), static_cast<int>(Lines(b->RecordId, true).size())) << "every line read";
  EXPECT_EQ(read->GuestList().Count(), 1);
  EXPECT_EQ(Dbl(*read).Reserved(), 2);
  EXPECT_EQ(service_->StoreHotelBooking(*read, _cbEMRsConfirmed, {.SkipHotelStayFeeItems = true}), b->RecordId);
  service_->StoreHotelBooking(*read, _cbEMRsConfirmed, {.SkipHotelStayFeeItems = true});
  EXPECT_EQ(Counts(), stored);
}

// The store fails at its last step (the new prepaid booking's hotel is unknown when it is billed):
// nothing stays, no one hears, and the booking is new again, so the retry writes it once.
TEST_F(HotelBookingStore, AFailedStoreLeavesNothingAndGivesTheIdsBack) {
  auto b = NewBooking(Mar(2), Mar(5), _cbEMHptPrepaied, {{setup_, 1}}, "HX1");
  b->SetHotelNumber("XX");
  auto entry = std::make_unique<TWaitListBooking>();
  entry->ResourceGroupId = "DBL";
  entry->ResourceGroupCount = 1;
  entry->ResourceOwnerRecId = hotel_;
  entry->ArrivalDate = Mar(2);
  TWaitListBooking* waiting = entry.get();
  b->RoomBookings()->AddWaitListBooking(std::move(entry));
  AddGuest(*b, "Anna");
  AddBreakfast(*b);
  const std::vector<int> before = Counts();
  EXPECT_NE(RaisedMessage([&] { service_->StoreHotelBooking(*b, _cbEMRsReserved, {.NewBooking = true}); }), "");
  EXPECT_EQ(Counts(), before);
  EXPECT_EQ(heard_->Count, 0);
  EXPECT_EQ(b->RecordId, -1);
  EXPECT_EQ(waiting->RecordId, 0);
  EXPECT_EQ(b->GuestList().GetGuest(0).RecordId(), -1);
  EXPECT_EQ(b->ExtraCostList().GetExtraCost(0).RecordId, -1);

  b->SetHotelNumber("HOT1");
  const int32_t id = service_->StoreHotelBooking(*b, _cbEMRsReserved, {.NewBooking = true});
  EXPECT_GT(id, 0);
  std::vector<int> once = before;
  for (int i : {0, 1, 2}) ++once[i];  // header, waiting list, guest
  once[3] += static_cast<int>(Lines(id, true).size());
  ASSERT_FALSE(Lines(id, true).empty());
  EXPECT_EQ(Lines(id, true)[0].Item, "7003") << "the extra cost (with the lines its item brings)";
  EXPECT_EQ(Counts(), once);

  // A stored booking: a new selection's id comes back too.
  b->PaymentType = _cbEMHptPayOnCheckout;
  service_->ConfirmHotelBooking(*b);
  const int32_t other = PriceSetup("Annað", {{Mar(1), Mar(31), "DBL-NOTT"}});
  THotelRoomBooking& dbl = Dbl(*b);
  dbl.SetNumberOfRoomsRequested(service_->GetRoomOptionSelection(other, "", 0), 1);
  dbl.SetRequested(dbl.Requested() + 1);
  dbl.SetReserved(dbl.Requested());
  THoteRoomBookingOptionSelection* added = dbl.GetHoteRoomBookingOptionSelectionList().GetSelection(other, Mar(2), Mar(5));
  ASSERT_NE(added, nullptr);
  ASSERT_EQ(added->GetRecordId(), -1);
  b->SetHotelNumber("XX");
  b->PaymentType = _cbEMHptPrepaied;
  const std::vector<int> confirmed = Counts();
  EXPECT_NE(RaisedMessage([&] { service_->StoreHotelBooking(*b, _cbEMRsReserved, {.NewBooking = true}); }), "");
  EXPECT_EQ(added->GetRecordId(), -1);
  EXPECT_EQ(Counts(), confirmed);
}

// New dates for a stored room-type booking are one change: into a night with no room free it is
// refused and the stay keeps its rows, its rooms and its place; into free nights it moves.
TEST_F(HotelBookingStore, NewDatesWithNoRoomFreeKeepTheStay) {
  std::shared_ptr<IResourceBookingService> rooms = GetDefaultServicesRegistry().GetResourceBookingService(*db_);
  auto b = NewBooking(Mar(2), Mar(6), _cbEMHptPayOnCheckout, {{setup_, 2}});
  service_->ConfirmHotelBooking(*b);
  auto full = NewBooking(Mar(10), Mar(11), _cbEMHptPayOnCheckout, {{setup_, 10}});
  service_->ConfirmHotelBooking(*full);
  const int32_t row = Dbl(*b).RecordId();
  const std::vector<int> before = Counts();
  ASSERT_EQ(rooms->GetAvailable("DBL", Mar(2), Mar(6), false, hotel_, -1, -1), 8);

  EXPECT_NE(RaisedMessage([&] { Dbl(*b).ChangeDates(Mar(9), Mar(11)); }), "");
  EXPECT_EQ(Counts(), before);
  EXPECT_EQ(rooms->GetAvailable("DBL", Mar(2), Mar(6), false, hotel_, -1, -1), 8);
  EXPECT_EQ(Dbl(*b).RecordId(), row);
  EXPECT_EQ(Dbl(*b).Reserved(), 2);
  EXPECT_EQ(Dbl(*b).FromDate(), Mar(2));
  auto read = service_->GetHotelBooking(b->BookingNumber());
  ASSERT_EQ(read->RoomBookings()->Count(), 1);
  EXPECT_EQ(Dbl(*read).Reserved(), 2);
  EXPECT_EQ(Dbl(*read).FromDate(), Mar(2));

  Dbl(*b).ChangeDates(Mar(3), Mar(7));
  EXPECT_EQ(rooms->GetAvailable("DBL", Mar(2), Mar(3), false, hotel_, -1, -1), 10);
  EXPECT_EQ(rooms->GetAvailable("DBL", Mar(3), Mar(7), false, hotel_, -1, -1), 8);
  read = service_->GetHotelBooking(b->BookingNumber());
  ASSERT_EQ(read->RoomBookings()->Count(), 1);
  EXPECT_EQ(Dbl(*read).Reserved(), 2);
  EXPECT_EQ(Dbl(*read).FromDate(), Mar(3));
  EXPECT_EQ(Dbl(*read).GetNumberOfRoomsRequested(setup_), 2);
}

// A new prepaid booking confirmed at the desk is billed for its rooms when it is confirmed, so
// that its invoice can be made.
TEST_F(HotelBookingStore, ANewPrepaidBookingConfirmedIsBilled) {
  auto b = NewBooking(Mar(2), Mar(5), _cbEMHptPrepaied, {{setup_, 1}});
  service_->ConfirmHotelBooking(*b);
  const std::vector<TLine> lines = Lines(b->RecordId);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Item, "DBL-NOTT");
  EXPECT_EQ(lines[0].Quantity, 3);
  std::shared_ptr<IEMInvoiceService> invoices = GetDefaultServicesRegistry().GetInvoiceService(*db_);
  EXPECT_GT(invoices->CreateHotelInvoice(b->BookingNumber(), true, true, "", "", -1), 0);
}

// Two desks each holding a booking of one room read before either allocated: the second desk
// allocates from its old picture and is refused in words, and the rows keep one room and count it.
TEST_F(HotelBookingStore, ARoomAllocatedFromAnOldPictureOfTheBookingIsRefused) {
  auto b = NewBooking(Mar(2), Mar(5), _cbEMHptPayOnCheckout, {{setup_, 1}});
  service_->ConfirmHotelBooking(*b);
  const std::unique_ptr<TzvDefaultDatabase> other = Connect("bjorn");
  auto desk = std::dynamic_pointer_cast<THotelServiceImpl>(GetDefaultServicesRegistry().GetHotelService(*other));
  auto mine = service_->GetHotelBooking(b->BookingNumber());
  auto theirs = desk->GetHotelBooking(b->BookingNumber());
  Dbl(*mine).Allocate(b->BookingNumber(), "101", setup_, Mar(2), Mar(5), "");
  const std::string refusal =
      RaisedMessage([&] { Dbl(*theirs).Allocate(b->BookingNumber(), "102", setup_, Mar(2), Mar(5), ""); });
  EXPECT_EQ(refusal, "Það er búið að úthluta öllum hótelherbergjum í þessum flokki");
  auto read = service_->GetHotelBooking(b->BookingNumber());
  EXPECT_EQ(Dbl(*read).Allocated(), 1);
  EXPECT_TRUE(Dbl(*read).ContainsRoom("101"));
  _TTableEMHotelroomBookings rows(db_.get());
  rows.Open();
  int allocated = 0;
  for (rows.First(); !rows.Eof(); rows.Next())
    if (rows.FieldByNameZv("ResourceBookingRecId")->AsInteger() == Dbl(*read).RecordId())
      allocated += rows.FieldByNameZv("Allocated")->AsInteger();
  EXPECT_EQ(allocated, 1);
}

// A price set-up a booking reserves rooms under, none of them given yet, is not removed: the
// booking would name a set-up that is gone, and could no longer be read.
TEST_F(HotelBookingStore, ASetupABookingReservesRoomsUnderIsKept) {
  auto setup = std::make_shared<THotelroomOptionSelectionPrice>(db_.get());
  setup->SetHotelId(hotel_);
  setup->SetRoomTypeId("DBL");
  setup->SetDescription("Annað");
  setup->SetMaxGuests(2);
  setup->SetIncludesRoomPrice(true);
  auto price = std::make_shared<THotelRoomPrice>(db_.get());
  price->SetFromDate(Mar(1));
  price->SetToDate(Mar(31));
  price->SetItemCode("DBL-NOTT");
  setup->AddPrice(price);
  service_->persistRoomOptionsSelection(*setup);
  auto b = NewBooking(Mar(2), Mar(5), _cbEMHptPayOnCheckout, {{setup->GetRecordId(), 1}});
  service_->ConfirmHotelBooking(*b);
  EXPECT_EQ(RaisedMessage([&] { service_->removeRoomOptionsSelection(*setup); }),
            "Það er ekki hægt að eyða verði sem hefur verið notað í bókun");
  EXPECT_NO_THROW(service_->GetRoomOptionSelection(setup->GetRecordId(), "", 0));
  EXPECT_EQ(RaisedMessage([&] { service_->GetHotelBooking(b->BookingNumber()); }), "");
}

// Cancelling one set-up of two takes out that set-up's room; the other's stays allocated in the
// model as its row stays in the table.
TEST_F(HotelBookingStore, CancellingOneSetupKeepsTheOthersRoom) {
  const int32_t other = PriceSetup("Annað", {{Mar(1), Mar(31), "DBL-NOTT"}});
  auto b = NewBooking(Mar(2), Mar(5), _cbEMHptPayOnCheckout, {{setup_, 1}, {other, 1}});
  service_->ConfirmHotelBooking(*b);
  THotelRoomBooking& dbl = Dbl(*b);
  dbl.Allocate(b->BookingNumber(), "101", setup_, Mar(2), Mar(5), "");
  dbl.Allocate(b->BookingNumber(), "102", other, Mar(2), Mar(5), "");
  ASSERT_EQ(dbl.Allocated(), 2);

  service_->CancelHotelroomBooking(dbl, setup_);
  EXPECT_EQ(dbl.Allocated(), 1);
  EXPECT_TRUE(dbl.ContainsRoom("102"));
  EXPECT_EQ(dbl.Requested(), 1);
  auto read = service_->GetHotelBooking(b->BookingNumber());
  ASSERT_EQ(read->RoomBookings()->Count(), 1);
  EXPECT_EQ(Dbl(*read).Reserved(), 1);
  EXPECT_EQ(Dbl(*read).Allocated(), 1);
  EXPECT_TRUE(Dbl(*read).ContainsRoom("102"));
  EXPECT_EQ(Dbl(*read).GetHoteRoomBookingOptionSelectionList().Count(), 1);

  service_->CancelHotelroomBooking(dbl, -1);
  EXPECT_EQ(dbl.RecordId(), -1);
  EXPECT_EQ(dbl.Reserved(), 0);
  EXPECT_EQ(dbl.Allocated(), 0);
  EXPECT_EQ(service_->GetHotelBooking(b->BookingNumber())->RoomBookings()->Count(), 0);
}

// A cancel that fails (its room-type row gone from under it) leaves the rows as they were and the
// room booking too: its rooms, its selections, its counts and its guest's room.
TEST_F(HotelBookingStore, AFailedCancelGivesTheRoomsBack) {
  const int32_t other = PriceSetup("Annað", {{Mar(1), Mar(31), "DBL-NOTT"}});
  for (const bool whole : {true, false}) {
    auto b = NewBooking(Mar(2), Mar(5), _cbEMHptPayOnCheckout, {{setup_, 1}, {other, 1}});
    service_->ConfirmHotelBooking(*b);
    THotelRoomBooking& dbl = Dbl(*b);
    dbl.Allocate(b->BookingNumber(), "101", setup_, Mar(2), Mar(5), "");
    dbl.Allocate(b->BookingNumber(), "102", other, Mar(2), Mar(5), "");
    b->GuestList().AddGuest(new THotelGuest(THotelGuestValues{.FullName = "Anna", .CountryCode = "IS", .RoomId = "101",
        .BookingNumber = b->BookingNumber(), .ArrivalDate = b->FromDate, .CheckoutDate = b->ToDate, .HotelId = hotel_,
        .BookingRecId = b->RecordId, .Db = db_.get()}));
    const int32_t row = dbl.RecordId();
    dbl.SetRecordId(999999);
    const std::vector<int> before = Counts();
    EXPECT_NE(RaisedMessage([&] { service_->CancelHotelroomBooking(dbl, whole ? -1 : setup_); }), "") << whole;
    EXPECT_EQ(Counts(), before) << whole;
    EXPECT_EQ(dbl.RecordId(), 999999) << whole;
    EXPECT_EQ(dbl.Allocated(), 2) << whole;
    EXPECT_TRUE(dbl.ContainsRoom("101")) << whole;
    EXPECT_TRUE(dbl.ContainsRoom("102")) << whole;
    EXPECT_EQ(dbl.GetHoteRoomBookingOptionSelectionList().Count(), 2) << whole;
    EXPECT_NE(dbl.GetRoomOptionSelection(setup_), nullptr) << whole;
    EXPECT_EQ(dbl.Requested(), 2) << whole;
    EXPECT_EQ(dbl.Reserved(), 2) << whole;
    EXPECT_EQ(b->GuestList().GetGuest(0).RoomId(), "101") << whole;
    // Given its row back, the same cancel goes through.
    dbl.SetRecordId(row);
    service_->CancelHotelroomBooking(dbl, whole ? -1 : setup_);
    EXPECT_EQ(dbl.Allocated(), whole ? 0 : 1) << whole;
    EXPECT_EQ(b->GuestList().GetGuest(0).RoomId(), "") << whole;
  }
}

// Two desks move one booking's stay at once, each from its own picture read before: one move is
// taken and the other refused, and the rows hold the booking once, with the taken desk's dates and
// its two rooms (a move made from a picture another desk has changed must not reserve the rooms a
// second time).
TEST_F(HotelBookingStore, TwoDesksMovingOneStayAtOnceMoveItOnce) {
  const int32_t setup = PriceSetup("Langt", {{EncodeDate(2027, 4, 1), EncodeDate(2027, 12, 31), "DBL-NOTT"}});
  // Each round's stay five days after the last one's, so that the rounds never fill the hotel.
  auto day = [](int round, int n) { return EncodeDate(2027, 4, 1) + 5 * round + n; };
  std::vector<std::string> numbers;
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "moves", TwoUserRounds(),
      {.Prepare =
           [&](int round) {
             auto b = NewBooking(day(round, 1), day(round, 5), _cbEMHptPayOnCheckout, {{setup, 2}});
             service_->ConfirmHotelBooking(*b);
             numbers.push_back(b->BookingNumber());
           },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             auto desk = GetDefaultServicesRegistry().GetHotelService(*db);
             auto picture = desk->GetHotelBooking(numbers[static_cast<size_t>(round)]);
             together();
             try {
               Dbl(*picture).ChangeDates(day(round, 2 + station), day(round, 6 + station));
             } catch (const std::exception&) {
               if (db->TransactionActive()) db->Rollback();
               return 1;
             }
             return 0;
           },
       .Check = [&](int round, int first, int second) -> std::string {
         auto read = service_->GetHotelBooking(numbers[static_cast<size_t>(round)]);
         const int rooms = read->RoomBookings()->Count();
         const int taken = first == 0 ? 0 : 1;
         const bool moved = rooms == 1 && Dbl(*read).Reserved() == 2 && Dbl(*read).FromDate() == day(round, 2 + taken);
         _TTableEMResourceBooking rows(db_.get());
         rows.Open();
         int roomTypeRows = 0;
         for (rows.First(); !rows.Eof(); rows.Next())
           if (rows.FieldByNameZv("BookingNumber")->AsString() == numbers[static_cast<size_t>(round)]) ++roomTypeRows;
         if (first + second == 1 && moved && roomTypeRows == 1) return "";
         return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                std::to_string(rooms) + " room bookings read, " + std::to_string(roomTypeRows) + " rows";
       }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

// A set-up removed by one desk while another stores a booking under it: either the booking is
// stored and the set-up kept, or the set-up goes and the booking is refused. No row names a set-up
// that is gone.
TEST_F(HotelBookingStore, ASetupRemovedWhileABookingIsStoredUnderIt) {
  std::map<int, int32_t> setups;
  auto day = [](int round, int n) { return EncodeDate(2027, 6, 1) + 4 * round + n; };
  auto naming = [&](int32_t setup) {
    int rows = 0;
    for (const auto& [table, field] : {std::pair{IDTABLEEMHOTELROOMBOOKINGS, "HotelRoomPriceRecId"},
                                       std::pair{IDTABLEEMRESOURCEBOOKING, "PriceRecId"}}) {
      std::unique_ptr<TzvTable> t = db_->Factory(GetzvTableClassFromId(table));
      t->Open();
      for (t->First(); !t->Eof(); t->Next()) rows += t->FieldByNameZv(field)->AsInteger() == setup ? 1 : 0;
    }
    return rows;
  };
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "setups", TwoUserRounds(1),
      {.Prepare =
           [&](int round) {
             setups[round] = PriceSetup(("Uppsetning " + std::to_string(round)).c_str(),
                                        {{EncodeDate(2027, 6, 1), EncodeDate(2027, 12, 31), "DBL-NOTT"}});
           },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             // The fixture's helpers work on the station's own connection from here on.
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             std::swap(db_, db);
             service_ = std::dynamic_pointer_cast<THotelServiceImpl>(GetDefaultServicesRegistry().GetHotelService(*db_));
             try {
               if (station == 0) {
                 auto b = NewBooking(day(round, 1), day(round, 3), _cbEMHptPayOnCheckout, {{setups[round], 1}});
                 together();
                 service_->ConfirmHotelBooking(*b);
               } else {
                 auto setup = service_->GetRoomOptionSelection(setups[round], "", 0);
                 together();
                 service_->removeRoomOptionsSelection(*setup);
               }
             } catch (const Exception& e) {
               (void)StationRefusal(*db_, e, "", station, round);
               return 1;
             }
             return 0;
           },
       .Check = [&](int round, int first, int second) -> std::string {
         const int32_t setup = setups[round];
         const bool kept = [&] {
           std::unique_ptr<TzvTable> t = db_->Factory(GetzvTableClassFromId(IDTABLEEMHOTEROOMOPTIONSSELECTION));
           t->Open();
           t->SetIndexNumber(0);
           return t->Findkey({Variant(setup)});
         }();
         const int rows = naming(setup);
         if (first + second == 1 && (kept ? rows > 0 : rows == 0)) return "";
         return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", the set-up " +
                (kept ? "kept" : "gone") + ", " + std::to_string(rows) + " rows name it";
       }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing
