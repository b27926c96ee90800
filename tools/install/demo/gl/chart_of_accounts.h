// The demo's ledger: a chart of accounts covering every account the demo's ledger rows name, with
// VAT codes on the sales and purchase accounts, sum accounts and an account bound to a currency;
// departments tied to accounts in the first company, municipal accounting in the second, and a
// voucher series in each.
#pragma once

namespace zv {

struct TzvDemoContext;

// An account no demo chart holds.
constexpr const char* kDemoMissingAccount = "4010";
// The account bound to a foreign currency, and the one an unused account with department links.
constexpr const char* kDemoCurrencyAccount = "7010";
constexpr const char* kDemoUnusedAccount = "6100";

// Writes the company's ledger records through their tables (every account validated).
void FillLedgerCompany(TzvDemoContext& context);

}  // namespace zv
