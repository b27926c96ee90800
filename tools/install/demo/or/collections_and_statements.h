// The demo's collection letters, customer statements and person columns, per the first company:
// invoices of its own for three customers, posted through the customer ledger; a collection
// letter with the open invoices as lines for two of them; three printed statements, with lines
// and a currency row each, for the third; a membership period and a career at a workplace of the
// third for the customer who is also a member, two attributes of one customer, and a sample whose lines name the two, so the person
// columns show their names, addresses, identity numbers, ages, the member's workplace and the
// attributes.
#pragma once

#include <cstdint>

namespace zv {

struct TzvDemoContext;

// The customer of the three statements (numbered 1 to 3, the last the newest).
inline constexpr const char* kDemoStatementCustomer = "0912712069";
// The customers of the two collection letters.
inline constexpr const char* kDemoCollectionCustomers[] = {"2012692029", "1610752059"};
// The ledger entries of this step carry head ids from here up.
inline constexpr int32_t kDemoStatementsFirstHeadId = 90001;
// The sample whose lines show the person columns: the member, then the customer with attributes.
inline constexpr const char* kDemoPersonSample = "YFIRLIT";
inline constexpr const char* kDemoAttributeCustomer = "0306942019";
inline constexpr const char* kDemoMembershipNumber = "1001";
// The workplace of the statements' customer where the member has an open career.
inline constexpr const char* kDemoMemberWorkplace = "2";
inline constexpr const char* kDemoMemberWorkplaceName = "Útibú Strandgötu";

void FillStatementsCompany(TzvDemoContext& context);

}  // namespace zv
