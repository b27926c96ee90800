// The company settings that the jobs module alone reads, each named once by its stored key.
// Settings read by other modules as well are in vocabulary/setting_keys.h (namespace setting).
#pragma once

#include <cstdint>

namespace zv {

// Number settings (GetGeCtrlNumber).
constexpr int32_t kPjJournalEntryTimeItemCode = 54;  // "PJ-JOURNALENTRYTIMEITEMCODE"
constexpr int32_t kPjInputSaleTime = 76;             // "PJ-INPUTSALETIME"

}  // namespace zv
