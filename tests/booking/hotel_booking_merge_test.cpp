// Two bookings of one hotel merged through the hotel service: the refusals writing nothing; as a
// table of cases, the room-type bookings and set-ups the target takes over (same dates into one,
// other dates into a second, another set-up beside the first, a confirmed target confirming them,
// a source with nothing left booked), its period widened, its guests and sale lines written once,
// the source giving its rooms up (each room held once) and the target whole by the booking check;
// a merge that fails leaving everything as it was.
#include <cctype>

#include "booking/hotel_model.h"
#include "tables/em/em_booking_check.h"
#include "tests/booking/hotel_store_fixture.h"
#include "tests/support/two_station_rounds.h"

namespace zv::testing {
namespace {

struct MergeHeard : IHotelServiceChangeListener {
  void RoomChanged(int32_t, const std::string&, const std::string&, int32_t) override { ++Count; }
  void RoomsChanged(int32_t, const std::string&, const std::vector<std::string>&) override { ++Count; }
  void GuestListChanged(int32_t, const std::string&, const std::string&) override { ++Count; }
  void GuestListChanged(int32_t, const std::string&, const std::vector<std::string>&) override { ++Count; }
  void BookingChanged(int32_t id, bool) override {
    ++Count;
    Booking = id;
  }
  int Count = 0;
  int32_t Booking = 0;
};

class HotelBookingMerge : public HotelStoreTest {
protected:
  void SetUp() override {
    HotelStoreTest::SetUp();
    // Priced into April: each case below takes a week of its own.
    plain_ = PriceSetup("Herbergi", {{Mar(1), Mar(31) + 30, "DBL-NOTT"}});
    breakfast_ = PriceSetup("Með morgunverði", {{Mar(1), Mar(31) + 30, "DBL-NOTT"}});
    heard_ = std::make_shared<MergeHeard>();
    service_->AddHotelServiceChangeListener(heard_);
  }
  // A booking of HOT1 confirmed as the desk confirms one, with a guest and a breakfast (its sale
  // lines); a confirmed one has its rooms confirmed.
  std::string Stored(int from, int to, const std::vector<std::pair<int32_t, int32_t>>& requests, bool confirmed) {
    auto b = NewBooking(At(from), At(to), _cbEMHptPayOnCheckout, requests);
    if (confirmed) {
      b->ConfirmationStatus = _cbEMBookingConfirmationStatusConfirmed;
      Dbl(*b).ReservationStatus = _cbEMRsConfirmed;
      Dbl(*b).Confirmed = Dbl(*b).Requested();
    } else {
      b->ConfirmationStatus = _cbEMBookingConfirmationStatusUnconfirmed;
    }
    b->GuestList().AddGuest(new THotelGuest(THotelGuestValues{.FullName = "Gestur " + b->BookingNumber(),
        .CountryCode = "IS", .BookingNumber = b->BookingNumber(), .ArrivalDate = b->FromDate, .CheckoutDate = b->ToDate,
        .HotelId = hotel_, .BookingRecId = b->RecordId, .Db = db_.get()}));
    b->ExtraCostList().AddExtraCost(new TExtraCost("7003", "Morgunverður", 2, 2500, 2500, kEMInputSaleLine));
    service_->ConfirmHotelBooking(*b);
    return b->BookingNumber();
  }
  // Days of the week the case runs in, its first day 1.
  double At(int day) const { return week_ + day - 1; }
  int Day(double date) const { return static_cast<int>(date - week_) + 1; }
  // The booking as read back: its period and nights, then each room-type booking (type, days,
  // reserved/confirmed, status of its row) with its selections (set-up, days, rooms).
  std::vector<std::string> ReadBack(const std::string& number) {
    auto b = service_->GetHotelBooking(number);
    std::vector<std::string> lines{std::to_string(Day(b->FromDate)) + "-" + std::to_string(Day(b->ToDate)) + " " +
                                   std::to_string(b->NumberOfNights) + " nights"};
    for (int i = 0; i < b->RoomBookings()->Count(); ++i) {
      const THotelRoomBooking& rb = b->RoomBookings()->GetBooking(i);
      lines.push_back(rb.RoomTypeId + " " + std::to_string(Day(rb.FromDate())) + "-" + std::to_string(Day(rb.ToDate())) +
                      " " + std::to_string(rb.Reserved()) + "/" + std::to_string(rb.Confirmed) +
                      (rb.ReservationStatus == _cbEMRsConfirmed ? " confirmed" : " reserved"));
      const THoteRoomBookingOptionSelectionList& list = rb.GetHoteRoomBookingOptionSelectionList();
      for (int k = 0; k < list.Count(); ++k) {
        const THoteRoomBookingOptionSelection& s = list.GetSelection(k);
        lines.push_back("  " + std::string(s.GetPriceRecID() == plain_ ? "plain" : "breakfast") + " " +
                        std::to_string(Day(s.GetFromDate())) + "-" + std::to_string(Day(s.GetToDate())) + " " +
                        std::to_string(s.Reserved()));
      }
    }
    lines.push_back(std::to_string(b->GuestList().Count()) + " guests, " +
                    std::to_string(Lines(b->RecordId, true).size()) + " sale lines");
    return lines;
  }
  std::vector<int> Counts() {
    std::vector<int> n;
    for (int32_t id : {IDTABLEEMBOOKING, IDTABLEEMPARTICIPANTS, IDTABLEEMBOOKINGSALELINES, IDTABLEEMHOTELROOMBOOKINGS,
                       IDTABLEEMRESOURCEBOOKING, IDTABLEEMRESOURCEBOOKINGPRICES})
      n.push_back(Rows(id));
    return n;
  }
  // Double rooms free over the case's days [from, to).
  int32_t Free(int from, int to) {
    return GetDefaultServicesRegistry().GetResourceBookingService(*db_)->GetAvailable("DBL", At(from), At(to), false,
                                                                                      hotel_, -1, -1);
  }
  // The rooms a booking's room-type bookings reserve, as stored.
  int32_t ReservedOf(const std::string& number) {
    TzvTable& t = db_->SharedTable(IDTABLEEMRESOURCEBOOKING);
    t.CancelRange();
    t.SetIndexNumber(0);
    int32_t rooms = 0;
    for (t.First(); !t.Eof(); t.Next())
      if (t.FieldByNameZv("BookingNumber")->AsString() == number && t.FieldByNameZv("ResourceCode")->AsString().empty())
        rooms += t.FieldByNameZv("NumberOfResourcesReserved")->AsInteger();
    return rooms;
  }
  int32_t plain_ = 0, breakfast_ = 0;
  double week_ = Mar(1);
  std::shared_ptr<MergeHeard> heard_;
};

TEST_F(HotelBookingMerge, RefusalsWriteNothing) {
  const std::string a = Stored(2, 5, {{plain_, 1}}, false);
  const std::string b = Stored(2, 5, {{plain_, 1}}, false);
  // A booking of another hotel.
  auto other = std::make_unique<THotelInfo>("HOT2", "Hótel 2", -1, true, 0, 0, "", "", "", "");
  other->SetRoomTypes(std::make_unique<TRoomTypeInfoList>());
  service_->PersistHotel(*other);
  auto elsewhere = NewBooking(At(2), At(5), _cbEMHptPayOnCheckout, {});
  elsewhere->SetHotelNumber("HOT2");
  service_->StoreHotelBooking(*elsewhere, _cbEMRsReserved, {.NewBooking = true});

  // One booking under two spellings (letter case, a trailing blank) is one booking.
  std::string lower = a;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::pair<std::string, std::string> merges[] = {
      {a, a}, {a, lower}, {a + " ", a}, {"X404", b}, {a, "X404"}, {elsewhere->BookingNumber(), b}};
  const std::string same = "Sama bókunarnúmer fyrir bókun frá og til (" + a + ")";
  const std::string errors[] = {same,
                                same,
                                "Sama bókunarnúmer fyrir bókun frá og til (" + a + " )",
                                "Finn ekki bókun númer X404",
                                "Finn ekki bókun númer X404",
                                "Ekki er hægt að sameina bókanir af mismunandi hótelum"};
  const std::vector<int> before = Counts();
  const std::vector<std::string> target = ReadBack(b);
  heard_->Count = 0;
  for (size_t i = 0; i < std::size(merges); ++i) {
    EXPECT_EQ(RaisedMessage([&] { service_->MergeBookings(merges[i].first, merges[i].second); }), errors[i]) << i;
    EXPECT_EQ(Counts(), before) << i;
  }
  EXPECT_EQ(ReadBack(b), target);
  EXPECT_EQ(heard_->Count, 0);
}

TEST_F(HotelBookingMerge, WhatTheTargetTakesOver) {
  struct Case {
    const char* Name;
    int TargetFrom, TargetTo;
    std::vector<std::pair<int32_t, int32_t>> TargetRooms;
    bool TargetConfirmed;
    int SourceFrom, SourceTo;
    std::vector<std::pair<int32_t, int32_t>> SourceRooms;
    int SourceLeft;  // 0: as stored; 1: its room-type booking cancelled; 2: changed to no rooms
    std::vector<std::string> Merged;
  };
  const Case cases[] = {
      {"same type and dates", 2, 5, {{plain_, 1}}, false, 2, 5, {{plain_, 2}}, 0,
       {"2-5 3 nights", "DBL 2-5 3/0 reserved", "  plain 2-5 3", "1 guests, 2 sale lines"}},
      {"other dates", 2, 5, {{plain_, 1}}, false, 4, 7, {{plain_, 1}}, 0,
       {"2-7 5 nights", "DBL 2-5 1/0 reserved", "  plain 2-5 1", "DBL 4-7 1/0 reserved", "  plain 4-7 1",
        "1 guests, 2 sale lines"}},
      {"another set-up", 2, 5, {{plain_, 1}}, false, 2, 5, {{breakfast_, 2}}, 0,
       {"2-5 3 nights", "DBL 2-5 3/0 reserved", "  plain 2-5 1", "  breakfast 2-5 2", "1 guests, 2 sale lines"}},
      {"two set-ups into two", 2, 5, {{plain_, 1}, {breakfast_, 1}}, false, 2, 5, {{plain_, 1}, {breakfast_, 2}}, 0,
       {"2-5 3 nights", "DBL 2-5 5/0 reserved", "  plain 2-5 2", "  breakfast 2-5 3", "1 guests, 2 sale lines"}},
      {"a confirmed target", 2, 5, {{plain_, 1}}, true, 2, 5, {{plain_, 1}}, 0,
       {"2-5 3 nights", "DBL 2-5 2/2 confirmed", "  plain 2-5 2", "1 guests, 2 sale lines"}},
      {"the emptied booking", 2, 5, {{plain_, 1}}, false, 1, 4, {{plain_, 1}}, 1,
       {"1-5 4 nights", "DBL 2-5 1/0 reserved", "  plain 2-5 1", "1 guests, 2 sale lines"}},
      {"a room-type booking of no rooms", 2, 5, {{plain_, 1}}, false, 3, 6, {{plain_, 1}}, 2,
       {"2-6 4 nights", "DBL 2-5 1/0 reserved", "  plain 2-5 1", "1 guests, 2 sale lines"}},
  };
  for (const Case& c : cases) {
    week_ = Mar(1) + 7 * static_cast<int>(&c - cases);
    const std::string target = Stored(c.TargetFrom, c.TargetTo, c.TargetRooms, c.TargetConfirmed);
    const std::string source = Stored(c.SourceFrom, c.SourceTo, c.SourceRooms, false);
    if (c.SourceLeft == 1) Dbl(*service_->GetHotelBooking(source)).CancelBooking();
    if (c.SourceLeft == 2)
      service_->ChangeHotelRoomTypeBooking(Dbl(*service_->GetHotelBooking(source)).RecordId(), plain_, plain_,
                                           At(c.SourceFrom), At(c.SourceTo), 0, 0, 0);
    const std::vector<std::string> sourceBefore = ReadBack(source);
    ASSERT_EQ(ReadBack(target).back(), "1 guests, 2 sale lines") << c.Name << ": the breakfast with its stay fee";
    const int32_t free = Free(1, 8);
    heard_->Count = 0;
    service_->MergeBookings(source, target);
    EXPECT_EQ(ReadBack(target), c.Merged) << c.Name;
    const std::vector<std::string> sourceAfter = ReadBack(source);
    ASSERT_EQ(sourceAfter.size(), 2u) << c.Name << ": the source's rooms given up";
    EXPECT_EQ(sourceAfter.back(), sourceBefore.back()) << c.Name << ": the source keeps its guests and sale lines";
    EXPECT_EQ(Free(1, 8), free) << c.Name << ": each room held once";
    std::string message;
    EXPECT_TRUE(ValidateEMBooking(*db_, target, message)) << c.Name << ": " << message;
    EXPECT_EQ(heard_->Count, 1) << c.Name;
    EXPECT_EQ(heard_->Booking, service_->GetHotelBooking(target)->RecordId) << c.Name;
  }
}

// The source's rooms move to the target: a merge needs no room beyond the two bookings' own, and
// no room is held twice after it.
TEST_F(HotelBookingMerge, AMergeHoldsEachRoomOnce) {
  const std::string target = Stored(2, 5, {{plain_, 6}}, false);
  const std::string source = Stored(2, 6, {{plain_, 4}}, false);
  ASSERT_EQ(Free(2, 5), 0);
  ASSERT_EQ(Free(5, 6), 6);
  service_->MergeBookings(source, target);
  EXPECT_EQ(ReadBack(target), (std::vector<std::string>{"2-6 4 nights", "DBL 2-5 6/0 reserved", "  plain 2-5 6",
                                                        "DBL 2-6 4/0 reserved", "  plain 2-6 4",
                                                        "1 guests, 2 sale lines"}));
  EXPECT_EQ(ReadBack(source).size(), 2u);
  EXPECT_EQ(Free(2, 5), 0);
  EXPECT_EQ(Free(5, 6), 6);
}

// A merge failing when the target is stored (a prepaid target may not bill its rooms one by one)
// leaves both bookings, their rooms and every row as they were, and tells no one.
TEST_F(HotelBookingMerge, AMergeThatFailsWritesNothing) {
  auto prepaid = NewBooking(At(2), At(5), _cbEMHptPrepaied, {{plain_, 1}});
  prepaid->OneInvoiceForAllRooms = false;
  service_->ConfirmHotelBooking(*prepaid);
  const std::string target = prepaid->BookingNumber();
  const std::string source = Stored(2, 6, {{plain_, 4}}, false);
  const std::vector<std::string> before = ReadBack(target), sourceBefore = ReadBack(source);
  const std::vector<int> counts = Counts();
  const int32_t free = Free(2, 6);
  heard_->Count = 0;
  EXPECT_NE(RaisedMessage([&] { service_->MergeBookings(source, target); }), "");
  EXPECT_EQ(ReadBack(target), before);
  EXPECT_EQ(ReadBack(source), sourceBefore);
  EXPECT_EQ(Counts(), counts);
  EXPECT_EQ(Free(2, 6), free);
  EXPECT_EQ(heard_->Count, 0);
}

// Two desks merging one source into two targets at once: the source's rooms go to one target, the
// other desk merges what is left (nothing) or is refused in words, never told of a booking by an
// internal record id. One round by default: each stores three bookings of the demo hotel.
TEST_F(HotelBookingMerge, TwoDesksMergingOneSourceIntoTwoTargetsAtOnce) {
  const int32_t long_ = PriceSetup("Langdvöl", {{Mar(1), Mar(1) + 400, "DBL-NOTT"}});
  std::map<int, std::vector<std::string>> numbers;  // source, then the two targets
  const TTwoUserRounds rounds = RunTwoUserRounds(dir_, TwoUserRounds(1), {
      [&](int round) {
        week_ = Mar(1) + 3 * round;
        for (int i = 0; i < 3; ++i) numbers[round].push_back(Stored(1, 3, {{long_, 1}}, false));
      },
      [&](int round, int station, const std::function<void()>& together) {
        auto db = Connect(station == 0 ? "anna" : "bjorn");
        auto desk = GetDefaultServicesRegistry().GetHotelService(*db);
        together();
        try {
          desk->MergeBookings(numbers[round][0], numbers[round][1 + station]);
        } catch (const Exception& e) {
          // A refusal naming a row by its record id is no refusal in words.
          return StationRefusal(*db, e, std::string(e.what()).find("forðabókun") == std::string::npos ? e.what() : "x",
                                station, round);
        }
        return 0;
      },
      [&](int round, int first, int second) {
        if (first > 1 || second > 1) return std::string("a desk failed");
        const auto& n = numbers[round];
        const int32_t source = ReservedOf(n[0]), a = ReservedOf(n[1]), b = ReservedOf(n[2]);
        if (source != 0 || a + b != 3 || std::min(a, b) != 1)
          return "the source reserves " + std::to_string(source) + ", the targets " + std::to_string(a) + " and " +
                 std::to_string(b);
        return std::string();
      }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing
