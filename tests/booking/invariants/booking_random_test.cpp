// Resource bookings of a hotel under random use through the resource booking service: bookings
// made, named rooms and rooms of a type booked, rows re-dated, their counts changed, cancelled
// and deleted, whole bookings deleted, each step followed by the bookings' invariants: a room is
// never held twice for one night, every row finds its booking and its group row, and a booking's
// counters equal the sums over its rows. Beside them the hotel service's waiting list, entries of
// two bookings stored (one carrying a row of the other), and rooms picked to give up where two
// room bookings under one set-up hold more than they reserved. A program of its own, so that the
// long booking program does not grow.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "booking/hotel_availability.h"
#include "booking/hotel_service.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_sale_lines.h"
#include "tests/booking/booking_services_fixture.h"
#include "tests/booking/hotel_booking_fixture.h"
#include "tests/support/random_sequence.h"
#include "tests/support/random_stations.h"
#include "tests/support/two_stations.h"

namespace zv::testing {
namespace {

struct TRoomOf {
  const char* Room;
  const char* Group;
};
constexpr TRoomOf kRooms[] = {{"101", "DBL"}, {"102", "DBL"}, {"103", "DBL"}, {"201", "SGL"}};

class BookingRandom : public BookingServicesTest {
protected:
  void SetUp() override {
    BookingServicesTest::SetUp();
    Stock();
  }

  struct TRow {
    int32_t Id, Master, Reserved, Confirmed, Linked, Owner;
    std::string Number, Group, Room;
    double From, To;
  };
  void TearDown() override {
    rowsTable_.reset();
    bookingsTable_.reset();
    BookingServicesTest::TearDown();
  }
  // The tables the steps and the invariants read, opened once.
  _TTableEMResourceBooking& RowsTable() {
    if (!rowsTable_) {
      rowsTable_ = std::make_unique<_TTableEMResourceBooking>(db_.get());
      rowsTable_->Open();
    }
    return *rowsTable_;
  }
  _TTableEMBooking& BookingsTable() {
    if (!bookingsTable_) {
      bookingsTable_ = std::make_unique<_TTableEMBooking>(db_.get());
      bookingsTable_->Open();
    }
    return *bookingsTable_;
  }

  std::vector<TRow> Rows() {
    _TTableEMResourceBooking& t = RowsTable();
    t.SetIndexNumber(0);
    std::vector<TRow> rows;
    auto i = [&](const char* name) { return t.FieldByNameZv(name)->AsInteger(); };
    auto s = [&](const char* name) { return t.FieldByNameZv(name)->AsString(); };
    for (t.First(); !t.Eof(); t.Next())
      rows.push_back({i("RecordId"), i("ResourceLinkMasterRecId"), i("NumberOfResourcesReserved"),
                      i("NumberOfResourcesConfirmed"), i("ResourceLinkCount"), i("ResourceOwnerRecId"),
                      s("BookingNumber"), s("GroupId"), s("ResourceCode"), t.FieldByNameZv("DateFrom")->AsFloat(),
                      t.FieldByNameZv("DateTo")->AsFloat()});
    return rows;
  }
  std::vector<std::string> Numbers() {
    _TTableEMBooking& t = BookingsTable();
    t.SetIndexNumber(0);
    std::vector<std::string> numbers;
    for (t.First(); !t.Eof(); t.Next()) numbers.push_back(t.Obj().BookingNumber->AsString());
    return numbers;
  }
  template <class T>
  static const T* Pick(std::mt19937& random, const std::vector<T>& from) {
    if (from.empty()) return nullptr;
    return &from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
  }
  // A stay of one to four nights starting in the first three weeks of March.
  static std::pair<double, double> Stay(std::mt19937& random) {
    const int from = 1 + static_cast<int>(random() % 20);
    return {Mar(from), Mar(from + 1 + static_cast<int>(random() % 4))};
  }

