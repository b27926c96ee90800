// Events and their participants under random use: events made and deleted, their maximum changed,
// participants joining (registered or invited), leaving and moved to another event by its number,
// each step followed by the invariants: an event's running count equals its participant rows, no
// event takes more registered participants than its maximum, and no participant or count is left
// of an event that is gone. The same from two stations at once, where the count's row is the lock.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_rooms.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_hotel_guests.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_participants.h"
#include "tests/support/random_sequence.h"
#include "tests/support/random_stations.h"
#include "tests/tables/em/em_fixture.h"

namespace zv::testing {
namespace {

// The operations and the invariants meet only in the stored rows. Each operation opens its own
// tables on the connection it was given, reads what is stored now through Events or
// ParticipantIds, draws one entry with Pick and then posts or deletes, so it carries no row over
// from an earlier step. Invariants reads everything back through db_. The tests drive these in
// three ways: one list on db_, steps written out by hand, or one list for each station on its own
// connection.
class ParticipantsRandom : public BookingTest {
protected:
  void SetUp() override {
    BookingTest::SetUp();
    Type("V", kEMKindEvent, "V");
  }

  // The answer points into the caller's vector, so the callers keep the list in a local for as
  // long as they use the pointer.
  template <class T>
  static const T* Pick(std::mt19937& random, const std::vector<T>& from) {
    // With an empty list, size() - 1 would wrap round to the largest size_t and the draw would
    // index far outside the vector.
    if (from.empty()) return nullptr;
    return &from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
  }

  // A copy of the fields as read, which another station may already have changed. A Max below 1
  // means no limit, see Invariants.
  struct TEvent {
    int32_t Id = 0, Max = 0;
    std::string Number;
  };
  static std::vector<TEvent> Events(TzvDefaultDatabase& db) {
    _TTableEMBooking t(&db);
    t.BookingType = kEMKindEvent;
    t.Open();
    std::vector<TEvent> events;
    for (t.First(); !t.Eof(); t.Next())
      events.push_back({t.Obj().RecordId->AsInteger(), t.Obj().MaxParticipants->AsInteger(),
                        t.Obj().BookingNumber->AsString()});
    return events;
  }
  static std::vector<int32_t> ParticipantIds(TzvDefaultDatabase& db) {
    _TTableEMParticipants t(&db);
    t.Open();
    std::vector<int32_t> ids;
    for (t.First(); !t.Eof(); t.Next()) ids.push_back(t.FieldByNameZv("RecordId")->AsInteger());
    return ids;
  }
  static void SetMax(TzvDefaultDatabase& db, int32_t booking, int32_t max) {
    _TTableEMBooking t(&db);
    t.BookingType = kEMKindEvent;
    t.Open();
    // The id comes from an earlier read, and another station may have deleted the event since;
    // there is then nothing to edit.
    if (!t.Findkey({Variant(booking)})) return;
    t.Edit();
    t.Obj().MaxParticipants->SetAsInteger(max);
    t.Post();
  }

