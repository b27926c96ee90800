// The waiting list of hotel bookings: the requests a booking could not meet, written with it.
#include "booking/hotel_room_bookings.h"
#include "booking/hotel_service.h"
#include "booking/resource_booking_rows.h"
#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_least_tables.h"

namespace zv {

using namespace rbrow;

namespace {

// An entry that asks for nothing no booking could ever meet: refused in the waiting list's own
// words before anything is written. The customer is not asked for: the booking's head names him,
// and a party without a customer number still waits for its room; a number the customer file does
// not hold is refused, as the waiting list's own validation refuses it, and so is a room the hotel
// does not have.
void CheckWaitListRequest(TzvDefaultDatabase& db, const TWaitListBooking& entry) {
  auto refuse = [](const char* text, std::initializer_list<FormatArg> args, int number) {
    throw EHotelServiceException(zvFormatString(text, args, number));
  };
  const std::string group = _BOff_(entry.ResourceGroupId, ' ');
  if (group.empty()) refuse("Nauðsynlegt er að skrá tegund herbergis.", {}, 3037721);
  if (!EMResourceGroupExists(db, group, entry.ResourceOwnerRecId, false))
    refuse("Herbergjategundin %s er ekki til.", {group}, 3037723);
  const std::string room = _BOff_(entry.ResourceCode, ' ');
  if (!room.empty() && !EMResourceExists(db, room, entry.ResourceOwnerRecId, false))
    refuse("Herbergið %s er ekki til.", {room}, 3037725);
  if (entry.ResourceGroupCount < 1) refuse("Fjöldi herbergja verður að vera stærri en 0.", {}, 3037727);
  if (entry.ArrivalDate == 0)
    refuse("Nauðsynlegt að skrá dagsetningu á umbeðinnu bókunardagsetningu.", {}, 3037720);
  const std::string customer = _BOff_(entry.Customer, ' ');
  if (!customer.empty() && !CustomerExists(db, customer, false))
    refuse("Skuldunautur %s er ekki til.", {customer}, 3031377);
}

}  // namespace

void THotelServiceImpl::WaitListToDb(const std::vector<std::unique_ptr<TWaitListBooking>>& WaitList,
                                     const std::string& BookingNumber) {
  std::vector<std::pair<TWaitListBooking*, int32_t>> given;  // entries numbered here, with the id they had
  TzvTableState undo;
  undo.OnExit([&] { for (auto& [entry, id] : given) entry->RecordId = id; });
  for (const auto& entry : WaitList) CheckWaitListRequest(fDb, *entry);
  if (WaitList.empty()) return;
  Write({.Numbers = {BookingNumber}}, [&] {
    // Under the booking's hold, which its delete takes first: a booking deleted meanwhile by
    // another user takes its waiting list with it, or is gone before this one writes to it.
    {
      TzvTable& bookings = Table(TCursor::Bookings);
      TzvTableState state(bookings);
      state.Index(kEMBookingByNumber);
      if (!bookings.Findkey({Variant(BookingNumber)}))
        throw EHotelServiceException(
            zvFormatString("Það er engin bókun númer '%s' til í kerfinu", {BookingNumber}, 3027082));
    }
    // The database's own table object, shared: whatever range or filter it has goes first.
    TzvTable& t = fDb.SharedTable(IDTABLEEMWAITINGLIST);
    t.CancelRange();
    t.ClearFilter();
    t.SetFiltered(false);
    t.SetIndexNumber(_TTableEMWaitingList::kByRecordId);
    for (const auto& entry : WaitList) {
      // An entry read back or stored before has its row: storing it again must not copy it. A row
      // of another booking stays that booking's request: the entry gets a row of its own.
      if (entry->RecordId > 0 && t.Findkey({Variant(entry->RecordId)}) &&
          StringMin(S(t, "BookingNumber"), BookingNumber) == 0)
        t.Edit();
      else
        t.Insert();
      SetS(t, "Customer", entry->Customer);
      SetS(t, "ResourceGroupID", entry->ResourceGroupId);
      SetS(t, "ResourceCode", entry->ResourceCode);
      SetS(t, "GroupReference", entry->GroupReference);
      SetS(t, "BookingNumber", BookingNumber);
      SetI(t, "ResourceOwnerRecId", entry->ResourceOwnerRecId);
      SetI(t, "ResourceGroupCount", entry->ResourceGroupCount);
      SetI(t, "ParticipantCount", entry->ParticipantCount);
      SetI(t, "NumberOfDays", entry->NumberOfDays);
      SetD(t, "RegisterDate", entry->RegisterDate);
      SetD(t, "BookingDate", entry->BookingDate);
      SetD(t, "ArrivalDate", entry->ArrivalDate);
      SetD(t, "DepartureDate", entry->DepartureDate);
      t.Post();
      const int32_t id = I(t, "RecordId");
      if (id != entry->RecordId) {
        given.emplace_back(entry.get(), entry->RecordId);
        entry->RecordId = id;
      }
    }
  });
  undo.KeepChanges();
}

void THotelServiceImpl::UpdateWaitList(double, double, const std::string&) {
  // What the update should do is not settled: it reads and writes nothing.
}

}  // namespace zv