  std::vector<TRandomOperation> Operations() {
    return {
        {"new booking",
         [this](std::mt19937&) {
           if (Numbers().size() >= 4) return;
           Book(kEMKindHotel, "H" + std::to_string(next_++), Mar(1), Mar(28), "HOT1");
         }},
        {"book a room",
         [this](std::mt19937& random) {
           const auto numbers = Numbers();
           const std::string* number = Pick(random, numbers);
           if (number == nullptr) return;
           const TRoomOf& room = kRooms[random() % std::size(kRooms)];
           const auto [from, to] = Stay(random);
           BookRow(*number, room.Group, room.Room, from, to);
         },
         4},
        {"book rooms of a type",
         [this](std::mt19937& random) {
           const auto numbers = Numbers();
           const std::string* number = Pick(random, numbers);
           if (number == nullptr) return;
           const auto [from, to] = Stay(random);
           BookRow(*number, random() % 2 == 0 ? "DBL" : "SGL", "", from, to, 1 + static_cast<int32_t>(random() % 3));
         },
         2},
        {"re-date a row",
         [this](std::mt19937& random) {
           const auto rows = Rows();
           const TRow* row = Pick(random, rows);
           if (row == nullptr) return;
           const auto [from, to] = Stay(random);
           svc_->ChangeResourceBooking(row->Id, from, to, Field(row->Id, "PriceRecId"), "",
                                       Field(row->Id, "LabelColor"), random() % 2 == 0, true);
         },
         2},
        {"change a count",
         [this](std::mt19937& random) {
           std::vector<TRow> typed;
           for (const TRow& r : Rows())
             if (r.Room.empty()) typed.push_back(r);
           const TRow* row = Pick(random, typed);
           if (row == nullptr) return;
           const int32_t price = Field(row->Id, "PriceRecId");
           svc_->ChangeResourceGroupBooking(row->Id, row->From, row->To, price, price,
                                            1 + static_cast<int32_t>(random() % 4), row->Reserved,
                                            Field(row->Id, "LabelColor"));
         }},
        {"cancel a row",
         [this](std::mt19937& random) {
           const auto rows = Rows();
           if (const TRow* row = Pick(random, rows)) svc_->CancelResourceBooking(row->Id);
         }},
        {"delete a row",
         [this](std::mt19937& random) {
           const auto rows = Rows();
           const TRow* row = Pick(random, rows);
           if (row == nullptr) return;
           _TTableEMResourceBooking t(db_.get());
           t.Open();
           if (t.GotoRecord(row->Id)) t.Delete();
         }},
        {"a sale line",
         [this](std::mt19937& random) {
           std::vector<int32_t> ids;
           _TTableEMBooking& t = BookingsTable();
           t.SetIndexNumber(0);
           for (t.First(); !t.Eof(); t.Next()) ids.push_back(t.Obj().RecordId->AsInteger());
           const int32_t* id = Pick(random, ids);
           if (id == nullptr) return;
           // A third of them invoiced: the booking then stays with them. Posted through the table
           // (its field rules off), as the desk's invoice lines are.
           _TTableEMBookingSaleLines lines(db_.get());
           lines.Open();
           lines.SkipDoFieldChange = true;
           lines.Insert();
           lines.FieldByNameZv("BookingRecordId")->SetAsInteger(*id);
           lines.FieldByNameZv("InvoiceStatus")->SetAsInteger(random() % 3 == 0 ? 1 : 0);
           lines.Post();
         }},
        {"waiting-list entries of two bookings", [this](std::mt19937& random) { WaitListEntries(random); }, 2},
        {"over-allocated rooms picked and given up", [this](std::mt19937& random) { PickOverAllocated(random); }},
        {"delete a booking",
         [this](std::mt19937& random) {
           const auto numbers = Numbers();
           const std::string* number = Pick(random, numbers);
           if (number == nullptr) return;
           _TTableEMBooking t(db_.get());
           t.BookingType = kEMKindHotel;
           t.Open();
           t.SetIndexNumber(kEMBookingByNumber);
           if (t.Findkey({Variant(*number)})) t.Delete();
         }},
    };
  }

  // (record id, booking number) of every waiting-list row.
  std::map<int32_t, std::string> WaitListRows() {
    TzvTable& t = db_->SharedTable(IDTABLEEMWAITINGLIST);
    t.CancelRange();
    t.SetIndexNumber(0);
    std::map<int32_t, std::string> rows;
    for (t.First(); !t.Eof(); t.Next())
      rows[t.FieldByNameZv("RecordId")->AsInteger()] = t.FieldByNameZv("BookingNumber")->AsString();
    return rows;
  }

