// The company settings that the bookings module alone reads, each named once by its stored key.
// Settings read by other modules as well are in vocabulary/setting_keys.h (namespace setting).
#pragma once

#include <cstdint>

namespace zv {

// Number settings (GetGeCtrlNumber).
constexpr int32_t kEmUseHotelBookings = 24930;        // "EM-USEHOTELBOOKINGS"
constexpr int32_t kEmUseCourseBookings = 24931;       // "EM-USECOURSEBOOKINGS"
constexpr int32_t kEmCourseParticipantType = 24932;   // "EM-COURSEPARTICIPANTTYPE"
constexpr int32_t kEmUseUndefinedBookings = 24934;    // "EM-USEUNDEFINEDBOOKINGS"
constexpr int32_t kEmUseConferenceBookings = 24940;   // "EM-USECONFERENCEBOOKINGS"

}  // namespace zv
