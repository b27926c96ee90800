// The demo's budgets, bank, customer bookings and fixed assets: a year of budget rows on the
// income and expense accounts spread evenly over the months, a bank account on the bank's ledger
// account with its statement lines (some naming the demo customer, directly or by identity
// number in the reference), the demo customer's open invoices and payments booked through a
// booking collection into a journal and into settled receivables, and three fixed assets with
// their groups and posting groups.
#pragma once

namespace zv {

struct TzvDemoContext;

// The bank account's number, its ledger account and the code of the demo's booked journal.
inline constexpr const char* kDemoBankAccount = "0101-26-004711";
inline constexpr const char* kDemoBankLedgerAccount = "7000";
inline constexpr const char* kDemoBookingCode = "DL4";
// The invoice numbers of the demo customer's settled invoice and of its open one.
inline constexpr int kDemoSettledInvoice = 5001;
inline constexpr int kDemoOpenInvoice = 5002;

// Writes the company's records through their tables.
void FillBudgetsBankAndAssetsCompany(TzvDemoContext& context);

}  // namespace zv
