// The demo's project plans and bookings, per company: rate codes at each level of precedence, a
// stock item taken through the demo cost journal, estimates for two employees, a quotation job
// with two planned invoices, a project GL journal with lines and batch rows, and a resource
// schedule with lines.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillProjectPlansCompany(TzvDemoContext& context);

inline constexpr const char* kDemoQuotationJob = "V-102";

}  // namespace zv
