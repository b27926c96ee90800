// Renames of a resource or a resource group across every table that names it, in one transaction
// with progress per row (a false answer stops and undoes the rename) and an event-log line per
// table. A walk whose key field it rewrites walks the record ids it collected first.
#include <map>
#include <vector>

#include "booking/resource_booking_rows.h"
#include "booking/resource_booking_service.h"
#include "dataset/variant.h"
#include "engine/other_user_refusals.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/base/base_transaction.h"
#include "tables/base/lock_until_commit.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_ops.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_resources.h"
#include "tables/system/event_log_services.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

using namespace rbrow;

namespace {

// A rename stopped through its progress callback: rolled back, answered with 0.
struct TResourceBookingRenamesRenameStopped {};

std::vector<int32_t> Ids(TzvTable& t, int index, const std::vector<Variant>& key,
                         const std::function<bool(TzvTable&)>& take = nullptr) {
  TzvTableState state(t);
  state.Index(index).Range(key, key);
  std::vector<int32_t> ids;
  for (t.First(); !t.Eof(); t.Next())
    if (!take || take(t)) ids.push_back(I(t, "RecordId"));
  return ids;
}

bool Goto(TzvTable& t, int32_t id) {
  t.SetIndexNumber(kKeyByRecordId);
  return t.Findkey({Variant(id)});
}

int32_t NewPriceId(int32_t oldId, const std::vector<std::pair<int32_t, int32_t>>& mapping, bool& found) {
  for (const auto& [from, to] : mapping)
    if (from == oldId) {
      found = true;
      return to;
    }
  found = false;
  return 0;
}

// Posts a resource booking that takes another group: the table would give it the group's calendar
// option and colour, but a rename changes only the name.
void PostKeepingLook(TzvTable& t) {
  const int32_t options = I(t, "Options"), color = I(t, "LabelColor");
  AsRowOfItsBooking(t, [&] {
    t.Post();
    if (I(t, "Options") == options && I(t, "LabelColor") == color) return;
    t.Edit();
    SetI(t, "Options", options);
    SetI(t, "LabelColor", color);
    t.Post();
  });
}

// The selection row (current on `rooms`) under the booking row at the set-up: it joins a row
// already there of that set-up and its period, its rooms counted in, or is moved there itself.
void RenamesMoveRoomRow(TzvTable& rooms, TzvTable& roomLookup, int32_t bookingId, int32_t priceId) {
  const int32_t moving = I(rooms, "RecordId");
  const double from = D(rooms, "AllocateFrom"), to = D(rooms, "AllocateTo");
  TzvTableState state(roomLookup);
  state.Index(_TTableEMHotelroomBookings::kByResourceBookingRecIdHotelRoomPriceRecIdAllocateFrom)
      .Range({Variant(bookingId), Variant(priceId), Variant(from), Variant(to)},
             {Variant(bookingId), Variant(priceId), Variant(from), Variant(to)});
  for (roomLookup.First(); !roomLookup.Eof(); roomLookup.Next()) {
    if (I(roomLookup, "RecordId") == moving) continue;
    roomLookup.Edit();
    SetI(roomLookup, "RoomCount", I(roomLookup, "RoomCount") + I(rooms, "RoomCount"));
    roomLookup.FieldByNameZv("Allocated")->SetAsBoolean(B(roomLookup, "Allocated") || B(rooms, "Allocated"));
    roomLookup.Post();
    rooms.Delete();
    return;
  }
  rooms.Edit();
  SetI(rooms, "HotelRoomPriceRecId", priceId);
  SetI(rooms, "ResourceBookingRecId", bookingId);
  rooms.Post();
}

// Two names the tables' keys take for one: letter case and trailing blanks aside.
bool RenamesSameName(const std::string& a, const std::string& b) { return StringMin(BOff_(a), BOff_(b)) == 0; }

}  // namespace

bool TEMResourceBookingServiceTableImp::Tick(const std::string& text) {
  if (fOnSplash && !fOnSplash(text, false)) throw TResourceBookingRenamesRenameStopped{};
  return true;
}
void TEMResourceBookingServiceTableImp::TickCount(TzvTable& t) {
  if (fOnSetSplashCount) fOnSetSplashCount(t.EstimatedRecordCount());
}
void TEMResourceBookingServiceTableImp::TickDone() {
  if (fOnSplash) fOnSplash("Done", true);
}

