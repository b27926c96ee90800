// The hotel service's master data: a hotel with its room types and rooms stored as one tree, the
// look-ups and lists of hotels, room types and rooms, the guest limit of a room type, whether a
// room or room type may go or be renumbered, and the renames of a room and a room type through
// every booking, guest and stay.
#include <map>
#include <set>
#include <vector>

#include "booking/hotel_allocations.h"
#include "booking/hotel_model.h"
#include "booking/hotel_service.h"
#include "booking/resource_booking_rows.h"
#include "dataset/variant.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/format.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/em/em_booking_ops.h"
#include "tables/em/em_hotel_guests.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_resources.h"
#include "tables/system/event_log_services.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

using namespace rbrow;

namespace {

using TCursor = THotelServiceImpl::TCursor;

// A rename stopped from its progress handler: everything is rolled back.
struct TRenameStopped {};

// Never returns, so callers use it as a guard with no return after it, and GetMaxGuests can end on
// it without a value.
[[noreturn]] void HotelAdminRaise(std::string_view text, std::initializer_list<FormatArg> args, int number) {
  throw EHotelServiceException(zvFormatString(text, args, number));
}

// Stops at the first rule broken: a room needs a number and room for at least 1 guest. It runs
// twice in a store, once from ValidateHotel before the transaction and again in SaveRoom.
void ValidateRoom(const THotelRoom& room) {
  if (IsEmptyString(room.GetNumber())) HotelAdminRaise("Auðkenni herbergis verður að vera útfyllt", {}, 3027097);
  if (room.GetMaxGuests() <= 0) HotelAdminRaise("Hámarksfjöldi gesta í herbergi verður að vera hærri enn 0", {}, 3027098);
}

// The percentage has a lower bound but no upper one: 0 is refused, while 120 passes.
void ValidateRoomType(const TRoomTypeInfo& type) {
  if (IsEmptyString(type.GetRoomTypeId())) HotelAdminRaise("Auðkenni herbergjategundar verður að vera útfyllt", {}, 3027099);
  if (IsEmptyString(type.GetRoomTypeDescription()))
    HotelAdminRaise("Lýsing herbegjategundar verður að vera útfyllt", {}, 3027100);
  if (type.GetMaxBookingPercent() <= 0) HotelAdminRaise("Hámarksbókunarprósenta verður að vera hærri enn 0", {}, 3027101);
  if (type.GetMaxGuests() <= 0)
    HotelAdminRaise("Hámarksfjöldi gesta í herbergistegund verður að vera hærri enn 0", {}, 3027102);
}

// Checks the whole tree before PersistHotel opens its transaction, so a bad room in the last room
// type stops the store before a single row is written.
void ValidateHotel(const THotelInfo& hotel) {
  if (IsEmptyString(hotel.GetHotelNumber())) HotelAdminRaise("Auðkenni hótels verður að vera útfyllt", {}, 3027095);
  if (IsEmptyString(hotel.GetHotelName())) HotelAdminRaise("Heiti hótels verður að vera útfyllt", {}, 3027096);
  const TRoomTypeInfoList& types = hotel.GetRoomTypes();
  for (int t = 0; t < types.Count(); ++t) {
    const TRoomTypeInfo& type = types.GetRoomtypeInfo(t);
    ValidateRoomType(type);
    for (int r = 0; r < type.GetRooms().Count(); ++r) ValidateRoom(type.GetRooms().GetRoomInfo(r));
  }
}

// Reads the row the cursor stands on, so a seek must have succeeded first. It is needed because a
// record id or number found in the owners table does not by itself prove that the owner is a
// hotel.
bool IsHotelRow(TzvTable& owners) { return I(owners, "OwnerType") == kEMOwnerTypeHotel; }

// Leaves the table on the record id key, whether or not the row is found. Code that walks the same
// table under another index must not call this in the middle of the walk.
bool HotelAdminGoto(TzvTable& t, int32_t id) {
  t.SetIndexNumber(kKeyByRecordId);
  return t.Findkey({Variant(id)});
}

// An id whose row is already gone is passed over, not raised as an error.
void DeleteIds(TzvTable& t, const TIntegerList& ids) {
  for (int i = 0; i < ids.Count(); ++i)
    if (HotelAdminGoto(t, ids.GetItem(i))) t.Delete();
}

// Builds the hotel from the current row without its room types. GetHotelInfo and GetAllHotels
// attach those afterwards through SetRoomTypes.
std::unique_ptr<THotelInfo> HotelFromRow(TzvTable& owners) {
  return std::make_unique<THotelInfo>(S(owners, "Number"), S(owners, "Name"), I(owners, "RecordId"),
                                      B(owners, "OpenAllYear"), D(owners, "OpenFrom"), D(owners, "OpenTo"),
                                      S(owners, "PhoneNumber80"), S(owners, "FaxNumber"), S(owners, "EmailAddress"),
                                      S(owners, "Dim1"));
}

// While `restore` lives, the resource booking service reports to `handler` through a watch that
// notes a stop: run inside a rename's transaction, that service's own rollback undoes nothing.
void WatchStop(IResourceBookingService& service, const TOnSplash& handler, bool& stopped, TzvTableState& restore) {
  // With no handler nothing can ask for a stop, so the service is left as it is and `stopped`
  // stays false.
  if (!handler) return;
  // The handler is captured by value because this runs after the function has returned, when the
  // caller's `restore` ends, also when that happens through an exception.
  restore.OnExit([&service, handler] { service.SetOnSplash(handler); });
  // `stopped` is captured by reference and must outlive the watch. Both callers declare it before
  // `restore`, so it is destroyed after the plain handler is back in place.
  service.SetOnSplash([&stopped, handler](const std::string& text, bool finish) {
    const bool go = handler(text, finish);
    // The flag is only ever raised here, so a later call that answers true does not cancel an
    // earlier stop.
    if (!go) stopped = true;
    return go;
  });
}

}  // namespace

