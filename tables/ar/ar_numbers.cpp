/*
 * Counts BSS and giro numbers as integers through GetNextGeNumbers, while customer numbers are
 * text, counted on a control string and capped at 12 characters.
 */
#include "tables/ar/ar_numbers.h"

#include "tables/ge/number_series.h"

namespace zv {

namespace {

constexpr int32_t kSeriesBSSNumber = 2;
constexpr int32_t kSeriesGiroNumber = 13;
constexpr int32_t kStringAutoCustomerNumber = 52;

}  // namespace

int32_t NextARBSSNumber(TzvDefaultDatabase& db) { return GetNextGeNumbers(db, kSeriesBSSNumber); }

int32_t NextARGiroNumber(TzvDefaultDatabase& db) { return GetNextGeNumbers(db, kSeriesGiroNumber); }

std::string GetNextArCustomerNumber(TzvDefaultDatabase& db) {
  return NextControlStringNumber(db, kStringAutoCustomerNumber, 12, true);
}

}  // namespace zv
