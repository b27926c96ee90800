/*
 * Computes and checks the dated prices of hotel rooms, keeps the price rows of a room-type booking
 * in step with it, and answers lookups on room use and room groups. The price table stores an item
 * code, and its prices and stay fees are filled in from the item table when fields are looked up.
 * Validate must come before InternalPost for a price row, since it sets the flag that the post
 * uses up. For room-type bookings, posting and deleting change the dependent price rows and the
 * row itself in one transaction.
 */
#include "tables/em/em_hotel_rooms.h"

#include <string>
#include <utility>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/misc_cons.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "lookups/item_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/em/em_booking_info.h"
#include "tables/em/em_booking_prices.h"
#include "tables/em/em_hotel_setups.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_resources.h"
#include "tables/em/em_validation.h"
#include "tables/ge/feature_switches.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {


// Describes one computed price field. Other code finds the fields by their column in kLevelFields:
// 0 is plain, 1 with VAT, 2 with the stay fee and 3 with both, so changing the order of a row
// would put prices in the wrong fields.
struct TRoomPriceField {
  const char* Name;
  const char* Caption;
  int32_t TextNumber;
};
// Per level: the plain price, with VAT, with the stay fee, with VAT and the stay fee.
constexpr TRoomPriceField kLevelFields[3][4] = {
    {{"UnitPrice1", "Verð", 3032529},
     {"UnitPrice1WithTax", "Verð m/vsk", 3032530},
     {"UnitPrice1HotelStayFee", "Verð með gistináttagjaldi", 3032531},
     {"UnitPrice1WithTaxHotelStayFee", "Verð m/vsk með gistináttagjaldi", 3032532}},
    {{"UnitPrice2", "Verð 2", 3038552},
     {"UnitPrice2WithTax", "Verð 2 m/vsk", 3038553},
     {"UnitPrice2HotelStayFee", "Verð 2 með gistináttagjaldi", 3038554},
     {"UnitPrice2WithTaxHotelStayFee", "Verð 2 m/vsk með gistináttagjaldi", 3038555}},
    {{"UnitPrice3", "Verð 3", 3038556},
     {"UnitPrice3WithTax", "Verð 3 m/vsk", 3038557},
     {"UnitPrice3HotelStayFee", "Verð 3 með gistináttagjaldi", 3038558},
     {"UnitPrice3WithTaxHotelStayFee", "Verð 3 m/vsk með gistináttagjaldi", 3038559}},
};

}  // namespace

// Hotel room prices.

void _TTableEMHotelroomPrices::DoCreateCalcFields() {
  TzvTable::DoCreateCalcFields();
  // Adds twelve price fields, four for each of three levels. The names must stay as they are in
  // kLevelFields, because creation, hiding and filling all look the fields up by them.
  for (const auto& level : kLevelFields)
    for (const TRoomPriceField& f : level)
      AddLookupField(f.Name, zvFormatString(f.Caption, {}, f.TextNumber), ftFloat, 8, nullptr, false, 0, 2);
  AddLookupField("HotelStayFee", zvFormatString("Gistináttagjald", {}, 3032533), ftFloat, 8, nullptr, false, 0, 2);
  AddLookupField("HotelStayFeeWithTax", zvFormatString("Gistináttagjald m/vsk", {}, 3032534), ftFloat, 8, nullptr,
                 false, 0, 2);
  AddLookupField("ItemRecID", zvFormatString("Auðkenni vöru", {}, 3033939), ftInteger, 4, nullptr, false, 0, 0);
}

void _TTableEMHotelroomPrices::DoCreateFields() {
  // The base call comes first because the fields adjusted below must already exist.
  TzvTable::DoCreateFields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  FieldByNameZv("ItemCode")->Viewid = IDTABLEINITEMS;
  FieldByNameZv("DiscountPercent")->SetVisible(false);
  // Level 1 is not tested here. Level 2 is row 1 of kLevelFields, hence the minus one, and a
  // hidden level loses all four of its fields, those with the stay fee included.
  for (int level = 2; level <= 3; ++level)
    if (!GetPriceVisible(db, level))
      for (const TRoomPriceField& f : kLevelFields[level - 1]) FieldByNameZv(f.Name)->SetVisible(false);
}

