/*
 * Draws the next web-service voucher by handing its control string number to the shared voucher
 * counter.
 */
#include "tables/gl/gl_numbers.h"

#include "tables/ge/number_series.h"

namespace zv {

namespace {

constexpr int32_t kStringWebServiceVoucher = 85;

}  // namespace

std::string GetNextGLWebServiceVoucher(TzvDefaultDatabase& db) {
  return NextSpecialVoucherNumber(db, kStringWebServiceVoucher, true);
}

}  // namespace zv
