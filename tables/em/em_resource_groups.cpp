// Resource groups (room types of a hotel, classes of other resources): their defaults, delete
// guard and rules.
#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/convert.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/item_lookups.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_resources.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_types_0500_0579.h"

namespace zv {

namespace {


// Whether the range of the key on the class's private object holds a row.
bool AnyRow(TzvDefaultDatabase& db, const TzvTableClassInfo& cls, int index, const std::vector<Variant>& key,
            int32_t* count = nullptr) {
  // The index and range are set through a state object that lives as long as the call. The key
  // serves as both lower and upper bound, so only rows equal to it in the index's leading fields
  // are walked.
  TzvTable& t = *db.ReturnTable(&cls);
  TzvTableState state(t);
  state.Index(index).Range(key, key);
  int32_t rows = 0;
  for (t.First(); !t.Eof(); t.Next()) {
    ++rows;
    // Without a count pointer the first row settles the answer. With one, the walk runs to the end
    // of the range, so three matching rows give 3.
    if (count == nullptr) break;
  }
  if (count != nullptr) *count = rows;
  return rows > 0;
}

}  // namespace

// Passing the count makes AnyRow walk all rows of the pair instead of stopping at the first. The
// key values must stand in the order of the index, here group before owner; no rows gives 0.
int32_t GetEMResourceCount(TzvDefaultDatabase& db, const std::string& groupId, int32_t ownerRecordId) {
  int32_t count = 0;
  AnyRow(db, k_TTableEMResourceClass, _TTableEMResource::kByGroupAndOwner, {Variant(groupId), Variant(ownerRecordId)}, &count);
  return count;
}

// The bookings index takes the owner first, the reverse of the resource count, so the two keys are
// not interchangeable. No count pointer is given, since one booking is enough to refuse.
bool CanDeleteEMResourceGroup(TzvDefaultDatabase& db, const std::string& groupId, int32_t ownerRecordId) {
  return !AnyRow(db, k_TTableEMResourceBookingClass, kEMResourceBookingsByOwnerAndGroup,
                 {Variant(ownerRecordId), Variant(groupId)});
}

// The inherited defaults come first, so the values set here win over them, and the booking period
// tested below is whatever stands in the field after that step.
void _TTableEMResourceGroup::DoOnNewRecord() {
  TzvTable::DoOnNewRecord();
  FieldByNameZv("MaxBookingPercent")->SetAsInteger(100);
  FieldByNameZv("AllocateResource")->SetAsBoolean(true);
  FieldByNameZv("Active")->SetAsBoolean(true);
  FieldByNameZv("Color")->SetAsInteger(0xFFFFFF);
  FieldByNameZv("CalcInQuotedPrice")->SetAsBoolean(true);
  FieldByNameZv("CalcInCostPrice")->SetAsBoolean(true);
  // A default booking-period group must name one; the text goes through validation reporting.
  const std::string period = _BOff_(FieldByNameZv("ResourceBookingPeriod")->AsString());
  if (!period.empty() && !GeGroupsExists(GetDefaultDatabase(*this), _cbGroupEMResourceBookingPeriod, period)) {
    std::string messages;
    ThrowOrAddValidateMessage(zvFormatString("Bókunartímabilið %s er ekki til.", {period}, 3032149),
                              FieldByNameZv("ResourceBookingPeriod"), messages);
  }
  FieldByNameZv("ResourceType")->SetAsInteger(ResourceGroupType);
  // Other resource types leave Accommodation as the inherited step left it.
  if (ResourceGroupType == kEMResourceTypeHotelRoom) FieldByNameZv("Accommodation")->SetAsBoolean(true);
  // The owner is filled in only when there is exactly one hotel. With none, or with two or more,
  // GetOnlyHotelId returns false and OwnerRecordId is not touched here.
  int32_t hotel = 0;
  if (BookingType == kEMKindHotel && GetOnlyHotelId(GetDefaultDatabase(*this), hotel))
    FieldByNameZv("OwnerRecordId")->SetAsInteger(hotel);
}

// Bookings are tested before resources, so a group that has both is refused with the booking
// message. The wording follows the row's stored ResourceType, and errorText is written only on a
// refusal.
bool _TTableEMResourceGroup::CanDelete(std::string& errorText) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string groupId = FieldByNameZv("GroupId")->AsString();
  const int32_t owner = FieldByNameZv("OwnerRecordId")->AsInteger();
  const bool rooms = FieldByNameZv("ResourceType")->AsInteger() == kEMResourceTypeHotelRoom;
  if (!CanDeleteEMResourceGroup(db, groupId, owner)) {
    errorText = rooms ? zvFormatString("Ekki er hægt að fella þessa herbergjategund þar sem það eru komnar bókanir á hana.",
                                       {}, 3033919)
                      : zvFormatString("Ekki er hægt að fella þennan flokk þar sem það eru komnar bókanir á hann.", {},
                                       3033395);
    return false;
  }
  if (GetEMResourceCount(db, groupId, owner) > 0) {
    errorText = rooms ? zvFormatString("Ekki er hægt að fella tegundina þar sem það er búið að stofna herbergi af þessari "
                                       "tegund.", {}, 3033920)
                      : zvFormatString("Ekki er hægt að fella flokk þar sem það búið að stofna forða sem tengjast flokknum.",
                                       {}, 3033921);
    return false;
  }
  return true;
}

