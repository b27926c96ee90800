#pragma once

// The shapes of the enumeration tables: plain constant arrays, one pair (keys, values) per key
// range, each sorted so that a look-up is a binary search. Only the enumeration look-up and its
// tests read these; business code uses combo_values.h.

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace zv::combo_data {

// One enumeration key: the high value a choice list shows, and whether the stored byte is read
// signed (the keys whose values include -1).
struct ComboKeyRow {
  int16_t Key;
  int16_t High;
  bool SignedValue;
};

// One value of one key. A TextNumber other than 0 marks a long text that is formatted (and thus
// translatable) at each call; LineFeedArgument says that it takes one argument, a line feed.
// Short texts are always literals.
struct ComboValueRow {
  int16_t Key;
  int16_t Value;
  int32_t TextNumber;
  bool LineFeedArgument;
  const char* Long;
  const char* Short;
};

// The tables of one key range [FirstKey, LastKey].
struct ComboRange {
  int32_t FirstKey;
  int32_t LastKey;
  const ComboKeyRow* Keys;
  std::size_t KeyCount;
  const ComboValueRow* Rows;
  std::size_t RowCount;
};

template <std::size_t N>
constexpr bool KeysSorted(const ComboKeyRow (&keys)[N]) {
  for (std::size_t i = 1; i < N; ++i)
    if (!(keys[i - 1].Key < keys[i].Key)) return false;
  return true;
}

template <std::size_t N>
constexpr bool RowsSorted(const ComboValueRow (&rows)[N]) {
  for (std::size_t i = 1; i < N; ++i) {
    const auto& a = rows[i - 1];
    const auto& b = rows[i];
    if (!(a.Key < b.Key || (a.Key == b.Key && a.Value < b.Value))) return false;
  }
  return true;
}

extern const ComboRange kComboRange0001_0099;
extern const ComboRange kComboRange0100_0199;
extern const ComboRange kComboRange0200_0299;
extern const ComboRange kComboRange0300_0399;
extern const ComboRange kComboRange0400_0499;
extern const ComboRange kComboRange0500_0579;
extern const ComboRange kComboRange0990_9999;

// Values whose texts were chosen here rather than listed with their key (organisations, funds,
// customers and editions named by abbreviation); consulted after the key's own range.
extern const ComboRange kComboLocalValues;

// The ranges in key order.
const ComboRange* const* ComboRanges(std::size_t& count);

}  // namespace zv::combo_data
