#include "tables/em/em_hotel_setups.h"

#include <string>
#include <utility>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "lookups/item_lookups.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/base/lock_until_commit.h"
#include "tables/base/record_cascades.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_resource_booking_ops.h"
#include "tables/em/em_resources.h"
#include "tables/em/em_validation.h"

namespace zv {

namespace {

constexpr int32_t kEMHotelSetupsWhite = 0xFFFFFF;


}  // namespace

// Price set-ups.

void _TTableEMHotelroomOptionsSelection::DoCreateCalcFields() {
  TzvTable::DoCreateCalcFields();
  AddLookupField("HotelName", zvFormatString("Hótel", {}, 3027448), ftString, 50, nullptr, false, 0, 0);
  AddLookupField("LabelColor", zvFormatString("Litur", {}, 3032724), ftInteger, 4, nullptr, false, 0, 0);
  AddLookupField("OwnerNumber", zvFormatString("Eigandi", {}, 3032528), ftString, 11, nullptr, false, 0, 0);
}

void _TTableEMHotelroomOptionsSelection::DoCreateFields() {
  TzvTable::DoCreateFields();
  FieldByNameZv("RoomTypeId")->Viewid = IDTABLEEMRESOURCEGROUP;
  FieldByNameZv("OwnerNumber")->Viewid = IDTABLEEMRESOURCEGROUPOwner;
  FieldByNameZv("LabelColor")->FieldOptions = foColorCombox;
  FieldByNameZv("Constructed")->SetVisible(false);
}

void _TTableEMHotelroomOptionsSelection::DoOnNewRecord() {
  TzvTable::DoOnNewRecord();
  int32_t hotel = 0;
  if (GetOnlyHotelId(GetDefaultDatabase(*this), hotel)) FieldByNameZv("HotelId")->SetAsInteger(hotel);
}

void _TTableEMHotelroomOptionsSelection::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  // Read on the table's own database, whichever database is the process's first.
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t hotelId = FieldByNameZv("HotelId")->AsInteger();
  if (TzvField* number = FieldByNameZv("OwnerNumber"); number->Active()) {
    number->SetAsString(EMGetResourceGroupOwnerNumber(db, hotelId));
    number->SetModified(false);
  }
  int32_t owner = -1, color = kEMHotelSetupsWhite;
  TzvTable& groups = db.SharedTable(IDTABLEEMRESOURCEGROUP);
  groups.SetIndexNumber(_TTableEMResourceGroup::kByGroupIdAndOwner);
  if (groups.Findkey({Variant(FieldByNameZv("RoomTypeId")->AsString()), Variant(hotelId)})) {
    owner = groups.FieldByNameZv("OwnerRecordId")->AsInteger();
    color = groups.FieldByNameZv("Color")->AsInteger();
  }
  FieldByNameZv("HotelName")->SetAsString(owner == -1 ? std::string() : EMResourceGroupOwnerName(db, owner));
  if (TzvField* label = FieldByNameZv("LabelColor"); label->Active()) label->SetAsInteger(color);
}

// The rule's words when another set-up of the hotel's room type has this one's description.
std::string _TTableEMHotelroomOptionsSelection::TakenNameRefusal() {
  TzvField* roomType = FieldByNameZv("RoomTypeId");
  TzvField* description = FieldByNameZv("Description");
  _TTableEMHotelroomOptionsSelection others(Database());
  others.Open();
  others.SetIndexNumber(kEMSetupsByDescription);
  const std::vector<Variant> key{Variant(FieldByNameZv("HotelId")->AsInteger()), Variant(roomType->AsString()),
                                 Variant(description->AsString())};
  others.SetRange(key, key);
  const int32_t self = FieldByNameZv("RecordId")->AsInteger();
  for (others.First(); !others.Eof(); others.Next())
    if (State() == dsInsert || others.FieldByNameZv("RecordId")->AsInteger() != self)
      return zvFormatString("Til er verðuppsetning fyrir herbergjategundina %s með lýsingunni %s",
                            {roomType->AsString(), description->AsString()}, 3033176);
  return std::string();
}

