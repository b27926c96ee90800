// The percent of a VAT code on a date: the code's own percent from its ValidFromDate on, the
// earlier percent kept for it before that. The tax arithmetic of lines and prices reads it.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// The percent of the code on the date (0: today). 0 for an empty or unknown code and in a company
// that skips VAT (SkipVATIncompany); before ValidFromDate the last earlier percent of the code
// at or before the date, 0 when it has none. Leaves the shared VAT-code table on the code.
double GetVatPercent(TzvDefaultDatabase& db, const std::string& salesTaxCode, uint32_t date);

}  // namespace zv
