// The constant tables behind the setting keys, their defaults and the number series. Each table is
// sorted by constant (checked at compile time) and searched by binary search; the vocabulary's
// own units read them, nothing else should.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zv::setting_data {

// A setting constant and its stored key (the key as assigned, cut to 40 characters).
struct SettingKey {
  int32_t Constant;
  const char* Key;
};

// A number setting whose default is not 0.
struct NumberDefault {
  int32_t Constant;
  int32_t Value;
};

// How a listed string default becomes its text: as written, as a caption formatted under its
// text number, or as the font description of the font name, style and size.
enum class StringDefaultKind : uint8_t { kText, kCaption, kFont };

inline constexpr uint8_t kFontRegular = 0;
inline constexpr uint8_t kFontBold = 1;
inline constexpr uint8_t kFontItalic = 2;

struct StringDefault {
  int32_t Constant;
  StringDefaultKind Kind;
  const char* Text;    // the text, the caption's source text or the font name
  int32_t TextNumber;  // captions only
  uint8_t FontStyle;   // fonts only: kFontBold and/or kFontItalic
  int32_t FontSize;    // fonts only
};

// A number series: its stored key and the comment written into a new series row ("" for none).
struct NumberSeries {
  int32_t Constant;
  const char* Key;
  const char* Comment;
  const char* Words;  // the series named in words, for what a user reads
};

// True when the constants of the table rise strictly, which the binary searches rely on.
template <class T, std::size_t N>
constexpr bool IsSortedByConstant(const T (&table)[N]) {
  for (std::size_t i = 1; i < N; ++i) {
    if (!(table[i - 1].Constant < table[i].Constant)) return false;
  }
  return true;
}

// The entry of `constant` in a sorted table, or nullptr.
template <class T>
const T* FindByConstant(std::span<const T> table, int32_t constant) {
  std::size_t lo = 0, hi = table.size();
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (table[mid].Constant < constant) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo < table.size() && table[lo].Constant == constant ? &table[lo] : nullptr;
}

std::span<const SettingKey> NumberSettingKeys();
// String settings are split in two tables at constant 20480 to keep the sources small.
std::span<const SettingKey> StringSettingKeysLow();
std::span<const SettingKey> StringSettingKeysHigh();
std::span<const NumberDefault> NumberDefaults();
std::span<const StringDefault> StringDefaults();
std::span<const NumberSeries> NumberSeriesTable();

}  // namespace zv::setting_data