// Reads the item's prices first, then moves the same shared table to the fee item, and only then
// writes the fields. That order matters, because the first item's row is no longer current once
// the fee item has been looked up.
void _TTableEMHotelroomPrices::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  // The item lookup is skipped when none of the computed fields is active.
  bool any = FieldByNameZv("HotelStayFee")->Active() || FieldByNameZv("HotelStayFeeWithTax")->Active() ||
             FieldByNameZv("ItemRecID")->Active();
  for (const auto& level : kLevelFields)
    for (const TRoomPriceField& f : level) any = any || FieldByNameZv(f.Name)->Active();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // This lookup also puts the shared item table on the row read below. When the item is not found,
  // the method leaves without setting the fields.
  if (!any || !ItemCodeExists(db, FieldByNameZv("ItemCode")->AsString(), false)) return;
  TzvTable& items = db.SharedTable(IDTABLEINITEMS);
  double plain[3] = {}, withTax[3] = {};
  for (int i = 0; i < 3; ++i) {
    const std::string level = std::to_string(i + 1);
    const TRoomPriceField* f = kLevelFields[i];
    // The plain price is needed both for its own field and for the one with the stay fee, so
    // either being active is enough to read it; the same holds for the price with VAT.
    if (FieldByNameZv(f[0].Name)->Active() || FieldByNameZv(f[2].Name)->Active())
      plain[i] = items.FieldByNameZv("UnitPrice" + level)->AsFloat();
    if (FieldByNameZv(f[1].Name)->Active() || FieldByNameZv(f[3].Name)->Active())
      withTax[i] = items.FieldByNameZv("UnitPrice" + level + "WithTax")->AsFloat();
  }
  // The record id and the fee item's code must be taken now, while the table is still on the
  // room's own item.
  const int32_t itemRecId = items.FieldByNameZv("RecordId")->AsInteger();
  const std::string feeItem = _BOff_(items.FieldByNameZv("ExtraFeeItemCode")->AsString());
  double fee = 0, feeWithTax = 0;
  // After this lookup the table stands on the fee item, so ItemClass and UnitPrice1 are those of
  // the fee. An item of another class, or a code that is not found, leaves both fees at 0.
  if (!feeItem.empty() && ItemCodeExists(db, feeItem, false) &&
      items.FieldByNameZv("ItemClass")->AsInteger() == _cbHotelStayFeeItem) {
    fee = items.FieldByNameZv("UnitPrice1")->AsFloat();
    feeWithTax = items.FieldByNameZv("UnitPrice1WithTax")->AsFloat();
  }
  // Writes a value only when its field is active, so prices that were not read above and stayed 0
  // are not written anywhere.
  auto put = [&](const char* name, const Variant& value) {
    if (TzvField* f = FieldByNameZv(name); f->Active()) f->SetAsVariant(value);
  };
  // The fee is the fee item's level 1 price at every level. With prices of 100, 90 and 80 and a
  // fee of 5, the fields with the stay fee get 105, 95 and 85.
  for (int i = 0; i < 3; ++i) {
    const TRoomPriceField* f = kLevelFields[i];
    put(f[0].Name, Variant(plain[i]));
    put(f[1].Name, Variant(withTax[i]));
    put(f[2].Name, Variant(plain[i] + fee));
    put(f[3].Name, Variant(withTax[i] + feeWithTax));
  }
  put("HotelStayFee", Variant(fee));
  put("HotelStayFeeWithTax", Variant(feeWithTax));
  put("ItemRecID", Variant(itemRecId));
}

