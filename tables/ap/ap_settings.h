// The purchase-invoice settings that several units of the payables module read, each named once
// by its stored key. A setting that one unit alone reads is named in that unit; one that other
// modules read too stands in vocabulary/setting_keys.h.
#pragma once

#include <cstdint>

namespace zv {

// Number settings.
inline constexpr int32_t kApIrVoucherType = 26;                     // "AP-IRVOUCHERTYPE"
inline constexpr int32_t kApOnBookingPoJournalSpecialSeries = 24993;  // "AP-ONBOOKINGPOJOURNALSPECIALSERIES"

// What the voucher-type settings ("AP-IRVOUCHERTYPE" and the received e-invoices' own) hold: 0 the
// voucher as typed, 1 the next number of the special series, 2 the prefix followed by the number.
enum TApVoucherTypeSetting : int32_t { kVoucherAsTyped = 0, kVoucherFromSpecialSeries = 1, kVoucherWithPrefix = 2 };

// String settings.
inline constexpr int32_t kApIrSpecialVoucherNumber = 7;  // "AP-IRSPECIALVOUCHERNUMBER"
inline constexpr int32_t kApIrPreVoucherNumber = 8;      // "AP-IRPREVOUCHERNUMBER"

}  // namespace zv