// ---- storing

void THotelServiceImpl::WriteHotelFields(TzvTable& owners, const THotelInfo& hotel) {
  // The row must already be in insert or edit mode, and the caller posts it. Number and OwnerType
  // are not written here: PersistHotel sets them on insert, so storing an existing hotel leaves
  // both as they stand.
  SetS(owners, "Name", hotel.GetHotelName());
  SetS(owners, "PhoneNumber80", hotel.GetPhoneNumber());
  SetS(owners, "FaxNumber", hotel.GetFaxNumber());
  // A typed address is kept like the other contact fields, not dropped.
  SetS(owners, "EmailAddress", hotel.GetEmailAddress());
  owners.FieldByNameZv("OpenAllYear")->SetAsBoolean(hotel.OpenAllYear());
  SetD(owners, "OpenFrom", hotel.GetOpeningDate());
  SetD(owners, "OpenTo", hotel.GetClosingDate());
  SetS(owners, "Dim1", hotel.GetDim1());
}

// Stores the hotel row, then each room type with its rooms, in one transaction. The new record ids
// are put into the objects only after it has ended, so a failed store leaves new objects at -1 and
// the same tree can be stored again.
void THotelServiceImpl::PersistHotel(THotelInfo& hotel) {
  ValidateHotel(hotel);
  TzvTable& owners = Table(TCursor::ResourceGroupOwners);
  TzvTableState state(owners);
  int32_t hotelId = hotel.GetHotelRecId();
  RunInTransaction(&fDb, [&] {
    // A record id of -1 marks an object that has no row yet; room types and rooms follow the same
    // convention.
    if (hotelId == -1) {
      owners.Insert();
      SetS(owners, "Number", hotel.GetHotelNumber());
      SetI(owners, "OwnerType", kEMOwnerTypeHotel);
      WriteHotelFields(owners, hotel);
      owners.Post();
      // The id is read once the row is posted, because the room types and rooms saved below need
      // it as their owner.
      hotelId = I(owners, "RecordId");
    } else {
      if (!HotelAdminGoto(owners, hotelId))
        HotelAdminRaise("Það er ekkert hótel númer '%s' til í kerfinu", {N(hotelId)}, 3027091);
      // The record exists but belongs to another kind of owner. It is reported with the same text
      // as a missing hotel, under a different number.
      if (!IsHotelRow(owners)) HotelAdminRaise("Það er ekkert hótel númer '%s' til í kerfinu", {N(hotelId)}, 3027090);
      owners.Edit();
      WriteHotelFields(owners, hotel);
      owners.Post();
      // Room types taken out of the list are deleted before the remaining ones are saved, so a new
      // type that reuses a removed type's id is written after the old row has gone.
      DeleteIds(Table(TCursor::ResourceGroups), hotel.GetRoomTypes().GetDeletedRecIds());
    }
    TRoomTypeInfoList& types = hotel.GetRoomTypes();
    for (int t = 0; t < types.Count(); ++t) SaveRoomType(types.GetRoomtypeInfo(t), hotelId);
  });
  hotel.SetHotelId(hotelId);
  TRoomTypeInfoList& types = hotel.GetRoomTypes();
  for (int t = 0; t < types.Count(); ++t) UpdateRoomTypeRecIds(types.GetRoomtypeInfo(t), hotelId);
  // Reached only when the transaction went through; an exception leaves the hotel marked as
  // changed.
  hotel.ClearChangedFlag();
}

