/*
 * Joins the parts of a claim account: bank 101 and claim 123 give 010166000123.
 */
#include "tables/ar/ar_claim_account.h"

#include "foundation/text_helpers.h"

namespace zv {

std::string GetClaimAccount(int32_t ClaimNumber, const std::string& BankCode) {
  return ZeroFilled(BankCode, 4) + kClaimBankAccGroup + ZeroFilled(std::to_string(ClaimNumber), 6);
}

}  // namespace zv
