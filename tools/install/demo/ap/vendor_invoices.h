// The demo records of payables, per company: posting groups on the demo accounts, ten vendors
// (two whose invoices are approved by a user's employee) with contacts, and thirty unbooked
// purchase invoices whose expense lines get their VAT lines from the VAT computation. Their
// creation times are fixed: kDemoInvoiceDay at the times of kDemoInvoiceTimes, earlier days, and
// three between midnight and the moment the demo is made. Some come from received UBL messages
// (status processed, destination payables), one was entered by hand with an origin id set, and
// some carry memos, file links and links from purchase-order journal lines.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillPayablesCompany(TzvDemoContext& context);

// The day of the fixed creation times (20.12.2018) and its times in minutes after midnight.
inline constexpr int kDemoInvoiceYear = 2018, kDemoInvoiceMonth = 12, kDemoInvoiceDayOfMonth = 20;
inline constexpr int kDemoInvoiceTimes[] = {13 * 60 + 59, 14 * 60, 15 * 60 + 15, 16 * 60 + 30, 18 * 60, 18 * 60 + 1};

}  // namespace zv