// Saves the group row first and the rooms after it. The rooms are tied to the type by its group id
// together with the hotel id, not by the group's record id.
void THotelServiceImpl::SaveRoomType(TRoomTypeInfo& type, int32_t hotelId) {
  ValidateRoomType(type);
  TzvTable& groups = Table(TCursor::ResourceGroups);
  TzvTableState state(groups);
  // The fields that insert and edit share. GroupId is left out and set on insert alone, since
  // bookings refer to a type by that id; RenameHotelRoomType is the way to change it.
  auto fields = [&](int32_t owner) {
    SetS(groups, "Description", type.GetRoomTypeDescription());
    SetI(groups, "Count", type.GetNumberOfRooms());
    SetI(groups, "MaxBookingPercent", type.GetMaxBookingPercent());
    SetI(groups, "Color", type.GetRoomTypeColor());
    groups.FieldByNameZv("Linked")->SetAsBoolean(false);
    SetI(groups, "LinkType", 0);
    groups.FieldByNameZv("Owned")->SetAsBoolean(true);
    SetI(groups, "OwnerRecordId", owner);
    // The guest limit is kept as the link limit: a type for 3 guests is stored with MaxLinkCount
    // 3, which GetMaxGuests falls back on when there is no setup for the price.
    SetI(groups, "MaxLinkCount", type.GetMaxGuests());
    SetI(groups, "ResourceType", kEMResourceTypeHotelRoom);
  };
  if (type.GetRecordId() == -1) {
    TzvTableState kind;
    // The group table is switched to the hotel room type for the insert and its post. `kind` is
    // local to this branch, so the switch does not reach the saving of the rooms below.
    kind.Switch(static_cast<_TTableEMResourceGroup&>(groups).ResourceGroupType, kEMResourceTypeHotelRoom);
    groups.Insert();
    SetS(groups, "GroupId", type.GetRoomTypeId());
    fields(hotelId);
    groups.Post();
  } else {
    if (!HotelAdminGoto(groups, type.GetRecordId()))
      HotelAdminRaise("Það er engin hótelherbergistegund númer '%s' til í kerfinu", {N(type.GetRecordId())}, 3027094);
    groups.Edit();
    // The hotel being stored owns its types: a type made in memory carries no owner of its own
    // (-1) until it is read back, and writing that would take it from its hotel.
    fields(hotelId);
    groups.Post();
    // Removed rooms go before the current ones are saved. If room 101 was taken out and a new 101
    // added, the old row is deleted before the new one is inserted.
    DeleteIds(Table(TCursor::Resources), type.GetRooms().GetDeletedRecIds());
  }
  for (int r = 0; r < type.GetRooms().Count(); ++r) SaveRoom(type.GetRooms().GetRoomInfo(r), type.GetRoomTypeId(), hotelId);
}

// Runs inside PersistHotel's transaction, so a room that fails here undoes the hotel and the types
// written before it. The owner is set on insert alone, the other fields on each store.
void THotelServiceImpl::SaveRoom(THotelRoom& room, const std::string& roomTypeId, int32_t hotelId) {
  ValidateRoom(room);
  TzvTable& rooms = Table(TCursor::Resources);
  TzvTableState state(rooms);
  if (room.GetRecordId() == -1) {
    rooms.Insert();
    SetI(rooms, "OwnerRecordId", hotelId);
  } else {
    if (!HotelAdminGoto(rooms, room.GetRecordId()))
      HotelAdminRaise("Það er ekkert hótelherbergi númer '%s' til í hótelinu %s",
            {room.GetNumber(), EMResourceGroupOwnerName(fDb, hotelId)}, 3030747);
    rooms.Edit();
  }
  SetS(rooms, "Number", room.GetNumber());
  SetS(rooms, "Description", room.GetDescription());
  // The group comes from the type whose list holds the room, so the stored link follows the tree
  // and not a value kept in the room.
  SetS(rooms, "Group", roomTypeId);
  SetI(rooms, "ResourceType", 0);
  SetS(rooms, "ResourceLinkNumber", "");
  SetI(rooms, "MaxLinkCount", room.GetMaxGuests());
  rooms.Post();
}

// Saving does not hand the new ids back, so they are looked up by group id or room number together
// with the hotel. Objects that already have an id are left alone, and one whose row is not found
// stays at -1.
void THotelServiceImpl::UpdateRoomTypeRecIds(TRoomTypeInfo& type, int32_t hotelId) {
  if (type.GetRecordId() == -1) {
    TzvTable& groups = Table(TCursor::ResourceGroups);
    TzvTableState state(groups);
    state.Index(_TTableEMResourceGroup::kByGroupIdAndOwner);
    if (groups.Findkey({Variant(type.GetRoomTypeId()), Variant(hotelId)})) type.SetRecordId(I(groups, "RecordId"));
  }
  TzvTable& rooms = Table(TCursor::Resources);
  TzvTableState state(rooms);
  // The owner is part of the key, so the seek for a new room 101 cannot pick up room 101 of
  // another hotel.
  state.Index(_TTableEMResource::kByNumberAndOwner);
  THotelRoomList& list = type.GetRooms();
  for (int r = 0; r < list.Count(); ++r) {
    THotelRoom& room = list.GetRoomInfo(r);
    if (room.GetRecordId() == -1 && rooms.Findkey({Variant(room.GetNumber()), Variant(hotelId)}))
      room.SetRecordId(I(rooms, "RecordId"));
  }
}

