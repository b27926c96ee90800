// A claim's account number, which the posted claims show and the bank's claim systems send: it
// belongs to the receivables, below the bank link that uses it too.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

// The ledger of every claim account.
inline constexpr const char* kClaimBankAccGroup = "66";

// The claim's account number: the bank code zero-filled to 4, "66", the claim number zero-filled
// to 6 (a longer part stays whole).
std::string GetClaimAccount(int32_t ClaimNumber, const std::string& BankCode);

}  // namespace zv
