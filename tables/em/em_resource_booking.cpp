// Resource bookings: the rows a booking books resources and units of resource groups with, the
// booking's counters and span they keep, and their postfix numbers inside the booking.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/field_counts.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/database_cache.h"
#include "facade/default_database.h"
#include "foundation/convert.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/misc_cons.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/event_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_prices.h"
#include "tables/em/em_booking_ops.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_ports.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_resource_booking_ops.h"
#include "tables/em/em_resources.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/memo_services.h"
#include "tables/in/item_price_info.h"
#include "tables/system/event_log_services.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_types_0500_0579.h"

namespace zv {

namespace {

// Entry i here belongs to entry i of kMemoFields: 200 is ExtraDesc, 201 ExtraDesc2 and 202
// ExtraDesc3. The memos are stored under these ids, so a change of order would show old texts in
// the wrong fields.
constexpr int32_t kMemoMiscIds[] = {200, 201, 202};
constexpr const char* kMemoFields[] = {"ExtraDesc", "ExtraDesc2", "ExtraDesc3"};
// The same number as the first memo above, but read with the table id of the resource groups, so
// the two do not meet.
constexpr int32_t kEMResourceBookingGroupMemoMiscId = 200;
// The label colour shown when the chosen source, booking or group, has colour 0.
constexpr int32_t kGrey = 0x808080;

// One calculated column. A TextNumber of 0 means that the caption is used as written and not
// looked up as a user text.
struct TCalc {
  const char* Name;
  TFieldType Type;
  int Size;
  const char* Caption;
  int32_t TextNumber;
};
// DoOnLookupfields finds these fields by name, so a renamed entry has to be renamed there as well.
constexpr TCalc kCalc[] = {
    {"EventDescription", ftString, 81, "Lýsing á atburð", 3024547},
    {"EventName", ftString, 31, "Nafn á atburð", 3024548},
    {"ResourceDescription", ftString, 61, "Undirforði", 3036929},
    {"Caption", ftString, 63, "Texti", 3030979},
    {"GroupIDUpperCase", ftString, 11, "Forði í hástöfum", 3036930},
    {"ResourceCodeUpperCase", ftString, 11, "Undirforði í hástöfum", 3036931},
    {"ResourceGroupDescription", ftString, 51, "Forði", 3024549},
    {"ResourceGroupForeignDescription", ftString, 51, "Erlend lýsing forða", 3038082},
    {"ResourceGroupExtraDesc", ftString, 2001, "Aukatexti forða", 3038102},
    {"LabelColorEx", ftInteger, 4, "Litur", 3030980},
    {"ParticipantCount", ftInteger, 4, "Fjöldi þátttakenda", 3032875},
    {"BookingHasMemo", ftBoolean, 1, "MB?", 3033068},
    {"IsInvoiced", ftBoolean, 1, "Reikningsfært", 3038015},
    {"HasResourceBookingPrice", ftBoolean, 1, "Er með verðskráningu", 3039258},
    {"DayCount", ftFloat, 8, "Dagafjöldi", 3036505},
    {"RoomDayCount", ftFloat, 8, "Gistinætur", 3044543},
    {"CheckOutTime", ftDateTime, 8, "Skráður út", 3030436},
    {"CheckInTime", ftDateTime, 8, "Skráður inn", 3030437},
    {"RoundedDateFrom", ftDateTime, 8, "RoundedDateFrom", 0},
    {"RoundedDateTo", ftDateTime, 8, "RoundedDateTo", 0},
    {"CurrencyCode", ftString, 5, "Gjaldm.", 3037254},
    {"ResourceBookingNumber", ftString, 20, "Bókunarnr.", 3031222},
    {"ChangeLogDescription", ftString, 35, "Færslulýsing", 3044281},
    {"TimeFrom", ftString, 6, "Tími frá", 3043210},
    {"TimeTo", ftString, 6, "Tími til", 3043211},
};
// The price fields (off until a view asks, like the other calculated values).
constexpr TCalc kPriceFields[] = {
    {"UnitPriceWithTax", ftFloat, 8, "Einingaverð", 3037218},
    {"CostPriceWithTax", ftFloat, 8, "Kostnaðarverð", 3032871},
    {"CurAmountWithTax", ftFloat, 8, "Erlent verð", 3037219},
    {"TotalAmountWithTax", ftFloat, 8, "Samtals", 3032873},
    {"TotalCostPriceWithTax", ftFloat, 8, "Samtals kostnaður", 3032872},
    {"TotalCurAmountWithTax", ftFloat, 8, "Samtals erl. verð", 3036503},
};
// These are hidden from views but can still be switched on and read by code.
constexpr const char* kHiddenCalc[] = {"GroupIDUpperCase", "ResourceCodeUpperCase", "HasResourceBookingPrice",
                                       "RoundedDateFrom", "RoundedDateTo", "ChangeLogDescription"};

// Moments are day numbers with the time of day as the fraction, so 45000.75 has the whole day
// 45000.
double EMResourceBookingWholeDay(double value) { return std::floor(value); }

// "hh:mm" of a moment, '' at midnight.
std::string TimeOfDay(double value) {
  // The fraction is rounded to the nearest minute: 0.40625 is 585 minutes and gives 09:45. A value
  // just short of midnight, such as 0.99999, rounds to 1440 minutes, and the modulo turns hour 24
  // into 00:00.
  const double fraction = value - EMResourceBookingWholeDay(value);
  if (fraction <= 0) return {};
  const int minutes = static_cast<int>(std::lround(fraction * 24 * 60));
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", (minutes / 60) % 24, minutes % 60);
  return text;
}

// The old values of the fields a post compares (a new record's are empty and 0).
struct TOld {
  int32_t Reserved = 0, Confirmed = 0, Linked = 0;
  double DateFrom = 0, DateTo = 0;
  std::string GroupId, ResourceCode;
};

// What a resource booking row shows of its booking: the shared booking table's row when it stands
// on it, else the row looked up; empty for a number of no booking.
struct TResourceBookingBookingShown {
  int32_t RecordId = 0, LabelColor = 0, Confirmation = 0;
  std::string Name, Description, Currency;
};

TResourceBookingBookingShown ResourceBookingBookingShown(TzvDefaultDatabase& db, const std::string& number) {
  TResourceBookingBookingShown booking;
  TzvTable& bookings = db.SharedTable(IDTABLEEMBOOKING);
  // Rows of the same booking are often shown one after another, and this test saves a search for
  // each of them. An empty number matches nothing and leaves the result at its defaults.
  const bool onIt = bookings.Active() && !bookings.Eof() && !number.empty() &&
                    StringMin(bookings.FieldByNameZv("BookingNumber")->AsString(), number) == 0;
  if (onIt || (!number.empty() && EMBookingExists(db, number, false))) {
    booking.RecordId = bookings.FieldByNameZv("RecordId")->AsInteger();
    booking.Name = bookings.FieldByNameZv("Name")->AsString();
    booking.Description = bookings.FieldByNameZv("Description")->AsString();
    booking.Currency = bookings.FieldByNameZv("CurrencyCode")->AsString();
    booking.LabelColor = bookings.FieldByNameZv("LabelColor")->AsInteger();
    booking.Confirmation = bookings.FieldByNameZv("ConfirmationStatus")->AsInteger();
  }
  return booking;
}

}  // namespace

// Darkens a colour by taking 80/255 off each of its three bytes: 255 becomes 175, 128 becomes 88
// and 0 stays 0. The grey 0x808080 thus turns into 0x585858. Bits above the lower 24 are dropped.
int32_t EMChangeColor(int32_t color) {
  int32_t result = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const double c = (color >> shift) & 0xFF;
    double dark = std::nearbyint(c - c / 255.0 * 80.0);  // halves to even in the default rounding
    dark = std::clamp(dark, 0.0, 255.0);
    result += static_cast<int32_t>(dark) << shift;
  }
  return result;
}

