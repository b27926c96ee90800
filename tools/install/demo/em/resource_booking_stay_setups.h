// The set-ups of the demo's resource-booking stays and June statistics stays: each room-type row
// of those hotel stays gets
// the option-selection row of its room type's first set-up, as the hotel service stores a room
// type booked under a set-up, and its rooms are given out under that set-up. The stays are
// written before the single rooms' set-ups exist, so this step comes after them.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillResourceBookingStaySetupsCompany(TzvDemoContext& context);

}  // namespace zv
