/*
 * Sets up what the demo needs to price by period, by whole day and by hotel set-up, and then books
 * the demo stay under that set-up. The owners HOT1 and FUND, item 7001 and a hotel booking are
 * looked up first; without one of them nothing is written. The rest runs in one transaction as a
 * chain: each parent row is posted, its RecordId read back, and the id put into the rows that hang
 * on it. The period group feeds its two slots, and the set-up feeds its included option, its room
 * price and the stay's rows. The order of the blocks therefore matters.
 */
#include "tools/install/demo/em/periods_prices_and_setups.h"

#include <cmath>
#include <string>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "lookups/event_lookups.h"
#include "lookups/item_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_periods.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_least_tables.h"
#include "tables/em/em_resources.h"
#include "tables/ge/ge_groups.h"
#include "tables/in/in_items.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

// Times are stored as a fraction of a day, so 8 gives 0.3333, 12 gives 0.5 and 24 gives 1.0, the
// end of the day. Dividing by 24.0 keeps the fraction that an integer division would drop.
double Clock(int hour) { return hour / 24.0; }

// Takes the RecordId of a posted period group and whole hours. from and to are the slot's hours on
// the clock, while mapFrom and mapTo are the part of the day it stands for: 8 to 12 mapped on 0 to
// 12 is four hours that count as 12/24, half a day.
void Slot(TzvDefaultDatabase& db, int32_t group, double validFrom, double validTo, int from, int to, int mapFrom,
          int mapTo, const char* description) {
  _TTableEMResourceBookingPeriods t(&db);
  t.Open();
  t.Insert();
  t.FieldByNameZv("PeriodGroupID")->SetAsInteger(group);
  t.FieldByNameZv("ValidDateFrom")->SetAsFloat(validFrom);
  t.FieldByNameZv("ValidDateTo")->SetAsFloat(validTo);
  t.FieldByNameZv("TimeFrom")->SetAsFloat(Clock(from));
  t.FieldByNameZv("TimeTo")->SetAsFloat(Clock(to));
  t.FieldByNameZv("Description")->SetAsString(description);
  // The mapped span gives the slot its share of a day.
  t.FieldByNameZv("TimeFromCalcMapping")->SetAsFloat(Clock(mapFrom));
  t.FieldByNameZv("TimeToCalcMapping")->SetAsFloat(Clock(mapTo));
  t.Post();
}

// The period group is named here by its code, not by its RecordId as in Slot, and is empty for a
// group priced by whole days. Price and availability rows find the group again by its id together
// with the owner, so both must match what is written here.
void PricesGroup(TzvDefaultDatabase& db, int32_t owner, const char* id, const char* description, int32_t priceType,
                 const char* periodGroup, bool datedAvailability, int32_t count) {
  _TTableEMResourceGroup t(&db);
  t.Open();
  t.Insert();
  t.FieldByNameZv("GroupId")->SetAsString(id);
  t.FieldByNameZv("Description")->SetAsString(description);
  t.FieldByNameZv("OwnerRecordId")->SetAsInteger(owner);
  t.FieldByNameZv("Count")->SetAsInteger(count);
  t.FieldByNameZv("ResourcePriceType")->SetAsInteger(priceType);
  t.FieldByNameZv("ResourceBookingPeriod")->SetAsString(periodGroup);
  t.FieldByNameZv("DatePeriodAvailability")->SetAsBoolean(datedAvailability);
  t.FieldByNameZv("AllowCommission")->SetAsBoolean(true);
  t.Post();
}

// A dated row of either side table, its moments typed as the editing fields take them.
void Dated(TzvTable& t, const char* groupField, const char* group, int32_t owner, double from, double to) {
  // The row is left in insert state: the caller adds its own field, an item or a count, and must
  // post it. The group field's name is a parameter because the callers pass it as GroupID for
  // prices and GroupId for availability.
  t.Insert();
  t.FieldByNameZv(groupField)->SetAsString(group);
  t.FieldByNameZv("OwnerRecordId")->SetAsInteger(owner);
  t.FieldByNameZv("FromDate")->SetAsFloat(std::floor(from));
  // Date and time go to separate fields, so the moment is split at its whole day. June 30 at 23:00
  // gives the date June 30 and the time 23/24, about 0.9583; a plain date gives the time 0.
  t.FieldByNameZv("FromTime")->SetAsFloat(from - std::floor(from));
  t.FieldByNameZv("ToDate")->SetAsFloat(std::floor(to));
  t.FieldByNameZv("ToTime")->SetAsFloat(to - std::floor(to));
}

}  // namespace

void FillPeriodsPricesAndSetupsCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  const int32_t hotel = EMResourceGroupOwnerRecId(db, "HOT1", false);
  const int32_t halls = EMResourceGroupOwnerRecId(db, "FUND", false);
  // The room price at the end uses item 7001, so its absence stops the step before the first
  // write, as does an owner id of 0.
  if (hotel == 0 || halls == 0 || !ItemCodeExists(db, "7001", false)) return;
  // The demo stay: its span and its row of double rooms.
  _TTableEMBooking bookings(&db);
  bookings.Open();
  std::string stay;
  double stayFrom = 0, stayTo = 0;
  // The first hotel booking in the table's order is the demo stay. Its values are copied out,
  // since they are needed long after the cursor has moved on.
  for (bookings.First(); !bookings.Eof(); bookings.Next())
    if (bookings.Obj().BookingType->AsInteger() == kEMKindHotel) {
      stay = bookings.Obj().BookingNumber->AsString();
      stayFrom = bookings.Obj().DateFrom->AsFloat();
      stayTo = bookings.Obj().DateTo->AsFloat();
      break;
    }
  if (stay.empty()) return;
  // The periods and prices follow the year of the stay, so that they cover its first day whatever
  // year the demo is set in.
  const int year = DecodeDateTime(stayFrom).Year;
  RunInTransaction(&db, [&] {
    // Morning and afternoon, half a day each, through this year and the next.
    _TTableGeGroups groups(&db);
    groups.Open();
    groups.SetGroupType(kEMBookingPeriodGroupType);
    groups.Insert();
    groups.Obj().Group->SetAsString("DAGSHLUTI");
    groups.Obj().Description->SetAsString("Fyrir og eftir hádegi");
    groups.Post();
    // The id is read after the post and ties both slots to this group.
    const int32_t periods = groups.Obj().RecordId->AsInteger();
    const double yearFrom = EncodeDate(year, 1, 1), yearTo = EncodeDate(year + 1, 12, 31);
    // The hour from 12 to 13 belongs to neither slot, yet the mapped spans 0 to 12 and 12 to 24
    // meet, so the two slots together make up one whole day.
    Slot(db, periods, yearFrom, yearTo, 8, 12, 0, 12, "Fyrir hádegi");
    Slot(db, periods, yearFrom, yearTo, 13, 17, 12, 24, "Eftir hádegi");
    // Only the bicycles are flagged for dated availability, so only they get availability rows
    // below; the meeting rooms keep their plain count of 2.
    PricesGroup(db, halls, "FUNDHERB", "Fundarherbergi", kEMPricePerPeriodRatio, "DAGSHLUTI", false, 2);
    PricesGroup(db, halls, "HJOL", "Reiðhjól", kEMPricePerWholeDay, "", true, 6);

    _TTableINItems items(&db);
    items.Open();
    const struct {
      const char* Code;
      const char* Description;
      // Both prices are given by hand and must agree: the price with tax is 1.24 times the other,
      // rounded to two decimals, as 5000 / 1.24 = 4032.26.
      double Price, PriceWithTax;
    } hire[] = {{"7010", "Reiðhjólaleiga í júní", 4032.26, 5000}, {"7011", "Reiðhjólaleiga í júlí", 5241.94, 6500},
                {"7012", "Fundarherbergi, dagur", 32258.06, 40000}};
    for (const auto& d : hire) {
      // An item already in the register keeps its own text and prices; the price rows below refer
      // to it by code either way.
      if (ItemCodeExists(db, d.Code, false)) continue;
      items.Insert();
      items.Obj().ItemCode->SetAsString(d.Code);
      items.Obj().Description->SetAsString(d.Description);
      items.Obj().UnitCode->SetAsString("stk");
      // The tax code and both prices are assigned while this flag is up, and it is lowered again
      // before the post and the next item.
      items.SetInFieldChange(true);
      items.Obj().SalesTaxCode->SetAsString("S24");
      items.Obj().UnitPrice1->SetAsFloat(d.Price);
      items.Obj().UnitPrice1WithTax->SetAsFloat(d.PriceWithTax);
      items.SetInFieldChange(false);
      items.Post();
    }
    _TTableEMResourcePrices prices(&db);
    prices.Open();
    auto price = [&](const char* group, const char* item, double from, double to) {
      Dated(prices, "GroupID", group, halls, from, to);
      prices.FieldByNameZv("ItemCode")->SetAsString(item);
      prices.Post();
    };
    price("FUNDHERB", "7012", yearFrom, yearTo);
    // Both ends are plain dates, so their times are 0. June's price ends on the 30th and July's
    // begins on the 1st, and no date falls under both.
    price("HJOL", "7010", EncodeDate(year, 6, 1), EncodeDate(year, 6, 30));
    price("HJOL", "7011", EncodeDate(year, 7, 1), EncodeDate(year, 7, 31));
    _TTableEMResourceAvailability availability(&db);
    availability.Open();
    const struct {
      // Four of the six bicycles can be hired in June and all six in July. LastDay is spelled out
      // for each month and has to be a real day of it.
      int Month, LastDay, Count;
    } units[] = {{6, 30, 4}, {7, 31, 6}};
    for (const auto& u : units) {
      // The last day runs to 23:00, so ToTime is 23/24 here, unlike the price rows.
      Dated(availability, "GroupId", "HJOL", halls, EncodeDate(year, u.Month, 1),
            EncodeDate(year, u.Month, u.LastDay) + Clock(23));
      availability.FieldByNameZv("Availability")->SetAsInteger(u.Count);
      availability.Post();
    }

    // Breakfast as a room option, and the double room with breakfast for two.
    TzvTable& options = db.SharedTable(IDTABLEEMROOMOPTIONS);
    options.Insert();
    options.FieldByNameZv("OptionName")->SetAsString("Morgunverður");
    options.FieldByNameZv("ItemCode")->SetAsString("7003");
    options.Post();
    const int32_t breakfast = options.FieldByNameZv("RecordId")->AsInteger();
    _TTableEMHotelroomOptionsSelection setups(&db);
    setups.Open();
    setups.Insert();
    setups.FieldByNameZv("HotelId")->SetAsInteger(hotel);
    setups.FieldByNameZv("RoomTypeId")->SetAsString("DBL");
    setups.FieldByNameZv("Description")->SetAsString("Herbergi með morgunverði");
    setups.FieldByNameZv("ForeignDescription")->SetAsString("Room with breakfast");
    setups.FieldByNameZv("IncludesRoomPrice")->SetAsBoolean(true);
    setups.FieldByNameZv("MaxGuests")->SetAsInteger(2);
    setups.Post();
    // This id is what the included option, the room price, the stay's room-type row and its hotel
    // room booking all point to.
    const int32_t setup = setups.FieldByNameZv("RecordId")->AsInteger();
    TzvTable& included = db.SharedTable(IDTABLEEMINCLUDEDHOTELROOMOPTIONS);
    included.Insert();
    included.FieldByNameZv("HotelroomOptSelRecId")->SetAsInteger(setup);
    included.FieldByNameZv("HotelRoomOptionId")->SetAsInteger(breakfast);
    included.Post();
    _TTableEMHotelroomPrices roomPrices(&db);
    roomPrices.Open();
    roomPrices.Insert();
    roomPrices.FieldByNameZv("HotelroomOptionsSelectionRecId")->SetAsInteger(setup);
    roomPrices.FieldByNameZv("FromDate")->SetAsFloat(yearFrom);
    roomPrices.FieldByNameZv("ToDate")->SetAsFloat(yearTo);
    roomPrices.FieldByNameZv("ItemCode")->SetAsString("7001");
    roomPrices.Post();

    // The stay's row of three double rooms is booked under the set-up.
    _TTableEMResourceBooking rows(&db);
    rows.BookingType = kEMKindHotel;
    rows.Open();
    rows.SetIndexNumber(kEMResourceBookingsByBooking);
    // A range with the same number at both ends leaves only the rows of this stay. It works on the
    // index chosen just before, so the two calls belong in this order.
    rows.SetRange({Variant(stay)}, {Variant(stay)});
    // A master id of -1 marks a room-type row; a room given out under it carries that row's id
    // instead. The break leaves the cursor on the row found, which the edit below relies on.
    for (rows.First(); !rows.Eof(); rows.Next())
      if (rows.FieldByNameZv("ResourceLinkMasterRecId")->AsInteger() == -1 &&
          rows.FieldByNameZv("GroupId")->AsString() == "DBL")
        break;
    // This leaves only the lambda, and without an exception: the set-up and its prices have been
    // posted, and just the stay's own rows are passed over.
    if (rows.Eof()) return;
    rows.Edit();
    rows.FieldByNameZv("PriceRecId")->SetAsInteger(setup);
    rows.Post();
    _TTableEMHotelroomBookings roomTypes(&db);
    roomTypes.Open();
    roomTypes.Insert();
    roomTypes.FieldByNameZv("ResourceBookingRecId")->SetAsInteger(rows.FieldByNameZv("RecordId")->AsInteger());
    roomTypes.FieldByNameZv("HotelRoomPriceRecId")->SetAsInteger(setup);
    // The room count is taken from the row itself, so three rooms reserved there become a
    // RoomCount of 3 and the two cannot differ.
    roomTypes.FieldByNameZv("RoomCount")->SetAsInteger(rows.FieldByNameZv("NumberOfResourcesReserved")->AsInteger());
    roomTypes.FieldByNameZv("Allocated")->SetAsBoolean(true);
    roomTypes.FieldByNameZv("AllocateFrom")->SetAsFloat(stayFrom);
    roomTypes.FieldByNameZv("AllocateTo")->SetAsFloat(stayTo);
    roomTypes.Post();
  });
}

}  // namespace zv
