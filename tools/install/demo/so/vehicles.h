// The demo's vehicle register: inspection codes, a vehicle and its first inspection.
#pragma once

namespace zv {

struct TzvDemoContext;

inline constexpr const char* kDemoVehicle = "AB123";

// Three inspection codes (brakes allowing every value, lights without the gravest, tyres with
// remarks only), vehicle AB123 with a comment, and an inspection of it with a line on each code.
void FillVehiclesCompany(TzvDemoContext& context);

}  // namespace zv
