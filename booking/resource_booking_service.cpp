/*
 * Tells how many units of a resource group are free over a span, and books, cancels and
 * re-statuses rows of the resource booking table. BookResource and ReserveResource both end in
 * InternalBookResource, which checks the request, locks the group's row, compares free units with
 * the request, writes the row, then updates the master's link count and the main booking's dates.
 * A request that names a reservation goes through BookUsingReservation instead, which draws on the
 * reservation's block row. The methods share lazily opened table cursors, so a nested call can
 * move a cursor its caller is using. A record id or master of -1 means none.
 */
#include "booking/resource_booking_service.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "booking/booking_holds.h"
#include "booking/reservations.h"
#include "booking/resource_booking_rows.h"
#include "dataset/variant.h"
#include "engine/record_manager_call.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/misc_cons.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_resources.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_values.h"

namespace zv {

using namespace rbrow;

namespace {
// A request's dates must lie strictly above kNoDate to count as filled in. kEveryDate is the far
// end of the availability model and the starting value when the earliest date of a booking is
// sought.
constexpr double kNoDate = -699999;
constexpr double kEveryDate = 2147483647.0;

// Does not return, so the code after a failed check may rely on the condition that was checked.
[[noreturn]] void Fail(const char* text, std::initializer_list<FormatArg> args, int number) {
  throw EResourceBookingServiceException(zvFormatString(text, args, number));
}

// The request fields of a row (also of a block row's copy, which keeps its own channel id empty).
void WriteRequest(TzvTable& t, const TEMBookResourceRequest& r, bool withChannelId) {
  // ResourceBookingType is not among the fields written here. A caller that makes a block row, or
  // a row reaching outside its block, sets the type itself between the insert and the post.
  SetS(t, "BookingNumber", r.BookingNumber);
  SetD(t, "DateFrom", r.FromTime);
  SetD(t, "DateTo", r.ToTime);
  SetI(t, "EventType", r.EventType);
  SetI(t, "Options", r.TimeOption);
  SetI(t, "LabelColor", r.LabelColor);
  SetI(t, "ShowTimeAs", r.ShowTimeAs);
  SetI(t, "NumberOfResourcesReserved", r.NumberOfResourcesReserved);
  SetI(t, "NumberOfResourcesConfirmed", r.NumberOfResourcesConfirmed);
  SetI(t, "Status", r.Status);
  SetD(t, "ConfirmationDeadline", r.ConfirmationDeadline);
  SetS(t, "GroupId", r.ResourceTypeId);
  SetI(t, "ResourceType", r.ResourceLinkType);
  SetS(t, "ResourceLinkNumber", r.ResourceLinkNumber);
  SetS(t, "ResourceCode", r.ResourceId);
  SetI(t, "MaxResourceLinkCount", r.MaxResourceLinkCount);
  SetI(t, "ResourceLinkMasterRecId", r.MasterRecId);
  SetI(t, "ResourceOwnerRecId", r.ResourceOwnerRecId);
  SetI(t, "PriceRecId", r.PriceRecId);
  if (withChannelId) SetS(t, "ChannelManagerBookId", r.ChannelManagerBookId);
}

// Posts the row written from a request. The table gives a row that takes a group the group's
// calendar option and colour, which the request chose itself: they are set again.
void PostRequest(TzvTable& t, const TEMBookResourceRequest& r) {
  t.Post();
  // Most of the work is done if the first post left both values alone; the second edit and post
  // run only when the table replaced one of them. The row is current afterwards either way, so the
  // caller can read its RecordId.
  if (I(t, "Options") == r.TimeOption && I(t, "LabelColor") == r.LabelColor) return;
  t.Edit();
  SetI(t, "Options", r.TimeOption);
  SetI(t, "LabelColor", r.LabelColor);
  t.Post();
}

// A copy of the current block row over another span, holding `reserved`.
void AddBlockCopy(TzvTable& add, TzvTable& block, double from, double to, int32_t reserved) {
  // The dates, the reserved count and the row type are left out of the list because they are set
  // below. The caller has the block open in an edit that has already changed its dates and count,
  // so copying those would carry over the wrong span.
  std::vector<std::pair<std::string, Variant>> values;
  for (const char* name : {"BookingNumber", "EventType", "Options", "LabelColor", "ShowTimeAs",
                           "NumberOfResourcesConfirmed", "Status", "ConfirmationDeadline", "GroupId", "ResourceType",
                           "ResourceLinkNumber", "ResourceCode", "MaxResourceLinkCount", "ResourceLinkMasterRecId",
                           "ResourceOwnerRecId", "PriceRecId", "ValidTo", "MoveStartDateAfterValidtyEnd"})
    values.emplace_back(name, block.FieldByNameZv(name)->AsVariant());
  add.Insert();
  for (const auto& [name, value] : values) add.FieldByNameZv(name)->SetAsVariant(value);
  SetD(add, "DateFrom", from);
  SetD(add, "DateTo", to);
  SetI(add, "ResourceBookingType", kRowBlock);
  SetI(add, "NumberOfResourcesReserved", reserved);
  add.Post();
}

// Runs `change` with a waiting lock on the current row; the lock is let go and an open edit
// cancelled however it ends.
template <class F>
void UnderLock(TzvTable& t, F&& change) {
  // The record pointer is kept because the change may move the cursor, and the unlock must still
  // reach the row that was locked.
  const int32_t bookmark = t.Lock(lmS_WAIT_LOCK).RecPtr;
  TzvTableState guard;
  guard.OnExit([&t, bookmark] {
    // Cancels before unlocking, so no half-made edit outlives the lock when the change throws.
    // Rows the change posted through another cursor are not undone here; they depend on the
    // surrounding transaction.
    if (t.State() == dsEdit || t.State() == dsInsert) t.Cancel();
    t.UnLock(bookmark);
  });
  change();
}

}  // namespace

// One request together with the way it is to be booked, so that ordinary bookings and a
// reservation's own rows can share InternalBookResource.
struct TEMResourceBookingServiceTableImp::TArgs {
  TEMBookResourceRequest R;
  // When true, the request's BookingNumber is looked up among the reservations instead of the
  // bookings, a new row is marked kRowBlock, and the table's counter upkeep is switched off while
  // it is posted.
  bool ReservationRow = false;
};

TEMResourceBookingServiceTableImp::TEMResourceBookingServiceTableImp(TzvDefaultDatabase& db) : fDb(db) {}
TEMResourceBookingServiceTableImp::~TEMResourceBookingServiceTableImp() = default;

// Creates the table on first use and opens it again if it was closed. The slot owns the cursor and
// later calls return the same one, so the index, range and position are shared by the methods that
// use that slot.
TzvTable& TEMResourceBookingServiceTableImp::Table(std::unique_ptr<TzvTable>& slot, const TzvTableClassInfo& cls) {
  if (!slot) slot = fDb.Factory(&cls);
  if (!slot->Active()) slot->Open();
  return *slot;
}
TzvTable& TEMResourceBookingServiceTableImp::Groups() { return Table(fResourceGroupTable, k_TTableEMResourceGroupClass); }
TzvTable& TEMResourceBookingServiceTableImp::Resources() { return Table(fResourceTable, k_TTableEMResourceClass); }
TzvTable& TEMResourceBookingServiceTableImp::Bookings() {
  return Table(fResourceBookingsTable, k_TTableEMResourceBookingClass);
}
// A further cursor on the table that Bookings() opens. Separate cursors let a walk or lookup run
// while another row is current: linked rows are listed through Lookup, masters are counted through
// Lookup2, and the booking's span is gathered through Lookup3.
TzvTable& TEMResourceBookingServiceTableImp::Lookup() {
  return Table(fResourceBookingsLookupTable, k_TTableEMResourceBookingClass);
}
TzvTable& TEMResourceBookingServiceTableImp::Lookup2() {
  return Table(fResourceBookingsLookupTable2, k_TTableEMResourceBookingClass);
}
TzvTable& TEMResourceBookingServiceTableImp::Lookup3() {
  return Table(fResourceBookingsLookupTable3, k_TTableEMResourceBookingClass);
}

// Fills rec and answers true when the group exists; on false, rec is left as it was. With owner 0
// the range covers the group id alone, so the first matching row wins whichever owner it has.
bool TEMResourceBookingServiceTableImp::GetResourceGroupRec(const std::string& groupId, int32_t ownerRecordId,
                                                            TGroupRec& rec) {
  TzvTable& g = Groups();
  TzvTableState state(g);
  state.Index(_TTableEMResourceGroup::kByGroupIdAndOwner);
  if (ownerRecordId != 0)
    state.Range({Variant(groupId), Variant(ownerRecordId)}, {Variant(groupId), Variant(ownerRecordId)});
  else
    state.Range({Variant(groupId)}, {Variant(groupId)});
  g.First();
  // Checks the row again after the range, so a row of another group or owner is never answered.
  // StringMin is the comparison used here, not an exact one, so compare names the same way when
  // adding a check.
  if (g.Eof() || StringMin(S(g, "GroupId"), groupId) != 0) return false;
  if (ownerRecordId != 0 && I(g, "OwnerRecordId") != ownerRecordId) return false;
  rec.RecordId = I(g, "RecordId");
  rec.GroupId = S(g, "GroupId");
  rec.Description = S(g, "Description");
  rec.Count = I(g, "Count");
  rec.ResourceType = I(g, "ResourceType");
  rec.CalendarOptions = I(g, "CalendarOptions");
  rec.Color = I(g, "Color");
  rec.DatePeriodAvailability = B(g, "DatePeriodAvailability");
  rec.AllowOverBooking = B(g, "AllowOverBooking");
  rec.AllocateResource = B(g, "AllocateResource");
  return true;
}

// Visits the rows of one owner and key that overlap the window, in three walks so that the indexes
// on start and end can narrow the search. With window 10 to 12, a row 11 to 13 comes from the
// first walk, 8 to 11 from the second and 8 to 13 from the third. A row 8 to 10 only touches the
// window and is not visited. When visit answers false the whole search ends, not just the current
// walk.
void TEMResourceBookingServiceTableImp::OverlapSearch(TzvTable& t, int byFrom, int byTo, int32_t owner,
                                                      const std::string& key, double fromTime, double toTime,
                                                      const std::function<bool(TzvTable&)>& visit) {
  {
    TzvTableState state(t);
    state.Index(byFrom).Range({Variant(owner), Variant(key), Variant(fromTime)},
                              {Variant(owner), Variant(key), Variant(toTime)});
    for (t.First(); !t.Eof(); t.Next()) {
      const double from = D(t, "DateFrom"), to = D(t, "DateTo");
      // Takes rows that start in the window and reach its end or beyond, and rows lying strictly
      // inside. A row that starts exactly at fromTime and ends early is left to the second walk,
      // so it isn't visited twice.
      if (((from < toTime && to >= toTime) || (from > fromTime && to < toTime)) && !visit(t)) return;
    }
  }
  {
    TzvTableState state(t);
    state.Index(byTo).Range({Variant(owner), Variant(key), Variant(fromTime)},
                            {Variant(owner), Variant(key), Variant(toTime)});
    for (t.First(); !t.Eof(); t.Next()) {
      const double from = D(t, "DateFrom"), to = D(t, "DateTo");
      // The row with exactly the window's span was already met in the first walk and is excluded
      // here. Without that test its units would be counted double.
      if (from <= fromTime && to > fromTime && !(from == fromTime && to == toTime) && !visit(t)) return;
    }
  }
  TzvTableState state(t);
  state.Index(byTo).Range({Variant(owner), Variant(key), Variant(toTime)},
                          {Variant(owner), Variant(key), Variant(std::numeric_limits<double>::max())});
  // Only rows that stick out at both ends remain for this walk. Both comparisons are strict
  // because rows sharing an edge with the window were handled above.
  for (t.First(); !t.Eof(); t.Next())
    if (D(t, "DateFrom") < fromTime && D(t, "DateTo") > toTime && !visit(t)) return;
}

// Builds the availability model of one group: the capacity, either one fixed number or dated
// periods, and the overlapping booking rows. An unknown group throws here, while
// AvailableGivingBack answers 0 for one.
std::unique_ptr<TResourceGroupBookings> TEMResourceBookingServiceTableImp::GetResourceBookings(
    const std::string& resourceTypeId, double fromTime, double toTime, int32_t ownerRecordId) {
  int32_t capacity = 0;
  std::string description;
  bool dated = false;
  TGroupRec group;
  if (!resourceTypeId.empty()) {
    if (!GetResourceGroupRec(resourceTypeId, ownerRecordId, group))
      Fail("Forðaflokkur '%s' er ekki til í kerfinu", {resourceTypeId}, 3025337);
    capacity = group.Count;
    description = group.Description;
    dated = group.DatePeriodAvailability;
  } else {
    // With no group named, the capacity is the sum of Count over the owner's groups, or over the
    // groups of all owners when the owner is 0.
    TzvTable& g = Groups();
    TzvTableState state(g);
    state.Index(_TTableEMResourceGroup::kByOwnerAndGroupId);
    if (ownerRecordId != 0) state.Range({Variant(ownerRecordId)}, {Variant(ownerRecordId)});
    for (g.First(); !g.Eof(); g.Next()) capacity += I(g, "Count");
  }
  std::unique_ptr<TAvailabilityList> list;
  bool useTime = true;
  if (dated) {
    // A group with dated availability starts from 0 and gets its units from the periods added
    // below; its Count is not used.
    list = std::make_unique<TAvailabilityList>(0);
    TzvTable& a = Table(fResourceAvailabilityTable, k_TTableEMResourceAvailabilityClass);
    TzvTableState state(a);
    // Every period of the group counts that overlaps the window, also one that began before it.
    state.Index(_TTableEMResourceAvailability::kByGroupResourceOwnerFrom)
        .Range({Variant(resourceTypeId), Variant(std::string()), Variant(ownerRecordId)},
               {Variant(resourceTypeId), Variant(std::string()), Variant(ownerRecordId)});
    for (a.First(); !a.Eof(); a.Next()) {
      // Half-open overlap: for a window 10 to 12, a period 8 to 11 counts, while one from 7 to 10
      // ends as the window begins and does not.
      if (!(D(a, "DateFrom") < toTime && D(a, "DateTo") > fromTime)) continue;
      list->Add({D(a, "DateFrom"), D(a, "DateTo"), I(a, "OwnerRecordId"), S(a, "GroupId"), S(a, "ResourceCode"),
                 I(a, "Availability")});
    }
    useTime = group.CalendarOptions == 0;
  } else {
    list = std::make_unique<TAvailabilityList>(capacity);
  }
  auto result = std::make_unique<TResourceGroupBookings>(0, kEveryDate, resourceTypeId, description, std::move(list),
                                                         useTime);
  if (dated) result->AddQueryDates(fromTime, toTime);
  const std::string upper = UppercaseString(resourceTypeId);
  // The walk runs on the Bookings cursor. A caller that had a row current there should not rely on
  // it afterwards; InternalBookResource checks and finds its row again for this reason.
  OverlapSearch(Bookings(), kEMResourceBookingsByOwnerAndGroup, kEMResourceBookingsByGroupTo, ownerRecordId, resourceTypeId, fromTime, toTime,
                [&](TzvTable& t) {
                  // Rows that name a resource are left out, since the group's own row counts those
                  // units and adding both would use them up twice. Group names are compared in
                  // upper case, so a difference in letter case does not hide a booking.
                  if (S(t, "ResourceCode").empty() && UppercaseString(S(t, "GroupId")) == upper &&
                      I(t, "ResourceOwnerRecId") == ownerRecordId)
                    result->Add(FromRow(t));
                  return true;
                });
  return result;
}

int32_t TEMResourceBookingServiceTableImp::FreeOf(const std::string& group, double from, double to, int32_t owner) {
  return GetResourceBookings(group, from, to, owner)->GetAvailable(from, to);
}

int32_t TEMResourceBookingServiceTableImp::GetAvailable(const std::string& resourceTypeId, double fromTime,
                                                        double toTime, bool, int32_t ownerRecordId,
                                                        int32_t skipResourceResourceBookingRecId,
                                                        int32_t skipPriceId) {
  // The last argument, -1, means no count is given: the units handed back are read from the
  // skipped row itself.
  return AvailableGivingBack(resourceTypeId, fromTime, toTime, ownerRecordId, skipResourceResourceBookingRecId,
                             skipPriceId, -1);
}

// Free units of the group over the window, as if the skipped row gave its units back on the days
// it holds them. The window is cut at the row's start and end, each part is asked separately and
// the smallest answer counts. If the row holds 2 units from 10 to 12 and the window is 11 to 14,
// days 12 to 14 count as they are and 11 to 12 gets 2 added. With 1 free on the first part and 0
// on the second, the answer is min(1, 2) = 1.
int32_t TEMResourceBookingServiceTableImp::AvailableGivingBack(const std::string& resourceTypeId, double fromTime,
                                                               double toTime, int32_t ownerRecordId,
                                                               int32_t skipResourceResourceBookingRecId,
                                                               int32_t skipPriceId, int32_t givenBack) {
  TGroupRec group;
  // An unknown group has nothing free. Returning here also keeps GetResourceBookings from throwing
  // further down.
  if (!GetResourceGroupRec(resourceTypeId, ownerRecordId, group)) return 0;
  double skipFrom = 0, skipTo = 0;
  int32_t skipCount = 0;
  bool skipping = false;
  if (skipResourceResourceBookingRecId >= 1) {
    TzvTable& t = Lookup();
    TzvTableState state(t);
    state.Index(kEMResourceBookingsById);
    if (t.Findkey({Variant(skipResourceResourceBookingRecId)})) {
      skipping = true;
      skipFrom = D(t, "DateFrom");
      skipTo = D(t, "DateTo");
      skipCount = I(t, "NumberOfResourcesReserved");
      TzvTable& h = Table(fHotelroomBookingsTable, k_TTableEMHotelroomBookingsClass);
      TzvTableState hState(h);
      hState.Index(_TTableEMHotelroomBookings::kByResourceBookingRecIdHotelRoomPriceRecIdAllocateFrom);
      // If a selection row exists for the price and the same span, only its RoomCount is given
      // back, not the count of the whole booking row.
      if (h.Findkey({Variant(skipResourceResourceBookingRecId), Variant(skipPriceId), Variant(skipFrom),
                     Variant(skipTo)}))
        skipCount = I(h, "RoomCount");
      // A count given by the caller beats both numbers read from the tables. Zero is a real count
      // here; only a negative value means none was given.
      if (givenBack >= 0) skipCount = givenBack;
    }
  }
  // No id was given or its row is gone, so there is nothing to give back and the plain answer
  // holds.
  if (!skipping) return FreeOf(resourceTypeId, fromTime, toTime, ownerRecordId);
  int32_t best = std::numeric_limits<int32_t>::max();
  bool done = false;
  // The middle part starts as the row's own span and is narrowed below to what the window shares
  // with it.
  double midFrom = skipFrom, midTo = skipTo;
  if (fromTime < skipFrom) {
    if (toTime > skipFrom) {
      best = std::min(best, FreeOf(resourceTypeId, fromTime, skipFrom, ownerRecordId));
    } else {
      // The window ends before the row begins, or just as it begins. They share no days, so
      // nothing is given back and the middle part is skipped.
      best = std::min(best, FreeOf(resourceTypeId, fromTime, toTime, ownerRecordId));
      done = true;
    }
  } else if (fromTime > skipFrom) {
    midFrom = fromTime;
  }
  if (!done && toTime > skipTo) {
    if (fromTime < skipTo) {
      // The days after the row's end, where the row holds nothing and its units must not be added.
      best = std::min(best, FreeOf(resourceTypeId, skipTo, toTime, ownerRecordId));
    } else {
      // The window starts at or after the row's end, which again leaves no shared days.
      best = std::min(best, FreeOf(resourceTypeId, fromTime, toTime, ownerRecordId));
      done = true;
    }
  } else if (!done && toTime < skipTo) {
    midTo = toTime;
  }
  // Only the shared days get the row's units added, and the result still has to compete with the
  // parts before and after.
  if (!done) best = std::min(best, FreeOf(resourceTypeId, midFrom, midTo, ownerRecordId) + skipCount);
  return best;
}

TIOwnedResourceAvailabilityInfoArray TEMResourceBookingServiceTableImp::GetOwnedResourcesAvailability(
    int32_t ownerId, double fromTime, double toTime, bool, int32_t resourceGroupType) {
  struct TRow {
    int32_t RecordId, Color;
    std::string GroupId, Description;
  };
  // The groups are collected before their availability is read, because GetResourceBookings sets
  // its own index and range on the same Groups cursor and would disturb a walk still under way.
  std::vector<TRow> rows;
  {
    TzvTable& g = Groups();
    TzvTableState state(g);
    state.Index(_TTableEMResourceGroup::kByOwnerTypeAndGroupId);
    if (resourceGroupType == kEveryResourceGroupType)
      state.Range({Variant(ownerId)}, {Variant(ownerId)});
    else
      state.Range({Variant(ownerId), Variant(resourceGroupType)}, {Variant(ownerId), Variant(resourceGroupType)});
    for (g.First(); !g.Eof(); g.Next())
      if (B(g, "Active")) rows.push_back({I(g, "RecordId"), I(g, "Color"), S(g, "GroupId"), S(g, "Description")});
  }
  TIOwnedResourceAvailabilityInfoArray result;
  for (TRow& r : rows)
    result.push_back(std::make_shared<TOwnedResourceAvailability>(
        r.RecordId, r.GroupId, r.Description, GetResourceBookings(r.GroupId, fromTime, toTime, ownerId), r.Color));
  return result;
}

TIOwnedResourceAvailabilityInfoArray TEMResourceBookingServiceTableImp::GetOwnedResourcesAvailability(
    const std::string& ownerId, int32_t ownerType, double fromTime, double toTime, bool allowOverBooking,
    int32_t resourceGroupType) {
  // Turns the owner's number and type into a record id first, so an unknown owner throws instead
  // of giving an empty list.
  return GetOwnedResourcesAvailability(GetResourceOwnerRecId(ownerId, ownerType), fromTime, toTime, allowOverBooking,
                                       resourceGroupType);
}

int32_t TEMResourceBookingServiceTableImp::GetResourceOwnerRecId(const std::string& number, int32_t ownerType) {
  TzvTable& o = Table(fResourceOwnersTable, k_TTableEMResourceGroupOwnerClass);
  TzvTableState state(o);
  state.Index(_TTableEMResourceGroupOwner::kByNumber);
  // The number alone finds the owner and the type is compared afterwards, which lets the message
  // tell a missing owner from one of another type.
  if (!o.Findkey({Variant(number)})) Fail("Það er engin eigandi '%s' til í kerfinu", {number}, 3029523);
  if (I(o, "OwnerType") != ownerType)
    Fail("Það er engin eigandi '%s' af tegundinni '%s' til í kerfinu",
         {number, GetComboValuesByKey(kComboKeyEMOwnerType, ownerType)}, 3029522);
  return I(o, "RecordId");
}

// Answers whether a row other than ignoreRecordId holds the resource at some point in the window.
// A booking that ends just as the window begins does not count, as OverlapSearch passes over rows
// that only touch.
bool TEMResourceBookingServiceTableImp::IsResourceIsBooked(int32_t resourceOwnerRecId, const std::string& resourceId,
                                                           double fromTime, double toTime, int32_t ignoreRecordId) {
  bool found = false;
  OverlapSearch(Lookup(), kEMResourceBookingsByResourceFrom, kEMResourceBookingsByResourceTo, resourceOwnerRecId, resourceId, fromTime, toTime,
                [&](TzvTable& t) {
                  // The ignored row sets found to false and the search goes on; the first other
                  // row sets it to true and ends the search.
                  found = I(t, "RecordId") != ignoreRecordId;
                  return !found;
                });
  return found;
}

int32_t TEMResourceBookingServiceTableImp::BookResource(const TEMBookResourceRequest& request) {
  return InternalBookResource({request, false});
}

// Takes the same path as BookResource, but the request's BookingNumber must be that of a
// reservation and the new row becomes a block row.
int32_t TEMResourceBookingServiceTableImp::ReserveResource(const TEMBookResourceRequest& request) {
  return InternalBookResource({request, true});
}

// Makes bookings of one group take turns: the row lock is waited for and held until the
// transaction ends. If two desks want the last room, the second counts what is free only after the
// first has finished, and so sees its row. An empty or unknown group takes no lock and raises no
// error, so the caller has to check that the group exists.
void TEMResourceBookingServiceTableImp::LockGroupForBooking(int32_t owner, const std::string& groupId) {
  if (groupId.empty()) return;
  TzvTable& g = Groups();
  TzvTableState state(g);
  state.Index(_TTableEMResourceGroup::kByOwnerAndGroupId);
  if (!g.Findkey({Variant(owner), Variant(groupId)})) return;
  // A multiple lock: the service's group cursor may hold the lock of another group of the same
  // transaction (a booking of two room types).
  UnLockWhenTransactionEnds(g, g.Lock(lmM_WAIT_LOCK).RecPtr);
}

std::string TEMResourceBookingServiceTableImp::GroupOfResource(int32_t owner, const std::string& code) {
  // EMResourceExists leaves the shared resource table on the row it found, and the group is read
  // from there. An unknown resource gives an empty group, for which LockGroupForBooking does
  // nothing.
  return EMResourceExists(fDb, code, owner, false) ? S(fDb.SharedTable(IDTABLEEMRESOURCE), "Group") : std::string();
}

// Writes one request and returns the id of the row that holds it. The checks that need no table
// come first; the others run inside WriteHoldingBookings, after the group is locked, so that the
// free count can't be outdated by another booking of the group. The link count of the master and
// the dates of the main booking are updated last, from the row as written.
int32_t TEMResourceBookingServiceTableImp::InternalBookResource(const TArgs& a) {
  const TEMBookResourceRequest& r = a.R;
  if (r.BookingNumber.empty()) Fail("Það verður að fylla út bókunarnúmer", {}, 3024712);
  if (r.ResourceTypeId.empty() && r.ResourceId.empty()) Fail("Það verður að fylla út flokk eða forðanúmer", {}, 3024706);
  if (r.NumberOfResourcesConfirmed > r.NumberOfResourcesReserved)
    Fail("Staðfest má ekki vera hærra en frátekið", {}, 3024707);
  // A count below none would give the group's units to everyone else.
  if (r.NumberOfResourcesReserved < 0) Fail("Fjöldi má ekki vera minni en 0", {}, 3037428);
  // Written as a negated comparison so that a NaN date is refused too. An end equal to the start
  // passes the check below; only an earlier end is refused.
  if (!(r.FromTime > kNoDate)) Fail("Það verður að fylla út frá", {}, 3024713);
  if (!(r.ToTime > kNoDate)) Fail("Það verður að fylla út til", {}, 3024714);
  if (r.ToTime < r.FromTime) Fail("Til verður að vera eftir frá", {}, 3024708);

  int32_t result = 0;
  // The booking first, then its room type's row: what the booking holds and what is free are read
  // under both.
  TBookingHolds holds{.Numbers = {r.BookingNumber}};
  if (r.RecordId != -1) holds.ResourceBookings.push_back(r.RecordId);
  WriteHoldingBookings(fDb, holds, [&] {
    const int32_t owner = r.ResourceOwnerRecId;
    // A named resource is a single thing, so the request may ask for one unit of it at most.
    if (!r.ResourceId.empty() && r.NumberOfResourcesReserved > 1)
      Fail("Það er ekki hægt að bóka mörg eintök af sama forða", {}, 3024709);
    // Locks the group named in the request, or the group of the named resource when the request
    // gives no group.
    LockGroupForBooking(owner, !r.ResourceTypeId.empty() || r.ResourceId.empty() ? r.ResourceTypeId
                                                                                 : GroupOfResource(owner, r.ResourceId));
    // A reservation's block rows carry the reservation's number, which names no booking.
    const bool ownerOfNumber = a.ReservationRow ? ReservationExists(fDb, r.BookingNumber)
                                                : [&] {
                                                    TzvTable& b = Table(fBookingsTable, k_TTableEMBookingClass);
                                                    TzvTableState state(b);
                                                    state.Index(kEMBookingByNumber);
                                                    return b.Findkey({Variant(r.BookingNumber)});
                                                  }();
    if (!ownerOfNumber) Fail("Bókunarnúmer %s er ekki til", {r.BookingNumber}, 3024715);
    TGroupRec group;
    if (!r.ResourceTypeId.empty()) {
      TzvTable& g = Groups();
      TzvTableState state(g);
      state.Index(_TTableEMResourceGroup::kByOwnerAndGroupId);
      if (!g.Findkey({Variant(owner), Variant(r.ResourceTypeId)}))
        throw EResourceGroupDoesNotExists(zvFormatString("Flokkur %s er ekki til", {r.ResourceTypeId}, 3024716));
    }
    if (!r.ResourceId.empty()) {
      TzvTable& res = Resources();
      TzvTableState state(res);
      state.Index(_TTableEMResource::kByNumberAndOwner);
      if (!res.Findkey({Variant(r.ResourceId), Variant(owner)}))
        throw EResourceDoesNotExists(zvFormatString("Forði %s er ekki til", {r.ResourceId}, 3024717));
    }
    TzvTable& t = Bookings();
    t.SetIndexNumber(kEMResourceBookingsById);
    int32_t oldReserved = 0, oldMaster = -1;
    // Whether the row's own rooms stand in the count of the group the request books: a row of
    // rooms of that type (not a named room, which its group row counts).
    bool oldCounted = false, oldNamed = false;
    if (r.RecordId != -1) {
      if (!t.Findkey({Variant(r.RecordId)}))
        Fail("Það er engin forðabókun með færslunúmer %s til", {N(r.RecordId)}, 3024865);
      // Read before the row is overwritten. The old count is needed for the availability check,
      // and the old master tells CountInMaster whether the link is a new one.
      oldReserved = I(t, "NumberOfResourcesReserved");
      oldMaster = I(t, "ResourceLinkMasterRecId");
      oldNamed = !S(t, "ResourceCode").empty();
      // Owner and group must both match the request. A row moved from another group gives nothing
      // back to the new one, so the full number has to be free there.
      oldCounted = !oldNamed && I(t, "ResourceOwnerRecId") == owner &&
                   UppercaseString(S(t, "GroupId")) == UppercaseString(r.ResourceTypeId);
    }
    if (!r.ReservationNumber.empty()) {
      result = BookUsingReservation(a, r.RecordId != -1 ? oldReserved : 0);
    } else {
      // These defaults are the strict case: units are allocated and overbooking is refused. Hotel
      // rooms keep them whatever their group row says; other types take both settings from the
      // group.
      bool allowOverBooking = false, allocate = true;
      int32_t groupType = 0;
      std::string description;
      if (!r.ResourceTypeId.empty() && EMResourceGroupExists(fDb, r.ResourceTypeId, owner, false)) {
        TzvTable& g = fDb.SharedTable(IDTABLEEMRESOURCEGROUP);
        description = S(g, "Description");
        groupType = I(g, "ResourceType");
        if (groupType != kEMResourceTypeHotelRoom) {
          allowOverBooking = B(g, "AllowOverBooking");
          allocate = B(g, "AllocateResource");
        }
      }
      if (!r.ResourceTypeId.empty()) {
        // A row booked again gives back its own rooms only on the nights it holds them: moved to
        // other nights, or to another type, it must find them free there.
        int32_t free = oldCounted ? AvailableGivingBack(r.ResourceTypeId, r.FromTime, r.ToTime, owner, r.RecordId, -1,
                                                        oldReserved)
                                  : GetAvailable(r.ResourceTypeId, r.FromTime, r.ToTime, true, owner, -1, -1);
        if (oldNamed) free += oldReserved;
        // Refuses the request when fewer units are free than it asks for, for example 2 free and 3
        // wanted, and passes both numbers on to the exception. A group that allows overbooking, or
        // that doesn't allocate its resources, skips the refusal.
        if (allocate && !allowOverBooking && free < r.NumberOfResourcesReserved)
          throw ENotEnoughResourceTypeResourcesAvailableException(
              groupType == kEMResourceTypeHotelRoom ? kEMKindHotel : 0, r.ResourceTypeId, free,
              r.NumberOfResourcesReserved);
      }
      // The row being booked again is passed as the one to ignore, so that a change to its dates
      // or count does not collide with itself.
      if (!r.ResourceId.empty() && IsResourceIsBooked(owner, r.ResourceId, r.FromTime, r.ToTime, r.RecordId)) {
        const std::string resourceText = EMResourceDescription(fDb, r.ResourceId, owner);
        if (!resourceText.empty()) description += " - " + resourceText;
        if (groupType == kEMResourceTypeHotelRoom)
          throw EEMResourceNotAvailable(zvFormatString("Herbergið \"%s\" er bókað á tímabilinu", {description}, 3033065));
        throw EEMResourceNotAvailable(zvFormatString("Forðinn \"%s\" er bókaður á tímabilinu", {description}, 3031164));
      }
      // A block row belongs to a reservation, which has no booking's counters or span to keep.
      TzvTableState counters;
      counters.Switch(static_cast<_TTableEMResourceBooking&>(t).UpdateMasterTableCounters, !a.ReservationRow);
      t.SetIndexNumber(kEMResourceBookingsById);
      if (r.RecordId == -1) {
        t.Insert();
        if (a.ReservationRow) SetI(t, "ResourceBookingType", kRowBlock);
      } else {
        // The availability check above walked this same cursor, so the row is found again unless
        // it is still current. Editing without this could overwrite another booking.
        if (I(t, "RecordId") != r.RecordId && !t.Findkey({Variant(r.RecordId)}))
          Fail("Fann ekki aftur forðabókunarfærslu með færslunúmer %s", {N(r.RecordId)}, 3025062);
        t.Edit();
      }
      WriteRequest(t, r, true);
      PostRequest(t, r);
      result = I(t, "RecordId");
      MoveLinkedRowsToNewMaster(r, result);
    }
    // Runs for both ways of booking, after the row is written, and throws when the master is
    // already full.
    CountInMaster(r, oldMaster);
    // Comes last because it reads the rows of the booking back from the table, the new one
    // included.
    FitMainBookingDates(r.BookingNumber, owner);
  });
  return result;
}

// The rows linked to the row a booking replaced follow the new row: its id as their master, its span.
void TEMResourceBookingServiceTableImp::MoveLinkedRowsToNewMaster(const TEMBookResourceRequest& r, int32_t newId) {
  // A row edited in place keeps its id, so its linked rows already point to it. Only a replacement
  // by a row with another id leaves links to move.
  if (r.OldRecordId <= 0 || r.OldRecordId == r.RecordId) return;
  // The ids are gathered first because the edit below rewrites ResourceLinkMasterRecId, a field of
  // the index being walked; a changed row would drop out of the range during the walk.
  std::vector<int32_t> children;
  {
    TzvTable& l = Lookup();
    TzvTableState state(l);
    state.Index(kEMResourceBookingsByBookingAndMaster)
        .Range({Variant(r.BookingNumber), Variant(r.OldRecordId)}, {Variant(r.BookingNumber), Variant(r.OldRecordId)});
    for (l.First(); !l.Eof(); l.Next()) children.push_back(I(l, "RecordId"));
  }
  auto& shared = static_cast<_TTableEMResourceBooking&>(fDb.SharedTable(IDTABLEEMRESOURCEBOOKING));
  for (int32_t id : children) {
    if (!shared.GotoRecord(id)) continue;
    shared.Edit();
    SetI(shared, "ResourceLinkMasterRecId", newId);
    SetD(shared, "DateFrom", r.FromTime);
    SetD(shared, "DateTo", r.ToTime);
    shared.Post();
  }
}

// A row linked to a master row counts in the master's link count, which its maximum bounds.
void TEMResourceBookingServiceTableImp::CountInMaster(const TEMBookResourceRequest& r, int32_t oldMaster) {
  // A master of -1 means the row stands alone and there is nothing to count.
  if (r.MasterRecId == -1) return;
  TzvTable& m = Lookup2();
  TzvTableState state(m);
  state.Index(kEMResourceBookingsById);
  if (!m.Findkey({Variant(r.MasterRecId)})) Fail("Hópforðabókun %s finnst ekki", {N(r.MasterRecId)}, 3025041);
  // Counts a new row or one that has come to this master from elsewhere. A row booked again under
  // the same master is already in the count, and adding it once more would fill the master too
  // early.
  if (r.RecordId == -1 || oldMaster != r.MasterRecId) {
    const int32_t count = I(m, "ResourceLinkCount") + 1;
    const int32_t most = I(m, "MaxResourceLinkCount");
    // A maximum of -1 sets no bound. Otherwise the count after adding must not pass it: with a
    // maximum of 2 and 2 rows linked, the count would be 3 and the request is refused.
    if (most != -1 && most < count) {
      std::string text = zvFormatString("Það er ekki hægt að úthluta fleiri en %s", {N(most)}, 3025040);
      if (!r.ResourceTypeId.empty()) {
        text += " " + zvFormatString("fyrir flokkinn %s", {r.ResourceTypeId}, 3032222);
        if (!r.ResourceId.empty()) text += " " + zvFormatString("og fyrir forðann %s", {r.ResourceId}, 3032223);
      } else if (!r.ResourceId.empty()) {
        text += " " + zvFormatString("fyrir forðann %s", {r.ResourceId}, 3032224);
      }
      throw EResourceBookingServiceException(text);
    }
    m.Edit();
    SetI(m, "ResourceLinkCount", count);
    AsRowOfItsBooking(m, [&] { m.Post(); });
  }
}

// Books a request out of a reservation's block. The block row shrinks to the days it shares with
// the request and gives up the units, copies keep its other days as they were, and a new row is
// added for the booking. For a block 10 to 15 holding 5 and a new request 12 to 17 for 3, the
// block becomes 12 to 15 with 2, a copy keeps 10 to 12 with 5, and 15 to 17 must have 3 free in
// the group.
int32_t TEMResourceBookingServiceTableImp::BookUsingReservation(const TArgs& a, int32_t oldReserved) {
  const TEMBookResourceRequest& r = a.R;
  const int32_t owner = r.ResourceOwnerRecId;
  // The block has its own cursor because its edit stays open while GetAvailable walks the Bookings
  // cursor, and it must not be moved in the meantime.
  TzvTable& block = Table(fResourceBookingsTable_KEY19, k_TTableEMResourceBookingClass);
  // The first block row of the reservation, owner and group (exactly), by start, that reaches past
  // the request's start: a block that starts before the request and holds it counts too.
  bool found = false;
  {
    block.SetIndexNumber(kEMResourceBookingsByKindAndBooking);
    block.SetRange({Variant(kRowBlock), Variant(r.ReservationNumber), Variant(owner), Variant(r.ResourceTypeId)},
                   {Variant(kRowBlock), Variant(r.ReservationNumber), Variant(owner), Variant(r.ResourceTypeId)});
    for (block.First(); !block.Eof(); block.Next()) {
      if (S(block, "GroupId") != r.ResourceTypeId) continue;
      // A block that ends exactly when the request starts shares no time with it and is passed
      // over.
      if (D(block, "DateTo") <= r.FromTime) continue;
      found = true;
      break;
    }
  }
  // A number whose blocks do not meet the request books nothing; that is said, not passed over.
  if (!found) {
    block.CancelRange();
    // Tells an unknown reservation number from a known one with no block for this group at that
    // time, so the caller gets a different exception for each.
    if (!ReservationExists(fDb, r.ReservationNumber))
      throw EReservationDoesNotExist(
          zvFormatString("Frátekt/blokkbókun %s er ekki til", {r.ReservationNumber}, 3030176));
    throw EReservationResourceDateMismatch(
        zvFormatString("Frátekt/blokkbókun er ekki á sama tímabili og bókunarbeiðni", {}, 3030174));
  }
  std::unique_ptr<TEMReservation> reservation = LoadReservation(fDb, r.ReservationNumber);
  if (r.ToTime <= reservation->GetFromDate() || reservation->ToDate <= r.FromTime)
    throw EReservationResourceDateMismatch(
        zvFormatString("Frátekt/blokkbókun er ekki á sama tímabili og bókunarbeiðni", {}, 3030174));
  if (reservation->ResourceGroupOwnerId != owner)
    throw EReservationResourceOwnerMismatch(
        zvFormatString("Forðaeigandi í frátekt/blokkbókun er ekki sami og í bókunarbeiðni", {}, 3030175));

  auto& add = static_cast<_TTableEMResourceBooking&>(Table(fResourceBookingsTable_Add, k_TTableEMResourceBookingClass));
  // The block and its parts belong to the reservation: no booking's counters or span to keep.
  TzvTableState counters;
  counters.Switch(static_cast<_TTableEMResourceBooking&>(block).UpdateMasterTableCounters, false)
      .Switch(add.UpdateMasterTableCounters, false);
  // Taken before the edit below puts the shared span into the same fields; the copies of the
  // remaining days and the new row's type depend on the original span.
  const double blockFrom = D(block, "DateFrom"), blockTo = D(block, "DateTo");
  const int32_t requested = r.NumberOfResourcesReserved - oldReserved;
  // The block serves the request only over the days both hold; its days outside the request keep
  // what it held, and the request's days outside the block are booked like any other.
  const double overlapFrom = std::max(blockFrom, r.FromTime), overlapTo = std::min(blockTo, r.ToTime);
  // The row is ordinary only when the block covers the whole request. With a block 10 to 15, a
  // request 11 to 13 gives kRowOrdinary and 13 to 17 gives kRowOutsideBlock.
  const int32_t newType = blockFrom <= r.FromTime && blockTo >= r.ToTime ? kRowOrdinary : kRowOutsideBlock;
  UnderLock(block, [&] {
    // Read under the lock, so two requests drawing on the same block can't both spend the same
    // units.
    const int32_t held = I(block, "NumberOfResourcesReserved");
    const int32_t shortfall = held >= requested ? 0 : requested - held;
    block.Edit();
    SetI(block, "NumberOfResourcesReserved", held >= requested ? held - requested : 0);
    SetD(block, "DateFrom", overlapFrom);
    SetD(block, "DateTo", overlapTo);
    // Each copy keeps the full count held before this request, since the request uses none of
    // those days. A side on which the block does not stick out gets no copy.
    if (blockFrom < overlapFrom) AddBlockCopy(add, block, blockFrom, overlapFrom, held);
    if (overlapTo < blockTo) AddBlockCopy(add, block, overlapTo, blockTo, held);
    if (shortfall > 0) {
      // What the block held serves the request: the group need only have the shortfall free.
      const int32_t free = GetAvailable(r.ResourceTypeId, overlapFrom, overlapTo, true, owner, -1, -1);
      // The block's edit is not posted yet, so its stored row still takes up its units in the free
      // count. That is why held is added in the message: with 2 held, 0 free and 3 requested, it
      // reports 2 available of 3.
      if (free < shortfall)
        throw ENotEnoughResourceTypeResourcesAvailableException(r.ResourceTypeId, free + held, requested);
    }
    // No block holds those days: the group must have the whole request free.
    const std::pair<double, double> outside[] = {{r.FromTime, overlapFrom}, {overlapTo, r.ToTime}};
    for (const auto& [from, to] : outside) {
      // A side on which the request does not reach past the block gives an empty span, such as 11
      // to 11, and needs no check.
      if (!(from < to)) continue;
      const int32_t free = GetAvailable(r.ResourceTypeId, from, to, true, owner, -1, -1);
      if (free < requested) throw ENotEnoughResourceTypeResourcesAvailableException(r.ResourceTypeId, free, requested);
    }
    // Posted only after the checks have passed. If one throws, UnderLock cancels this edit and the
    // block row stays as it was.
    block.Post();
  });
  block.CancelRange();
  // Counter upkeep has to be back on before the insert: the block and its copies belong to the
  // reservation, but the row added next belongs to the booking and must count there.
  counters.Restore();
  add.Insert();
  WriteRequest(add, r, true);
  SetI(add, "ResourceBookingType", newType);
  PostRequest(add, r);
  return I(add, "RecordId");
}

// Sets the main booking's dates to the earliest start and latest end among the rows found for it,
// so rows 10 to 12 and 11 to 15 give 10 to 15. A number that names no booking changes nothing,
// which covers the rows of a reservation.
void TEMResourceBookingServiceTableImp::FitMainBookingDates(const std::string& bookingNumber, int32_t ownerRecId) {
  if (!EMBookingExists(fDb, bookingNumber, false)) return;
  double low = kEveryDate, high = 0;
  bool any = false;
  {
    TzvTable& l = Lookup3();
    TzvTableState state(l);
    state.Index(kEMResourceBookingsByBooking)
        .Range({Variant(bookingNumber), Variant(ownerRecId), Variant(std::string())},
               {Variant(bookingNumber), Variant(ownerRecId), Variant(std::string())});
    for (l.First(); !l.Eof(); l.Next()) {
      any = true;
      low = std::min(low, D(l, "DateFrom"));
      high = std::max(high, D(l, "DateTo"));
    }
  }
  // With no rows left there is no span to take, and the booking keeps the dates it has. Going on
  // would write the starting values of low and high.
  if (!any) return;
  TzvTable& b = fDb.SharedTable(IDTABLEEMBOOKING);
  // Asked again to put the shared booking table on this booking just before its dates are compared
  // and edited; the walk above came in between.
  if (!EMBookingExists(fDb, bookingNumber, false)) return;
  // Skips the write when the span is unchanged, so the booking is not posted for nothing.
  if (D(b, "DateFrom") == low && D(b, "DateTo") == high) return;
  RunInTransaction(&fDb, [&] {
    b.Edit();
    SetD(b, "DateFrom", low);
    SetD(b, "DateTo", high);
    b.Post();
  });
}

// Deletes one resource booking row. A linked row also leaves its master's link count; a row with
// no master takes the rows linked to it along, and the main booking's dates are then fitted to
// what remains. An unknown id or a missing master throws.
void TEMResourceBookingServiceTableImp::CancelResourceBooking(int32_t resourceBookingId) {
  TzvTable& t = Bookings();
  // A failed cancel is rolled back and said: a cancel that looks done must be done.
  WriteHoldingBookings(fDb, {.ResourceBookings = {resourceBookingId}}, [&] {
    // Used more than once, because the row is read first to learn its group and again after the
    // lock, and the work in between may move the cursor.
    auto find = [&] {
      t.SetIndexNumber(kEMResourceBookingsById);
      if (!t.Findkey({Variant(resourceBookingId)}))
        Fail("Það er engin forðabókun með þessu númeri %s", {N(resourceBookingId)}, 3024883);
    };
    find();
    // Under the lock of the row's group, as a booking takes it, and from the row as it stands under
    // it: two desks cancelling rooms of one master each take the master's link count as the other
    // left it.
    const std::string code = S(t, "ResourceCode");
    LockGroupForBooking(I(t, "ResourceOwnerRecId"), !S(t, "GroupId").empty() || code.empty()
                                                        ? S(t, "GroupId")
                                                        : GroupOfResource(I(t, "ResourceOwnerRecId"), code));
    find();
    // Kept in variables because they are needed after the delete, when the row can no longer be
    // read.
    const int32_t master = I(t, "ResourceLinkMasterRecId");
    const std::string bookingNumber = S(t, "BookingNumber");
    const int32_t owner = I(t, "ResourceOwnerRecId");
    if (master != -1) {
      TzvTable& m = Lookup2();
      TzvTableState state(m);
      state.Index(kEMResourceBookingsById);
      if (!m.Findkey({Variant(master)})) Fail("Hópforðabókun %s finnst ekki", {N(master)}, 3025042);
      m.Edit();
      SetI(m, "ResourceLinkCount", I(m, "ResourceLinkCount") - 1);
      AsRowOfItsBooking(m, [&] { m.Post(); });
    }
    // The delete acts on whatever row is current, so the cursor must stand on the requested row
    // before it.
    if (I(t, "RecordId") != resourceBookingId) find();
    AsRowOfItsBooking(t, [&] { t.Delete(); });
    if (master == -1) {
      // Collected before deleting, so that no row is removed from under the walk. The booking
      // number saved above is needed because the master row is already gone.
      std::vector<int32_t> children;
      {
        TzvTable& l = Lookup();
        TzvTableState state(l);
        state.Index(kEMResourceBookingsByBookingAndMaster)
            .Range({Variant(bookingNumber), Variant(resourceBookingId)}, {Variant(bookingNumber), Variant(resourceBookingId)});
        for (l.First(); !l.Eof(); l.Next()) children.push_back(I(l, "RecordId"));
      }
      t.SetIndexNumber(kEMResourceBookingsById);
      // A linked row that is no longer there is skipped, and the rest are still deleted.
      for (int32_t id : children)
        if (t.Findkey({Variant(id)})) AsRowOfItsBooking(t, [&] { t.Delete(); });
      FitMainBookingDates(bookingNumber, owner);
    }
  });
}

// Sets the status and the fields that go with it. Reserved takes the given deadline and clears the
// confirmed count; confirmed clears the deadline and confirms as many units as are reserved, so a
// row with 4 reserved gets 4 confirmed. Another status changes only the Status field, and the
// deadline argument is then ignored.
void TEMResourceBookingServiceTableImp::UpdateResourceBookingReservationStatus(int32_t resourceBookingId,
                                                                               int32_t status,
                                                                               double confirmationDeadline) {
  TzvTable& t = Bookings();
  // The confirmed count is the row's reserved count as it stands under the booking's hold.
  WriteHoldingBookings(fDb, {.ResourceBookings = {resourceBookingId}}, [&] {
    t.SetIndexNumber(kEMResourceBookingsById);
    if (!t.Findkey({Variant(resourceBookingId)}))
      Fail("Það er engin bókun númer '%s' í kerfinu", {N(resourceBookingId)}, 3025308);
    t.Edit();
    SetI(t, "Status", status);
    if (status == kEMReservationReserved) {
      SetD(t, "ConfirmationDeadline", confirmationDeadline);
      SetI(t, "NumberOfResourcesConfirmed", 0);
    } else if (status == kEMReservationConfirmed) {
      SetD(t, "ConfirmationDeadline", 0);
      SetI(t, "NumberOfResourcesConfirmed", I(t, "NumberOfResourcesReserved"));
    }
    AsRowOfItsBooking(t, [&] { t.Post(); });
  });
}

}  // namespace zv