ZV_TABLE_CLASS(_TTableEMResourceBooking, kTzvTableClass);

// The change log takes both its key and its name from the calculated ChangeLogDescription.
// DoCreateFields therefore leaves that field active while it switches the other calculated ones
// off.
_TTableEMResourceBooking::_TTableEMResourceBooking(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kEMResourceBookingLayout);
  ChangeLogEntryIDField = "ChangeLogDescription";
  ChangeLogEntryNameField = "ChangeLogDescription";
}

// The link's callback captures this object, so the link has to end first. An exception must not
// leave a destructor.
_TTableEMResourceBooking::~_TTableEMResourceBooking() {
  try {
    LinkMaster(nullptr);
  } catch (...) {
  }
}

// Leaves the table on the RecordId index, whether or not the row is found.
bool _TTableEMResourceBooking::GotoRecord(int32_t recordId) {
  SetIndexNumber(kEMResourceBookingsById);
  return Findkey({Variant(recordId)});
}

void _TTableEMResourceBooking::LinkMaster(_TTableEMBooking* master) {
  fLink.Link(*this, &_TTableEMBooking::LinkMResourceBooking, master, [this] { MasterScroll(); });
}

// Shows the rows of the booking the master stands on. It acts only in browse state, so a row being
// edited or inserted is not pulled away when the master moves.
void _TTableEMResourceBooking::MasterScroll() {
  if (fLink.Master() != nullptr && State() == dsBrowse) {
    const std::string number = fLink.Master()->Obj().BookingNumber->AsString();
    // The old range was set for another booking number, and perhaps another index, so it is lifted
    // before the index is chosen.
    CancelRange();
    SetIndexNumber(kEMResourceBookingsByBookingAndMaster);
    // The second part of the key is the row's link master, where DoOnNewRecord puts -1 for a row
    // with none. Limiting it to -1 leaves out the rows that hang under another row.
    if (OnlyResourceOwner)
      SetRange({Variant(number), Variant(-1)}, {Variant(number), Variant(-1)});
    else
      SetRange({Variant(number)}, {Variant(number)});
    First();
  }
}

// Sets up how the fields look and which of them are calculated. BookingType is read here, so it
// has to be set before the fields are created for its labels and hidden columns to apply.
void _TTableEMResourceBooking::DoCreateFields() {
  TzvTable::DoCreateFields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  FieldByNameZv("ResourceCode")->Viewid = IDTABLEEMRESOURCE;
  FieldByNameZv("GroupId")->Viewid = IDTABLEEMRESOURCEGROUP;
  FieldByNameZv("InvoicedResourceBookingRecId")->Viewid = IDTABLEEMRESOURCEBOOKING;
  FieldByNameZv("LabelColor")->FieldOptions = foColorCombox;
  FieldByNameZv("LabelColorEx")->FieldOptions = foColorCombox;
  for (const char* name : {"NumberOfResourcesReserved", "NumberOfResourcesConfirmed", "MaxResourceLinkCount",
                           "ResourceLinkCount"})
    FieldByNameZv(name)->DisplayFormat = "###,##0";
  for (const char* name : {"EventType", "State", "ShowTimeAs"}) FieldByNameZv(name)->SetVisible(false);
  if (!GetPriceVisible(db, 2) && !GetPriceVisible(db, 3)) FieldByNameZv("PriceGroup")->SetVisible(false);
  // Calculated values and memos are read when a view asks for them, so that a lookup through the
  // table walks no other table; the change-log key is cheap and always on.
  for (const TCalc& c : kCalc) FieldByNameZv(c.Name)->SetActive(std::string_view(c.Name) == "ChangeLogDescription");
  for (const TCalc& c : kPriceFields) FieldByNameZv(c.Name)->SetActive(false);
  // Memos start inactive too. Both the reading in DoOnLookupfields and the saving in InternalPost
  // skip an inactive memo.
  for (const char* name : kMemoFields) FieldByNameZv(name)->SetActive(false);
  for (const char* name : kHiddenCalc) FieldByNameZv(name)->SetVisible(false);
  auto label = [&](const char* field, const char* text, int32_t number) {
    FieldByNameZv(field)->SetDisplayLabel(zvFormatString(text, {}, number));
  };
  switch (BookingType) {
    case kEMKindUndefined:
    case kEMKindEvent:
      FieldByNameZv("CheckInTime")->SetVisible(false);
      FieldByNameZv("CheckOutTime")->SetVisible(false);
      FieldByNameZv("ChannelManagerBookId")->SetVisible(false);
      label("NumberOfResourcesReserved", "Fjöldi pantað", 3037224);
      break;
    case kEMKindSeminar:
      for (const char* name : {"IsInvoiced", "ResourceLinkCount", "ExtraDesc", "ResourceBookingNumber",
                               "ChannelManagerBookId"})
        FieldByNameZv(name)->SetVisible(false);
      break;
    case kEMKindHotel:
      FieldByNameZv("IsInvoiced")->SetVisible(false);
      FieldByNameZv("ResourceType")->SetVisible(false);
      label("ResourceCode", "Herbergi", 3030414);
      label("ParticipantCount", "Gestir", 3032876);
      label("ResourceLinkCount", "Fjöldi gesta", 3031689);
      break;
    default:
      break;
  }
}