  // The operations of a station on its own connection; `tag` keeps its new events' numbers apart.
  static std::vector<TRandomOperation> Operations(TzvDefaultDatabase& db, const std::string& tag) {
    // The counter is shared because the lambda is copied into the list and outlives this call. It
    // is raised before the post, so a refused insert uses up its number: tag A gives VA1, then
    // VA2, whether or not VA1 was stored.
    auto next = std::make_shared<int>(0);
    return {
        {"new event",
         [&db, tag, next](std::mt19937& random) {
           // This bounds the load and is no invariant: two stations that both read three events
           // may both insert and make five.
           if (Events(db).size() >= 4) return;
           _TTableEMBooking t(&db);
           t.BookingType = kEMKindEvent;
           t.Open();
           t.Insert();
           t.Obj().BookingNumber->SetAsString("V" + tag + std::to_string(++*next));
           t.Obj().Name->SetAsString("Viðburður");
           t.Obj().BookingType->SetAsInteger(kEMKindEvent);
           t.Obj().DateFrom->SetAsFloat(EncodeDateTime(2026, 6, 1, 0, 0, 0, 0));
           t.Obj().DateTo->SetAsFloat(EncodeDateTime(2026, 6, 3, 0, 0, 0, 0));
           // Gives 0 to 3: 0 is no limit, the others are filled by a few joins.
           t.Obj().MaxParticipants->SetAsInteger(static_cast<int32_t>(random() % 4));
           t.Post();
         }},
        {"join",
         [&db](std::mt19937& random) {
           const auto events = Events(db);
           const TEvent* e = Pick(random, events);
           if (e == nullptr) return;
           _TTableEMParticipants t(&db);
           t.BookingType = kEMKindEvent;
           t.Open();
           t.Insert();
           t.FieldByNameZv("EventBookingRecordId")->SetAsInteger(e->Id);
           t.FieldByNameZv("ParticipantsType")->SetAsInteger(kEMPersonOnRow);
           t.FieldByNameZv("ParticipantName")->SetAsString("Gestur " + std::to_string(random() % 1000));
           // One join in four asks to be invited, the others to be registered. On a full event the
           // latter should be stored as waiting, which Invariants does not hold against the
           // maximum.
           t.FieldByNameZv("BookingStatus")
               ->SetAsInteger(random() % 4 == 0 ? kEMParticipantInvited : kEMParticipantRegistered);
           t.Post();
         },
         4},
        {"leave",
         [&db](std::mt19937& random) {
           const auto ids = ParticipantIds(db);
           const int32_t* id = Pick(random, ids);
           if (id == nullptr) return;
           _TTableEMParticipants t(&db);
           t.BookingType = kEMKindEvent;
           t.Open();
           if (t.Findkey({Variant(*id)})) t.Delete();
         },
         2},
        {"move to another event",
         [&db](std::mt19937& random) {
           const auto ids = ParticipantIds(db);
           const auto events = Events(db);
           const int32_t* id = Pick(random, ids);
           // The event is drawn without regard to where he is now, so a move to his own event also
           // occurs.
           const TEvent* e = Pick(random, events);
           if (id == nullptr || e == nullptr) return;
           _TTableEMParticipants t(&db);
           t.BookingType = kEMKindEvent;
           t.Open();
           if (!t.Findkey({Variant(*id)})) return;
           t.Edit();
           // Only the number is typed here; EventBookingRecordId has to follow from it, since
           // Invariants assigns the row by that id.
           t.FieldByNameZv("BookingNumber")->SetAsString(e->Number);
           t.Post();
         }},
        {"change the maximum",
         [&db](std::mt19937& random) {
           const auto events = Events(db);
           // The new maximum may be lower than the number already registered, so this also tries
           // the limit from the event's side.
           if (const TEvent* e = Pick(random, events)) SetMax(db, e->Id, static_cast<int32_t>(random() % 4));
         }},
        {"delete an event",
         [&db](std::mt19937& random) {
           const auto events = Events(db);
           const TEvent* e = Pick(random, events);
           // Two draws in three do nothing, which lets events live long enough to gather
           // participants.
           if (e == nullptr || random() % 3 != 0) return;
           _TTableEMBooking t(&db);
           t.BookingType = kEMKindEvent;
           t.Open();
           if (t.Findkey({Variant(e->Id)})) t.Delete();
         }},
    };
  }

