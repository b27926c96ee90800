/*
 * Fills a company's booking tables with four booking types, a location, a hotel and two bookings.
 * The types, the location and the hotel are posted first, because the bookings draw their numbers
 * by kind and refer to HARPA and HOT1. Both bookings then pass through one helper, which opens the
 * booking table for a kind, takes the next number and posts the row. Later steps look the hotel up
 * as HOT1 and skip their work when it is absent.
 */
#include "tools/install/demo/em/bookings.h"

#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "tables/em/em_booking.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_numbering.h"
#include "tables/em/em_resources.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

struct TDemoType {
  const char* Code;
  const char* Description;
  int32_t Kind;
  const char* Prefix;
};
constexpr TDemoType kTypes[] = {
    {"H", "Hótelbókun", kEMKindHotel, "H"},
    {"V", "Viðburður", kEMKindEvent, "V"},
    {"N", "Námskeið", kEMKindSeminar, "N"},
    {"R", "Ráðstefna", kEMKindConference, "R"},
};

void Booking(TzvDefaultDatabase& db, int32_t kind, const std::string& name, double from, double to,
             const char* hotel, const char* location) {
  _TTableEMBooking t(&db);
  // The kind goes on the table object before Open and again into the new row; the number is drawn
  // for the same kind, so the three must agree.
  t.BookingType = kind;
  t.Open();
  t.Insert();
  EMBookingObject& o = t.Obj();
  o.BookingNumber->SetAsString(GetNextEMBookingNumber(db, kind, true));
  o.BookingType->SetAsInteger(kind);
  o.Name->SetAsString(name);
  o.MasterResourceGroupOwnerNumber->SetAsString(hotel);
  o.LocationID->SetAsString(location);
  o.DateFrom->SetAsFloat(from);
  o.DateTo->SetAsFloat(to);
  o.Status->SetAsInteger(kEMBStatusActive);
  if (kind == kEMKindHotel) o.ConfirmationStatus->SetAsInteger(kEMConfirmationConfirmed);
  // The event is sold in euros to at most ten participants.
  if (kind == kEMKindEvent) {
    o.MaxParticipants->SetAsInteger(10);
    o.CurrencyCode->SetAsString("EUR");
  }
  t.Post();
}

}  // namespace

void FillBookingsCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  {
    _TTableEMBookingType types(&db);
    types.Open();
    for (const TDemoType& d : kTypes) {
      types.Insert();
      types.Obj().Code->SetAsString(d.Code);
      types.Obj().Description->SetAsString(d.Description);
      types.Obj().BookingType->SetAsInteger(d.Kind);
      types.Obj().BookingNumberPrefix->SetAsString(d.Prefix);
      types.Post();
    }
  }
  {
    _TTableEMLocation locations(&db);
    locations.Open();
    locations.Insert();
    locations.FieldByNameZv("LocationId")->SetAsString("HARPA");
    locations.FieldByNameZv("Description")->SetAsString("Tónlistarhús");
    locations.FieldByNameZv("City")->SetAsString("Reykjavík");
    locations.Post();
  }
  {
    _TTableEMResourceGroupOwner owners(&db);
    owners.Open();
    owners.Insert();
    owners.FieldByNameZv("Number")->SetAsString("HOT1");
    owners.FieldByNameZv("Name")->SetAsString("Hótel Esja");
    owners.FieldByNameZv("OwnerType")->SetAsInteger(kEMOwnerTypeHotel);
    owners.FieldByNameZv("OpenAllYear")->SetAsBoolean(true);
    owners.Post();
  }
  const int year = 2026;
  const int eventMonth = 1 + static_cast<int>(context.Draw(9));  // January to September
  // The draw counts from 0, so the day is 1 to 20. The latest start, 20 September, plus 70 days
  // ends on 29 November, which keeps the event within 2026.
  const double eventFrom = EncodeDate(year, eventMonth, 1 + static_cast<int>(context.Draw(20)));
  Booking(db, kEMKindEvent, "Listahátíð", eventFrom, eventFrom + 70, "", "HARPA");
  // The latest start is 25 June; its three nights end on 28 June, the departure day stored as
  // DateTo.
  const double stayFrom = EncodeDate(year, 6, 1 + static_cast<int>(context.Draw(25)));
  Booking(db, kEMKindHotel, "Jón Jónsson", stayFrom, stayFrom + 3, "HOT1", "");
}

}  // namespace zv
