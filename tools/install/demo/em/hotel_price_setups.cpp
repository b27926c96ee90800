/*
 * Adds three set-ups to the hotel's SGL room type and a special room price for one customer. A
 * local helper builds and stores the two simple set-ups, and hands them back so that a third can
 * combine them. The set-ups and the special price are written in one transaction and end on the
 * same day. If the hotel or either night item is missing, nothing is written.
 */
#include "tools/install/demo/em/hotel_price_setups.h"

#include <memory>
#include <string>

#include "booking/hotel_prices.h"
#include "booking/hotel_service.h"
#include "booking/services_registry.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/packed_dates.h"
#include "lookups/event_lookups.h"
#include "lookups/item_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/ip/price_rules.h"
#include "tools/install/demo/ip/price_rules.h"
#include "tools/install/demo_steps.h"

namespace zv {

void FillHotelPriceSetupsCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  const int32_t hotel = EMResourceGroupOwnerRecId(db, "HOT1", false);
  if (hotel == 0 || !ItemExists(db, "DBL-NOTT", false) || !ItemExists(db, "SGL-NOTT", false)) return;
  const std::shared_ptr<IHotelService> service = GetDefaultServicesRegistry().GetHotelService(db);
  const int year = DecodeDateTime(LocalNow()).Year;
  // The period covers this year and the next: run in 2026, it goes from 1 January 2026 to 31
  // December 2027.
  const double from = EncodeDate(year, 1, 1), to = EncodeDate(year + 1, 12, 31);
  // The room flag decides two things: whether the room price is included, and whether two guests
  // fit or one. The price gets an item and a period but no amount here.
  auto single = [&](const char* description, const char* foreign, const char* item, bool room) {
    auto setup = std::make_shared<TSingleHotelroomOptionSelection>(&db);
    setup->SetHotelId(hotel);
    setup->SetRoomTypeId("SGL");
    setup->SetDescription(description);
    setup->SetForeignDescription(foreign);
    setup->SetIncludesRoomPrice(room);
    setup->SetMaxGuests(room ? 2 : 1);
    auto price = std::make_shared<THotelRoomPrice>(&db);
    price->SetFromDate(from);
    price->SetToDate(to);
    price->SetItemCode(item);
    setup->AddPrice(price);
    service->persistRoomOptionsSelection(*setup);
    return setup;
  };
  RunInTransaction(&db, [&] {
    auto room = single("Tvíbýli til einkanota", "Double room for single use", "DBL-NOTT", true);
    auto bed = single("Aukarúm", "Extra bed", "SGL-NOTT", false);
    TMultiHotelroomOptionSelectionPrice both(&db);
    both.SetHotelId(hotel);
    both.SetRoomTypeId("SGL");
    both.SetDescription("Tvíbýli til einkanota með aukarúmi");
    both.SetForeignDescription("Double room for single use with an extra bed");
    // Two guests from the room and one from the extra bed; both parts are stored before they are
    // combined.
    both.SetMaxGuests(3);
    both.AddSelection(room);
    both.AddSelection(bed);
    service->persistRoomOptionsSelection(both);

    _TTableInSpecialPrice specials(&db);
    specials.Open();
    specials.Insert();
    specials.Obj().Customer->SetAsString(kDemoCustomerPlain);
    specials.Obj().Item->SetAsString("DBL-NOTT");
    specials.Obj().Price->SetAsFloat(kDemoCustomerRoomPrice);
    // The end day is converted from the floating-point date of the set-ups to the integer form
    // this field takes.
    specials.Obj().ToDate->SetAsDate(DateTimeToLongIntDate(to));
    specials.Obj().AllowDiscount->SetAsBoolean(true);
    specials.Obj().AllowPriceChange->SetAsBoolean(true);
    specials.Post();
  });
}

}  // namespace zv
