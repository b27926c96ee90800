// The vendor ledger's demo records, per company: about 200 entries over the last two years
// (invoices, credit notes and payments, with departments), posted through the ledger table so
// that the vendor balance rows come from the upkeep users get; invoices settled against their
// payments with their settlement rows; an interest term with two dated rates and an interest note
// with its lines; a payment batch in each status the bank reports, paying open invoices; three
// payment requests, the first copied to the ledger.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillPayablesLedgerCompany(TzvDemoContext& context);

}  // namespace zv
