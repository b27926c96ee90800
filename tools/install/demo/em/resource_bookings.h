// Demo resource bookings, written through the resource booking and reservation services on the
// demo hotel: three hotel bookings with room-type rows and a room under each (counted by its room
// type's row; their set-ups come with a later step), a meeting-room group that may be over-booked
// with its dated capacity and a booking of it, and reservation RESV1 of two block lines with a
// booking drawn from its double rooms.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

struct TzvDemoContext;
class TzvDefaultDatabase;

void FillResourceBookingsCompany(TzvDemoContext& context);

// The names of the step's hotel stays: three guests in August (the first with the meeting room)
// and the travellers of September.
inline constexpr const char* kDemoResourceBookingStayNames[] = {"Anna Sigurðardóttir", "Guðmundur Pálsson",
                                                                "Helga Björnsdóttir", "Ferðahópur"};

// A confirmed hotel booking of HOT1 under the next hotel booking number, posted through the
// booking table; answers the number and gives the record id.
std::string NewDemoHotelBooking(TzvDefaultDatabase& db, const std::string& name, double from, double to,
                                int32_t& recordId);

}  // namespace zv