// Declares the columns that are not stored in the row: the calculated ones, the three memos and
// the prices. The memos live in the general memo table and are read and written by this class
// under the row's RecordId.
void _TTableEMResourceBooking::DoCreateCalcFields() {
  TzvTable::DoCreateCalcFields();
  for (const TCalc& c : kCalc)
    AddLookupField(c.Name, c.TextNumber == 0 ? std::string(c.Caption) : zvFormatString(c.Caption, {}, c.TextNumber),
                   c.Type, c.Size, nullptr, false, 0, c.Type == ftFloat ? 2 : 0);
  AddLookupField("ExtraDesc", zvFormatString("Athugasemdir", {}, 3031086), ftString, 2001, nullptr, false, 0, 0);
  AddLookupField("ExtraDesc2", zvFormatString("Athugasemdir akstursskýrslu", {}, 3037793), ftString, 2001, nullptr,
                 false, 0, 0);
  AddLookupField("ExtraDesc3", zvFormatString("Athugasemdir beiðna", {}, 3038081), ftString, 2001, nullptr, false, 0,
                 0);
  for (const TCalc& c : kPriceFields)
    AddLookupField(c.Name, zvFormatString(c.Caption, {}, c.TextNumber), c.Type, c.Size, nullptr, false, 0, 2);
}

// A new row stands under no other row, which -1 marks and MasterScroll looks for. The postfix is
// asked for with false, as InternalDelete does when it merely compares; InternalPost asks again
// with true, so the number stored can differ from the one first shown.
void _TTableEMResourceBooking::DoOnNewRecord() {
  TzvTable::DoOnNewRecord();
  FieldByNameZv("ResourceLinkMasterRecId")->SetAsInteger(-1);
  FieldByNameZv("MaxResourceLinkCount")->SetAsInteger(-1);
  if (IncBookingNumberPostfix && !BookingNumber.empty())
    FieldByNameZv("BookingNumberPostfix")
        ->SetAsString(EMResourceBookingPostfix(
            GetNextEMResourceBookingNumber(GetDefaultDatabase(*this), BookingNumber, false)));
}

// Carries a change over to the fields that depend on it and refreshes the shown values where they
// are affected. Any field change ends in PriceFieldChange, which decides for itself whether prices
// follow.
void _TTableEMResourceBooking::DoFieldChange(TzvField& field) {
  TzvTable::DoFieldChange(field);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string name = field.FieldName();
  const int32_t owner = FieldByNameZv("ResourceOwnerRecId")->AsInteger();
  if (name == "GroupId") {
    // The group's defaults are taken while the row has no colour of its own, so a colour already
    // chosen is not overwritten while typing. InternalPost copies them again when the group
    // differs from the stored one.
    if (FieldByNameZv("LabelColor")->AsInteger() == 0 &&
        EMResourceGroupExists(db, field.AsString(), owner, false)) {
      // The existence check has left the shared group table on the group it found, so its fields
      // can be read without another search.
      TzvTable& g = db.SharedTable(IDTABLEEMRESOURCEGROUP);
      FieldByNameZv("Options")->SetAsInteger(g.FieldByNameZv("CalendarOptions")->AsInteger());
      FieldByNameZv("LabelColor")->SetAsInteger(g.FieldByNameZv("Color")->AsInteger());
      FieldByNameZv("CalcInQuotedPrice")->SetAsBoolean(g.FieldByNameZv("CalcInQuotedPrice")->AsBoolean());
      FieldByNameZv("CalcInCostPrice")->SetAsBoolean(g.FieldByNameZv("CalcInCostPrice")->AsBoolean());
    }
    DoOnLookupfields();
  } else if (name == "DateFrom" || name == "DateTo") {
    if (EMResourceGroupExists(db, FieldByNameZv("GroupId")->AsString(), owner, false)) {
      TzvField* fromField = FieldByNameZv("DateFrom");
      TzvField* toField = FieldByNameZv("DateTo");
      const double from = fromField->AsFloat(), to = toField->AsFloat();
      // An end on an earlier day moves to the start's day and keeps its time: from 100.25 with to
      // 98.5 gives to 100.5. On the same day an end before the start becomes the start: from
      // 100.75 with to 100.5 gives 100.75.
      if (EMResourceBookingWholeDay(to) < EMResourceBookingWholeDay(from))
        toField->SetAsFloat(EMResourceBookingWholeDay(from) + (to - EMResourceBookingWholeDay(to)));
      else if (EMResourceBookingWholeDay(to) == EMResourceBookingWholeDay(from) && from > to)
        toField->SetAsFloat(from);
    }
    DoOnLookupfields();
  } else if (name == "NumberOfResourcesReserved") {
    DoOnLookupfields();
  }
  PriceFieldChange(field);
}