void _TTableEMHotelroomOptionsSelection::Validate(std::vector<std::string>* warningMessage) {
  TzvTable::Validate(warningMessage);
  TEMValidation rules(*this);
  bool nameChecked = false;
  const int32_t hotel = FieldByNameZv("HotelId")->AsInteger();
  TzvField* roomType = FieldByNameZv("RoomTypeId");
  TzvField* description = FieldByNameZv("Description");
  if (hotel == 0) rules.Fail(FieldByNameZv("HotelId"), zvFormatString("Nauðsynlegt að skrá hótel.", {}, 3033922));
  if (_BOff_(roomType->AsString()).empty()) {
    rules.Fail(roomType, zvFormatString("Nauðsynlegt að skrá tegund herbergis.", {}, 3033175));
  } else {
    // A new set-up, and a stored one whose hotel, room type or description changed, may not take
    // the description of another set-up of the hotel's room type.
    bool check = State() == dsInsert;
    if (!check) {
      int32_t oldHotel = 0;
      std::string oldRoomType, oldDescription;
      {
        const TDataSetState saved = SetTempState(dsOldValue);
        TzvTableState restore;
        restore.OnExit([this, saved] { RestoreState(saved); });
        oldHotel = FieldByNameZv("HotelId")->AsInteger();
        oldRoomType = roomType->AsString();
        oldDescription = description->AsString();
      }
      check = oldHotel != hotel || StringMin(oldRoomType, roomType->AsString()) != 0 ||
              StringMin(oldDescription, description->AsString()) != 0;
    }
    if (check)
      if (const std::string refusal = TakenNameRefusal(); !refusal.empty()) rules.Fail(roomType, refusal);
    nameChecked = check;
  }
  if (description->AsString().empty())
    rules.Fail(description, zvFormatString("Nauðsynlegt að skrá lýsingu.", {}, 3033923));
  if (FieldByNameZv("MaxGuests")->AsInteger() < 1)
    rules.Fail(FieldByNameZv("MaxGuests"), zvFormatString("Gestafjöldi verður að vera meiri en 0", {}, 3033177));
  rules.Done();
  fNameValidated = nameChecked;
}

bool _TTableEMHotelroomOptionsSelection::CanDelete(std::string& errorText) {
  if (CanDeleteEMHotelroomOptionsSelection(GetDefaultDatabase(*this), FieldByNameZv("RecordId")->AsInteger()))
    return true;
  errorText = zvFormatString("Ekki er hægt að fella verðuppsetningu þar sem það eru komnar bókanir á hana.", {},
                             3039151);
  return false;
}

void _TTableEMHotelroomOptionsSelection::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const bool nameValidated = std::exchange(fNameValidated, false);
  RunInTransaction(Database(), [&] {
    TzvField* ownerNumber = FieldByNameZv("OwnerNumber");
    if (ownerNumber->Modified()) {
      // A number naming no owner is refused rather than stored as no hotel.
      const std::string number = _BOff_(ownerNumber->AsString());
      const int32_t owner = number.empty() ? 0 : EMGetResourceGroupOwnerRecId(db, number);
      if (!number.empty() && owner == 0)
        throw Exception(notexistsText(zvFormatString("Forðaeigandi er ekki til", {}, 3024881), number));
      FieldByNameZv("HotelId")->SetAsInteger(owner);
    }
    RefuseMovingABookedSetup(db);
    // The name asked again under the lock of the name in the hotel's room type: two users adding
    // one name at once would each find the other's set-up not yet written.
    if (nameValidated) {
      const TKeyValueHold name(*this, std::to_string(FieldByNameZv("HotelId")->AsInteger()) + "/" +
                                          _BOff_(FieldByNameZv("RoomTypeId")->AsString()) + "/" +
                                          _BOff_(FieldByNameZv("Description")->AsString()));
      if (const std::string refusal = TakenNameRefusal(); !refusal.empty())
        RefuseAtTheWrite(*this, refusal, FieldByNameZv("RoomTypeId"));
    }
    TzvTable::InternalPost();
  });
}

