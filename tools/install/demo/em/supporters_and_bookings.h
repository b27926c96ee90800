// A supporter of the donations register and a booking of the bookings register, the least of
// their registers, so that their look-ups show names.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillSupportersAndBookingsCompany(TzvDemoContext& context);

}  // namespace zv
