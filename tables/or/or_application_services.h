// The services of grant applications: whether an application may be accepted (errors that stop
// it, warnings for the person deciding), the member's standing in the fund, the credit application
// reversing one, the suggested grant amount, and what the grant payments of a line paid.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;
class ORApplicationHeadObject;

// Whether the application may be accepted: a missing applicant, bank data, member standing, fund,
// grant, attachments, purpose or a meeting still to come give errorText and false; a death, the
// grant rules, the membership rules and the same grant lately give warnings (one a line) and
// leave it acceptable. Only a member not in the register raises.
bool ORCanAcceptApplication(TzvDefaultDatabase& db, ORApplicationHeadObject& application, std::string& errorText,
                            std::string& warningText);
// Whether the member is active in the fund (control 24770: the fund's membership rules over the
// whole history; disabled and retired members pass under controls 24772 and 24771).
bool ORValidateMembershipRules(TzvDefaultDatabase& db, ORApplicationHeadObject& application, std::string& warningText);
// A new application reversing the one of the record id: the same fields under a number of its own,
// negative amounts, in process, with negative, unpaid, unapproved copies of its lines; written in
// one transaction (within the caller's when there is one). Its record id, 0 when the application
// does not exist.
int32_t ORCreateCreditApplication(TzvDefaultDatabase& db, int32_t applicationRecordId);
// The grant amount for the applied amount under the grant's restriction and cap, in the company's
// decimals; 0 for an unknown grant.
double GetORGrantSuggestedAmount(TzvDefaultDatabase& db, const std::string& fundCode, const std::string& grant,
                                 double applicationAmount);
// Whether a line of the payment batch is paid.
bool ORHasPayedGrantPayments(TzvDefaultDatabase& db, int32_t paymentRecordId);
// What the grant payment of the application line (open, else posted) paid, and who paid it.
struct TORApplicationLinePaid {
  double GrantAmount = 0, PaymentAmount = 0, TaxAmount = 0, PersonalAllowanceAmount = 0, UnusedPersonalAllowance = 0,
         MembershipFee = 0;
  std::string PaidByUser;
};
TORApplicationLinePaid ORApplicationLinePaidAmounts(TzvDefaultDatabase& db, int32_t applicationLineId);
// Sets the sending status of the posted grant payment of the batch and sequence number; nothing
// when there is none.
void UpdateORGrantsPaymentsStarfsmenntSendingStatus(TzvDefaultDatabase& db, int32_t headId, int32_t sequenceNumber,
                                                    int32_t status);
// The date of the member's latest application of the fund and grant for the amount, other than
// ignoreRecordId; 0 when none.
int32_t GetLastORApplicationGrantDate(TzvDefaultDatabase& db, const std::string& member, const std::string& fundCode,
                                      const std::string& grant, double amount, int32_t ignoreRecordId);

}  // namespace zv