// Fills the calculated fields of the current row. Values go through put, which skips inactive
// fields, and the costlier lookups are made only when a field that needs them is active.
void _TTableEMResourceBooking::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  auto active = [&](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (FieldByNameZv(n)->Active()) return true;
    return false;
  };
  auto put = [&](const char* name, const Variant& value) {
    TzvField* f = FieldByNameZv(name);
    if (f->Active()) f->SetAsVariant(value);
  };
  auto text = [&](const char* name) { return FieldByNameZv(name)->AsString(); };
  const std::string number = text("BookingNumber"), groupId = text("GroupId"), code = text("ResourceCode");
  const std::string postfix = text("BookingNumberPostfix");
  const int32_t owner = FieldByNameZv("ResourceOwnerRecId")->AsInteger();
  const double from = FieldByNameZv("DateFrom")->AsFloat(), to = FieldByNameZv("DateTo")->AsFloat();
  const int32_t reserved = FieldByNameZv("NumberOfResourcesReserved")->AsInteger();

  const TResourceBookingBookingShown booking = ResourceBookingBookingShown(db, number);

  // The group and the resource, from the database cache.
  std::string groupText, groupForeign, groupMemo, periodGroup;
  int32_t groupColor = 0, priceType = 0;
  // The group is fetched only when one of these fields is active. A new field that uses the
  // group's values has to be added to the list, or it stays empty when it is the only one switched
  // on.
  if (active({"ResourceGroupExtraDesc", "ResourceGroupDescription", "ResourceGroupForeignDescription", "LabelColorEx",
              "DayCount", "RoomDayCount", "RoundedDateFrom", "RoundedDateTo", "EventDescription"})) {
    if (auto group = db.DatabaseCache().GetEMResourceGroup(groupId, owner)) {
      groupText = group->Text("Description");
      groupForeign = group->Text("ForeignDescription");
      groupColor = group->Integer("Color");
      periodGroup = group->Text("ResourceBookingPeriod");
      priceType = group->Integer("ResourcePriceType");
      if (FieldByNameZv("ResourceGroupExtraDesc")->Active())
        groupMemo = GetGeMemo(db, IDTABLEEMRESOURCEGROUP, group->Integer("RecordId"), kEMResourceBookingGroupMemoMiscId, 0);
    }
  }
  // The plain description is kept aside here because groupText grows below: a group "Hall" with
  // resource "Stage" becomes "Hall:", then "Stage" on a line of its own.
  const std::string groupDescription = groupText;
  std::string resourceDescription;
  if (!code.empty() && active({"ResourceDescription", "EventDescription"}))
    if (auto resource = db.DatabaseCache().GetEMResource(code, owner)) {
      resourceDescription = resource->Text("Description");
      groupText += ":\n" + resourceDescription + "\n";
    }
  put("ResourceDescription", Variant(resourceDescription));
  put("ResourceGroupDescription", Variant(groupDescription));
  put("ResourceGroupForeignDescription", Variant(groupForeign));
  put("ResourceGroupExtraDesc", Variant(groupMemo));
  put("EventName", Variant(booking.Name));
  // This is the booking's own description. The event branch further down replaces it with the
  // group and resource text, while hotel and seminar rows keep it.
  put("EventDescription", Variant(booking.Description));
  // The key is made of booking number, group and, when there is one, resource code: 1001;HALL;A1,
  // or 1001;HALL for a row without a code.
  if (!number.empty())
    put("ChangeLogDescription", Variant(number + ";" + groupId + (code.empty() ? std::string() : ";" + code)));
  put("GroupIDUpperCase", Variant(ISLUppercaseString(groupId)));
  put("ResourceCodeUpperCase", Variant(ISLUppercaseString(code)));
  if (FieldByNameZv("HasResourceBookingPrice")->Active())
    put("HasResourceBookingPrice", Variant(HasEMResourceBookingPrices(db, FieldByNameZv("RecordId")->AsInteger())));
  int32_t color = 0;
  // DisplayResourceGroupColor picks the group's colour over the booking's, and 0 from either falls
  // back to grey. The result is kept in color because the hotel branch may darken it.
  if (FieldByNameZv("LabelColorEx")->Active()) {
    color = DisplayResourceGroupColor ? groupColor : booking.LabelColor;
    if (color == 0) color = kGrey;
    put("LabelColorEx", Variant(color));
  }
  // Participants are counted per resource, so a row without a resource code gets no count here.
  if (!code.empty() && FieldByNameZv("ParticipantCount")->Active())
    put("ParticipantCount", Variant(EMParticipantCount(db, number, code)));
  put("CurrencyCode", Variant(booking.Currency));
  put("TimeFrom", Variant(TimeOfDay(from)));
  put("TimeTo", Variant(TimeOfDay(to)));
  // Booking 1001 with postfix 3 is shown as 1001/3, and without a postfix as 1001.
  const std::string shownNumber = postfix.empty() ? number : number + "/" + postfix;
  const std::string& eventName = booking.Name;
  switch (BookingType) {
    case kEMKindUndefined:
    case kEMKindEvent: {
      // The sale lines are searched only when the field is active.
      if (FieldByNameZv("IsInvoiced")->Active())
        put("IsInvoiced", Variant(EMBookingSaleLineIsInvoiced(db, _cbEMSaleLineFromResourceBooking, booking.RecordId,
                                                              FieldByNameZv("RecordId")->AsInteger())));
      put("ResourceBookingNumber", Variant(shownNumber));
      // A row of units leads with its count, as in "(4) Name - 1001/3". A row with a resource code
      // stands for one resource and leaves the count out.
      put("Caption", Variant(code.empty() ? Format("(%s) %s - %s", std::to_string(reserved), eventName, shownNumber)
                                          : Format("%s - %s", eventName, shownNumber)));
      put("EventDescription", Variant(groupText));
      // A missing date gives 0 days, not a span counted from day 0. Otherwise the difference
      // counts part days: from 100.5 to 102 is 1.5.
      double days = from <= 0 || to <= 0 ? 0 : to - from;
      double periodDays = 0;
      // For a group priced by a per-day ratio the days come from its period table instead. When
      // that calculation gives no answer the plain difference stands.
      if (days != 0 && priceType == _cbEMRPPerDayRatio && !periodGroup.empty() &&
          GetResourceBookingCalculatedPeriod(db, periodGroup, from, to, periodDays))
        days = periodDays;
      put("DayCount", Variant(days));
      put("RoundedDateFrom", Variant(EMResourceBookingWholeDay(from)));
      put("RoundedDateTo", Variant(EMResourceBookingWholeDay(to)));
      break;
    }
    case kEMKindHotel: {
      put("ResourceBookingNumber", Variant(shownNumber));
      put("DayCount", Variant(to - from));
      // Room nights are rooms times nights, so 3 rooms from day 100 to day 102 make 6.
      put("RoomDayCount", Variant(reserved * (to - from)));
      double checkIn = 0, checkOut = 0;
      // The two times are read together by one lookup, made when either field is active. When
      // nothing is found the fields are not written.
      if (active({"CheckInTime", "CheckOutTime"}) &&
          EMGetLastCheckInCheckoutTime(db, number, code, owner, checkIn, checkOut)) {
        put("CheckInTime", Variant(checkIn));
        put("CheckOutTime", Variant(checkOut));
      }
      if (FieldByNameZv("Caption")->Active()) {
        std::string caption = eventName;
        if (!booking.Description.empty()) caption += " - " + booking.Description;
        caption += " - " + number;
        // An unconfirmed booking gets a prefix and a darker label. The colour is worked out from
        // the undarkened value, so a row that is also short of rooms below is darkened once, not
        // twice.
        if (booking.Confirmation == kEMConfirmationUnconfirmed) {
          caption = "Óstaðfest - " + caption;
          put("LabelColorEx", Variant(EMChangeColor(color)));
        }
        // Without ShowAllocatedResources the caption is replaced by the short form with the count,
        // which drops the description and the unconfirmed prefix. The darker colour set above
        // stays.
        if (!ShowAllocatedResources) {
          caption = Format("(%s) %s - %s", std::to_string(reserved), eventName, number);
        } else if (FieldByNameZv("LabelColorEx")->Active()) {
          // With 5 units reserved and 3 linked, 2 are unallocated, and the caption is replaced by
          // one that says so. When as many or more are linked, the caption built above is kept.
          const int32_t unallocated = reserved - FieldByNameZv("ResourceLinkCount")->AsInteger();
          if (unallocated > 0) {
            caption = zvFormatString("Óúthlutað - Bókun: %s - %s - Fjöldi: %s",
                                     {eventName, number, std::to_string(unallocated)}, 3039530);
            put("LabelColorEx", Variant(EMChangeColor(color)));
          }
        }
        put("Caption", Variant(caption));
      }
      if (FieldByNameZv("BookingHasMemo")->Active())
        put("BookingHasMemo", Variant(booking.RecordId != 0 && EMBookingHasMemo(db, booking.RecordId)));
      break;
    }
    default:
      break;
  }

  // The memos, unless the user is typing them or this table is posting.
  if (!fInInternalPost) {
    const int32_t recordId = FieldByNameZv("RecordId")->AsInteger();
    for (size_t i = 0; i < std::size(kMemoFields); ++i) {
      TzvField* memo = FieldByNameZv(kMemoFields[i]);
      // A memo the user has changed is left alone, as reading the stored text again would wipe out
      // what was typed.
      if (!memo->Active() || memo->Modified()) continue;
      memo->SetAsString(GetGeMemo(db, IDTABLEEMRESOURCEBOOKING, recordId, kMemoMiscIds[i], 0));
      // Loading the text must not count as a change. InternalPost saves the memos marked as
      // modified, and would otherwise write back texts that nobody touched.
      memo->SetModified(false);
    }
    // Prices are left alone while posting as well, since PricesBeforePost and PricesAfterPost deal
    // with them there.
    PriceLookupStep();
  }
}