void THotelServiceImpl::RemoveHotel(THotelInfo& hotel) {
  // The test reads the list in the object passed in, not the tables, so the hotel should come with
  // its types loaded, as GetHotelInfo returns it.
  if (hotel.GetRoomTypes().Count() > 0)
    HotelAdminRaise("Það er ekki hægt að eyða hóteli sem inniheldur herbergistegundir", {}, 3027084);
  ValidateHotel(hotel);
  TzvTable& owners = Table(TCursor::ResourceGroupOwners);
  TzvTableState state(owners);
  const int32_t id = hotel.GetHotelRecId();
  RunInTransaction(&fDb, [&] {
    if (!HotelAdminGoto(owners, id)) HotelAdminRaise("Það er ekkert hótel númer '%s' til í kerfinu", {N(id)}, 3027086);
    if (!IsHotelRow(owners)) HotelAdminRaise("Það er ekkert hótel númer '%s' til í kerfinu", {N(id)}, 3027085);
    owners.Delete();
  });
}

// ---- look-ups and lists

int32_t THotelServiceImpl::GetHotelCount() {
  TzvTable& owners = Table(TCursor::ResourceGroupOwners);
  TzvTableState state(owners);
  state.Index(_TTableEMResourceGroupOwner::kByOwnerTypeRecordId).Range({Variant(kEMOwnerTypeHotel)}, {Variant(kEMOwnerTypeHotel)});
  int32_t n = 0;
  // The rows are counted one by one within the range, which gives an exact number where
  // EstimatedRecordCount promises only an estimate.
  for (owners.First(); !owners.Eof(); owners.Next()) ++n;
  return n;
}

// Raises on an unknown number instead of returning -1. That matters to GetAllRooms, where -1
// stands for all hotels: a mistyped hotel number must not list every room.
int32_t THotelServiceImpl::GetHotelId(const std::string& hotelNumber) {
  TzvTable& owners = Table(TCursor::ResourceGroupOwners);
  TzvTableState state(owners);
  state.Index(_TTableEMResourceGroupOwner::kByNumber);
  if (!owners.Findkey({Variant(hotelNumber)}) || !IsHotelRow(owners))
    HotelAdminRaise("Það er ekkert hótel '%s' til í kerfinu", {hotelNumber}, 3027080);
  return I(owners, "RecordId");
}

// Finds the owner by record id alone and does not ask whether it is a hotel, so the getters built
// on it answer for any owner row.
std::string THotelServiceImpl::OwnerField(int32_t hotelId, const char* field) {
  TzvTable& owners = Table(TCursor::ResourceGroupOwners);
  TzvTableState state(owners);
  if (!HotelAdminGoto(owners, hotelId)) HotelAdminRaise("Það er ekkert hótel númer '%s' í kerfinu", {N(hotelId)}, 3027083);
  return S(owners, field);
}

std::string THotelServiceImpl::GetHotelNumber(int32_t hotelId) { return OwnerField(hotelId, "Number"); }
std::string THotelServiceImpl::GetHotelNameFromHotelId(int32_t hotelId) { return OwnerField(hotelId, "Name"); }

// Despite the parameter's name this overload takes the hotel number, not the record id. A caller
// holding the id as text would seek the wrong key.
std::string THotelServiceImpl::GetHotelNameFromHotelId(const std::string& hotelId) {
  TzvTable& owners = Table(TCursor::ResourceGroupOwners);
  TzvTableState state(owners);
  state.Index(_TTableEMResourceGroupOwner::kByNumber);
  if (!owners.Findkey({Variant(hotelId)})) HotelAdminRaise("Það er ekkert hótel númer '%s' í kerfinu", {hotelId}, 3027083);
  return S(owners, "Name");
}

// The owner row is read in a scope of its own, so the table state on the owners ends before the
// room types are fetched through the resource booking service.
std::unique_ptr<THotelInfo> THotelServiceImpl::GetHotelInfo(int32_t hotelId) {
  std::unique_ptr<THotelInfo> hotel;
  {
    TzvTable& owners = Table(TCursor::ResourceGroupOwners);
    TzvTableState state(owners);
    if (!HotelAdminGoto(owners, hotelId) || !IsHotelRow(owners))
      HotelAdminRaise("Það er ekkert hótel númer '%s' til í kerfinu", {N(hotelId)}, 3027081);
    hotel = HotelFromRow(owners);
  }
  hotel->SetRoomTypes(GetRoomTypes(hotelId));
  return hotel;
}

// Works in two passes: all hotel rows are read first, and the room types are fetched once the walk
// is over, so the reads made for one hotel cannot move the cursor the walk depends on.
std::unique_ptr<THotelInfoList> THotelServiceImpl::GetAllHotels() {
  std::vector<std::unique_ptr<THotelInfo>> hotels;
  {
    TzvTable& owners = Table(TCursor::ResourceGroupOwners);
    TzvTableState state(owners);
    state.Index(_TTableEMResourceGroupOwner::kByOwnerTypeNumber).Range({Variant(kEMOwnerTypeHotel)}, {Variant(kEMOwnerTypeHotel)});
    for (owners.First(); !owners.Eof(); owners.Next()) hotels.push_back(HotelFromRow(owners));
  }
  auto list = std::make_unique<THotelInfoList>();
  for (auto& hotel : hotels) {
    hotel->SetRoomTypes(GetRoomTypes(hotel->GetHotelRecId()));
    list->Add(std::move(hotel));
  }
  return list;
}

