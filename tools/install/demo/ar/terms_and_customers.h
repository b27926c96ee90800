// The receivables' demo records: per company payment terms and modes, terms of collection, an
// interest term, posting group "0001" and about twenty customers (among them a member, a
// customer-and-member and a grant beneficiary), all posted through their tables; once for the
// installation the Icelandic holidays of the demo years. The first company mirrors its customers
// into the second.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillReceivablesInstallation(TzvDemoContext& context);
void FillReceivablesCompany(TzvDemoContext& context);

// Numbers of the demo's customer-and-member, member and beneficiary, and the fields the mirror
// leaves out.
inline constexpr const char* kDemoCustomerAndMember = "1506522009";
inline constexpr const char* kDemoMember = "2011602009";
inline constexpr const char* kDemoBeneficiary = "1906702019";
inline constexpr const char* kDemoMirrorSkipFields = "Password;CreditCardNumber;CreditLimit";
// The last customer number the first company gave; its next new customer takes the one after.
inline constexpr const char* kDemoLastCustomerNumber = "10000";

}  // namespace zv
