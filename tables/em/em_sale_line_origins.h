// Where a sale line of a booking came from (its Origin field), apart from the table, so that the
// booking's in-memory extra costs name the same kinds without the table's header.
#pragma once

#include <cstdint>

#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

enum TEMSaleLineOrigin : int32_t {
  kEMSaleLineEntered = _cbEMInputSaleLine,
  kEMSaleLineFromPos = _cbEMSaleLineFromZvPos,
  kEMSaleLineFromCourse = _cbEMSaleLineFromCourse,
  kEMSaleLineFromQuotation = _cbEMSaleLineFromQuotation,
  kEMSaleLineFromResourceBooking = _cbEMSaleLineFromResourceBooking,
  kEMSaleLineFromWebService = _cbEMSaleLineFromWebService,
  kEMSaleLineCorrection = _cbEMSaleLineCorrection,
};

}  // namespace zv
