// Demo booking periods, resource prices and hotel price set-ups: a booking-period group of a
// morning and an afternoon (half a day each) and a meeting room priced by it; a bicycle group hired
// by whole days with its June and July prices and its availability; on the hotel's double rooms
// the room option "Morgunverður" and the set-up "Herbergi með morgunverði" with its dated room
// price, under which the demo stay books its three double rooms. Written through the tables.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillPeriodsPricesAndSetupsCompany(TzvDemoContext& context);

}  // namespace zv