  // What is broken in the events and their participants as stored; empty when everything holds.
  std::string Invariants() {
    // The passes read one after another, so this is called when no station is writing. The first
    // breakage found is returned.
    std::map<int32_t, TEvent> events;
    for (const TEvent& e : Events(*db_)) events[e.Id] = e;
    std::map<int32_t, int32_t> rows, registered;
    {
      _TTableEMParticipants t(db_.get());
      t.Open();
      for (t.First(); !t.Eof(); t.Next()) {
        const int32_t booking = t.FieldByNameZv("EventBookingRecordId")->AsInteger();
        // Looked up with count(), as events[booking] would add the missing event and hide the
        // breakage.
        if (events.count(booking) == 0)
          return "participant " + t.FieldByNameZv("RecordId")->AsString() + " of event " + std::to_string(booking) +
                 ", which is gone";
        ++rows[booking];
        // With a maximum of 2, two registered, one waiting and one invited are right: the running
        // count must be 4, the registered 2.
        if (t.FieldByNameZv("BookingStatus")->AsInteger() == kEMParticipantRegistered) ++registered[booking];
      }
    }
    {
      TzvTable counts(db_.get());
      counts.UseLayout(kEMBookingControlLayout);
      counts.Open();
      // The comparison below asks for one number per event, so a second count row is looked for
      // here, among the rows themselves.
      std::map<int32_t, int> seen;
      for (counts.First(); !counts.Eof(); counts.Next()) {
        const int32_t booking = counts.FieldByNameZv("EventBookingRecordId")->AsInteger();
        if (events.count(booking) == 0) return "a count of event " + std::to_string(booking) + ", which is gone";
        if (++seen[booking] > 1) return "two counts of event " + std::to_string(booking);
      }
    }
    for (const auto& [id, e] : events) {
      const int32_t count = EMBookGetParticipantsCount(*db_, id);
      // For an event without participants rows[id] is 0, so its count must be 0 too.
      if (count != rows[id])
        return "event " + e.Number + " counts " + std::to_string(count) + " participants, has " +
               std::to_string(rows[id]);
      if (e.Max >= 1 && registered[id] > e.Max)
        return "event " + e.Number + " has " + std::to_string(registered[id]) + " registered, at most " +
               std::to_string(e.Max);
    }
    return "";
  }
};

// The pointer form of the cast gives null for another type, so a standard library error such as
// std::out_of_range is not taken for a refusal.
bool Refused(const std::exception& e) { return dynamic_cast<const Exception*>(&e) != nullptr; }

TEST_F(ParticipantsRandom, CountsFollowTheRowsAndNoEventTakesMoreThanItsMaximum) {
  const int steps = RandomSteps(80);
  const TRandomFailure failure =
      RunRandomSeeds({1u, 2u}, steps, Operations(*db_, "A"), [this] { return Invariants(); }, Refused);
  EXPECT_FALSE(failure.Failed()) << failure.Report();
}

// Seed 1 of the random test: a participant moved to another event by its number left his count
// on the event he left. The count goes with him, he waits when the new event is full, and his
// registered place goes to the first one waiting where he was.
TEST_F(ParticipantsRandom, AParticipantMovedToAnotherEventTakesHisCountAndHisPlace) {
  const double from = EncodeDateTime(2026, 6, 1, 0, 0, 0, 0), to = EncodeDateTime(2026, 6, 3, 0, 0, 0, 0);
  const int32_t left = Book(kEMKindEvent, "V1", from, to), full = Book(kEMKindEvent, "V2", from, to);
  SetMax(*db_, left, 1);
  SetMax(*db_, full, 1);
  // BookingStatus is left unset, so whether he is registered or waiting is decided by the table.
  auto join = [&](int32_t booking, const char* name) {
    _TTableEMParticipants t(db_.get());
    t.BookingType = kEMKindEvent;
    t.Open();
    t.Insert();
    t.FieldByNameZv("EventBookingRecordId")->SetAsInteger(booking);
    t.FieldByNameZv("ParticipantsType")->SetAsInteger(kEMPersonOnRow);
    t.FieldByNameZv("ParticipantName")->SetAsString(name);
    t.Post();
    return t.FieldByNameZv("RecordId")->AsInteger();
  };
  // The order matters: Anna takes the only place on V1 and Björn waits behind her. Gunna then
  // fills V2 before the move.
  const int32_t anna = join(left, "Anna"), bjorn = join(left, "Björn");
  join(full, "Gunna");
  _TTableEMParticipants t(db_.get());
  t.BookingType = kEMKindEvent;
  t.Open();
  ASSERT_TRUE(t.Findkey({Variant(anna)}));
  t.Edit();
  t.FieldByNameZv("BookingNumber")->SetAsString("V2");
  t.Post();
  EXPECT_EQ(Invariants(), "");
  // V1 goes from 2 to 1 and V2 from 1 to 2: a waiting participant is counted as well.
  EXPECT_EQ(EMBookGetParticipantsCount(*db_, left), 1);
  EXPECT_EQ(EMBookGetParticipantsCount(*db_, full), 2);
  ASSERT_TRUE(t.Findkey({Variant(anna)}));
  EXPECT_EQ(t.FieldByNameZv("BookingStatus")->AsInteger(), kEMParticipantWaiting);
  // The test never edits Björn's row; his new status comes from the post of Anna's.
  ASSERT_TRUE(t.Findkey({Variant(bjorn)}));
  EXPECT_EQ(t.FieldByNameZv("BookingStatus")->AsInteger(), kEMParticipantRegistered);
}

// Two stations joining, leaving and moving participants of the same events at once.
TEST_F(ParticipantsRandom, TwoStationsAtOnce) {
  const int steps = RandomSteps(30);
  // Booked before the stations start, so both have an event in common from their first step.
  Book(kEMKindEvent, "V1", EncodeDateTime(2026, 6, 1, 0, 0, 0, 0), EncodeDateTime(2026, 6, 3, 0, 0, 0, 0));
  SetMax(*db_, Events(*db_).front().Id, 3);
  const std::vector<std::string> reports = RunRandomStations(dir_, 11, steps, [this](int station) {
    // The operations hold only a reference to the connection, so the shared pointer is returned
    // along with them; otherwise it would close when this lambda returns. The tags differ because
    // both counters start at 1: VA1 and VB1 do not collide.
    auto db = std::shared_ptr<TzvDefaultDatabase>(Connect(station == 0 ? "anna" : "bjorn").release());
    return TStationOperations{Operations(*db, station == 0 ? "A" : "B"), db};
  }, Refused);
  for (const std::string& r : reports) EXPECT_EQ(r, "");
  EXPECT_EQ(Invariants(), "");
}

}  // namespace
}  // namespace zv::testing
