// Demo records of the hotel's accommodation statistics: the countries guests come from, with their
// local names; the beds of the demo hotel's room types; the demo hotel guests' countries and visit
// reasons; and three June stays checked in and out at the front desk: a family whose stay runs
// across the month's end with a room change on the way, a couple, and a day room.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillHotelStatisticsInstallation(TzvDemoContext& context);
void FillHotelStatisticsCompany(TzvDemoContext& context);

// The family whose stay runs from June into July, its rooms before and after the change.
inline constexpr const char* kDemoRoomChangeStayName = "Müller-fjölskyldan";
inline constexpr const char* kDemoRoomChangeFrom = "107";
inline constexpr const char* kDemoRoomChangeTo = "108";
// The names of the three June stays.
inline constexpr const char* kDemoStatisticsStayNames[] = {kDemoRoomChangeStayName, "Jean Dupont", "Kári Jónsson"};

}  // namespace zv