// A booked set-up stays with its hotel and room type, as it may not be deleted: moved, its hotel
// would list no set-up for the room type booked and the bookings would name another hotel's.
void _TTableEMHotelroomOptionsSelection::RefuseMovingABookedSetup(TzvDefaultDatabase& db) {
  if (State() != dsEdit) return;
  int32_t oldHotel = 0;
  std::string oldRoomType;
  {
    const TDataSetState saved = SetTempState(dsOldValue);
    TzvTableState restore;
    restore.OnExit([this, saved] { RestoreState(saved); });
    oldHotel = FieldByNameZv("HotelId")->AsInteger();
    oldRoomType = FieldByNameZv("RoomTypeId")->AsString();
  }
  if (oldHotel == FieldByNameZv("HotelId")->AsInteger() &&
      StringMin(oldRoomType, FieldByNameZv("RoomTypeId")->AsString()) == 0)
    return;
  if (!CanDeleteEMHotelroomOptionsSelection(db, FieldByNameZv("RecordId")->AsInteger()))
    throw Exception("Ekki er hægt að færa verðuppsetningu á annað hótel eða aðra herbergjategund þar sem það eru "
                    "komnar bókanir á hana.");
}

void _TTableEMHotelroomOptionsSelection::DeleteLinks() {
  const int32_t id = FieldByNameZv("RecordId")->AsInteger();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TableDeleteTransactions(db, &k_TTableEMRoomOptionsLinksClass, kEMSetupLinksByComposed, {Variant(id)});
  // The links that name the set-up as a member go too, or they would name a set-up that is gone.
  // The link table has no key by member: it is small, walked whole.
  _TTableEMRoomOptionsLinks links(Database());
  links.Open();
  for (links.First(); !links.Eof();)
    if (links.FieldByNameZv("SelectionDetailRecId")->AsInteger() == id)
      links.Delete();
    else
      links.Next();
}

void _TTableEMHotelroomOptionsSelection::DeleteOptions() {
  TableDeleteTransactions(GetDefaultDatabase(*this), &k_TTableEMIncludedRoomOptionsClass, kEMIncludedOptionsBySetup,
                          {Variant(FieldByNameZv("RecordId")->AsInteger())});
}

void _TTableEMHotelroomOptionsSelection::DeletePrices() {
  TableDeleteTransactions(GetDefaultDatabase(*this), &k_TTableEMHotelroomPricesClass, kEMRoomPricesBySetup,
                          {Variant(FieldByNameZv("RecordId")->AsInteger())});
}

void _TTableEMHotelroomOptionsSelection::InternalDelete() {
  RunInTransaction(Database(), [&] {
    // The room bookings priced by the set-up name it; one of its room type being written now is
    // waited for.
    HoldEMResourceGroupAsABookingDoes(*this, FieldByNameZv("HotelId")->AsInteger(),
                                      FieldByNameZv("RoomTypeId")->AsString());
    if (std::string refusal; !_TTableEMHotelroomOptionsSelection::CanDelete(refusal)) throw Exception(refusal);
    DeleteLinks();
    DeleteOptions();
    DeletePrices();
    TzvTable::InternalDelete();
  });
}

// Room options.

void _TTableEMResourceOptions::DoCreateCalcFields() {
  TzvTable::DoCreateCalcFields();
  AddLookupField("ItemDescription", zvFormatString("Vörulýsing", {}, 3032877), ftString, 41, nullptr, false, 0, 0);
}

void _TTableEMResourceOptions::DoCreateFields() {
  TzvTable::DoCreateFields();
  FieldByNameZv("ItemCode")->Viewid = IDTABLEINITEMS;
}

void _TTableEMResourceOptions::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  TzvField* description = FieldByNameZv("ItemDescription");
  if (!description->Active()) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  description->SetAsString(ItemCodeExists(db, FieldByNameZv("ItemCode")->AsString(), false)
                               ? db.SharedTable(IDTABLEINITEMS).FieldByNameZv("Description")->AsString()
                               : std::string());
}

void _TTableEMResourceOptions::Validate(std::vector<std::string>* warningMessage) {
  TzvTable::Validate(warningMessage);
  TEMValidation rules(*this);
  TzvField* name = FieldByNameZv("OptionName");
  if (name->AsString().empty()) {
    rules.Fail(name, zvFormatString("Það verður að fylla út lýsingu á valmöguleika", {}, 3033944));
  } else if (const std::string refusal = TakenNameRefusal(); !refusal.empty()) {
    rules.Fail(name, refusal);
  }
  TzvField* item = FieldByNameZv("ItemCode");
  if (!item->AsString().empty() && !ItemCodeExists(GetDefaultDatabase(*this), item->AsString(), false))
    rules.Fail(item, zvFormatString("Engin vara til með vörunúmerið %s.", {item->AsString()}, 3031580));
  rules.Done();
}

