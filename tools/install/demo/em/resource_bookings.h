// Demo resource bookings, written through the resource booking and reservation services on the
// demo hotel: three hotel bookings with room-type rows and a room under each, a meeting-room
// group that may be over-booked with its dated capacity and a booking of it, and reservation RESV1
// of two block lines with a booking drawn from its double rooms.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillResourceBookingsCompany(TzvDemoContext& context);

}  // namespace zv
