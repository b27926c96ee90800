// Demo bookings: the booking types of the four kinds with their number prefixes, a location, a
// hotel, an event over three months and a three-night hotel stay, posted through the booking table
// so that their numbers, months rows and index rows agree.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillBookingsCompany(TzvDemoContext& context);

}  // namespace zv