// Returns the linked booking table, or one of this table's own that is opened on first need and
// kept. The own one stands on no particular booking, which is why ChangeMasterBooking searches it
// again on each call.
_TTableEMBooking& _TTableEMResourceBooking::Master() {
  if (fLink.Master() != nullptr) return *fLink.Master();
  if (!fOwnMaster) {
    fOwnMaster = std::make_unique<_TTableEMBooking>(Database());
    fOwnMaster->Open();
  }
  return *fOwnMaster;
}

// Brings the booking's counters and dates in line with a change to one of its rows. The counts are
// differences, not totals: positive when units are added, negative when they go. InternalPost and
// InternalDelete call it inside their transactions, before the row itself is written or deleted.
void _TTableEMResourceBooking::ChangeMasterBooking(int64_t reserved, int64_t confirmed, int64_t allocated,
                                                   bool datesChanged, bool inserting) {
  if (!UpdateMasterTableCounters) return;
  // A hotel row whose counts do not change leaves the booking alone, and a change of dates by
  // itself does not alter that.
  if (BookingType == kEMKindHotel && reserved == 0 && confirmed == 0 && allocated == 0) return;
  const std::string number = FieldByNameZv("BookingNumber")->AsString();
  if (number.empty()) return;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  _TTableEMBooking& master = Master();
  EMBookingObject& m = master.Obj();
  // A linked master stands on its own booking. This table's own master is sought every time: the
  // booking it last stood on may have been deleted by another table since, and a new booking may
  // have taken its number.
  if (&master == fOwnMaster.get() || master.Eof() || StringMin(m.BookingNumber->AsString(), number) != 0) {
    // Without a booking to keep the counts on, the exception ends the caller's post or delete.
    master.SetIndexNumber(kEMBookingByNumber);
    if (!master.Findkey({Variant(number)}))
      throw Exception(zvFormatString("Finn ekki bókun númer %s", {number}, 3030836));
  }
  // The booking is locked from before its counters are read until after they are written.
  // Otherwise two users adding rows at once could each add to the same old count, and one addition
  // would be lost.
  const int32_t bookmark = master.Lock(lmS_WAIT_LOCK).RecPtr;
  TzvTableState guard;
  // The lock is released on every way out. If an exception comes before the post is done, the
  // booking is still in edit state and its half-made changes are cancelled first.
  guard.OnExit([&master, bookmark] {
    if (master.State() == dsEdit) master.Cancel();
    master.UnLock(bookmark);
  });
  master.Edit();
  // The booking's sums over its rows: one the field cannot keep is refused, never stored wrapped.
  if (reserved != 0) AddToCount(*m.ReservedResources, reserved);
  if (confirmed != 0) AddToCount(*m.ConfirmedResources, confirmed);
  if (allocated != 0) AddToCount(*m.AllocatedResources, allocated);
  const double from = FieldByNameZv("DateFrom")->AsFloat(), to = FieldByNameZv("DateTo")->AsFloat();
  // A row without dates has no span to cover (a booking from day 0 would index every day since).
  if (datesChanged && from > 0 && to > 0) {
    // The span covers the stored rows and this one; it only ever widens. The first row of a
    // booking counts too: with no stored row its own dates are the edges.
    double lowest = 0, highest = 0;
    bool any = GetEMResourceBookingsEdgeDates(db, number, lowest, highest);
    if (!any && inserting) {
      lowest = from;
      highest = to;
      any = true;
    }
    if (any) {
      // With stored rows spanning 100 to 103 and this row 98 to 101, the edges become 98 and 103.
      // A booking dated 100 to 103 then starts at 98 and keeps its end.
      lowest = std::min(lowest, from);
      highest = std::max(highest, to);
      if (m.DateFrom->AsFloat() > lowest && lowest > 0) m.DateFrom->SetAsFloat(lowest);
      if (m.DateTo->AsFloat() < highest) m.DateTo->SetAsFloat(highest);
    }
  }
  master.Post();
}