// The groups come from the resource booking service, limited to hotel rooms owned by this hotel,
// and the rooms of each are then added from the resources table. A hotel without types gives an
// empty list, not null.
std::unique_ptr<TRoomTypeInfoList> THotelServiceImpl::GetRoomTypes(int32_t hotelId) {
  auto list = std::make_unique<TRoomTypeInfoList>();
  for (const auto& g : fResourceBookingService->GetOwnedResouresGroupInfo(hotelId, kEMResourceTypeHotelRoom)) {
    auto type = std::make_unique<TRoomTypeInfo>(g->GetRecordId(), g->GetGroupId(), g->GetGroupDescription(),
                                                g->GetResourceCount(), g->GetMaxBookingPercent(), g->GetColor(),
                                                g->GetOwnerRecId(), g->GetMaxLinkCount());
    AddHotelRoomInfo(*type);
    list->Add(std::move(type));
  }
  return list;
}

void THotelServiceImpl::AddHotelRoomInfo(TRoomTypeInfo& type) {
  TzvTable& rooms = Table(TCursor::Resources);
  TzvTableState state(rooms);
  // The range covers the type id in all hotels, so the owner is compared row by row. If hotels 3
  // and 7 both have a type DBL, both sets of rooms are walked and only those of the type's own
  // hotel are added. Inactive rooms are added too, carrying their flag.
  state.Index(_TTableEMResource::kByGroupNumberAndOwner).Range({Variant(type.GetRoomTypeId())}, {Variant(type.GetRoomTypeId())});
  for (rooms.First(); !rooms.Eof(); rooms.Next())
    if (I(rooms, "OwnerRecordId") == type.GetOwnerRecId())
      type.AddRoomInfo(std::make_unique<THotelRoom>(I(rooms, "RecordId"), S(rooms, "Number"), S(rooms, "Description"),
                                                    I(rooms, "MaxLinkCount"), B(rooms, "IsDirty"),
                                                    B(rooms, "Inactive")));
}

std::unique_ptr<TRoomTypeInfo> THotelServiceImpl::GetFirstRoomTypeInfo(int32_t hotelId) {
  // The hotel's first room type in its list: a record id of 1 is where an installation's only
  // type happens to stand, not what the caller asks for.
  const auto groups = fResourceBookingService->GetOwnedResouresGroupInfo(hotelId, kEMResourceTypeHotelRoom);
  // Null means the hotel has no room types, so callers must test the result. The type returned has
  // no rooms filled in, unlike those from GetRoomTypes.
  if (groups.empty()) return nullptr;
  const auto& g = groups.front();
  return std::make_unique<TRoomTypeInfo>(g->GetRecordId(), g->GetGroupId(), g->GetGroupDescription(),
                                         g->GetResourceCount(), g->GetMaxBookingPercent(), g->GetColor(),
                                         g->GetOwnerRecId(), g->GetMaxLinkCount());
}

// The overload the others end in. A hotel id of -1 takes all hotels and a date of 0 takes all
// rooms. An id that matches no hotel gives an empty list without raising.
std::unique_ptr<THotelRoomIdList> THotelServiceImpl::GetAllRooms(int32_t hotelId, double LastModifiedDate) {
  std::vector<std::pair<int32_t, std::string>> hotels;
  {
    TzvTable& owners = Table(TCursor::ResourceGroupOwners);
    TzvTableState state(owners);
    // The same index serves both cases: bounded by owner type alone it yields every hotel, bounded
    // by owner type and record id it yields at most the one asked for.
    if (hotelId == -1)
      state.Index(_TTableEMResourceGroupOwner::kByOwnerTypeRecordId).Range({Variant(kEMOwnerTypeHotel)}, {Variant(kEMOwnerTypeHotel)});
    else
      state.Index(_TTableEMResourceGroupOwner::kByOwnerTypeRecordId)
          .Range({Variant(kEMOwnerTypeHotel), Variant(hotelId)}, {Variant(kEMOwnerTypeHotel), Variant(hotelId)});
    for (owners.First(); !owners.Eof(); owners.Next()) hotels.emplace_back(I(owners, "RecordId"), S(owners, "Number"));
  }
  auto list = std::make_unique<THotelRoomIdList>();
  TzvTable& rooms = Table(TCursor::Resources);
  TzvTableState state(rooms);
  for (const auto& [id, number] : hotels) {
    state.Index(_TTableEMResource::kByOwner).Range({Variant(id)}, {Variant(id)});
    for (rooms.First(); !rooms.Eof(); rooms.Next()) {
      const double modified = D(rooms, "RecordModified");
      // Only rooms changed strictly later pass. With a limit of 45000.5, a room modified at
      // 45000.5 is skipped and one at 45000.75 is listed.
      if (LastModifiedDate != 0 && !(modified > LastModifiedDate)) continue;
      auto room = std::make_unique<THotelRoomId>();
      room->HotelRecId = id;
      room->HotelNumber = number;
      room->RoomNumber = S(rooms, "Number");
      room->RecordModified = modified;
      list->Add(std::move(room));
    }
  }
  return list;
}

