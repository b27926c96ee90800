// The receivables module's running numbers: collection-slip (BSS) and giro numbers from their
// number series, and new customer numbers counted on a company control string.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// The next number of series 2 (BSS) and 13 (giro); see GetNextGeNumbers.
int32_t NextARBSSNumber(TzvDefaultDatabase& db);
int32_t NextARGiroNumber(TzvDefaultDatabase& db);
// The next customer number (12 characters at most), counted on company control string 52 and
// written back under a waiting lock; "" without the row.
std::string GetNextArCustomerNumber(TzvDefaultDatabase& db);

}  // namespace zv
