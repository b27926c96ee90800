// The receivables' claim work in the demo, per company: the claim set-up (a valid company
// identity number, the claim bank and the claim-number series AR-BSSNUMBER), two bank service ids
// on the ledger demo's bank account, customer and payer groups, delivery terms and modes, item
// receivers with distinct EAN numbers, two dated rates of the interest term, second late-payment
// fees, a claim batch, a giro slip, and five claims made from open customer-ledger entries, two
// of them sent, with the payments the bank reported. All written through the tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

struct TzvDemoContext;
class TzvDefaultDatabase;

void FillClaimsAndGiroCompany(TzvDemoContext& context);

// A claim being prepared on the customer's ledger entries (their record ids), numbered from the
// series AR-BSSNUMBER, for the sum of the entries; the head's record id.
int32_t MakeDemoClaim(TzvDefaultDatabase& db, const std::string& customer, const std::vector<int32_t>& entries,
                      int32_t batchId);
// Sends a prepared claim: head and lines are copied to the posted files as sent (status 3) and the
// prepared ones deleted; the posted head's record id.
int32_t SendDemoClaim(TzvDefaultDatabase& db, int32_t headId);
// The open invoices (unsettled debit entries) of the ledger by customer, at most `count`
// customers with up to two entries each, in the ledger's order.
std::vector<std::pair<std::string, std::vector<int32_t>>> OpenDemoInvoices(TzvDefaultDatabase& db, size_t count);

// The bank of the demo's claims and the bank service id they are collected under.
inline constexpr const char* kDemoClaimBank = "0101";
inline constexpr const char* kDemoClaimOwnerId = "IB1";

}  // namespace zv