std::unique_ptr<THotelRoomIdList> THotelServiceImpl::GetAllRooms() { return GetAllRooms(-1, 0.0); }
std::unique_ptr<THotelRoomIdList> THotelServiceImpl::GetAllRooms(int32_t hotelId) { return GetAllRooms(hotelId, 0.0); }
// The argument's type picks the overload: GetAllRooms(5) lists hotel 5, while GetAllRooms(5.0)
// lists the rooms of all hotels changed after the date value 5.0.
std::unique_ptr<THotelRoomIdList> THotelServiceImpl::GetAllRooms(double LastModifiedDate) {
  return GetAllRooms(-1, LastModifiedDate);
}
std::unique_ptr<THotelRoomIdList> THotelServiceImpl::GetAllRooms(const std::string& hotelNumber) {
  return GetAllRooms(GetHotelId(hotelNumber), 0.0);
}

// Collects the accommodation types of all hotels first, then counts the active rooms of each in
// the resources table. The count stored on the group row is not used.
int32_t THotelServiceImpl::GetTotalHotelRoomCount() {
  std::vector<std::pair<std::string, int32_t>> types;
  {
    TzvTable& groups = Table(TCursor::ResourceGroups);
    TzvTableState state(groups);
    state.Index(kKeyByRecordId);
    for (groups.First(); !groups.Eof(); groups.Next())
      if (B(groups, "Accommodation") && I(groups, "ResourceType") == kEMResourceTypeHotelRoom)
        types.emplace_back(S(groups, "GroupId"), I(groups, "OwnerRecordId"));
  }
  TzvTable& rooms = Table(TCursor::Resources);
  TzvTableState state(rooms);
  int32_t total = 0;
  for (const auto& [type, hotel] : types) {
    // Type and hotel are both in the key, so a type id used by two hotels is not counted twice:
    // DBL with 10 active rooms in hotel 3 and 5 in hotel 7 adds 10 and then 5, giving 15.
    state.Index(_TTableEMResource::kByGroupAndOwner).Range({Variant(type), Variant(hotel)}, {Variant(type), Variant(hotel)});
    for (rooms.First(); !rooms.Eof(); rooms.Next())
      if (!B(rooms, "Inactive")) ++total;
  }
  return total;
}

// A setup for this hotel, room type and price decides first, and the type's own limit is used only
// when there is none. With a type for 4 guests and a setup for 2, the answer is 2.
int32_t THotelServiceImpl::GetMaxGuests(int32_t hotelId, const std::string& roomTypeId, int32_t priceRecId) {
  {
    TzvTable& setups = Table(TCursor::Selection2);
    TzvTableState state(setups);
    state.Index(kEMSetupsByHotelAndRoomType);
    // The setup's value is returned as it stands: a stored 0 is the answer and does not fall
    // through to the type's limit.
    if (setups.Findkey({Variant(hotelId), Variant(roomTypeId), Variant(priceRecId)})) return I(setups, "MaxGuests");
  }
  TzvTable& groups = Table(TCursor::ResourceGroups);
  TzvTableState state(groups);
  state.Index(_TTableEMResourceGroup::kByGroupIdAndOwner);
  if (groups.Findkey({Variant(roomTypeId), Variant(hotelId)})) return I(groups, "MaxLinkCount");
  HotelAdminRaise("Fann ekki herbergistegundarfærslu %s %s", {N(hotelId), roomTypeId}, 3028146);
}

// ---- the three seeks on room bookings

bool FindRoomAllocationRecord(TzvTable& roomBookings, const std::string& bookingNumber, int32_t hotelId,
                              const std::string& roomId) {
  // Leaves the index and the cursor as the seek set them, so that after true the caller can read
  // the row found. A caller that needs its earlier position must save it beforehand.
  roomBookings.SetIndexNumber(kEMResourceBookingsByBooking);
  roomBookings.FindNearest({Variant(bookingNumber), Variant(hotelId), Variant(roomId)}, true);
  // FindNearest stops at the key or at the next one after it, so the row has to be compared.
  // Seeking room 105 in a booking that holds only 107 lands on 107, and the resource code rejects
  // it.
  return !roomBookings.Eof() && StringMin(S(roomBookings, "BookingNumber"), bookingNumber) == 0 &&
         StringMin(S(roomBookings, "ResourceCode"), roomId) == 0;
}

// One seek answers for the room's whole history: any booking row counts, whatever its dates or
// status.
bool THotelServiceImpl::HasResourceBeenBooked(int32_t hotelId, const std::string& roomId) {
  TzvTable& t = Table(TCursor::ResourceBookings);
  TzvTableState state(t);
  state.Index(kEMResourceBookingsByOwnerAndResource);
  t.FindNearest({Variant(hotelId), Variant(roomId)}, true);
  return !t.Eof() && I(t, "ResourceOwnerRecId") == hotelId && StringMin(S(t, "ResourceCode"), roomId) == 0;
}

