// The CRM's demo records of the first company: CRM groups, campaign types, two campaigns, ten
// prospects with contacts (one holding the first number of the company's customer numbering),
// attributes of each input type with values held by prospects and customers, and two samples with
// their lines and letter log, all written through their tables.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillCrmCompany(TzvDemoContext& context);

// The demo prospect that took the first number of the first company's customer numbering (its
// next new customer takes the one after), one that has
// contacts, a memo and attribute values, and the demo's text attribute and samples.
inline constexpr const char* kDemoProspectOnNextCustomer = "10001";
inline constexpr const char* kDemoCrmProspect = "20001";
inline constexpr const char* kDemoCrmTextAttribute = "ÁHUGI";
inline constexpr const char* kDemoCrmSpringSample = "VOR2026";
inline constexpr const char* kDemoCrmAutumnSample = "HAUST2026";

}  // namespace zv
