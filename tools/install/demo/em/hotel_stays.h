// Demo hotel stays at the front desk of the demo hotel, written through the hotel service around
// the day the installation is made: a stay paid ahead next week (its room billed as it is stored,
// a double room more on the waiting list), a stay paid at check-out checked in today, and a stay
// on account checked out yesterday (its room dirty, its nights billed).
#pragma once

namespace zv {

struct TzvDemoContext;

void FillHotelStaysCompany(TzvDemoContext& context);

// The stays' guests and rooms, for those who read them back.
inline constexpr const char* kDemoPrepaidStayName = "Helga Sigurðardóttir";
inline constexpr const char* kDemoPrepaidStayRoom = "108";
inline constexpr const char* kDemoCheckedInStayName = "Jón Ólafsson";
inline constexpr const char* kDemoCheckedInStayRoom = "109";
inline constexpr const char* kDemoCheckedOutStayName = "Verkfræðistofan Brú";
inline constexpr const char* kDemoCheckedOutStayRoom = "110";

}  // namespace zv