void _TTableEMResourceGroup::Validate(std::vector<std::string>* warningMessage) {
  TzvTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string messages;
  TField* first = nullptr;
  // Later failures do not replace the first field, so the closing call gets the earliest failing
  // field along with the collected text.
  auto fail = [&](TzvField* field, const std::string& message) {
    if (first == nullptr) first = field;
    ThrowOrAddValidateMessage(message, field, messages);
  };
  const bool hotel = BookingType == kEMKindHotel;
  TzvField* idField = FieldByNameZv("GroupId");
  const std::string groupId = idField->AsString();
  const int32_t owner = FieldByNameZv("OwnerRecordId")->AsInteger();
  if (BOff(groupId).empty()) {
    fail(idField, hotel ? zvFormatString("Nauðsynlegt að skrá tegund.", {}, 3032519)
                        : zvFormatString("Nauðsynlegt að skrá forðanúmer.", {}, 3036932));
  } else {
    // The (id, owner) pair is unique: tested on insert and on an edit that changes it, the group
    // itself never counting; a group already booked or holding resources keeps its pair, as a
    // booked room keeps its number.
    bool keyChanged = State() == dsInsert;
    std::string oldId;
    int32_t oldOwner = 0;
    if (!keyChanged) {
      // In the dsOldValue state the same field reads give the values from before the edit. The
      // restore object puts the real state back when this block ends, also on an exception; the
      // State() test below depends on that.
      const TDataSetState saved = SetTempState(dsOldValue);
      TzvTableState restore;
      restore.OnExit([this, saved] { RestoreState(saved); });
      oldId = idField->AsString();
      oldOwner = FieldByNameZv("OwnerRecordId")->AsInteger();
      // A change in either half counts: group "DBL" moved from owner 3 to owner 4 keeps its id but
      // forms a new pair, so the checks below apply to it.
      keyChanged = StringMin(oldId, groupId) != 0 || oldOwner != owner;
    }
    // The guard asks about the old pair, because existing bookings and resources refer to that
    // one. Only when it passes is the new pair looked up. EMResourceGroupExists leaves the shared
    // table on the row it found, and a RecordId equal to this row's means the group has met
    // itself.
    if (keyChanged && State() != dsInsert &&
        (!CanDeleteEMResourceGroup(db, oldId, oldOwner) || GetEMResourceCount(db, oldId, oldOwner) > 0))
      fail(idField, hotel ? std::string("Ekki er leyfilegt að breyta tegund herbergja sem búið er að bóka á eða "
                                        "stofna herbergi af")
                          : std::string("Ekki er leyfilegt að breyta flokki sem búið er að bóka á eða stofna forða í"));
    else if (keyChanged && EMResourceGroupExists(db, groupId, owner, false) &&
             db.SharedTable(IDTABLEEMRESOURCEGROUP).FieldByNameZv("RecordId")->AsInteger() !=
                 FieldByNameZv("RecordId")->AsInteger())
      fail(idField, hotel ? zvFormatString("Þegar er til herbergjategund með þessu númeri.", {}, 3032521)
                          : zvFormatString("Þegar er til forði með þessu númeri.", {}, 3036933));
  }
  TzvField* description = FieldByNameZv("Description");
  if (BOff(description->AsString()).empty())
    fail(description, zvFormatString("Nauðsynlegt að skrá heiti.", {}, 3032523));
  // The parent group, booking period, price setup and item are optional: a blank value skips the
  // existence test, a filled one must be found.
  TzvField* parentField = FieldByNameZv("ParentGroupId");
  const std::string parent = _BOff_(parentField->AsString());
  if (!parent.empty() && !EMResourceGroupParentExists(db, parent, false))
    fail(parentField, zvFormatString("Yfirflokkurinn %s er ekki til.", {parent}, 3033394));
  TzvField* periodField = FieldByNameZv("ResourceBookingPeriod");
  const std::string period = _BOff_(periodField->AsString());
  if (!period.empty() && !EMResourceBookingPeriodExists(db, period, false))
    fail(periodField, zvFormatString("Bókunartímabilið %s er ekki til", {period}, 3032229));
  // With this price type the otherwise optional booking period becomes required.
  if (FieldByNameZv("ResourcePriceType")->AsInteger() == _cbEMRPPerDayRatio && period.empty())
    fail(periodField, zvFormatString("Það verður að skrá bókunartímabil ef verðtegund er \"fyrir daga skv. hlutfalli\"",
                                     {}, 3034502));
  TzvField* priceField = FieldByNameZv("ChannelManagerPriceId");
  const std::string priceText = _BOff_(priceField->AsString());
  int32_t priceId = 0;
  if (!priceText.empty()) {
    // The setup id is held as text: "abc" is refused here, "0" passes as no setup, and "12" must
    // exist and belong to this group.
    if (!TryStrToInt(priceText, priceId)) {
      fail(priceField, zvFormatString("Verðuppsetning Bókunarstjóra er ekki rétt", {}, 3043525));
    } else if (priceId != 0) {
      if (!EMHotelRoomOptionsSelectionExists(db, priceId, false)) {
        fail(priceField, zvFormatString("Verðuppsetning Bókunarstjóra með auðkennið %s er ekki til", {priceText},
                                        3043526));
      } else {
        // The existence test has just left the shared table on the setup it found, so this read
        // has to come before anything moves that table. The room type is compared with the id
        // being saved, not the old one.
        const std::string roomType =
            db.SharedTable(IDTABLEEMHOTEROOMOPTIONSSELECTION).FieldByNameZv("RoomTypeId")->AsString();
        if (StringMin(roomType, groupId) != 0)
          fail(priceField, zvFormatString("Verðuppsetning Bókunarstjóra með auðkennið %s tengist herbergjategundinni "
                                          "%s, en verður að tengjast %s",
                                          {priceText, roomType, groupId}, 3043527));
      }
    }
  }
  TzvField* itemField = FieldByNameZv("ItemCode");
  const std::string item = _BOff_(itemField->AsString());
  if (!item.empty() && !ItemCodeExists(db, item, false))
    fail(itemField, zvFormatString("Vörunúmerið %s er ekki til", {item}, 3043528));
  // Collected messages are raised here, so a new check has to be placed above this call.
  ThrowValidateMessageIfNeeded(messages, first);
}

}  // namespace zv
