// The demo's calendar and time clock, per company: two meetings with a customer, each linked to
// its customer and to an employee whose user is reminded of it, two open stamps, two completed
// stamps and Christmas Eve as a special payroll day. Written through the tables, so the links'
// checks hold and the reminders and stamp notes are made as a user's entries make them.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillActivitiesCompany(TzvDemoContext& context);

// The employee linked to each demo activity and the user linked to that employee.
inline constexpr const char* kDemoActivityEmployee = "1";
inline constexpr const char* kDemoActivityUser = "gudrun";

}  // namespace zv
