// The fees and elections demo of each company: fee types, a collection set-up per payment mode,
// three member fees (monthly, yearly, and by card with a test card number), a payment batch of
// three lines (one collected by a claim the demo has paid) and an open ballot with two questions, their
// options, three voters and their answers linked by the hashes of known salts. The second company
// counts subscriptions in issues: head "AB" with issues 202401 to 202403 and two receivers.
// Written through their tables.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillFeesAndElectionsCompany(TzvDemoContext& context);

inline constexpr const char* kDemoFeeHead = "AB";
inline constexpr const char* kDemoFeeCardNumber = "4111111111111111";
inline constexpr const char* kDemoBallotTitle = "Stjórnarkjör";
// The voters' salts, in the order of the first three customers.
inline constexpr double kDemoVoterSalts[] = {0.25, 0.5, 0.75};
// The subscribers of head "AB": the first from 202401 on, the second up to 202403.
inline constexpr const char* kDemoSubscribers[] = {"9801", "9802"};

}  // namespace zv