void TEMResourceBookingServiceTableImp::RefuseRenameToNoNumber(int32_t owner, const std::string& codeFrom) {
  TGroupRec rec;
  const bool rooms =
      GetResourceGroupRec(GroupOfResource(owner, codeFrom), owner, rec) && rec.ResourceType == kEMResourceTypeHotelRoom;
  throw EResourceBookingServiceException(rooms ? zvFormatString("Skrá þarf inn númer herbergis.", {}, 3033180)
                                               : zvFormatString("Skrá þarf inn númer undirforða.", {}, 3036924));
}

namespace {

// The values of a row's data fields but its record id, for a copy of the row.
std::vector<std::pair<std::string, Variant>> CopiedValues(TzvTable& t) {
  std::vector<std::pair<std::string, Variant>> values;
  for (int i = 0; i < t.zvFieldCount(); ++i) {
    TzvField* f = t.zvFieldList().Fields(i);
    if (f->FieldKind() == fkData && f->FieldName() != "RecordId") values.emplace_back(f->FieldName(), f->AsVariant());
  }
  return values;
}

}  // namespace

int32_t TEMResourceBookingServiceTableImp::RenameResourceCode(int32_t resourceOwnerFrom, int32_t resourcerOwnerType,
                                                              const std::string& resourceCodeFrom,
                                                              const std::string& resourceCodeTo, const std::string&,
                                                              int32_t) {
  if (BOff(resourceCodeTo).empty()) RefuseRenameToNoNumber(resourceOwnerFrom, resourceCodeFrom);
  // The number it has: every row already carries it, and the old one's delete would take the room.
  if (RenamesSameName(resourceCodeFrom, resourceCodeTo)) return 0;
  int32_t total = 0;
  auto log = [&](const std::string& text) { Log(fDb, text, _cbzvLogEMRoomChanges, _cbzvDataChange, 0); };
  auto dates = [](TzvTable& t) {
    return t.FieldByNameZv("DateFrom")->GetDisplayText() + " - " + t.FieldByNameZv("DateTo")->GetDisplayText();
  };
  try {
    RunInTransaction(&fDb, [&] {
      // Under the locks of the rooms' groups, as a booking takes them: a room booked by another
      // desk meanwhile is either in the bookings read below or booked after the room is gone.
      LockGroupForBooking(resourceOwnerFrom, GroupOfResource(resourceOwnerFrom, resourceCodeFrom));
      LockGroupForBooking(resourceOwnerFrom, GroupOfResource(resourceOwnerFrom, resourceCodeTo));
      const std::string ownerNumber =
          GetEMMasterResourceGroupOwnerNumber(fDb, resourceOwnerFrom, resourcerOwnerType, false);
      TzvTable& res = Resources();
      TzvTable& groups = Groups();
      auto groupCount = [&](const std::string& group, int32_t delta) {
        TzvTableState state(groups);
        state.Index(_TTableEMResourceGroup::kByGroupIdAndOwner);
        if (!groups.Findkey({Variant(group), Variant(resourceOwnerFrom)})) return;
        groups.Edit();
        SetI(groups, "Count", I(groups, "Count") + delta);
        groups.Post();
      };
      auto findResource = [&](const std::string& code) {
        res.SetIndexNumber(_TTableEMResource::kByNumberAndOwner);
        return res.Findkey({Variant(code), Variant(resourceOwnerFrom)});
      };
      // The room under its new code, made once: two desks renaming one room at once take turns
      // under the lock of the new code, and the second finds the room the first made.
      FindOrMakeUnderKeyLock(
          res, std::to_string(resourceOwnerFrom) + "/" + ISLUppercaseString(BOff(resourceCodeTo)),
          [&] { return !findResource(resourceCodeFrom) || findResource(resourceCodeTo); },
          [&] {
            findResource(resourceCodeFrom);
            const std::vector<std::pair<std::string, Variant>> values = CopiedValues(res);
            const std::string group = S(res, "Group");
            res.Insert();
            for (const auto& [name, value] : values) res.FieldByNameZv(name)->SetAsVariant(value);
            SetS(res, "Number", resourceCodeTo);
            res.Post();
            log(zvFormatString("Breytti herbergi %s í %s [EMRes]", {resourceCodeFrom, resourceCodeTo}, 3039449));
            groupCount(group, 1);
          });
      // Resource bookings.
      TzvTable& rb = Lookup();
      TickCount(rb);
      int32_t count = 0;
      for (int32_t id : Ids(rb, kEMResourceBookingsByOwnerAndResource, {Variant(resourceOwnerFrom), Variant(resourceCodeFrom)})) {
        if (!Goto(rb, id)) continue;
        Tick(zvFormatString("Forðabókanir: [%s]", {N(id)}, 3036762) + dates(rb));
        rb.Edit();
        SetS(rb, "ResourceCode", resourceCodeTo);
        AsRowOfItsBooking(rb, [&] { rb.Post(); });
        ++count;
      }
      TickDone();
      log(zvFormatString("Breytti %s herbergjabókunum frá %s í %s [EMRBook]", {N(count), resourceCodeFrom, resourceCodeTo},
                         3039450));
      total += count;
      if (findResource(resourceCodeFrom)) {
        groupCount(S(res, "Group"), -1);
        findResource(resourceCodeFrom);
        res.Delete();
      }
      // Sale lines of the owner's bookings.
      TzvTable& lines = Table(fBookingSaleLinesTable, k_TTableEMBookingSaleLinesClass);
      TzvTable& bookings = Table(fBookingsTable, k_TTableEMBookingClass);
      TickCount(lines);
      count = 0;
      std::map<int32_t, bool> ofOwner;  // booking record id -> its owner is the one renamed
      auto bookingOfOwner = [&](int32_t bookingId) {
        auto it = ofOwner.find(bookingId);
        if (it != ofOwner.end()) return it->second;
        TzvTableState state(bookings);
        state.Index(kEMBookingById);
        const bool mine = bookings.Findkey({Variant(bookingId)}) &&
                          StringMin(S(bookings, "MasterResourceGroupOwnerNumber"), ownerNumber) == 0;
        return ofOwner[bookingId] = mine;
      };
      {
        TzvTableState state(lines);
        state.Index(kKeyByRecordId);
        for (lines.First(); !lines.Eof(); lines.Next()) {
          if (StringMin(S(lines, "ResourceCode"), resourceCodeFrom) != 0 || !bookingOfOwner(I(lines, "BookingRecordId")))
            continue;
          Tick(zvFormatString("Uppgjörslínur: [%s]", {N(I(lines, "RecordId"))}, 3036763));
          lines.Edit();
          SetS(lines, "ResourceCode", resourceCodeTo);
          lines.Post();
          ++count;
        }
      }
      TickDone();
      log(zvFormatString("Breytti %s uppgjörslínum frá %s í %s [EMBSOL]", {N(count), resourceCodeFrom, resourceCodeTo},
                         3039451));
      total += count;
      // Booking index rows, capacity periods and price lists of the resource.
      struct TPhase {
        TzvTable* Table;
        int Index;
        std::vector<Variant> Key;
        bool OwnerChecked;
        const char* OwnerField;
        const char* Progress;
        int ProgressNumber;
        const char* LogText;
        int LogNumber;
      };
      const TPhase phases[] = {
          {&Table(fBookingIndexTable, k_TTableEMBookingIndexClass), _TTableEMBookingIndex::kByOwnerAndResource,
           {Variant(resourceOwnerFrom), Variant(resourceCodeFrom)}, false, "", "Lyklar: [%s]", 3036764,
           "Breytti %s bókunarlykilfærslum frá %s í %s [EMBINDEX]", 3039452},
          {&Table(fResourceAvailabilityTable, k_TTableEMResourceAvailabilityClass), _TTableEMResourceAvailability::kByResource,
           {Variant(resourceCodeFrom)}, true, "OwnerRecordId", "Framboð: [%s]", 3036765,
           "Breytti %s forðaframboðsfærslum frá %s í %s [EMRESAVA]", 3039453},
          {&Table(fResourcePricesTable, k_TTableEMResourcePricesClass), _TTableEMResourcePrices::kByResource, {Variant(resourceCodeFrom)},
           true, "OwnerRecordId", "Verðlistar: [%s]", 3036766, "Breytti %s forðaverðsfærslum frá %s í %s [EMRESPRI]",
           3039454},
      };
      for (const TPhase& p : phases) {
        TzvTable& t = *p.Table;
        TickCount(t);
        count = 0;
        for (int32_t id : Ids(t, p.Index, p.Key, [&](TzvTable& row) {
               return !p.OwnerChecked || I(row, p.OwnerField) == resourceOwnerFrom;
             })) {
          if (!Goto(t, id)) continue;
          Tick(zvFormatString(p.Progress, {N(id)}, p.ProgressNumber));
          t.Edit();
          SetS(t, "ResourceCode", resourceCodeTo);
          t.Post();
          ++count;
        }
        TickDone();
        log(zvFormatString(p.LogText, {N(count), resourceCodeFrom, resourceCodeTo}, p.LogNumber));
        total += count;
      }
    });
  } catch (const TResourceBookingRenamesRenameStopped&) {
    return 0;
  }
  return total;
}