// Posts the row together with what hangs on it. The old values are read first, as later steps work
// on the difference between old and new. The booking's counters, the postfix and the group's
// defaults come before the row is written; the indexes, memos and final prices follow, since they
// need its RecordId. All of these writes share one transaction.
void _TTableEMResourceBooking::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const bool inserting = State() == dsInsert;
  TOld old;
  if (!inserting) {
    // In this state the fields give the values they had before the edit. The guard puts the real
    // state back at the end of this block, before any new value is read.
    const TDataSetState saved = SetTempState(dsOldValue);
    TzvTableState restore;
    restore.OnExit([this, saved] { RestoreState(saved); });
    old.Reserved = FieldByNameZv("NumberOfResourcesReserved")->AsInteger();
    old.Confirmed = FieldByNameZv("NumberOfResourcesConfirmed")->AsInteger();
    old.Linked = FieldByNameZv("ResourceLinkCount")->AsInteger();
    old.DateFrom = FieldByNameZv("DateFrom")->AsFloat();
    old.DateTo = FieldByNameZv("DateTo")->AsFloat();
    old.GroupId = FieldByNameZv("GroupId")->AsString();
    old.ResourceCode = FieldByNameZv("ResourceCode")->AsString();
  }
  TzvTableState state;
  // While this is set, DoOnLookupfields leaves memos and prices alone, so a refresh during the
  // post cannot replace what is about to be saved. The guard resets it on every way out.
  state.Switch(fInInternalPost, true);
  ManualPriceCleared = false;
  auto field = [&](const char* name) { return FieldByNameZv(name); };
  const std::string number = field("BookingNumber")->AsString(), code = field("ResourceCode")->AsString();
  const std::string groupId = field("GroupId")->AsString();
  const int32_t owner = field("ResourceOwnerRecId")->AsInteger();
  double checkIn = 0, checkOut = 0;
  if (BookingType == kEMKindHotel) EMGetLastCheckInCheckoutTime(db, number, code, owner, checkIn, checkOut);
  RunInTransaction(Database(), [&] {
    const double from = field("DateFrom")->AsFloat(), to = field("DateTo")->AsFloat();
    const int32_t reserved = field("NumberOfResourcesReserved")->AsInteger();
    // Building the text is inside the try as well, so a value that cannot be formatted does not
    // stop the post either.
    try {
      const std::string head = Format("<%s,%s,%s>", number, groupId, code);
      const std::string now = Format("%s - %s, count %s", field("DateFrom")->AsString(), field("DateTo")->AsString(),
                                     field("NumberOfResourcesReserved")->AsString());
      if (inserting)
        Log(db, "Insert resource booking " + head + ", period " + now, 0, 0);
      else if (old.DateFrom == from && old.DateTo == to && old.Reserved == reserved)
        Log(db, "Edit resource booking " + head + ", " + now, 0, 0);
      else
        Log(db, Format("Edit resource booking %s, %s - %s, count %s -> %s", head, DateTimeToString(old.DateFrom, ""),
                       DateTimeToString(old.DateTo, ""), std::to_string(old.Reserved), now),
            0, 0);
    } catch (...) {
      // The log line is a courtesy; the row is written without it.
    }
    if (BookingType == kEMKindHotel) {
      // When neither a check-in nor a check-out is found, both times are 0 and the status stays as
      // it is.
      TzvField* use = field("UseStatus");
      // A check-out before the last check-in is an earlier stay's: the guest is in the room again.
      if (checkOut != 0 && checkOut >= checkIn) {
        if (use->AsInteger() != kEMRoomCheckedOut) use->SetAsInteger(kEMRoomCheckedOut);
      } else if (checkIn != 0 && use->AsInteger() != kEMRoomCheckedIn && use->AsInteger() != kEMRoomCheckedOut) {
        use->SetAsInteger(kEMRoomCheckedIn);
      }
    }
    // A row of units without a resource code counts its linked units as allocated; a row that gets
    // or loses a code moves its whole count, so the booking stays the sum over its rows.
    const int64_t allocated = int64_t{code.empty() ? field("ResourceLinkCount")->AsInteger() : 0} -
                              (old.ResourceCode.empty() ? old.Linked : 0);
    // A new row has old values of 0, so its full counts are added. An edit from 2 to 5 units adds
    // 3. A row with 4 linked units that is given a resource code passes -4 as allocated. The
    // subtraction is done in 64 bits because the difference of two 32-bit counts may not fit in
    // 32.
    ChangeMasterBooking(int64_t{reserved} - old.Reserved,
                        int64_t{field("NumberOfResourcesConfirmed")->AsInteger()} - old.Confirmed,
                        allocated, inserting || old.DateFrom != from || old.DateTo != to, inserting);
    // Which memos were changed is noted before the row is written, while their texts are saved
    // after it. By then a new row has the RecordId the memos are stored under.
    bool memoModified[std::size(kMemoFields)];
    for (size_t i = 0; i < std::size(kMemoFields); ++i) {
      TzvField* memo = field(kMemoFields[i]);
      memoModified[i] = memo->Active() && memo->Modified();
    }
    // A row takes its number once: on insert, or when it has none yet. Posting it again keeps it,
    // so an edit neither renumbers the row nor burns numbers of the booking.
    if (IncBookingNumberPostfix && !BookingNumber.empty() &&
        (inserting || _BOff_(field("BookingNumberPostfix")->AsString()).empty()))
      field("BookingNumberPostfix")
          ->SetAsString(EMResourceBookingPostfix(GetNextEMResourceBookingNumber(db, BookingNumber, true)));
    // A new row counts as changed too, because its old group is empty. The group's options, colour
    // and price switches overwrite those on the row here, while an edit that keeps the group
    // leaves them as they are.
    if (StringMin(groupId, old.GroupId) != 0 && EMResourceGroupExists(db, groupId, owner, false)) {
      TzvTable& g = db.SharedTable(IDTABLEEMRESOURCEGROUP);
      field("Options")->SetAsInteger(g.FieldByNameZv("CalendarOptions")->AsInteger());
      field("LabelColor")->SetAsInteger(g.FieldByNameZv("Color")->AsInteger());
      field("CalcInQuotedPrice")->SetAsBoolean(g.FieldByNameZv("CalcInQuotedPrice")->AsBoolean());
      field("CalcInCostPrice")->SetAsBoolean(g.FieldByNameZv("CalcInCostPrice")->AsBoolean());
    }
    // When a row of units is given a resource, the sale lines that had no resource are linked to
    // the code. InternalDelete makes the opposite change.
    if (old.ResourceCode.empty() && !code.empty())
      UpdateEMBookingSaleLinesResourceLink(db, number, groupId, "", code, field("PriceRecId")->AsInteger());
    bool pricedByHand = false;
    std::unique_ptr<TItemPriceInfo> listPrices;
    // Fills the two values that PricesAfterPost needs once the row is stored, so the calls belong
    // together on either side of the post.
    PricesBeforePost(pricedByHand, listPrices);
    TzvTable::InternalPost();
    // Read after the post, because a new row gets its id when it is written.
    const int32_t recordId = field("RecordId")->AsInteger();
    // The indexes are rebuilt only when the period, group, resource or reserved count has changed.
    // An edit of other fields, such as a memo, skips the work.
    if (inserting || old.DateFrom != from || old.DateTo != to || StringMin(old.GroupId, groupId) != 0 ||
        StringMin(old.ResourceCode, code) != 0 || old.Reserved != reserved) {
      // A new row has no index entries to remove.
      if (!inserting) gEMDeleteResourceBookingIndexes(db, recordId);
      gEMInsertResourceBookingIndexes(db, *this);
    }
    for (size_t i = 0; i < std::size(kMemoFields); ++i)
      if (memoModified[i])
        InsertUpdateGeMemo(db, IDTABLEEMRESOURCEBOOKING, recordId, kMemoMiscIds[i], 0,
                           field(kMemoFields[i])->AsString(), 0, Database());
    PricesAfterPost(pricedByHand, listPrices.get());
  });
}

