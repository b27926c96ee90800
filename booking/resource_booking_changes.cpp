// The resource booking service's queries on single bookings, the checks of a move, moving a
// booking and changing a group booking's count or dates.
#include <algorithm>
#include <cmath>
#include <set>

#include "booking/booking_holds.h"
#include "booking/resource_booking_rows.h"
#include "booking/resource_booking_service.h"
#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_format.h"
#include "foundation/format.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_ops.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_resource_booking_ops.h"
#include "tables/em/em_resources.h"

namespace zv {

using namespace rbrow;

namespace {

// "ddddd" is the short date format, so messages show days without times.
std::string ShortDate(double v) { return FormatDateTime("ddddd", v); }

// Counts of the current row grow by delta (confirmed only on a confirmed row); the caller edits
// and posts.
void EditResourceBooking(TzvTable& t, int32_t delta) {
  // On a confirmed row with 3 in each count a delta of 1 gives 4 in each; on an unconfirmed row
  // the confirmed count stays as it was.
  SetI(t, "ResourceLinkCount", I(t, "ResourceLinkCount") + delta);
  SetI(t, "NumberOfResourcesReserved", I(t, "NumberOfResourcesReserved") + delta);
  if (I(t, "Status") == kEMReservationConfirmed)
    SetI(t, "NumberOfResourcesConfirmed", I(t, "NumberOfResourcesConfirmed") + delta);
}

// Keeps a confirmed row's two counts equal. Call it after the reserved count is set and before the
// post; rows in another status are left alone.
void ConfirmAll(TzvTable& t) {
  if (I(t, "Status") == kEMReservationConfirmed)
    SetI(t, "NumberOfResourcesConfirmed", I(t, "NumberOfResourcesReserved"));
}

// The group row of the booking and group without a resource and of exactly those dates.
bool FindGroupRow(TzvTable& t, const std::string& bookingNumber, const std::string& groupId, double from, double to) {
  // The key is the index's fields in order, and the dates must match to the time of day. The empty
  // resource code is what tells a group row from the row of a single room. On success the table
  // stands on the row, ready for the caller to edit.
  t.SetIndexNumber(kEMResourceBookingsByBookingGroupResource);
  return t.Findkey({Variant(bookingNumber), Variant(groupId), Variant(std::string()), Variant(from), Variant(to)});
}

}  // namespace

// The range covers booking, owner, resource and start; group and end are compared row by row. The
// first match is copied out and belongs to the caller, and no match gives null.
std::unique_ptr<TResourceGroupBooking> TEMResourceBookingServiceTableImp::GetResourceBooking(
    const std::string& bookingNumber, const std::string& resourceTypeId, const std::string& resourceId,
    double fromTime, double toTime, int32_t ownerRecordId) {
  TzvTable& t = Lookup();
  TzvTableState state(t);
  state.Index(kEMResourceBookingsByBooking).Range(
      {Variant(bookingNumber), Variant(ownerRecordId), Variant(resourceId), Variant(fromTime)},
      {Variant(bookingNumber), Variant(ownerRecordId), Variant(resourceId), Variant(fromTime)});
  for (t.First(); !t.Eof(); t.Next())
    if (StringMin(S(t, "GroupId"), resourceTypeId) == 0 && D(t, "DateTo") == toTime)
      return std::make_unique<TResourceGroupBooking>(FromRow(t));
  return nullptr;
}

// Finds the row by its master instead of its dates, so it is found whatever nights it has been
// moved to.
std::unique_ptr<TResourceGroupBooking> TEMResourceBookingServiceTableImp::GetResourceBooking(
    const std::string& bookingNumber, const std::string& resourceTypeId, const std::string& resourceId,
    int32_t ownerRecordId, int32_t resourceBookingMasterRecId) {
  TzvTable& t = Lookup();
  TzvTableState state(t);
  state.Index(kEMResourceBookingsByBooking).Range({Variant(bookingNumber), Variant(ownerRecordId), Variant(resourceId)},
                                {Variant(bookingNumber), Variant(ownerRecordId), Variant(resourceId)});
  for (t.First(); !t.Eof(); t.Next())
    if (StringMin(S(t, "GroupId"), resourceTypeId) == 0 &&
        I(t, "ResourceLinkMasterRecId") == resourceBookingMasterRecId)
      return std::make_unique<TResourceGroupBooking>(FromRow(t));
  return nullptr;
}

// Asks for a row with exactly these dates under the given master. A booking that merely overlaps
// the span does not count.
bool TEMResourceBookingServiceTableImp::IsResourceIsBooked(int32_t resourceOwnerRecId, const std::string& bookingNumber,
                                                           int32_t resourceBookingRecId,
                                                           const std::string& resourceTypeId,
                                                           const std::string& resourceId, double fromTime,
                                                           double toTime) {
  TzvTable& t = Lookup();
  TzvTableState state(t);
  state.Index(kEMResourceBookingsByBooking).Range(
      {Variant(bookingNumber), Variant(resourceOwnerRecId), Variant(resourceId), Variant(fromTime)},
      {Variant(bookingNumber), Variant(resourceOwnerRecId), Variant(resourceId), Variant(fromTime)});
  for (t.First(); !t.Eof(); t.Next())
    if (S(t, "GroupId") == resourceTypeId && D(t, "DateTo") == toTime &&
        I(t, "ResourceLinkMasterRecId") == resourceBookingRecId)
      return true;
  return false;
}

// The same question without dates: any row of the resource in this booking, group and master
// answers it.
bool TEMResourceBookingServiceTableImp::IsResourceIsBooked(int32_t resourceOwnerRecId, const std::string& bookingNumber,
                                                           int32_t resourceBookingRecId,
                                                           const std::string& resourceTypeId,
                                                           const std::string& resourceId) {
  TzvTable& t = Lookup();
  TzvTableState state(t);
  state.Index(kEMResourceBookingsByBooking).Range({Variant(bookingNumber), Variant(resourceOwnerRecId), Variant(resourceId)},
                                {Variant(bookingNumber), Variant(resourceOwnerRecId), Variant(resourceId)});
  for (t.First(); !t.Eof(); t.Next())
    if (S(t, "GroupId") == resourceTypeId && I(t, "ResourceLinkMasterRecId") == resourceBookingRecId) return true;
  return false;
}

int32_t TEMResourceBookingServiceTableImp::GetAllocatedCount(const std::string& bookingNumber) {
  TzvTable& t = Lookup();
  TzvTableState state(t);
  state.Index(kEMResourceBookingsByBooking).Range({Variant(bookingNumber)}, {Variant(bookingNumber)});
  int32_t count = 0;
  // Rows with a resource code are given rooms; a group row has none and is passed over. A group
  // row of 5 with 2 rooms given counts as 2.
  for (t.First(); !t.Eof(); t.Next())
    if (!S(t, "ResourceCode").empty()) ++count;
  return count;
}

int32_t TEMResourceBookingServiceTableImp::GetAllocated(const std::string& bookingNumber,
                                                        const std::string& resourceTypeId, int32_t priceRecId,
                                                        double dateFrom, double dateTo) {
  TzvTable& t = Lookup();
  TzvTableState state(t);
  state.Index(kEMResourceBookingsByBookingGroupResource)
      .Range({Variant(bookingNumber), Variant(resourceTypeId)}, {Variant(bookingNumber), Variant(resourceTypeId)});
  int32_t count = 0;
  // Price and dates are not part of the range and are compared here. Dates must be equal, so a
  // room given for part of the nights is not counted.
  for (t.First(); !t.Eof(); t.Next())
    if (I(t, "PriceRecId") == priceRecId && !S(t, "ResourceCode").empty() && D(t, "DateFrom") == dateFrom &&
        D(t, "DateTo") == dateTo)
      ++count;
  return count;
}

TEMColor TEMResourceBookingServiceTableImp::GetResourceBookingColor(const std::string& bookingNumber,
                                                                    const std::string& resourceTypeId) {
  TzvTable& b = Table(fBookingsTable, k_TTableEMBookingClass);
  TzvTableState state(b);
  state.Index(kEMBookingByNumber);
  // Without the booking there is no owner to find the group under: no colour, as for a missing group.
  if (!b.Findkey({Variant(bookingNumber)})) return 0;
  // A colour on the booking itself wins over the group's; 0 there means none was chosen.
  if (I(b, "LabelColor") != 0) return I(b, "LabelColor");
  // The group is looked up under the owner the booking names, since a group id is found together
  // with its owner.
  const int32_t owner = GetEMMasterResourceGroupOwnerId(fDb, S(b, "MasterResourceGroupOwnerNumber"), false);
  TGroupRec group;
  return GetResourceGroupRec(resourceTypeId, owner, group) ? group.Color : 0;
}

TIResourceGroupInfoArray TEMResourceBookingServiceTableImp::GetOwnedResouresGroupInfo(int32_t ownerId,
                                                                                      int32_t resourceGroupType) {
  TzvTable& g = Groups();
  TzvTableState state(g);
  state.Index(_TTableEMResourceGroup::kByOwnerTypeAndGroupId);
  // Type is the index's second field, so leaving it out of both ends takes in every type of the
  // owner.
  if (resourceGroupType == kEveryResourceGroupType)
    state.Range({Variant(ownerId)}, {Variant(ownerId)});
  else
    state.Range({Variant(ownerId), Variant(resourceGroupType)}, {Variant(ownerId), Variant(resourceGroupType)});
  TIResourceGroupInfoArray result;
  // Inactive groups are skipped, so a caller cannot tell them from groups that do not exist.
  for (g.First(); !g.Eof(); g.Next())
    if (g.FieldByNameZv("Active")->AsBoolean())
      result.push_back(std::make_shared<TResourceGroupInfo>(
          I(g, "RecordId"), S(g, "GroupId"), S(g, "Description"), I(g, "Count"), I(g, "MaxBookingPercent"),
          I(g, "Color"), I(g, "OwnerRecordId"), I(g, "MaxLinkCount"), true));
  return result;
}

TIResourceGroupInfoArray TEMResourceBookingServiceTableImp::GetOwnedResouresGroupInfo(const std::string& ownerId,
                                                                                      int32_t ownerType,
                                                                                      int32_t resourceGroupType) {
  return GetOwnedResouresGroupInfo(GetResourceOwnerRecId(ownerId, ownerType), resourceGroupType);
}

namespace {

// A span that ends before it begins, refused in the table's words before anything is written: the
// rows' own rules would store it as a span of no nights, and the move would look done.
void RefuseBackwardsMove(double newDateFrom, double newDateTo) {
  // Equal dates pass; an end before the start is what is refused.
  if (newDateTo < newDateFrom)
    throw EResourceBookingServiceException(
        zvFormatString("Tímabil til má ekki vera á undan tímabili frá.", {}, 3037220));
}

}  // namespace

// Checks just the nights the move adds. The resource's own booking fills the old nights and would
// otherwise stand in its own way. Shortening the stay adds none and passes without a query. On
// refusal errorString names the part that failed, with its dates.
bool TEMResourceBookingServiceTableImp::CanChangeResourceBooking(int32_t resourceOwnerRecId,
                                                                 const std::string& resourceCode, double newDateFrom,
                                                                 double newDateTo, double oldDateFrom,
                                                                 double oldDateTo, std::string& errorString) {
  errorString.clear();
  std::string group;
  int32_t groupType = 0;
  if (EMResourceExists(fDb, resourceCode, resourceOwnerRecId, false)) {
    // The existence check leaves the shared table on the resource's row, so the group is read
    // before anything else uses that table. For an unknown resource the group stays empty and the
    // type 0, and the messages use the general wording.
    group = S(fDb.SharedTable(IDTABLEEMRESOURCE), "Group");
    TGroupRec rec;
    if (GetResourceGroupRec(group, resourceOwnerRecId, rec)) groupType = rec.ResourceType;
  }
  const bool room = groupType == kEMResourceTypeHotelRoom;
  const std::string booked = room ? zvFormatString("Herbergi %s er bókað á tímabilinu", {resourceCode}, 3039476)
                                  : zvFormatString("Forði %s er bókaður á tímabilinu", {resourceCode}, 3039478);
  const std::string none = room ? zvFormatString("Ekkert %s herbergi laust á tímabilinu", {group}, 3039477)
                                : zvFormatString("Enginn %s forði laus á tímabilinu", {group}, 3039479);
  // Tests one added span in two steps: first whether this very resource is taken, then whether its
  // group has a unit left. The second is needed because units can be reserved on a group row
  // before any room is given.
  auto piece = [&](double a, double b) {
    const std::string dates = Format(" %s - %s", {ShortDate(a), ShortDate(b)});
    if (IsResourceIsBooked(resourceOwnerRecId, resourceCode, a, b, -1)) {
      errorString = booked + dates;
      return false;
    }
    // One resource is being moved, so one free unit is enough.
    if (GetAvailable(group, a, b, false, resourceOwnerRecId, -1, -1) < 1) {
      errorString = none + dates;
      return false;
    }
    return true;
  };
  // The part before the old start. Moving 10-14 to 8-16 checks 8-10 here and 14-16 below. If the
  // new span ends before the old one begins, the two share no night and the new span is checked
  // whole.
  if (newDateFrom < oldDateFrom &&
      !(newDateTo <= oldDateFrom ? piece(newDateFrom, newDateTo) : piece(newDateFrom, oldDateFrom)))
    return false;
  // The part after the old end, in the same way: moving 10-14 to 12-16 checks 14-16, and moving it
  // to 20-24 checks 20-24.
  if (newDateTo > oldDateTo && !(newDateFrom >= oldDateTo ? piece(newDateFrom, newDateTo) : piece(oldDateTo, newDateTo)))
    return false;
  return true;
}

// Asks for each room given under a group row whether it can take the new dates, each against its
// own old dates. The first refusal ends it with that room's message; a group row without rooms
// passes.
bool TEMResourceBookingServiceTableImp::CanChangeResourceBookingForType(int32_t resourceBookingRecId,
                                                                        double newDateFrom, double newDateTo,
                                                                        std::string& errorString) {
  errorString.clear();
  struct TRow {
    int32_t Owner;
    std::string Code;
    double From, To;
  };
  // The rows are read out first, because the checks run searches of their own on the service's
  // tables.
  std::vector<TRow> rows;
  {
    TzvTable& t = Lookup2();
    TzvTableState state(t);
    state.Index(kEMResourceBookingsByMaster).Range({Variant(resourceBookingRecId)}, {Variant(resourceBookingRecId)});
    for (t.First(); !t.Eof(); t.Next())
      rows.push_back({I(t, "ResourceOwnerRecId"), S(t, "ResourceCode"), D(t, "DateFrom"), D(t, "DateTo")});
  }
  for (const TRow& r : rows)
    if (!CanChangeResourceBooking(r.Owner, r.Code, newDateFrom, newDateTo, r.From, r.To, errorString)) return false;
  return true;
}

// Moves one room and keeps the group rows in step. Its unit is taken off the group row it was
// under and added to the booking's group row for the new dates, which is made if there is none.
// Returns the id of the group row the room ends up under. The room's own row is written last, when
// that id is known.
int32_t TEMResourceBookingServiceTableImp::ChangeResourceBooking(int32_t resourceBookingRecId, double newDateFrom,
                                                                 double newDateTo, int32_t newPriceRecId,
                                                                 const std::string& extraDesc, TEMColor labelColor,
                                                                 bool updateMainBookingDates,
                                                                 bool checkIfCanChangeResourceBooking) {
  RefuseBackwardsMove(newDateFrom, newDateTo);
  TzvTable& t = Bookings();
  int32_t owner = 0, masterId = -1;
  std::string bookingNumber, groupId;
  auto missing = [](int32_t id) {
    return EResourceBookingServiceException(zvFormatString("Finn ekki forðabókun með auðkennið %s", {N(id)}, 3032504));
  };
  // owner, masterId and the names are filled inside the callback but declared outside it, as
  // masterId is the result.
  WriteHoldingBookings(fDb, {.ResourceBookings = {resourceBookingRecId}}, [&] {
    t.SetIndexNumber(kEMResourceBookingsById);
    if (!t.Findkey({Variant(resourceBookingRecId)}))
      throw EResourceBookingServiceException(
          zvFormatString("Finn ekki forðabókun með auðkennið %s", {N(resourceBookingRecId)}, 3032502));
    owner = I(t, "ResourceOwnerRecId");
    const std::string code = S(t, "ResourceCode");
    bookingNumber = S(t, "BookingNumber");
    groupId = S(t, "GroupId");
    masterId = I(t, "ResourceLinkMasterRecId");
    if (checkIfCanChangeResourceBooking) {
      // Checked under the lock of the resource's group, and the row read again under it: two
      // desks moving rooms onto the same nights go one after the other.
      LockGroupForBooking(owner, GroupOfResource(owner, code));
      t.SetIndexNumber(kEMResourceBookingsById);
      if (!t.Findkey({Variant(resourceBookingRecId)})) throw missing(resourceBookingRecId);
      // The master may have changed while this desk waited for the lock, so the value read before
      // it is replaced.
      masterId = I(t, "ResourceLinkMasterRecId");
      std::string error;
      if (!CanChangeResourceBooking(owner, code, newDateFrom, newDateTo, D(t, "DateFrom"), D(t, "DateTo"), error))
        throw EResourceBookingServiceException(error);
    }
    // t, m and g are separate cursors: the room's row, the group row it is under and the group row
    // for the new dates.
    TzvTable& m = Lookup();
    m.SetIndexNumber(kEMResourceBookingsById);
    if (!m.Findkey({Variant(masterId)})) throw missing(masterId);
    // Compares with the group row, not with the room. When ChangeResourceGroupBooking has already
    // put the group row on the new dates, the counts are right and this whole step is skipped.
    if (D(m, "DateFrom") != newDateFrom || D(m, "DateTo") != newDateTo) {
      const int32_t oldMaster = masterId;
      TzvTable& g = Lookup2();
      // A group row for these dates is already there, so the room joins it and no second row with
      // the same key is made.
      if (FindGroupRow(g, bookingNumber, groupId, newDateFrom, newDateTo)) {
        g.Edit();
        EditResourceBooking(g, 1);
        AsRowOfItsBooking(g, [&] { g.Post(); });
      } else {
        // The new row takes the rest of its fields from the old group row. The counts are cleared
        // first and then raised by 1, so moving one room out of a row of 5 makes a row of 1,
        // confirmed if the old one was.
        auto values = RowValues(m);
        InsertCopy(g, values);
        SetD(g, "DateFrom", newDateFrom);
        SetD(g, "DateTo", newDateTo);
        SetI(g, "ResourceLinkCount", 0);
        SetI(g, "NumberOfResourcesReserved", 0);
        SetI(g, "NumberOfResourcesConfirmed", 0);
        EditResourceBooking(g, 1);
        AsRowOfItsBooking(g, [&] { g.Post(); });
      }
      // Taken before the old row is touched; the room's row is tied to it further down.
      masterId = I(g, "RecordId");
      m.SetIndexNumber(kEMResourceBookingsById);
      if (!m.Findkey({Variant(oldMaster)})) throw missing(oldMaster);
      // The rooms still given under the old row keep what they hold of it: a room given for the
      // first nights and another for the rest are one room of it, which the move of the first
      // does not take away from the second.
      const int32_t held = RoomsHeldAtOnce(oldMaster, resourceBookingRecId);
      m.SetIndexNumber(kEMResourceBookingsById);
      if (!m.Findkey({Variant(oldMaster)})) throw missing(oldMaster);
      m.Edit();
      EditResourceBooking(m, -1);
      // Example: a row with 1 reserved has room A for nights 1-3 and room B for 3-5. Moving A away
      // brings the reserved count to 0, but B still holds 1, so 1 is put back. The link count is
      // not restored, since one link has in fact gone.
      if (const int32_t shortBy = held - I(m, "NumberOfResourcesReserved"); shortBy > 0) {
        SetI(m, "NumberOfResourcesReserved", I(m, "NumberOfResourcesReserved") + shortBy);
        ConfirmAll(m);
      }
      AsRowOfItsBooking(m, [&] { m.Post(); });
      // A group row that no longer reserves or confirms anything is removed.
      if (I(m, "NumberOfResourcesReserved") == 0 && I(m, "NumberOfResourcesConfirmed") == 0) AsRowOfItsBooking(m, [&] { m.Delete(); });
    }
    t.SetIndexNumber(kEMResourceBookingsById);
    if (!t.Findkey({Variant(resourceBookingRecId)})) throw missing(resourceBookingRecId);
    TzvTableState memo(t);
    // ExtraDesc is switched on before the edit so that its text can be written with the other
    // fields.
    memo.FieldActive(*t.FieldByNameZv("ExtraDesc"), true);
    t.Edit();
    SetD(t, "DateFrom", newDateFrom);
    SetD(t, "DateTo", newDateTo);
    SetI(t, "ResourceLinkMasterRecId", masterId);
    SetI(t, "LabelColor", labelColor);
    SetI(t, "PriceRecId", newPriceRecId);
    t.FieldByNameZv("ExtraDesc")->SetAsString(extraDesc);
    AsRowOfItsBooking(t, [&] { t.Post(); });
    // Left out when a group change moves many rooms; ChangeResourceGroupBooking then fits the
    // dates once, at its end.
    if (updateMainBookingDates) FitMainBookingDates(bookingNumber, owner);
  });
  return masterId;
}

// The largest number of rooms under the group row that are held at the same moment, with the
// leaving one not counted. No other rooms gives 0.
int32_t TEMResourceBookingServiceTableImp::RoomsHeldAtOnce(int32_t master, int32_t leaving) {
  std::vector<std::pair<double, double>> rooms;
  TzvTable& l = Lookup3();
  TzvTableState state(l);
  state.Index(kEMResourceBookingsByMaster).Range({Variant(master)}, {Variant(master)});
  for (l.First(); !l.Eof(); l.Next())
    if (I(l, "RecordId") != leaving) rooms.emplace_back(D(l, "DateFrom"), D(l, "DateTo"));
  int32_t most = 0;
  for (const auto& [at, end] : rooms) {
    (void)end;
    // The number held can only rise when a room begins, so testing the start times is enough. The
    // end is open: rooms for 1-3 and 3-5 do not meet and give 1. Adding one for 2-4 gives 2,
    // reached at 2 and again at 3.
    const auto held = std::count_if(rooms.begin(), rooms.end(), [at](const auto& r) { return r.first <= at && at < r.second; });
    most = std::max(most, static_cast<int32_t>(held));
  }
  return most;
}

// Changes oldReservedCount units of a group row to reservedCount units on the new dates, at a new
// price and colour. The units join another row that has those dates, split off into a new row, or
// stay in the row, which is then changed in place. The rooms given at the old price follow them.
// Returns the id of the row that holds the units afterwards.
int32_t TEMResourceBookingServiceTableImp::ChangeResourceGroupBooking(int32_t resourceBookingRecId,
                                                                      double newDateFrom, double newDateTo,
                                                                      int32_t newPriceRecId, int32_t oldPriceRecId,
                                                                      int32_t reservedCount, int32_t oldReservedCount,
                                                                      TEMColor labelColor) {
  auto missing = [&] {
    return EResourceBookingServiceException(
        zvFormatString("Finn ekki forðabókun með auðkennið %s", {N(resourceBookingRecId)}, 3032502));
  };
  RefuseBackwardsMove(newDateFrom, newDateTo);
  // A count below none would give the group's units to everyone else.
  if (reservedCount < 0) throw EResourceBookingServiceException(zvFormatString("Fjöldi má ekki vera minni en 0", {}, 3037428));
  auto& t = static_cast<_TTableEMResourceBooking&>(Bookings());
  int32_t newId = resourceBookingRecId;
  TzvTableState prices;
  // Joining another row can delete this one. Its price rows must survive that, because they are
  // moved to the new row at the end.
  prices.Switch(t.DeleteResourceBookingPrices, false);
  WriteHoldingBookings(fDb, {.ResourceBookings = {resourceBookingRecId}}, [&] {
    t.SetIndexNumber(kEMResourceBookingsById);
    if (!t.Findkey({Variant(resourceBookingRecId)})) throw missing();
    // Owner and group are needed to know which lock to take; the dates are read after it, from the
    // row found again.
    const int32_t owner = I(t, "ResourceOwnerRecId");
    const std::string bookingNumber = S(t, "BookingNumber"), groupId = S(t, "GroupId");
    // What is free is checked under the group's lock, from the row as it stands under it: two
    // desks re-dating or recounting rows of one type go one after the other.
    LockGroupForBooking(owner, groupId);
    if (!t.Findkey({Variant(resourceBookingRecId)})) throw missing();
    // Kept for the whole change: the price row is looked for by these dates after the booking row
    // has got its new ones.
    const double oldFrom = D(t, "DateFrom"), oldTo = D(t, "DateTo");
    // Only what the change takes off the row is free again: a row of 5 giving 2 to new dates keeps
    // 3 where it stays.
    const int32_t free =
        AvailableGivingBack(groupId, newDateFrom, newDateTo, owner, resourceBookingRecId, -1, oldReservedCount);
    if (free < reservedCount)
      throw EResourceBookingServiceException(
          zvFormatString("Ekki nægur forði laus á tímabilinu %s - %s%sBeðið um %s en einungis %s laus.",
                         {ShortDate(newDateFrom), ShortDate(newDateTo), "\n", N(reservedCount), N(free)}, 3033100));
    const bool datesChanged = newDateFrom != oldFrom || newDateTo != oldTo;
    bool merged = false;
    TzvTable& g = Lookup2();
    // With unchanged dates there is no other row to look for. The id test keeps the row from being
    // joined to itself.
    if (datesChanged && FindGroupRow(g, bookingNumber, groupId, newDateFrom, newDateTo) &&
        I(g, "RecordId") != resourceBookingRecId) {
      g.Edit();
      SetI(g, "LabelColor", labelColor);
      // A row of 2 taking in 3 becomes 5. The 3 come off the old row below.
      SetI(g, "NumberOfResourcesReserved", I(g, "NumberOfResourcesReserved") + reservedCount);
      ConfirmAll(g);
      AsRowOfItsBooking(g, [&] { g.Post(); });
      newId = I(g, "RecordId");
      merged = true;
    }
    t.SetIndexNumber(kEMResourceBookingsById);
    if (!t.Findkey({Variant(resourceBookingRecId)})) throw missing();
    // Used when the row is changed in place; the other two ways take off oldReservedCount and put
    // reservedCount on the other row.
    const int32_t delta = reservedCount - oldReservedCount;
    if (merged) {
      t.Edit();
      SetI(t, "LabelColor", labelColor);
      // What was not part of the change stays: a row of 5 giving up 3 keeps 2, and one giving up
      // its last unit is deleted.
      SetI(t, "NumberOfResourcesReserved", I(t, "NumberOfResourcesReserved") - oldReservedCount);
      ConfirmAll(t);
      AsRowOfItsBooking(t, [&] { t.Post(); });
      if (I(t, "NumberOfResourcesReserved") == 0) AsRowOfItsBooking(t, [&] { t.Delete(); });
    } else if (datesChanged && I(t, "NumberOfResourcesReserved") > oldReservedCount) {
      // The split: part of the row gets new dates. A row of 5 with 2 units changed to 3 keeps 3 on
      // the old dates, and a new row of 3 is made.
      t.Edit();
      SetI(t, "NumberOfResourcesReserved", I(t, "NumberOfResourcesReserved") - oldReservedCount);
      ConfirmAll(t);
      AsRowOfItsBooking(t, [&] { t.Post(); });
      auto values = RowValues(t);
      InsertCopy(g, values);
      SetD(g, "DateFrom", newDateFrom);
      SetD(g, "DateTo", newDateTo);
      // No room is linked to the new row yet; the count is taken again once the rooms have
      // followed.
      SetI(g, "ResourceLinkCount", 0);
      SetI(g, "NumberOfResourcesReserved", reservedCount);
      ConfirmAll(g);
      // The channel manager's id stays with the old row, so that two rows do not carry the same
      // one.
      g.FieldByNameZv("ChannelManagerBookId")->SetAsString("");
      AsRowOfItsBooking(g, [&] { g.Post(); });
      newId = I(g, "RecordId");
    } else {
      // The whole row moves, or the dates are unchanged and just the count, colour or price
      // differs. The count goes by the difference: a row of 5 with 2 units changed to 3 becomes 6.
      t.Edit();
      SetD(t, "DateFrom", newDateFrom);
      SetD(t, "DateTo", newDateTo);
      SetI(t, "LabelColor", labelColor);
      SetI(t, "NumberOfResourcesReserved", I(t, "NumberOfResourcesReserved") + delta);
      ConfirmAll(t);
      AsRowOfItsBooking(t, [&] { t.Post(); });
    }
    TzvTable& l = Lookup3();
    // The units now sit in another row, so the rooms given at the old price are tied to it. Rooms
    // at other prices stay where they are.
    if (newId != resourceBookingRecId) {
      // The ids are collected first, since changing a room's master takes it out of the range
      // being walked.
      std::vector<int32_t> linked;
      {
        TzvTableState state(l);
        state.Index(kEMResourceBookingsByMaster).Range({Variant(resourceBookingRecId)}, {Variant(resourceBookingRecId)});
        for (l.First(); !l.Eof(); l.Next())
          if (I(l, "PriceRecId") == oldPriceRecId) linked.push_back(I(l, "RecordId"));
      }
      for (int32_t id : linked) ChangeEMResourceBookingMasterRecID(fDb, id, newId);
      t.SetIndexNumber(kEMResourceBookingsById);
      // After a join the old row may have been deleted; if it is still there, its links are
      // counted afresh.
      if (t.Findkey({Variant(resourceBookingRecId)})) {
        t.Edit();
        SetI(t, "ResourceLinkCount", GetEMResourceLinkCount(fDb, resourceBookingRecId, -1));
        AsRowOfItsBooking(t, [&] { t.Post(); });
      }
    }
    // The rooms now under the resulting row at the old price, again gathered before any of them is
    // changed. After a join this takes in rooms at that price that the row already had.
    std::vector<int32_t> children;
    {
      TzvTableState state(l);
      state.Index(kEMResourceBookingsByMaster).Range({Variant(newId)}, {Variant(newId)});
      for (l.First(); !l.Eof(); l.Next())
        if (I(l, "PriceRecId") == oldPriceRecId) children.push_back(I(l, "RecordId"));
    }
    for (int32_t id : children) {
      // ChangeResourceBooking overwrites ExtraDesc with what it is given, so each room's text is
      // read here and handed back; an empty text would wipe it.
      std::string memo;
      {
        TzvTableState state(l);
        state.Index(kEMResourceBookingsById).FieldActive(*l.FieldByNameZv("ExtraDesc"), true);
        if (l.Findkey({Variant(id)})) memo = S(l, "ExtraDesc");
      }
      // The group row already has the new dates, so no counts move in this call. What is free was
      // checked for the group above, hence no check per room, and the booking's main dates are
      // fitted once below.
      ChangeResourceBooking(id, newDateFrom, newDateTo, newPriceRecId, memo, labelColor, false, false);
    }
    // The calls above move this same cursor, so the row is found again before its links are
    // counted.
    t.SetIndexNumber(kEMResourceBookingsById);
    if (t.Findkey({Variant(newId)})) {
      t.Edit();
      SetI(t, "ResourceLinkCount", GetEMResourceLinkCount(fDb, newId, -1));
      AsRowOfItsBooking(t, [&] { t.Post(); });
    }
    // Runs after the group rows and the rooms have their final dates, as the main booking's dates
    // are fitted to them.
    FitMainBookingDates(bookingNumber, owner);
    // A changed count, colour or price alone leaves the price row's key as it is, so it is moved
    // when the row's id or dates are new.
    if (newId != resourceBookingRecId || datesChanged) {
      TzvTable& p = Table(fResourceBookingPricesTable, k_TTableEMResourceBookingPricesClass);
      TzvTableState state(p);
      state.Index(kEMResourceBookingPricesByResourceBooking);
      // Looked up by the old id and the old dates, with 0 for the sub booking. If there is no such
      // price row, the change goes through without one.
      if (p.Findkey({Variant(resourceBookingRecId), Variant(0), Variant(oldFrom), Variant(oldTo)})) {
        p.Edit();
        SetI(p, "ResourceBookingRecID", newId);
        SetI(p, "SubResourceBookingRecID", 0);
        SetD(p, "DateFrom", newDateFrom);
        SetD(p, "DateTo", newDateTo);
        p.Post();
      }
    }
  });
  return newId;
}

int32_t TEMResourceBookingServiceTableImp::ChangeResourceGroupBooking(int32_t, const std::string&, int32_t, int32_t) {
  return 0;
}

}  // namespace zv