  // Entries of two bookings stored, the second's carrying a row of the first or another row (copied
  // from it, or handed over), now and then one asking for no room, which is refused with its list:
  // a row keeps the booking it was written for, whatever another store carries its id.
  void WaitListEntries(std::mt19937& random) {
    const auto numbers = Numbers();
    const std::string* first = Pick(random, numbers);
    if (first == nullptr) return;
    // Two bookings where there are two.
    std::vector<std::string> others;
    for (const std::string& n : numbers)
      if (n != *first) others.push_back(n);
    const std::string* second = others.empty() ? first : Pick(random, others);
    auto service = std::dynamic_pointer_cast<THotelServiceImpl>(GetDefaultServicesRegistry().GetHotelService(*db_));
    auto entry = [&](int32_t recordId) {
      auto e = std::make_unique<TWaitListBooking>();
      e->ResourceOwnerRecId = hotel_;
      e->ResourceGroupId = random() % 2 == 0 ? "DBL" : "SGL";
      e->ResourceGroupCount = static_cast<int32_t>(random() % 7 == 0 ? 0 : 1 + random() % 3);
      const auto [from, to] = Stay(random);
      e->ArrivalDate = from;
      e->DepartureDate = to;
      e->RecordId = recordId;
      return e;
    };
    auto store = [&](std::vector<std::unique_ptr<TWaitListBooking>>& entries, const std::string& number) {
      const std::map<int32_t, std::string> before = WaitListRows();
      service->WaitListToDb(entries, number);
      const std::map<int32_t, std::string> after = WaitListRows();
      // A row gone is the booking's delete by the other desk, which takes its waiting list.
      for (const auto& e : entries)
        if (auto row = after.find(e->RecordId); row != after.end() && StringMin(row->second, number) != 0)
          throw std::logic_error("an entry of " + number + " is in row " + std::to_string(e->RecordId) + " of " +
                                 row->second);
      for (const auto& [id, owner] : before)
        if (auto row = after.find(id); row != after.end() && StringMin(row->second, owner) != 0)
          throw std::logic_error("waiting-list row " + std::to_string(id) + " of " + owner + " was rewritten as " +
                                 row->second + "'s");
    };
    std::vector<std::unique_ptr<TWaitListBooking>> ofFirst;
    ofFirst.push_back(entry(0));
    store(ofFirst, *first);
    std::vector<int32_t> ids;
    for (const auto& [id, owner] : WaitListRows()) ids.push_back(id);
    const int32_t* any = Pick(random, ids);
    std::vector<std::unique_ptr<TWaitListBooking>> ofSecond;
    ofSecond.push_back(entry(random() % 2 == 0 || any == nullptr ? ofFirst[0]->RecordId : *any));
    if (random() % 2 == 0) ofSecond.push_back(entry(0));
    store(ofSecond, *second);
  }