// Takes the row out of everything that counts or refers to it, then deletes the row itself last.
// The values needed on the way are read up front, and all steps are in one transaction, so a
// failure leaves the booking's counters matching its rows.
void _TTableEMResourceBooking::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  auto field = [&](const char* name) { return FieldByNameZv(name); };
  const std::string number = field("BookingNumber")->AsString(), code = field("ResourceCode")->AsString();
  const std::string groupId = field("GroupId")->AsString();
  const int32_t recordId = field("RecordId")->AsInteger();
  // A failed log line does not hold up the delete.
  try {
    Log(db, Format("Deleting EMResourceBooking no %s, type <%s,%s>, quantity %s", number, groupId, code,
                   field("NumberOfResourcesReserved")->AsString()),
        0, 0);
  } catch (...) {
  }
  RunInTransaction(Database(), [&] {
    // Linked units count as allocated only on a row without a resource code, as InternalPost has
    // it. Such a row with 3 reserved and 2 linked passes -3 and -2; a row with a code frees its
    // sale lines instead and passes 0.
    int64_t allocated = 0;
    if (!code.empty())
      UpdateEMBookingSaleLinesResourceLink(db, number, groupId, code, "", field("PriceRecId")->AsInteger());
    else
      allocated = -int64_t{field("ResourceLinkCount")->AsInteger()};
    // The dates are passed as unchanged, so deleting a row does not narrow the booking's span.
    ChangeMasterBooking(-int64_t{field("NumberOfResourcesReserved")->AsInteger()},
                        -int64_t{field("NumberOfResourcesConfirmed")->AsInteger()}, allocated, false, false);
    // The key starts with the resource booking's id, so giving that part alone finds all the room
    // rows of this booking row.
    TableDeleteTransactions(db, &k_TTableEMHotelroomBookingsClass,
                            _TTableEMHotelroomBookings::kByResourceBookingRecIdHotelRoomPriceRecIdAllocateFrom,
                            {Variant(recordId)});
    // The prices go along only when the caller has left this switch on.
    if (DeleteResourceBookingPrices)
      TableDeleteTransactions(db, &k_TTableEMResourceBookingPricesClass, kEMResourceBookingPricesByResourceBooking,
                              {Variant(recordId), Variant(0)});
    // The children go first, so that when they hold the latest numbers the numbers come back down
    // to this row's.
    if (DeleteResourceBookingChilds) DeleteEMResourceBookingChilds(db, recordId, IncBookingNumberPostfix);
    // The number is handed back only when this row holds the latest one. If the next number is 8,
    // deleting row 7 brings it back to 7, while deleting row 5 leaves a gap, since stepping back
    // would give out a number still in use. A postfix that is not a number is left out.
    int32_t postfix = 0;
    if (IncBookingNumberPostfix && TryStrToInt(_BOff_(field("BookingNumberPostfix")->AsString()), postfix) &&
        GetNextEMResourceBookingNumber(db, number, false) == postfix + 1)
      DecNextEMResourceBookingNumber(db, number);
    DeleteGeMemo(db, IDTABLEEMRESOURCEBOOKING, recordId, Database());
    gEMDeleteResourceBookingIndexes(db, recordId);
    TzvTable::InternalDelete();
  });
}