bool THotelServiceImpl::HasResourceGroupBeenBooked(int32_t hotelId, const std::string& roomTypeId) {
  TzvTable& t = Table(TCursor::ResourceBookings);
  TzvTableState state(t);
  state.Index(kEMResourceBookingsByOwnerAndGroup);
  t.FindNearest({Variant(hotelId), Variant(roomTypeId)}, true);
  // The end of the table is tested before any field is read. A row of the next hotel or the next
  // type is where the seek lands when nothing is booked, and the two comparisons turn that into
  // false.
  return !t.Eof() && I(t, "ResourceOwnerRecId") == hotelId && StringMin(S(t, "GroupId"), roomTypeId) == 0;
}

// An empty id belongs to a room not yet numbered, which no booking can be sought for, so it may go
// without a seek.
bool THotelServiceImpl::CanDeleteRoom(int32_t hotelId, const std::string& roomId) {
  return IsEmptyString(roomId) || !HasResourceBeenBooked(hotelId, roomId);
}
bool THotelServiceImpl::CanChangeRoomId(int32_t hotelId, const std::string& roomId) {
  return CanDeleteRoom(hotelId, roomId);
}
// Has no exception for an empty id: an empty room type is sought among the bookings like any
// other.
bool THotelServiceImpl::CanDeleteRoomType(int32_t hotelId, const std::string& roomType) {
  return !HasResourceGroupBeenBooked(hotelId, roomType);
}

// ---- renames

int32_t THotelServiceImpl::RenameHotelRoomNumber(int32_t hotelId, const std::string& roomNumberFrom,
                                                 const std::string& roomNumberTo, const std::string& roomTypeTo,
                                                 int32_t priceRecIdTo) {
  // The bookings name their hotel by number and not by record id, so the number is fetched once
  // here for the guest check below.
  const std::string hotelNumber = GetEMMasterResourceGroupOwnerNumber(fDb, hotelId, kEMOwnerTypeHotel, false);
  bool stopped = false;
  const TOnSplash handler = fOnSplash;
  TzvTableState restore;
  WatchStop(*fResourceBookingService, handler, stopped, restore);
  // A refusal is turned into an exception because a plain return from inside the walk would let
  // the transaction commit the rows changed so far.
  auto tick = [&](const std::string& text) {
    if (handler && !handler(text, false)) throw TRenameStopped{};
  };
  auto count = [&](TzvTable& t) {
    if (fOnSetSplashCount) fOnSetSplashCount(t.EstimatedRecordCount());
  };
  auto done = [&] {
    if (handler) handler("Done", true);
  };
  auto log = [&](const std::string& text) { Log(fDb, text, _cbzvLogEMRoomChanges, _cbzvDataChange, 0); };
  int32_t total = 0;
  try {
    RunInTransaction(&fDb, [&] {
      // The resource booking service does its part first, and its count starts the total. The new
      // room type and price go only to it; the guests and stays below change nothing but the room
      // number.
      total = fResourceBookingService->RenameResourceCode(hotelId, kEMOwnerTypeHotel, roomNumberFrom, roomNumberTo,
                                                          roomTypeTo, priceRecIdTo);
      // The service can come back normally after a stop, so the flag has to be turned into an
      // exception for this transaction to roll back.
      if (stopped) throw TRenameStopped{};
      // Guests.
      TzvTable& guests = Table(TCursor::Participants);
      TzvTable& bookings = Table(TCursor::Bookings);
      std::map<int32_t, bool> ofHotel;  // booking record id -> the booking is this hotel's
      // Remembers the answer per booking, so ten guests of one booking cost one seek. A booking
      // that is not found is remembered as not belonging to the hotel.
      auto bookingOfHotel = [&](int32_t bookingId) {
        auto it = ofHotel.find(bookingId);
        if (it != ofHotel.end()) return it->second;
        TzvTableState state(bookings);
        const bool mine = HotelAdminGoto(bookings, bookingId) &&
                          StringMin(S(bookings, "MasterResourceGroupOwnerNumber"), hotelNumber) == 0;
        return ofHotel[bookingId] = mine;
      };
      int32_t changed = 0;
      {
        TzvTableState state(guests);
        // The walk goes by record id, which the change of Resource does not touch, so posting a
        // row cannot move it within the index being walked.
        state.Index(kKeyByRecordId);
        count(guests);
        for (guests.First(); !guests.Eof(); guests.Next()) {
          tick(zvFormatString("Þátttakendur: [%s]", {N(I(guests, "RecordId"))}, 3036759));
          // The room number is compared first, so bookings are looked up only for guests in a room
          // of that number. Guests in room 101 of another hotel fail the second test and keep
          // their number.
          if (StringMin(S(guests, "Resource"), roomNumberFrom) != 0 || !bookingOfHotel(I(guests, "EventBookingRecordId")))
            continue;
          guests.Edit();
          SetS(guests, "Resource", roomNumberTo);
          guests.Post();
          ++changed;
        }
      }
      done();
      log(zvFormatString("Breytti %s gestafærslum frá %s í %s [EMPart]", {N(changed), roomNumberFrom, roomNumberTo},
                         3039446));
      // The total adds up all three parts: 12 rows from the service, 3 guests and 5 stays return
      // 20.
      total += changed;
      // Stays: the key walked is the one rewritten, so the walk goes over the ids taken first.
      TzvTable& stays = Table(TCursor::HotelroomUsage2);
      std::vector<int32_t> ids;
      {
        TzvTableState state(stays);
        state.Index(kEMHotelroomUsageByHotelRoom)
            .Range({Variant(hotelId), Variant(roomNumberFrom)}, {Variant(hotelId), Variant(roomNumberFrom)});
        for (stays.First(); !stays.Eof(); stays.Next()) ids.push_back(I(stays, "RecordId"));
      }
      count(stays);
      changed = 0;
      {
        TzvTableState state(stays);
        for (int32_t id : ids) {
          // A stay that is gone by the time its turn comes is skipped and not counted.
          if (!HotelAdminGoto(stays, id)) continue;
          tick(zvFormatString("Innskráningar/útskráningar: [%s]", {N(id)}, 3036760));
          stays.Edit();
          SetS(stays, "RoomNumber", roomNumberTo);
          stays.Post();
          ++changed;
        }
      }
      done();
      log(zvFormatString("Breytti %s innskráningarfærslum frá %s í %s [EMRoomUs]",
                         {N(changed), roomNumberFrom, roomNumberTo}, 3039447));
      total += changed;
    });
  } catch (const TRenameStopped&) {
    // `total` may already hold counts of changes that were rolled back, so 0 is returned in its
    // place. The same 0 comes back when nothing matched.
    return 0;
  }
  return total;
}

