// Demo rooms: the hotel's room types DBL (rooms 101-110) and SGL (rooms 201-205), a meeting-room
// owner with a group booked by units, and on the demo's hotel stay a row of three double rooms
// with room 101 allocated under it, posted through the tables so that the booking's counters agree.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillRoomsCompany(TzvDemoContext& context);

}  // namespace zv