// Checks the row and gathers the messages, so that several mistakes can be reported together. Each
// field is tested for being empty before it is looked up, and the availability check comes last
// because it builds on the earlier results.
void _TTableEMResourceBooking::Validate(std::vector<std::string>* warningMessage) {
  TzvTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  std::string messages;
  TField* first = nullptr;
  auto fail = [&](TzvField* field, const std::string& message, TzvField* firstField = nullptr) {
    // Remembers the first field that failed. firstField lets a message about one field point to
    // another, as the check of the period below does.
    if (first == nullptr) first = firstField != nullptr ? firstField : field;
    ThrowOrAddValidateMessage(message, field, messages);
  };
  auto field = [&](const char* name) { return FieldByNameZv(name); };
  const std::string number = field("BookingNumber")->AsString();
  const int32_t owner = field("ResourceOwnerRecId")->AsInteger();
  if (_BOff_(number).empty())
    fail(field("BookingNumber"), zvFormatString("Það verður að fylla út bókunarnúmer", {}, 3024712));
  else if (!EMBookingExists(db, number, false))
    fail(field("BookingNumber"), zvFormatString("Bókunarnúmer %s er ekki til", {number}, 3024715));
  // A missing postfix is an error only for bookings of the event kind, and the kind is taken from
  // the booking itself, not from this table's BookingType.
  if (_BOff_(field("BookingNumberPostfix")->AsString()).empty() && GetEMBookingType(db, number) == kEMKindEvent)
    fail(field("BookingNumberPostfix"), zvFormatString("Það verður að fylla út bókunarnr.", {}, 3031381));
  const std::string groupId = field("GroupId")->AsString();
  // Stays false when the group is empty or unknown, which also switches off the availability check
  // at the end.
  bool allocateResource = false;
  if (BOff(groupId).empty())
    fail(field("GroupId"), zvFormatString("Skrá þarf forðaflokk.", {}, 3031169));
  else if (!EMResourceGroupExists(db, groupId, owner, false))
    fail(field("GroupId"), zvFormatString("Forðaflokkurinn %s er ekki til.", {groupId}, 3031170));
  else
    allocateResource = db.SharedTable(IDTABLEEMRESOURCEGROUP).FieldByNameZv("AllocateResource")->AsBoolean();
  const std::string code = field("ResourceCode")->AsString();
  // The resource code is optional. A row that names one books that single resource, so its count
  // may be 0 or 1 but not more.
  if (!BOff(code).empty()) {
    if (!EMResourceExists(db, code, owner, false))
      fail(field("ResourceCode"), zvFormatString("Forðinn %s er ekki til.", {code}, 3031171));
    else if (field("NumberOfResourcesReserved")->AsInteger() > 1)
      fail(field("ResourceCode"), zvFormatString("Það er ekki hægt að bóka mörg eintök af sama forða", {}, 3024709));
  }
  const double from = field("DateFrom")->AsFloat(), to = field("DateTo")->AsFloat();
  // Set by any of the three date checks, so that availability is not asked for a period that makes
  // no sense.
  bool dateError = false;
  if (from == 0) {
    dateError = true;
    fail(field("DateFrom"), zvFormatString("Það verður að fylla út frá", {}, 3024713));
  }
  if (to == 0) {
    dateError = true;
    fail(field("DateTo"), zvFormatString("Það verður að fylla út til", {}, 3024714));
  }
  // Equal moments are accepted. A missing end fails here too when the start is filled in, since 0
  // lies before any positive start.
  if (to < from) {
    dateError = true;
    fail(field("DateFrom"), zvFormatString("Tímabil til má ekki vera á undan tímabili frá.", {}, 3037220),
         field("DateTo"));
  }
  // 0 means that the row is not invoiced under another one. Any other id must be that of an
  // existing resource booking.
  const int32_t invoicedUnder = field("InvoicedResourceBookingRecId")->AsInteger();
  if (invoicedUnder != 0 && !EMResourceBookingExists(db, invoicedUnder, false))
    fail(field("InvoicedResourceBookingRecId"),
         zvFormatString("Engin forðabókun til með auðkennið %s", {std::to_string(invoicedUnder)}, 3036915));
  if (field("NumberOfResourcesReserved")->AsInteger() < 0)
    fail(field("NumberOfResourcesReserved"), zvFormatString("Fjöldi má ekki vera minni en 0", {}, 3037428));
  // Availability is tested only when the caller asks for it, the group allocates resources, the
  // dates passed and a resource is named. Rows of plain units are not tested.
  if (CheckResourceAvailability && allocateResource && !dateError && !BOff(code).empty() &&
      gEMIsResourceIsBooked(db, owner, code, from, to, field("RecordId")->AsInteger()))
    fail(field("GroupId"), zvFormatString("Forðinn %s, er bókaður á tímabilinu",
                                          {EMResourceGroupDescription(db, groupId, owner) + " - " +
                                           EMResourceDescription(db, code, owner)},
                                          3031436));
  ThrowValidateMessageIfNeeded(messages, first);
}

}  // namespace zv