int32_t THotelServiceImpl::RenameHotelRoomType(int32_t hotelId, const std::string& roomTypeFrom,
                                               const std::string& roomTypeTo,
                                               const std::vector<std::pair<int32_t, int32_t>>& priceGroupMappings) {
  bool stopped = false;
  const TOnSplash handler = fOnSplash;
  TzvTableState restore;
  WatchStop(*fResourceBookingService, handler, stopped, restore);
  int32_t result = 0;
  try {
    RunInTransaction(&fDb, [&] {
      // All rows are changed by the resource booking service; this method adds the surrounding
      // transaction and the handling of a stop. The pairs in the price mapping are passed through
      // untouched.
      result = fResourceBookingService->RenameResourceGroup(hotelId, kEMOwnerTypeHotel, roomTypeFrom, roomTypeTo,
                                                            priceGroupMappings);
      if (stopped) throw TRenameStopped{};
    });
  } catch (const TRenameStopped&) {
    return 0;
  }
  // Sent once the transaction has ended, so the handler hears of the finish only for a rename that
  // was kept. Its answer is ignored, as there is nothing left to stop.
  if (handler) handler("Done", true);
  return result;
}

// ---- the rooms with their state

std::unique_ptr<THotelRoomInfoList> THotelServiceImpl::GetAllRoomInfo(int32_t hotelId, const std::string& roomTypeId) {
  auto list = std::make_unique<THotelRoomInfoList>();
  int32_t color = 0;
  {
    TzvTable& groups = Table(TCursor::ResourceGroups);
    TzvTableState state(groups);
    state.Index(_TTableEMResourceGroup::kByGroupIdAndOwner);
    // The colour belongs to the type and is read once for all its rooms. An unknown type is no
    // error: the colour stays 0 and the range below finds no rooms.
    if (groups.Findkey({Variant(roomTypeId), Variant(hotelId)})) color = I(groups, "Color");
  }
  TzvTable& rooms = Table(TCursor::Resources);
  TzvTableState state(rooms);
  const std::vector<Variant> key{Variant(hotelId), Variant(roomTypeId)};
  state.Index(_TTableEMResource::kByOwnerAndGroup).Range(key, key);
  for (rooms.First(); !rooms.Eof(); rooms.Next()) {
    // Inactive rooms are left out here, whereas GetRoomTypes keeps them, so the two can give
    // different numbers of rooms for one type.
    if (B(rooms, "Inactive")) continue;
    auto room = std::make_unique<THotelRoomInfo>();
    room->RoomTypeId = roomTypeId;
    room->RoomId = S(rooms, "Number");
    room->RecordId = I(rooms, "RecordId");
    room->Description = S(rooms, "Description");
    room->LabelColor = color;
    room->MaxGuests = I(rooms, "MaxLinkCount");
    room->IsDirty = B(rooms, "IsDirty");
    room->BookingRecId = I(rooms, "BookingRecId");
    list->Add(std::move(room));
  }
  return list;
}

std::unique_ptr<THotelRoomInfoList> THotelServiceImpl::GetAllRoomInfoForHotel(const std::string& hotelNumber) {
  const int32_t hotelId = GetHotelId(hotelNumber);
  auto list = std::make_unique<THotelRoomInfoList>();
  // Only the type ids are used from this list; the rooms are read again by GetAllRoomInfo, which
  // adds the colour and booking. The result is grouped by type, in the order of the types.
  const auto types = GetRoomTypes(hotelId);
  for (int i = 0; i < types->Count(); ++i) {
    auto rooms = GetAllRoomInfo(hotelId, types->GetRoomtypeInfo(i).GetRoomTypeId());
    list->Add(*rooms);
  }
  return list;
}

}  // namespace zv
