// The sales-posting demo of each company: a customer near the credit limit (limit 1000, balance
// 900) and a blocked customer; a posted invoice with its receivables entry, whose lines feed the
// sales totals (setting 25868 on); a project invoice whose line billed two of the demo job's project rows; and, in
// the first company, the received e-document order imported as a sales order. Written through the
// tables: stock rows, totals and entries agree.
#pragma once

#include <cstdint>

namespace zv {

struct TzvDemoContext;

void FillSalesPostingCompany(TzvDemoContext& context);

inline constexpr const char* kDemoCreditCustomer = "2030";
inline constexpr const char* kDemoBlockedCustomer = "2031";
inline constexpr double kDemoCreditLimit = 1000;
inline constexpr double kDemoCreditBalance = 900;
inline constexpr int32_t kDemoPostedInvoiceNumber = 5001;
// The project invoice's reference, by which the demo's tests find it.
inline constexpr const char* kDemoProjectInvoiceReference = "VERKREIKN";
inline constexpr const char* kDemoReceivedOrderBuyer = "6901012980";

}  // namespace zv