// Failures are collected through TEMValidation against the field they concern, and Done closes the
// check.
void _TTableEMHotelroomPrices::Validate(std::vector<std::string>* warningMessage) {
  TzvTable::Validate(warningMessage);
  TEMValidation rules(*this);
  auto fail = [&](TzvField* field, const std::string& message) { rules.Fail(field, message); };
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TzvField* fromField = FieldByNameZv("FromDate");
  TzvField* toField = FieldByNameZv("ToDate");
  const double from = fromField->AsFloat(), to = toField->AsFloat();
  if (from == 0) fail(fromField, zvFormatString("Nauðsynlegt að skrá tímabil frá.", {}, 3032718));
  if (to == 0) fail(toField, zvFormatString("Nauðsynlegt að skrá tímabil til.", {}, 3032719));
  // The end must be strictly later than the start, so a period of 10 to 10 fails. With both dates
  // empty, 0 against 0 breaks this rule too.
  if (to <= from) fail(fromField, zvFormatString("Tímabil til verður að vera seinna en tímabil frá", {}, 3032720));
  // The row's own RecordId goes along with the period, so that the test can tell this row from the
  // others of the same options selection.
  if (EMHotelRoomPricesDatesIntersect(db, FieldByNameZv("HotelroomOptionsSelectionRecId")->AsInteger(),
                                      FieldByNameZv("RecordId")->AsInteger(), from, to))
    fail(fromField, zvFormatString("Dagsetningar á þessari færslu skarast á við aðra færslu", {}, 3033940));
  TzvField* item = FieldByNameZv("ItemCode");
  // A missing code and an unknown code have separate messages, so the lookup is made only for a
  // code that is filled in.
  if (_BOff_(item->AsString()).empty())
    fail(item, zvFormatString("Nauðsynlegt að skrá vörunúmer.", {}, 3031579));
  else if (!ItemCodeExists(db, item->AsString(), false))
    fail(item, zvFormatString("Engin vara til með vörunúmerið %s.", {item->AsString()}, 3031580));
  rules.Done();
  // Set last, so that it is reached only when Done returns normally.
  fRulesValidated = true;
}

// Hands the helper the options selection as the family key, the validated flag, an overlap test
// and the actual post. The exchange clears the flag as it is read, so one validation covers one
// post and a later post cannot lean on it.
void _TTableEMHotelroomPrices::InternalPost() {
  PostDatedRowUnderFamilyLock(
      *this, FieldByNameZv("HotelroomOptionsSelectionRecId")->AsString(), std::exchange(fRulesValidated, false),
      [this] {
        // The fields are read when the test is called, so it judges the values as they stand at
        // that moment.
        return EMHotelRoomPricesDatesIntersect(GetDefaultDatabase(*this),
                                               FieldByNameZv("HotelroomOptionsSelectionRecId")->AsInteger(),
                                               FieldByNameZv("RecordId")->AsInteger(),
                                               FieldByNameZv("FromDate")->AsFloat(), FieldByNameZv("ToDate")->AsFloat());
      },
      [this] { TzvTable::InternalPost(); });
}

// Room-type bookings.

void _TTableEMHotelroomBookings::DoCreateCalcFields() {
  TzvTable::DoCreateCalcFields();
  AddLookupField("ChangeLogDescription", zvFormatString("Færslulýsing", {}, 3044282), ftString, 20, nullptr, true, 0,
                 0);
}

void _TTableEMHotelroomBookings::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  // Joins resource booking, room price and room count with semicolons. Booking 12 with price 7 and
  // 2 rooms gives "12;7;2".
  if (TzvField* f = FieldByNameZv("ChangeLogDescription"); f->Active())
    f->SetAsString(FieldByNameZv("ResourceBookingRecId")->AsString() + ";" +
                   FieldByNameZv("HotelRoomPriceRecId")->AsString() + ";" + FieldByNameZv("RoomCount")->AsString());
}