int32_t TEMResourceBookingServiceTableImp::RenameResourceGroup(
    int32_t resourceOwnerFrom, int32_t resourcerOwnerType, const std::string& resourceGroupFrom,
    const std::string& resourceGroupTo, const std::vector<std::pair<int32_t, int32_t>>& priceGroupMappings) {
  if (BOff(resourceGroupTo).empty())
    throw EResourceBookingServiceException(resourcerOwnerType == kEMOwnerTypeHotel
                                               ? zvFormatString("Nauðsynlegt að skrá tegund.", {}, 3032519)
                                               : zvFormatString("Nauðsynlegt að skrá forðanúmer.", {}, 3036932));
  // The name it has: each booking row would find itself as its twin of the new name and go, and
  // the type's room count would become its number of rooms.
  if (RenamesSameName(resourceGroupFrom, resourceGroupTo)) return 0;
  int32_t total = 0;
  std::string workingOn;  // the booking number being changed, for the error
  try {
    RunInTransaction(&fDb, [&] {
      // Under the locks of both groups, as a booking takes them: a desk booking the type meanwhile
      // is waited for, not met half way.
      LockGroupForBooking(resourceOwnerFrom, resourceGroupFrom);
      LockGroupForBooking(resourceOwnerFrom, resourceGroupTo);
      // The rooms and bookings go to a type the owner has, or nowhere: a type of no row would hold
      // them while the old type kept none.
      TGroupRec target;
      if (!GetResourceGroupRec(resourceGroupTo, resourceOwnerFrom, target))
        throw EResourceGroupDoesNotExists(zvFormatString("Flokkur %s er ekki til", {resourceGroupTo}, 3024716));
      total += MoveGroupResources(resourceOwnerFrom, resourceGroupFrom, resourceGroupTo);
      total += MoveGroupBookingRows(resourceOwnerFrom, resourceGroupFrom, resourceGroupTo, priceGroupMappings,
                                    workingOn);
      total += MoveGroupIndexAndPrices(resourceOwnerFrom, resourceGroupFrom, resourceGroupTo);
    });
  } catch (const TResourceBookingRenamesRenameStopped&) {
    return 0;
  } catch (const std::exception& e) {
    if (workingOn.empty()) throw;
    RaiseWithStatusOf(e, Format("Error changing booking %s%s%s", {workingOn, "\n", UserTextOf(e)}));
  }
  return total;
}

