// The waiting list of hotel bookings: the requests a booking could not meet, written with it.
#include "booking/hotel_room_bookings.h"
#include "booking/hotel_service.h"
#include "booking/resource_booking_rows.h"
#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "tables/em/em_least_tables.h"

namespace zv {

using namespace rbrow;

void THotelServiceImpl::WaitListToDb(const std::vector<std::unique_ptr<TWaitListBooking>>& WaitList,
                                     const std::string& BookingNumber) {
  std::vector<std::pair<TWaitListBooking*, int32_t>> given;  // entries numbered here, with the id they had
  TzvTableState undo;
  undo.OnExit([&] { for (auto& [entry, id] : given) entry->RecordId = id; });
  Write([&] {
    // The database's own table object, shared: whatever range or filter it has goes first.
    TzvTable& t = fDb.SharedTable(IDTABLEEMWAITINGLIST);
    t.CancelRange();
    t.ClearFilter();
    t.SetFiltered(false);
    t.SetIndexNumber(_TTableEMWaitingList::kByRecordId);
    for (const auto& entry : WaitList) {
      // An entry read back or stored before has its row: storing it again must not copy it.
      if (entry->RecordId > 0 && t.Findkey({Variant(entry->RecordId)}))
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
