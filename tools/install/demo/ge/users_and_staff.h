// The demo's users and staff: per company four employees (one with a contact and a memo), two
// salespersons and a purchaser linked to employees, references, card types and reason codes; on
// the first company also three users besides "admin" (one linked to an employee, one closed,
// one with an API key), a user group whose rights row hides a customer field, and the users'
// company rows. Written through the tables, so their rules and defaults hold.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillUsersCompany(TzvDemoContext& context);

// The demo's user group, the customer field its rights row hides, and the user in it.
inline constexpr const char* kDemoUserGroup = "SOLUMENN";
inline constexpr const char* kDemoHiddenCustomerField = "Phone";
inline constexpr const char* kDemoGroupedUser = "gudrun";

}  // namespace zv
