// Where a sale line of a booking came from (its Origin field), apart from the table, so that the
// booking's in-memory extra costs name the same kinds without the table's header.
#pragma once

#include <cstdint>

namespace zv {

enum TEMSaleLineOrigin : int32_t {
  kEMSaleLineEntered = 0, kEMSaleLineFromPos = 1, kEMSaleLineFromCourse = 2, kEMSaleLineFromQuotation = 3,
  kEMSaleLineFromResourceBooking = 4, kEMSaleLineFromWebService = 5, kEMSaleLineCorrection = 6,
};

}  // namespace zv