  // Two room bookings under one set-up, each holding rooms beyond those it reserved: allocations
  // picked at random (some twice, some taken back, some on a record kept after its list is gone)
  // and given up. Each record counts its rooms still too many; each pick is given up once, by the
  // room booking that holds it.
  void PickOverAllocated(std::mt19937& random) {
    FakeHotelService fake(*db_);
    const THotelroomOptionSelectionPriceRef price = PriceSetUp(7, "DBL", {RoomPrice(Mar(1), Mar(28), 10000)});
    THotelRoomBookings bookings(&fake);
    int32_t id = 500;
    for (int n = 0; n < 2; ++n) {
      auto b = std::make_unique<THotelRoomBooking>(&fake);
      b->RoomTypeId = "DBL";
      b->HotelId = hotel_;
      b->BookingNumber = "H" + std::to_string(n);
      b->SetFromDate(Mar(1 + 10 * n));
      b->SetToDate(Mar(4 + 10 * n));
      b->SetHotelService(&fake);
      THotelRoomBooking& booking = bookings.Add(std::move(b));
      const auto reserved = static_cast<int32_t>(1 + random() % 2);
      booking.SetNumberOfRoomsRequested(price, reserved);
      booking.SetRequested(reserved);
      booking.ReserveRooms();
      for (auto rooms = reserved + static_cast<int32_t>(random() % 3); rooms > 0; --rooms, ++id)
        booking.AddAllocation("DBL", std::to_string(id), id, 7, booking.FromDate(), booking.ToDate(), "");
    }
    THotelRoomOverAllocationInfoRef kept;
    std::vector<std::set<const THotelRoomAllocation*>> picked;
    std::vector<int32_t> over;
    {
      const auto records = bookings.GetOverAllocationListInfo();
      for (int r = 0; r < records->Count(); ++r) {
        THotelRoomOverAllocationInfo& record = *records->GetItem(r);
        picked.emplace_back();
        over.push_back(record.GetOverAllocatedCount());
        const auto& list = *record.GetRoomAllocationList();
        for (int step = static_cast<int>(random() % 5); step > 0; --step) {
          const THotelRoomAllocationRef& a = list.GetInfo(static_cast<int>(random() % list.Count()));
          if (random() % 3 == 0) {
            record.AddAllocation(a);
            picked.back().erase(a.get());
          } else {
            record.RemoveAllocation(a);
            picked.back().insert(a.get());
          }
        }
        if (record.GetOverAllocatedCount() != over.back() - static_cast<int32_t>(picked.back().size()))
          throw std::logic_error("a record counts " + std::to_string(record.GetOverAllocatedCount()) +
                                 " rooms too many, " + std::to_string(over.back() - picked.back().size()) +
                                 " are left");
      }
      fake.Calls.clear();
      try {
        bookings.RemoveOverAllocated(*records);
      } catch (const Exception& e) {
        // Every pick is a room held in memory: nothing here is the user's to be refused.
        throw std::logic_error(std::string("giving up the picks: ") + e.what());
      }
      if (records->Count() > 0) kept = records->GetItem(0);
    }
    size_t given = 0;
    for (const auto& p : picked) given += p.size();
    if (fake.Calls.size() != given)
      throw std::logic_error(std::to_string(fake.Calls.size()) + " rooms given up for " + std::to_string(given) +
                             " picks");
    for (const auto& p : picked)
      for (const THotelRoomAllocation* a : p)
        if (bookings.GetAllocatedRooms()->Contains(a)) throw std::logic_error("a picked room is still held");
    // Picking on a record that outlived its list tells no one and reads nothing freed.
    if (kept && kept->GetRoomAllocationList()->Count() > 0) {
      const THotelRoomAllocationRef a = kept->GetRoomAllocationList()->GetInfo(0);
      kept->RemoveAllocation(a);
      kept->AddAllocation(a);
    }
  }

  // What is broken in the bookings as stored; empty when everything holds.
  std::string BookingInvariants() {
    const std::vector<TRow> rows = Rows();
    std::map<int32_t, const TRow*> byId;
    for (const TRow& r : rows) byId[r.Id] = &r;
    struct TSums {
      int32_t Reserved = 0, Confirmed = 0, Allocated = 0;
    };
    std::map<std::string, TSums> sums;
    for (const std::string& n : Numbers()) sums[n];
    for (const TRow& r : rows) {
      const std::string row = "row " + std::to_string(r.Id) + " (" + r.Number + " " + r.Group + " " + r.Room + ")";
      auto booking = sums.find(r.Number);
      if (booking == sums.end()) return row + " has no booking";
      if (r.Master > 0 && byId.count(r.Master) == 0) return row + " has lost its group row " + std::to_string(r.Master);
      booking->second.Reserved += r.Reserved;
      booking->second.Confirmed += r.Confirmed;
      if (r.Room.empty()) booking->second.Allocated += r.Linked;
      if (r.Room.empty()) continue;
      for (const TRow& other : rows)
        if (other.Id < r.Id && other.Owner == r.Owner && other.Room == r.Room && other.From < r.To &&
            r.From < other.To)
          return "room " + r.Room + " held by row " + std::to_string(other.Id) + " and " + row;
    }
    {
      const std::vector<std::string> numbers = Numbers();
      for (const auto& [id, owner] : WaitListRows())
        if (std::none_of(numbers.begin(), numbers.end(), [&](const std::string& n) { return StringMin(n, owner) == 0; }))
          return "waiting-list row " + std::to_string(id) + " of booking " + owner + ", which is gone";
    }
    for (const auto& [layout, name] : {std::pair{&kEMBookingSaleLinesLayout, "sale line"},
                                       std::pair{&kEMBookingMonthsLayout, "months row"}}) {
      TzvTable dependent(db_.get());
      dependent.UseLayout(*layout);
      dependent.Open();
      std::map<int32_t, bool> known;
      _TTableEMBooking& heads = BookingsTable();
      heads.SetIndexNumber(0);
      for (dependent.First(); !dependent.Eof(); dependent.Next()) {
        const int32_t id = dependent.FieldByNameZv("BookingRecordId")->AsInteger();
        if (known.count(id) == 0) known[id] = heads.Findkey({Variant(id)});
        if (!known[id]) return std::string(name) + " of booking " + std::to_string(id) + ", which is gone";
      }
    }
    // A type's rooms are never booked beyond its count on a night. The count is held by the group
    // rows; a room booked by name is one of a group row's rooms, allocated, and counts only for
    // itself (above).
    for (const auto& [group, count] : {std::pair<std::string, int32_t>{"DBL", 10}, {"SGL", 5}})
      for (int day = 1; day <= 28; ++day) {
        int32_t held = 0;
        for (const TRow& r : rows)
          if (r.Group == group && r.Room.empty() && r.From <= Mar(day) && Mar(day) < r.To) held += r.Reserved;
        if (held > count)
          return group + " holds " + std::to_string(held) + " rooms on March " + std::to_string(day) + ", of " +
                 std::to_string(count);
      }
    _TTableEMBooking& t = BookingsTable();
    t.SetIndexNumber(0);
    for (t.First(); !t.Eof(); t.Next()) {
      const EMBookingObject& b = t.Obj();
      const TSums& s = sums[b.BookingNumber->AsString()];
      if (b.ReservedResources->AsInteger() != s.Reserved || b.ConfirmedResources->AsInteger() != s.Confirmed ||
          b.AllocatedResources->AsInteger() != s.Allocated)
        return "booking " + b.BookingNumber->AsString() + " counts " + b.ReservedResources->AsString() + "/" +
               b.ConfirmedResources->AsString() + "/" + b.AllocatedResources->AsString() + ", its rows " +
               std::to_string(s.Reserved) + "/" + std::to_string(s.Confirmed) + "/" + std::to_string(s.Allocated);
    }
    return "";
  }

