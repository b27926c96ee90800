/*
 * Keeps one index row per day of a booking or resource booking. Two overloads of InsertUpdateIndex
 * turn a resource booking record or a booking span into plain arguments for the third, which walks
 * the days and writes the rows. The rebuild reads an owner's resource bookings first and hotel
 * bookings second and sends both down the same path inside one transaction. Tables are opened at
 * first use and kept for the life of the object, so methods that need another index or range set
 * it through a TzvTableState in their own scope.
 */
#include "booking/booking_index_utils.h"

#include <limits>

#include "booking/services_registry.h"
#include "dataset/variant.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/base/base_transaction.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_ops.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_ports.h"
#include "tables/em/em_resources.h"

namespace zv {

namespace {

std::string Shown(double value) { return DateTimeToString(value, ""); }

// Deletes every row of the current range.
void BookingIndexUtilsDeleteRange(TzvTable& t) {
  // Delete leaves the cursor on the following row, so the loop has no Next; adding one would pass
  // over every second row.
  t.First();
  while (!t.Eof()) t.Delete();
}

}  // namespace

TBookingIndexUtils::TBookingIndexUtils(TzvDefaultDatabase& database) : fDatabase(database) {}

// The table passed in is borrowed: fOwnIndex stays empty, so the destructor leaves it alone and
// Index() opens nothing.
TBookingIndexUtils::TBookingIndexUtils(TzvDefaultDatabase& database, _TTableEMBookingIndex& index)
    : fDatabase(database), fTableEMBookingIndex(&index) {}

// Defined here because the header only forward-declares the table types, and unique_ptr needs the
// complete type to delete its table.
TBookingIndexUtils::~TBookingIndexUtils() = default;

_TTableEMBookingIndex& TBookingIndexUtils::Index() {
  // The pointer is set either by the second constructor or by the first call here, and both cases
  // are served from it afterwards.
  if (!fTableEMBookingIndex) {
    fOwnIndex = std::make_unique<_TTableEMBookingIndex>(&fDatabase);
    fOwnIndex->Open();
    fTableEMBookingIndex = fOwnIndex.get();
  }
  return *fTableEMBookingIndex;
}

// The number picks the table class and counts only while the slot is empty, so each call must pair
// a slot with its own number: 0 for bookings, 1 for resource bookings, 2 for resource group
// owners.
TzvTable& TBookingIndexUtils::Opened(std::unique_ptr<TzvTable>& table, int which) {
  if (!table) {
    if (which == 0)
      table = std::make_unique<_TTableEMBooking>(&fDatabase);
    else if (which == 1)
      table = std::make_unique<_TTableEMResourceBooking>(&fDatabase);
    else
      table = std::make_unique<_TTableEMResourceGroupOwner>(&fDatabase);
    table->Open();
  }
  return *table;
}

int32_t TBookingIndexUtils::InsertUpdateIndex(int32_t ownerRecId, const std::string& ownerNumber,
                                              int32_t indexBookingType, const std::string& bookingNumber,
                                              int32_t bookingRecId, int32_t resourceBookingRecId,
                                              const std::string& groupId, const std::string& resourceCode,
                                              double dateFrom, double dateTo, int32_t reserved) {
  _TTableEMBookingIndex& t = Index();
  EMBookingIndexObject& o = t.Obj();
  int32_t count = 0;
  // The day keeps the time of dateFrom and is part of the search key. From 45000.5 to 45002.5
  // gives rows for 45000.5, 45001.5 and 45002.5; with dateTo 45002.25 the last is past the end and
  // two remain. When dateTo lies before dateFrom nothing is written and the answer is 0.
  for (double day = dateFrom; day <= dateTo; day += 1) {
    bool found;
    // Booking rows carry resource booking id 0, so that id cannot tell them apart and the booking
    // number takes its place in the key.
    if (indexBookingType == kEMIbtBooking) {
      t.SetIndexNumber(_TTableEMBookingIndex::kByOwnerKindBookingDay);
      found = t.Findkey({Variant(ownerRecId), Variant(kEMIbtBooking), Variant(bookingNumber), Variant(day)});
    } else {
      t.SetIndexNumber(_TTableEMBookingIndex::kByOwnerKindResourceBookingDay);
      found = t.Findkey({Variant(ownerRecId), Variant(indexBookingType), Variant(resourceBookingRecId), Variant(day)});
    }
    if (found) {
      // A row that exists keeps its other fields; only Reserved is written again below.
      t.Edit();
    } else {
      ++count;
      t.Insert();
      o.ResourceBookingRecId->SetAsInteger(resourceBookingRecId);
      o.ResourceOwnerRecId->SetAsInteger(ownerRecId);
      o.ResourceOwnerNumber->SetAsString(ownerNumber);
      o.IndexBookingType->SetAsInteger(indexBookingType);
      o.GroupId->SetAsString(groupId);
      o.ResourceCode->SetAsString(resourceCode);
      o.DateFrom->SetAsFloat(dateFrom);
      o.DateTo->SetAsFloat(dateTo);
      o.DateIndex->SetAsFloat(day);
      o.BookingNumber->SetAsString(bookingNumber);
      o.BookingRecID->SetAsInteger(bookingRecId);
    }
    o.Reserved->SetAsInteger(reserved);
    t.Post();
  }
  return count;
}

int32_t TBookingIndexUtils::InsertUpdateIndex(TzvTable& rb) {
  auto text = [&](const char* name) { return rb.FieldByNameZv(name)->AsString(); };
  const std::string resourceCode = text("ResourceCode");
  const std::string bookingNumber = text("BookingNumber");
  const int32_t owner = rb.FieldByNameZv("ResourceOwnerRecId")->AsInteger();
  // An empty resource code marks a booking of a group rather than of one resource, and that choice
  // decides the kind the rows are searched and stored under. The arguments are read from the
  // record the table stands on, which this method does not move.
  return InsertUpdateIndex(
      owner, GetEMMasterResourceGroupOwnerNumber(fDatabase, owner, kEMOwnerTypeHotel, false),
      resourceCode.empty() ? kEMIbtResourceGroupBooking : kEMIbtResourceBooking, bookingNumber,
      GetEMBookingID(fDatabase, bookingNumber), rb.FieldByNameZv("RecordId")->AsInteger(), text("GroupId"),
      resourceCode, rb.FieldByNameZv("DateFrom")->AsFloat(), rb.FieldByNameZv("DateTo")->AsFloat(),
      rb.FieldByNameZv("NumberOfResourcesReserved")->AsInteger());
}

int32_t TBookingIndexUtils::InsertUpdateIndex(const TEMBookingSpan& booking) {
  // The span brings the owner's number only, while the rows are keyed by the owner's record id, so
  // the id is looked up first.
  const int32_t owner = GetEMMasterResourceGroupOwnerId(fDatabase, booking.OwnerNumber, kEMOwnerTypeHotel, false);
  return InsertUpdateIndex(owner, booking.OwnerNumber, kEMIbtBooking, booking.BookingNumber, booking.RecordId,
                           0, "", "", booking.DateFrom, booking.DateTo, 0);
}

void TBookingIndexUtils::DeleteBookingIndexes(const std::string& bookingNumber) {
  TzvTable& t = Index();
  TzvTableState state(t);
  // The range must be in place before the delete loop runs, since the loop removes whatever the
  // table currently shows.
  state.Index(kEMBookingIndexByNumber).Range({Variant(bookingNumber), Variant(0)}, {Variant(bookingNumber), Variant(0)});
  BookingIndexUtilsDeleteRange(t);
}

void TBookingIndexUtils::DeleteResourceBookingIndexes(int32_t resourceBookingRecId) {
  TzvTable& t = Index();
  TzvTableState state(t);
  state.Index(_TTableEMBookingIndex::kByResourceBooking).Range({Variant(resourceBookingRecId)}, {Variant(resourceBookingRecId)});
  BookingIndexUtilsDeleteRange(t);
}

void TBookingIndexUtils::RebuildIndexes(double dateFromFrom, double dateFromTo, int32_t ownerRecId,
                                        int32_t& insertCount, int32_t& updateCount) {
  insertCount = 0;
  updateCount = 0;
  const std::string ownerNumber =
      GetEMMasterResourceGroupOwnerNumber(fDatabase, ownerRecId, kEMOwnerTypeHotel, false);
  // The two counters have different units: insertCount adds up day rows, updateCount adds up
  // bookings. A three-day booking with one new day adds 1 to insertCount; one with no new day adds
  // 1 to updateCount.
  auto count = [&](int32_t inserted) {
    if (inserted < 1)
      ++updateCount;
    else
      insertCount += inserted;
  };
  // Both phases share the transaction, so an error in the hotel bookings also takes back the rows
  // written for the resource bookings.
  RunInTransaction(&fDatabase, [&] {
    {
      TzvTable& rb = Opened(fTableEMResourceBooking, 1);
      TzvTableState state(rb);
      // The index leads with the date, so the range holds other owners' rows that start inside the
      // window; only the owner's own are indexed under it.
      state.Index(kEMResourceBookingsByDateFrom)
          .Range({Variant(dateFromFrom), Variant(ownerRecId)}, {Variant(dateFromTo), Variant(ownerRecId)});
      // The estimate covers the whole range, other owners' rows included, so fewer ticks than this
      // may follow.
      if (OnSetTickCount) OnSetTickCount(rb.EstimatedRecordCount());
      for (rb.First(); !rb.Eof(); rb.Next()) {
        if (rb.FieldByNameZv("ResourceOwnerRecId")->AsInteger() != ownerRecId) continue;
        // The tick comes before the write: on false this booking is not indexed, the rows already
        // written stay, and the run goes on with the hotel bookings.
        if (!Tick(rb.FieldByNameZv("BookingNumber")->AsString() + " " + Shown(rb.FieldByNameZv("DateFrom")->AsFloat()) +
                      " - " + Shown(rb.FieldByNameZv("DateTo")->AsFloat()),
                  false))
          break;
        count(InsertUpdateIndex(rb));
      }
    }
    Tick("", true);
    {
      TzvTable& b = Opened(fTableEMBooking, 0);
      TzvTableState state(b);
      // Kind and owner number are equal at both ends and the date comes last, so the range holds
      // this owner's rows alone and needs no check like the one above.
      state.Index(kEMBookingByKindOwnerFrom)
          .Range({Variant(kEMKindHotel), Variant(ownerNumber), Variant(dateFromFrom)},
                 {Variant(kEMKindHotel), Variant(ownerNumber), Variant(dateFromTo)});
      if (OnSetTickCount) OnSetTickCount(b.EstimatedRecordCount());
      for (b.First(); !b.Eof(); b.Next()) {
        const double from = b.FieldByNameZv("DateFrom")->AsFloat(), to = b.FieldByNameZv("DateTo")->AsFloat();
        const std::string number = b.FieldByNameZv("BookingNumber")->AsString();
        if (!Tick(number + " " + Shown(from) + " - " + Shown(to), false)) break;
        count(InsertUpdateIndex(ownerRecId, ownerNumber, kEMIbtBooking, number,
                                b.FieldByNameZv("RecordId")->AsInteger(), 0, "", "", from, to, 0));
      }
    }
  });
  // Sent once the transaction has returned; an exception from it leaves this last tick out.
  Tick("", true);
}

void TBookingIndexUtils::RebuildIndexes(double dateFromFrom, double dateFromTo, int32_t ownerRecId) {
  int32_t inserted = 0, updated = 0;
  RebuildIndexes(dateFromFrom, dateFromTo, ownerRecId, inserted, updated);
}

void TBookingIndexUtils::RebuildIndexes(double dateFromFrom, double dateFromTo, int32_t& insertCount,
                                        int32_t& updateCount) {
  // The owner ids are collected before any rebuild starts, so the owner table's index and position
  // are released and no cursor has to survive the transactions that follow.
  std::vector<int32_t> owners;
  {
    TzvTable& t = Opened(fTableEMResourceGroupOwner, 2);
    TzvTableState state(t);
    state.Index(_TTableEMResourceGroupOwner::kByRecordId);
    for (t.First(); !t.Eof(); t.Next()) owners.push_back(t.FieldByNameZv("RecordId")->AsInteger());
  }
  // Each call sets both counters to zero first. With no owners there is no call, and they keep the
  // values the caller gave them.
  for (int32_t owner : owners) RebuildIndexes(dateFromFrom, dateFromTo, owner, insertCount, updateCount);
}

void TBookingIndexUtils::RebuildIndexes(double dateFromFrom, double dateFromTo) {
  int32_t inserted = 0, updated = 0;
  RebuildIndexes(dateFromFrom, dateFromTo, inserted, updated);
}

}  // namespace zv
