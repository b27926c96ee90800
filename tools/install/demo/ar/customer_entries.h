// The customer ledger's demo records, per company: 300 to 500 entries over the last two years
// (invoices, credit notes, payments and interest, with dimensions), posted through the ledger table
// so that the balance rows come from the upkeep users get; settled invoices and payments with their
// settlement rows (pairs, and invoices paid in two parts); a few contacts, a workplace with two
// divisions, a vehicle and an interest note with its lines.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillReceivablesLedgerCompany(TzvDemoContext& context);

}  // namespace zv