void _TTableEMHotelroomBookings::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // A new row has no earlier period, so both old dates stay 0 on insert.
  double oldFrom = 0, oldTo = 0;
  if (State() != dsInsert) {
    // In the dsOldValue state the field reads give the values from before the edit. The guard ends
    // with this block, so the state is restored before the new dates are read below, even when a
    // read throws.
    const TDataSetState saved = SetTempState(dsOldValue);
    TzvTableState restore;
    restore.OnExit([this, saved] { RestoreState(saved); });
    oldFrom = FieldByNameZv("AllocateFrom")->AsFloat();
    oldTo = FieldByNameZv("AllocateTo")->AsFloat();
  }
  // The price rows are updated before the row itself is posted, and the shared transaction ties
  // the two together: if the post fails, the price changes must not remain.
  RunInTransaction(Database(), [&] {
    UpdateEMResourceBookingPrices(db, FieldByNameZv("ResourceBookingRecId")->AsInteger(),
                                  FieldByNameZv("RecordId")->AsInteger(), oldFrom, oldTo,
                                  FieldByNameZv("AllocateFrom")->AsFloat(), FieldByNameZv("AllocateTo")->AsFloat(), 0);
    TzvTable::InternalPost();
  });
}

void _TTableEMHotelroomBookings::InternalDelete() {
  RunInTransaction(Database(), [&] {
    // Price rows are removed only when this switch is on, and before the booking row. The key
    // holds both the resource booking and this row's id, so prices of other room-type bookings on
    // the same resource booking are kept.
    if (DeleteResourceBookingPrices)
      TableDeleteTransactions(GetDefaultDatabase(*this), &k_TTableEMResourceBookingPricesClass,
                              kEMResourceBookingPricesByResourceBooking,
                              {Variant(FieldByNameZv("ResourceBookingRecId")->AsInteger()),
                               Variant(FieldByNameZv("RecordId")->AsInteger())});
    TzvTable::InternalDelete();
  });
}

// The facade's operations.

int32_t GetEMHotelBookingRoomUseStatus(TzvDefaultDatabase& db, const std::string& bookingNumber,
                                       const std::string& roomId, int32_t resourceOwnerId) {
  TzvTable& t = db.SharedTable(IDTABLEEMHOTELROOMUSAGE);
  t.SetIndexNumber(kEMHotelroomUsageByBooking);
  const std::vector<Variant> key{Variant(bookingNumber), Variant(resourceOwnerId), Variant(roomId)};
  // Equal bounds keep only the stays of this booking in this room; an empty range means the room
  // has not been used.
  t.SetRange(key, key);
  // The rows run by check-out time, an open stay last: the latest stay decides, not an earlier one
  // of the same booking in the same room.
  t.First();
  if (t.Eof()) return kEMRoomUnused;
  t.Last();
  // An open stay carries a check-out time of MAX_DATE or later, so a real check-out time means the
  // guest has left.
  return t.FieldByNameZv("CheckoutTime")->AsFloat() >= MAX_DATE ? kEMRoomCheckedIn : kEMRoomCheckedOut;
}

std::string GetEMRoomDescFromRoomTypeId(TzvDefaultDatabase& db, const std::string& roomTypeId, int32_t hotelRecId) {
  TzvTable& groups = db.SharedTable(IDTABLEEMRESOURCEGROUP);
  groups.SetIndexNumber(_TTableEMResourceGroup::kByGroupIdAndOwner);
  // The group id is looked up together with the hotel, as the index is on both. An unknown pair
  // gives an empty description.
  return groups.Findkey({Variant(roomTypeId), Variant(hotelRecId)}) ? groups.FieldByNameZv("Description")->AsString()
                                                                    : std::string();
}

std::string GetEMRoomGroupId(TzvDefaultDatabase& db, const std::string& hotelNumber, const std::string& roomNumber) {
  // Rooms are keyed by the hotel's record id, so the hotel number is translated first. A room not
  // found under that hotel gives an empty group.
  const int32_t hotel = GetHotelID(db, hotelNumber, false);
  TzvTable& rooms = db.SharedTable(IDTABLEEMRESOURCE);
  rooms.SetIndexNumber(_TTableEMResource::kByNumberAndOwner);
  return rooms.Findkey({Variant(roomNumber), Variant(hotel)}) ? rooms.FieldByNameZv("Group")->AsString()
                                                             : std::string();
}

std::string EMHotelRoomPriceDescription(TzvDefaultDatabase& db, int32_t priceRecId, bool getForeignDescription) {
  return EMHotelRoomOptionsSelectionDescription(db, priceRecId, getForeignDescription);
}

}  // namespace zv
