// Demo hotel room items: a night in a double (DBL-NOTT) and in a single room (SGL-NOTT) at three
// price levels, each with the stay fee item as its extra fee, and a euro price on the double room.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillHotelRoomItemsCompany(TzvDemoContext& context);

}  // namespace zv
