// The ledger's demo records, per company: the periods 2024 and 2025, the VAT settings and the
// earlier rate of the 24 % code, standard journal texts, and the year's ledger transactions in
// balanced journals of four lines with the VAT settlements, all posted through the ledger's table
// so that the balance file agrees with them. A few rows carry a due date holding only a day, as older
// versions left behind, so that the due-date repair has work.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillLedgerTransactionsCompany(TzvDemoContext& context);

// The account the demo posts its VAT settlements to (company control string 16657).
inline constexpr const char* kDemoTaxSettlementAccount = "8500";

}  // namespace zv