  int next_ = 100;
  std::unique_ptr<_TTableEMResourceBooking> rowsTable_;
  std::unique_ptr<_TTableEMBooking> bookingsTable_;
};

TEST_F(BookingRandom, NoRoomHeldTwiceNoRowWithoutItsBookingAndCountersFollowTheRows) {
  const int steps = RandomSteps(30);
  int refused = 0;
  auto refusals = [&refused](const std::exception& e) {
    if (dynamic_cast<const Exception*>(&e) == nullptr) return false;
    ++refused;
    return true;
  };
  const TRandomFailure failure =
      RunRandomSeeds({1u, 2u}, steps, Operations(), [this] { return BookingInvariants(); }, refusals);
  EXPECT_FALSE(failure.Failed()) << failure.Report();
  EXPECT_LT(refused, steps) << "most steps must be taken, not refused";
}

// Two desks working on the same hotel's bookings at once, each on a connection of its own: what
// the first test holds for one desk holds for both once they have ended.
TEST_F(BookingRandom, TwoDesksAtOnceHoldTheSameInvariants) {
  for (const char* n : {"H1", "H2"}) Book(kEMKindHotel, n, Mar(1), Mar(28), "HOT1");
  const std::vector<std::string> reports = RunRandomStations(
      dir_, 21, RandomSteps(25),
      [this](int station) {
        // The station's process works through the fixture on its own connection; the one it was
        // forked with is kept, unused, until the process ends.
        auto forked = std::make_shared<std::unique_ptr<TzvDefaultDatabase>>(Connect(station == 0 ? "anna" : "bjorn"));
        std::swap(db_, *forked);
        svc_ = std::make_unique<TEMResourceBookingServiceTableImp>(*db_);
        rowsTable_.reset();
        bookingsTable_.reset();
        next_ = 100 + 1000 * station;
        return TStationOperations{Operations(), forked};
      },
      [](const std::exception& e) { return dynamic_cast<const Exception*>(&e) != nullptr; });
  for (const std::string& r : reports) EXPECT_EQ(r, "");
  EXPECT_EQ(BookingInvariants(), "");
}

// Two desks booking the same room for the same nights at once: one gets it, the other is refused,
// and nothing is held twice.
TEST_F(BookingRandom, TwoDesksBookingTheSameRoomAtOnceDoNotBothGetIt) {
  Book(kEMKindHotel, "H100", Mar(1), Mar(28), "HOT1");
  Book(kEMKindHotel, "H200", Mar(1), Mar(28), "HOT1");
  struct Case {
    const char* What;
    const char* Group;
    const char* Room;
  } cases[] = {{"a named room", "DBL", "102"}};
  for (const Case& c : cases) {
    const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int station, const auto& together) {
      auto db = Connect(station == 0 ? "anna" : "bjorn");
      TEMResourceBookingServiceTableImp svc(*db);
      together();
      try {
        svc.BookResource(Request(station == 0 ? "H100" : "H200", c.Group, c.Room, Mar(5), Mar(7), 1));
      } catch (const Exception&) {
        return 1;
      }
      return 0;
    });
    EXPECT_EQ(first + second, 1) << c.What << ": one booked, the other refused";
    EXPECT_EQ(BookingInvariants(), "") << c.What;
    for (const char* file : {"stations.go", "station0.ready", "station1.ready"}) std::filesystem::remove(dir_ / file);
  }
}

