// The event, hotel and course module's registration: for now the least of the bookings, of
// the course material and of the participants. A new table of the module: its own files and one line here.
#include "tables/table_module.h"

#include "tables/em/em_booking.h"
#include "tables/em/em_course_material.h"
#include "tables/em/em_participants.h"

namespace zv {

namespace {

const TzvTableLayout* const kLayouts[] = {
    &kEMBookingLayout,
    &kEMCourseMaterialLayout,
    &kEMParticipantsLayout,
};

}  // namespace

extern const TzvTableModule kEMModule{"EM", kLayouts};

}  // namespace zv
