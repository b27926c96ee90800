// The demo's open GL journals: per company a vendor to book to (a customer of the receivables' demo
// is the other party) and one journal in the demo's period with a sales line (its VAT line and its
// offset line on the bank), a customer line and a vendor line, each stored through the journal-line
// table so that the VAT and offset lines and the head's totals are the tables' own.
#pragma once

namespace zv {

struct TzvDemoContext;

// The demo journal's code, and the customer and vendor its lines book to.
inline constexpr const char* kDemoJournalCode = "DAGB";
inline constexpr const char* kDemoJournalCustomer = "6403892069";
inline constexpr const char* kDemoJournalVendor = "6503760649";
// The sales line's account (24 % output VAT), its gross amount and the bank account it is set off on.
inline constexpr const char* kDemoJournalSalesAccount = "1000";
inline constexpr double kDemoJournalSalesAmount = -12400;
inline constexpr const char* kDemoJournalBankAccount = "7000";

void FillJournalsCompany(TzvDemoContext& context);

}  // namespace zv