// Two desks each moving a row of their own booking onto the last free room of a type: re-dating it,
// raising its count or re-booking it, and moving a named room onto nights another row of that room
// moves to as well. One desk gets it, the other is refused, and no night holds more rooms of the
// type than it has.
TEST_F(BookingRandom, TwoDesksChangingRowsOntoTheLastFreeRoomDoNotBothGetIt) {
  for (const char* n : {"H100", "H200", "H300"}) Book(kEMKindHotel, n, Mar(1), Mar(28), "HOT1");
  using TChange = std::function<void(TEMResourceBookingServiceTableImp&, const std::string&, int32_t)>;
  struct Case {
    const char* What;
    int32_t Held;           // SGL rooms H300 holds on March 5-7
    const char* Room;       // the desks' rows: a named room, or rooms of the type
    int From1, From2;       // the first night of H100's row and of H200's
    TChange Change;         // what each desk does to its row
  } cases[] = {
      {"counts raised", 2, "", 5, 5,
       [](auto& svc, const std::string&, int32_t id) {
         svc.ChangeResourceGroupBooking(id, Mar(5), Mar(7), -1, -1, 2, 1, 0);
       }},
      {"re-dated", 4, "", 10, 14,
       [](auto& svc, const std::string&, int32_t id) {
         svc.ChangeResourceGroupBooking(id, Mar(5), Mar(7), -1, -1, 1, 1, 0);
       }},
      {"re-booked", 4, "", 10, 14,
       [this](auto& svc, const std::string& number, int32_t id) {
         svc.BookResource(Request(number, "SGL", "", Mar(5), Mar(7), 1, id));
       }},
      {"a named room re-dated", 0, "201", 10, 14,
       [](auto& svc, const std::string&, int32_t id) {
         svc.ChangeResourceBooking(id, Mar(20), Mar(22), -1, "", 0, true, true);
       }},
  };
  for (const Case& c : cases) {
    for (const TRow& r : Rows()) {
      _TTableEMResourceBooking t(db_.get());
      t.Open();
      if (t.GotoRecord(r.Id)) t.Delete();
    }
    if (c.Held > 0) BookRow("H300", "SGL", "", Mar(5), Mar(7), c.Held);
    // A named room is one of its booking's rooms of the type, allocated.
    auto row = [&](const std::string& number, int from) {
      const int32_t typed = BookRow(number, "SGL", "", Mar(from), Mar(from + 2));
      return *c.Room == 0 ? typed : BookRow(number, "SGL", c.Room, Mar(from), Mar(from + 2), 1, -1, typed);
    };
    const int32_t ids[] = {row("H100", c.From1), row("H200", c.From2)};
    const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int station, const auto& together) {
      auto db = Connect(station == 0 ? "anna" : "bjorn");
      TEMResourceBookingServiceTableImp svc(*db);
      together();
      try {
        c.Change(svc, station == 0 ? "H100" : "H200", ids[station]);
      } catch (const Exception&) {
        return 1;
      }
      return 0;
    });
    EXPECT_EQ(first + second, 1) << c.What << ": one changed, the other refused";
    EXPECT_EQ(BookingInvariants(), "") << c.What;
    for (const char* file : {"stations.go", "station0.ready", "station1.ready"}) std::filesystem::remove(dir_ / file);
  }
}

}  // namespace
}  // namespace zv::testing
