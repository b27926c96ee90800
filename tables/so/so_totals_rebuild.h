// The sales totals made anew from the posted sales lines and the pharmacy system's sales in the
// stock transactions.
#pragma once

namespace zv {

class TzvDefaultDatabase;

// Rebuilds the company's sales totals (SOTOTALS) from the posted sales lines that count as sales
// there (SaleCountsInSalesTotals: invoices and till invoices not delivered) and every stock
// transaction with the text "Medicor" (a sale of minus its quantity under salesperson "Medicor").
// Closes every table of the database first. The new totals are built in the work file
// "SOTOTALS.TMP" and take the place of "SOTOTALS.DAT" only when the build is whole; any failure
// leaves the old totals as they were and raises zv::Exception naming the step that failed. While
// another connection has the totals open it refuses with text 3031638 before anything is done.
void CreateSoTotals(TzvDefaultDatabase& db);

}  // namespace zv