std::string _TTableEMResourceOptions::TakenNameRefusal() {
  TzvField* name = FieldByNameZv("OptionName");
  // Looked up on an object of its own: the object validated may be the database's shared one.
  _TTableEMResourceOptions others(Database());
  others.Open();
  others.SetIndexNumber(kEMRoomOptionsByName);
  if (!others.Findkey({Variant(name->AsString())}) ||
      others.FieldByNameZv("RecordId")->AsInteger() == FieldByNameZv("RecordId")->AsInteger())
    return {};
  return zvFormatString("Valmöguleikinn %s er nú þegar til", {name->AsString()}, 3033945);
}

void _TTableEMResourceOptions::InternalPost() {
  TzvField* name = FieldByNameZv("OptionName");
  bool renamed = State() == dsInsert;
  if (!renamed) {
    const std::string now = name->AsString();
    const TDataSetState saved = SetTempState(dsOldValue);
    TzvTableState restore;
    restore.OnExit([this, saved] { RestoreState(saved); });
    renamed = StringMin(name->AsString(), now) != 0;
  }
  if (!renamed || name->AsString().empty()) return TzvTable::InternalPost();
  // The name has no unique key: of two users storing one name at once, the later looks again once
  // the first is stored, and meets the rule's words. Locked by its sort key, as the key finds it.
  WriteOnceUnderCodeLock(*this, UppercaseString(name->AsString()), [this] { return TakenNameRefusal(); }, name,
                         [this] { TzvTable::InternalPost(); });
}

// Composition links.

void _TTableEMRoomOptionsLinks::DeleteLinks(int32_t masterRecordId) {
  TableDeleteTransactions(GetDefaultDatabase(*this), &k_TTableEMRoomOptionsLinksClass, kEMSetupLinksByComposed,
                          {Variant(masterRecordId)});
}

// The facade's operations.

std::vector<std::pair<std::string, int32_t>> GetEMHotelRoomOptionSelection(TzvDefaultDatabase& db,
                                                                           const std::string& groupId,
                                                                           int32_t resourceOwnerRecId) {
  std::vector<std::pair<std::string, int32_t>> list;
  TzvTable& t = db.SharedTable(IDTABLEEMHOTEROOMOPTIONSSELECTION);
  t.SetIndexNumber(kEMSetupsByHotelAndRoomType);
  t.SetRange({Variant(resourceOwnerRecId), Variant(groupId)}, {Variant(resourceOwnerRecId), Variant(groupId)});
  for (t.First(); !t.Eof(); t.Next())
    list.emplace_back(t.FieldByNameZv("Description")->AsString(), t.FieldByNameZv("RecordId")->AsInteger());
  return list;
}

bool CanDeleteEMHotelroomOptionsSelection(TzvDefaultDatabase& db, int32_t recordId) {
  {
    TzvTable& t = db.SharedTable(IDTABLEEMRESOURCEBOOKING);
    TzvTableState state(t);
    state.Index(kEMResourceBookingsByPriceSetup).Range({Variant(recordId)}, {Variant(recordId)});
    t.First();
    if (!t.Eof()) return false;
  }
  // A booking that reserves rooms under the set-up, none of them given yet, names it only in its
  // selection rows; without the set-up the booking could not be read. The rows have no key on
  // the set-up: a delete, rare, reads them all.
  TzvTable& rows = db.SharedTable(IDTABLEEMHOTELROOMBOOKINGS);
  TzvTableState state(rows);
  state.Index(_TTableEMHotelroomBookings::kByRecordId);
  for (rows.First(); !rows.Eof(); rows.Next())
    if (rows.FieldByNameZv("HotelRoomPriceRecId")->AsInteger() == recordId) return false;
  return true;
}

bool CanDeleteEMHotelroomOptionSelection(TzvDefaultDatabase&, int32_t) { return true; }

}  // namespace zv
