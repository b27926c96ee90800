// The list of key ranges that the enumeration look-up searches.

#include "vocabulary/combo_data.h"

namespace zv::combo_data {

const ComboRange* const* ComboRanges(std::size_t& count) {
  static constexpr const ComboRange* kRanges[] = {
      &kComboRange0001_0099, &kComboRange0100_0199, &kComboRange0200_0299, &kComboRange0300_0399,
      &kComboRange0400_0499, &kComboRange0500_0579, &kComboRange0990_9999};
  count = std::size(kRanges);
  return kRanges;
}

}  // namespace zv::combo_data
