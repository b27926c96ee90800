// Demo hotel bookings with their rooms, set-ups and guests, written through the resource booking
// and hotel services on the demo hotel: a single room for single use over three nights, and a
// double room of two guests with a memo over the following three.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillHotelBookingsCompany(TzvDemoContext& context);

// The two stays' names and rooms, for those who read them back.
inline constexpr const char* kDemoSingleStayName = "Guðrún Jónsdóttir";
inline constexpr const char* kDemoSingleStayRoom = "202";
inline constexpr const char* kDemoDoubleStayName = "Ferðaskrifstofan Norðurljós";
inline constexpr const char* kDemoDoubleStayRoom = "105";

}  // namespace zv
