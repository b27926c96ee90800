// The demo records of the shared reference lists (countries, post codes, municipalities, banks,
// classifications, titles, funds and unions, holidays, withholding-tax parameters, a tariff code,
// depreciation groups, e-document constants) and of the first company's printer choices and
// consolidation list, written through their tables.
#pragma once

namespace zv {

struct TzvDemoContext;

// The shared lists (COMMON and SYSTEM folders); run once.
void FillPublicListsDemo(TzvDemoContext& context);
// The first company's printer choices for the demo terminal "KASSI1" and its consolidation list
// of two demo companies with an import set-up; nothing for the other companies.
void FillPublicCompanyDemo(TzvDemoContext& context);

// The terminal the demo's printer choices belong to.
inline constexpr const char* kDemoTerminal = "KASSI1";

}  // namespace zv
