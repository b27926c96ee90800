#include "tables/ap/ap_numbers.h"

#include "tables/ge/number_series.h"

namespace zv {

namespace {

constexpr int32_t kStringAutoVendorNumber = 53;

}  // namespace

std::string GetNextAPVendorNumber(TzvDefaultDatabase& db) {
  return NextControlStringNumber(db, kStringAutoVendorNumber, 12, true);
}

}  // namespace zv
