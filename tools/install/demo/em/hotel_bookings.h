// Demo hotel bookings with their rooms, set-ups and guests, written through the resource booking
// and hotel services on the demo hotel: a double room of one guest over three July nights, and
// another of two guests with a memo over the following three (July, so that the August and
// September stays of the resource bookings' step stay the last double rooms booked).
#pragma once

namespace zv {

struct TzvDemoContext;

void FillHotelBookingsCompany(TzvDemoContext& context);

// The two stays' names and rooms, for those who read them back.
inline constexpr const char* kDemoSingleStayName = "Guðrún Jónsdóttir";
inline constexpr const char* kDemoSingleStayRoom = "105";
inline constexpr const char* kDemoDoubleStayName = "Ferðaskrifstofan Norðurljós";
inline constexpr const char* kDemoDoubleStayRoom = "106";

}  // namespace zv
