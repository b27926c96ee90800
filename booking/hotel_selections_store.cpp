// The hotel service's store of a room booking's option selections: one row per selection (set-up
// and period) with its dated booking prices beside it. A list is stored whole in one transaction;
// the rows of selections it dropped go first, and once stored it forgets them.
#include <vector>

#include "booking/hotel_option_selections.h"
#include "booking/hotel_room_bookings.h"
#include "booking/hotel_service.h"
#include "booking/resource_booking_rows.h"
#include "dataset/variant.h"
#include "engine/table_state.h"
#include "facade/default_database.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/em/em_booking_prices.h"
#include "tables/em/em_least_tables.h"

namespace zv {

using namespace rbrow;

namespace {

using TCursor = THotelServiceImpl::TCursor;

int32_t RoomBookingRecId(const THoteRoomBookingOptionSelection& selection) {
  const THotelRoomBooking* owner = selection.GetHotelRoomBooking();
  return owner ? owner->RecordId() : -1;
}

}  // namespace

void THotelServiceImpl::WriteSelectionFields(TzvTable& rows, const THoteRoomBookingOptionSelection& selection) {
  // The set-up held to the end of the write, as its removal holds it: removed by another user
  // meanwhile, the write is refused in words instead of naming a set-up that is gone.
  if (const int32_t setup = selection.GetPriceRecID(); setup > 0) {
    TzvTable& setups = *fDb.ReturnTable(&k_TTableEMHotelroomOptionsSelectionClass);
    TzvTableState state(setups);
    state.Index(kKeyByRecordId);
    HoldStoredUntilTransactionEnds(setups, {Variant(setup)}, "price set-up " + N(setup));
  }
  SetI(rows, "ResourceBookingRecId", RoomBookingRecId(selection));
  SetI(rows, "HotelRoomPriceRecId", selection.GetPriceRecID());
  SetI(rows, "RoomCount", selection.Reserved());
  // The column holds whether rooms are allocated; how many is counted from the allocation rows
  // when the booking is read.
  rows.FieldByNameZv("Allocated")->SetAsBoolean(selection.GetAllocated() > 0);
  SetD(rows, "AllocateFrom", selection.GetFromDate());
  SetD(rows, "AllocateTo", selection.GetToDate());
  SetD(rows, "PriceWithTax", selection.TotalPriceWithTax);
  SetD(rows, "PriceWithoutTax", selection.TotalPriceWithoutTax);
}

void THotelServiceImpl::AddRoomBookingOptionSelection(THoteRoomBookingOptionSelection& selection) {
  if (selection.Reserved() == 0) return;
  const int32_t roomBookingId = RoomBookingRecId(selection);
  const std::string bookingNumber = selection.BookingNumber();
  RunInTransaction(&fDb, [&] {
    TzvTable& rows = Table(TCursor::HotelroomBookings);
    TzvTableState state(rows);
    // A set-up may have a row for the whole stay and rows for parts of it, so only the whole key
    // (resource booking, set-up, from, to) names one row.
    state.Index(_TTableEMHotelroomBookings::kByResourceBookingRecIdHotelRoomPriceRecIdAllocateFrom);
    // Two desks storing one selection at once: under a lock of its whole key the second finds the
    // first's row and writes over it, as one desk after the other does.
    const std::vector<Variant> key{Variant(roomBookingId), Variant(selection.GetPriceRecID()),
                                   Variant(selection.GetFromDate()), Variant(selection.GetToDate())};
    std::string lockKey;
    for (const Variant& v : key) lockKey += v.ToString() + "/";
    auto write = [&] {
      WriteSelectionFields(rows, selection);
      rows.Post();
    };
    const bool found = !FindOrMakeUnderKeyLock(
        rows, lockKey,
        [&] {
          if (!rows.Findkey(key)) return false;
          rows.Edit();
          write();
          return true;
        },
        [&] {
          rows.Insert();
          write();
        });
    const int32_t rowId = I(rows, "RecordId");

    TzvTable& prices = Table(TCursor::ResourceBookingPrices);
    TzvTableState priceState(prices);
    if (found) {
      // The row's prices are replaced, never doubled.
      priceState.Index(kEMResourceBookingPricesByResourceBooking)
          .Range({Variant(roomBookingId), Variant(rowId)}, {Variant(roomBookingId), Variant(rowId)});
      prices.First();
      while (!prices.Eof()) prices.Delete();
      priceState.Restore();
    }
    const TResourceBookingPriceList& list = selection.BookingPriceList();
    for (int i = 0; i < list.Count(); ++i) {
      const TResourceBookingPrice& p = list.Get(i);
      prices.Insert();
      SetS(prices, "BookingNumber", bookingNumber);
      SetI(prices, "ResourceBookingRecID", roomBookingId);
      SetI(prices, "SubResourceBookingRecID", rowId);
      SetD(prices, "PriceWithoutTax", p.PriceWithoutTax);
      SetD(prices, "PriceWithTax", p.PriceWithTax);
      SetD(prices, "DateFrom", p.DateFrom);
      SetD(prices, "DateTo", p.DateTo);
      SetS(prices, "CurrencyCode", p.CurrencyCode);
      SetS(prices, "ItemCode", p.ItemCode);
      SetD(prices, "Exchange", p.Exchange);
      SetD(prices, "CurAmountWithTax", p.CurAmountWithTax);
      SetD(prices, "CurAmountWithoutTax", p.CurAmountWithoutTax);
      prices.Post();
    }
    selection.SetRecordId(rowId);
  });
}

void THotelServiceImpl::UpdateRoomBookingOptionSelection(THoteRoomBookingOptionSelection& selection) {
  if (!selection.Changed()) return;
  RunInTransaction(&fDb, [&] {
    bool found = false;
    {
      TzvTable& rows = Table(TCursor::HotelroomBookings);
      TzvTableState state(rows);
      state.Index(_TTableEMHotelroomBookings::kByRecordId);
      found = rows.Findkey({Variant(selection.GetRecordId())});
      if (found) {
        rows.Edit();
        WriteSelectionFields(rows, selection);
        rows.Post();
        selection.SetChangedFlag(false);
      }
    }
    // Deleted elsewhere: written again as a new row, with its prices.
    if (!found) AddRoomBookingOptionSelection(selection);
  });
}

void THotelServiceImpl::DeleteRoomBookingOptionSelection(int32_t recordId) {
  TzvTable& rows = Table(TCursor::HotelroomBookings);
  TzvTableState state(rows);
  state.Index(_TTableEMHotelroomBookings::kByRecordId);
  if (rows.Findkey({Variant(recordId)})) rows.Delete();
}

void THotelServiceImpl::PersistHoteRoomBookingOptionSelectionList(
    THoteRoomBookingOptionSelectionList& roomBookingSelectionList) {
  // What a failure gives back: each selection's record id and changed flag.
  struct TWas {
    THoteRoomBookingOptionSelection* Selection;
    int32_t RecordId;
    bool Changed;
  };
  std::vector<TWas> was;
  for (int i = 0; i < roomBookingSelectionList.Count(); ++i) {
    THoteRoomBookingOptionSelection& s = roomBookingSelectionList.GetSelection(i);
    was.push_back({&s, s.GetRecordId(), s.Changed()});
  }
  try {
    RunInTransaction(&fDb, [&] {
      const TIntegerList& deleted = roomBookingSelectionList.GetDeletedRecIds();
      for (int i = 0; i < deleted.Count(); ++i) DeleteRoomBookingOptionSelection(deleted.GetItem(i));
      for (int i = 0; i < roomBookingSelectionList.Count(); ++i) {
        THoteRoomBookingOptionSelection& s = roomBookingSelectionList.GetSelection(i);
        if (s.GetRecordId() == -1)
          AddRoomBookingOptionSelection(s);
        else
          UpdateRoomBookingOptionSelection(s);
      }
    });
  } catch (...) {
    for (const TWas& w : was) {
      w.Selection->SetRecordId(w.RecordId);
      w.Selection->SetChangedFlag(w.Changed);
    }
    throw;
  }
  // Deleted once: a second store must not delete again, nor hit a newer row on a freed id.
  roomBookingSelectionList.GetDeletedRecIds().Clear();
}

}  // namespace zv