int32_t TEMResourceBookingServiceTableImp::MoveGroupResources(int32_t owner, const std::string& groupFrom,
                                                              const std::string& groupTo) {
  TzvTable& res = Resources();
  int32_t moved = 0;
  for (int32_t id : Ids(res, _TTableEMResource::kByGroupAndOwner, {Variant(groupFrom), Variant(owner)})) {
    if (!Goto(res, id)) continue;
    res.Edit();
    SetS(res, "Group", groupTo);
    res.Post();
    ++moved;
  }
  TzvTable& groups = Groups();
  auto setCount = [&](const std::string& group, bool add) {
    TzvTableState state(groups);
    state.Index(_TTableEMResourceGroup::kByGroupIdAndOwner);
    if (!groups.Findkey({Variant(group), Variant(owner)})) return;
    groups.Edit();
    SetI(groups, "Count", add ? I(groups, "Count") + moved : 0);
    groups.Post();
  };
  setCount(groupFrom, false);
  setCount(groupTo, true);
  return moved;
}

int32_t TEMResourceBookingServiceTableImp::MoveGroupBookingRows(
    int32_t owner, const std::string& groupFrom, const std::string& groupTo,
    const std::vector<std::pair<int32_t, int32_t>>& priceGroupMappings, std::string& workingOn) {
  int32_t total = 0;
  auto mapped = [&](int32_t oldId, const char* text, int number) {
    bool found = false;
    const int32_t id = NewPriceId(oldId, priceGroupMappings, found);
    if (!found) throw Exception(zvFormatString(text, {N(oldId)}, number));
    return id;
  };
  TzvTable& rb = Lookup();
  TzvTable& target = Lookup2();
  TzvTable& linked = Lookup3();
  TzvTable& rooms = Table(fHotelroomBookingsTable, k_TTableEMHotelroomBookingsClass);
  TzvTable& roomLookup = Table(fHotelroomBookingsLookupTable, k_TTableEMHotelroomBookingsClass);
  TickCount(rb);
  const std::vector<int32_t> groupRows =
      Ids(rb, kEMResourceBookingsByOwnerGroupResource, {Variant(owner), Variant(groupFrom), Variant(std::string())});
  for (int32_t g : groupRows) {
    if (!Goto(rb, g)) continue;
    workingOn = S(rb, "BookingNumber");
    Tick(zvFormatString("Forðabókanir: [%s]", {N(g)}, 3036762) + rb.FieldByNameZv("DateFrom")->GetDisplayText() +
         " - " + rb.FieldByNameZv("DateTo")->GetDisplayText());
    const double from = D(rb, "DateFrom"), to = D(rb, "DateTo");
    const std::string code = S(rb, "ResourceCode");
    int32_t targetId = g;
    target.SetIndexNumber(kEMResourceBookingsByBookingGroupResource);
    const bool merge =
        target.Findkey({Variant(workingOn), Variant(groupTo), Variant(code), Variant(from), Variant(to)});
    const std::vector<int32_t> roomRows = Ids(rooms, _TTableEMHotelroomBookings::kByResourceBookingRecIdHotelRoomPriceRecIdAllocateFrom, {Variant(g)});
    if (merge) {
      targetId = I(target, "RecordId");
      target.Edit();
      for (const char* f : {"NumberOfResourcesReserved", "NumberOfResourcesConfirmed", "ResourceLinkCount"})
        SetI(target, f, I(target, f) + I(rb, f));
      AsRowOfItsBooking(target, [&] { target.Post(); });
      for (int32_t r : roomRows) {
        if (!Goto(rooms, r)) continue;
        RenamesMoveRoomRow(rooms, roomLookup, targetId,
                    mapped(I(rooms, "HotelRoomPriceRecId"), "Finn ekki vörpun fyrir verðflokk %s", 3039481));
      }
    } else {
      rb.Edit();
      SetS(rb, "GroupId", groupTo);
      PostKeepingLook(rb);
      for (int32_t r : roomRows) {
        if (!Goto(rooms, r)) continue;
        RenamesMoveRoomRow(rooms, roomLookup, g,
                    mapped(I(rooms, "HotelRoomPriceRecId"), "Finn ekki vörpun fyrir verðflokk %s", 3039482));
      }
    }
    ++total;
    for (int32_t l : Ids(linked, kEMResourceBookingsByMaster, {Variant(g)},
                         [&](TzvTable& row) { return StringMin(S(row, "GroupId"), groupFrom) == 0; })) {
      if (!Goto(linked, l)) continue;
      // A row booked without a price set-up has none to map and keeps its price.
      const int32_t oldPrice = I(linked, "PriceRecId");
      const int32_t price = oldPrice <= 0 ? oldPrice : mapped(oldPrice, "Finn ekki vörpun fyrir verðflokk %s", 3039483);
      linked.Edit();
      if (targetId != g) SetI(linked, "ResourceLinkMasterRecId", targetId);
      SetS(linked, "GroupId", groupTo);
      SetI(linked, "PriceRecId", price);
      PostKeepingLook(linked);
      ++total;
    }
    // Its units went to the target, whose post counted them for the booking.
    if (merge && Goto(rb, g)) AsRowOfItsBooking(rb, [&] { rb.Delete(); });
    workingOn.clear();
  }
  TickDone();
  return total;
}

