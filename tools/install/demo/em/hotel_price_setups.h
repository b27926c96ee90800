// Demo hotel price set-ups, stored through the hotel service: on the single rooms of HOT1 a double
// room for single use (DBL-NOTT), an extra bed (SGL-NOTT) and the two combined, each priced for
// this year and the next; and the plain pricing customer's own price of DBL-NOTT.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillHotelPriceSetupsCompany(TzvDemoContext& context);

// The plain pricing customer's price of a night in the double room, without VAT.
inline constexpr double kDemoCustomerRoomPrice = 18000;

}  // namespace zv