int32_t TEMResourceBookingServiceTableImp::MoveGroupIndexAndPrices(int32_t owner, const std::string& groupFrom,
                                                                   const std::string& groupTo) {
  struct TPhase {
    TzvTable* Table;
    int Index;
    const char* Field;
    const char* Progress;
  };
  const TPhase phases[] = {
      {&Table(fBookingIndexTable, k_TTableEMBookingIndexClass), _TTableEMBookingIndex::kByOwnerAndGroup, "GroupId", "Lyklar: [%s]"},
      {&Table(fResourcePricesTable, k_TTableEMResourcePricesClass), kEMResourcePricesByOwnerAndGroup, "GroupID",
       "Verðlistar: [%s]"},
  };
  const int progressNumbers[] = {3036764, 3036766};
  int32_t total = 0;
  for (size_t i = 0; i < std::size(phases); ++i) {
    TzvTable& t = *phases[i].Table;
    TickCount(t);
    for (int32_t id : Ids(t, phases[i].Index, {Variant(owner), Variant(groupFrom)})) {
      if (!Goto(t, id)) continue;
      Tick(zvFormatString(phases[i].Progress, {N(id)}, progressNumbers[i]));
      t.Edit();
      SetS(t, phases[i].Field, groupTo);
      t.Post();
      ++total;
    }
    TickDone();
  }
  return total;
}

}  // namespace zv
