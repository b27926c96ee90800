// Look-up of enumerated values over the generated key-range tables. Key 71 and key 9999 are
// computed rather than listed; every other key is a binary search on its range's tables.

#include "vocabulary/combo_values.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <limits>
#include <utility>

#include "foundation/locale_manager.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "vocabulary/combo_data.h"

namespace zv {
namespace {

using combo_data::ComboKeyRow;
using combo_data::ComboRange;
using combo_data::ComboValueRow;

constexpr int32_t kTableFileKey = 9999;
constexpr int32_t kDynamicStatusKey = 71;
constexpr size_t kMaxComboText = 255;

std::atomic<ComboTableFileNameHook> gTableFileNameHook{nullptr};

// The user language is read at each call, so that a change made by the host takes effect at once.
const std::string& UserLanguage() { return _UserLanguage; }

// Walks the ranges in order and takes the first whose FirstKey and LastKey, both inclusive,
// enclose the key; null when none does.
const ComboRange* RangeOf(int32_t key) {
  size_t count = 0;
  const ComboRange* const* ranges = combo_data::ComboRanges(count);
  for (size_t i = 0; i < count; ++i)
    if (key >= ranges[i]->FirstKey && key <= ranges[i]->LastKey) return ranges[i];
  return nullptr;
}

// Needs the range's Keys sorted ascending. The search stops at the first row not below the key, so
// a key missing from the range lands on its next higher neighbour or on the end, and the last test
// turns both into null.
const ComboKeyRow* FindKey(int32_t key) {
  const ComboRange* range = RangeOf(key);
  if (!range) return nullptr;
  const ComboKeyRow* end = range->Keys + range->KeyCount;
  const ComboKeyRow* it = std::lower_bound(
      range->Keys, end, key, [](const ComboKeyRow& row, int32_t k) { return row.Key < k; });
  return it != end && it->Key == key ? it : nullptr;
}

const ComboValueRow* FindRowIn(const ComboRange& range, int32_t key, int32_t value) {
  const ComboValueRow* end = range.Rows + range.RowCount;
  // Rows must be sorted by Key and then by Value, the same order this comparison uses; otherwise
  // the binary search misses rows that are there.
  auto before = [](const ComboValueRow& row, std::pair<int32_t, int32_t> kv) {
    return row.Key < kv.first || (row.Key == kv.first && row.Value < kv.second);
  };
  const ComboValueRow* it = std::lower_bound(range.Rows, end, std::pair{key, value}, before);
  return it != end && it->Key == key && it->Value == value ? it : nullptr;
}

// The key's own range is asked first, so its row wins over a kComboLocalValues row for the same
// pair. The local rows serve both a key outside every range and a value its range lacks.
const ComboValueRow* FindValue(int32_t key, int32_t value) {
  if (const ComboRange* range = RangeOf(key))
    if (const ComboValueRow* row = FindRowIn(*range, key, value)) return row;
  return FindRowIn(combo_data::kComboLocalValues, key, value);
}

// Formatted long texts are produced anew at each call so that a translation layer installed later
// takes effect at once.
std::string LongText(const ComboValueRow& row) {
  // A row without a text number is returned as it stands, neither formatted nor cut to
  // kMaxComboText.
  if (row.TextNumber == 0) return row.Long;
  std::string text = row.LineFeedArgument ? zvFormatString(row.Long, {"\n"}, row.TextNumber)
                                          : zvFormatString(row.Long, {}, row.TextNumber);
  return Utf8Cut(text, kMaxComboText);
}

// Accepts an optional sign and decimal digits, nothing else, and leaves value untouched on
// failure. The sign is taken off by hand because from_chars does not accept a plus.
bool ParseInt32(std::string_view text, int32_t& value) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  // Without this test "+-5" would pass, since from_chars reads a minus itself.
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') return false;
  // Held in 64 bits because the magnitude of -2147483648 does not fit in int32_t.
  int64_t magnitude = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  if (ec != std::errc() || end != digits.data() + digits.size()) return false;
  int64_t signedValue = negative ? -magnitude : magnitude;
  if (signedValue < std::numeric_limits<int32_t>::min() ||
      signedValue > std::numeric_limits<int32_t>::max())
    return false;
  value = static_cast<int32_t>(signedValue);
  return true;
}

}  // namespace

void SetComboTableFileNameHook(ComboTableFileNameHook hook) { gTableFileNameHook.store(hook); }

std::string GetcbDynamicStatus() { return zvFormatString("Óskilgreint", {}, 3013066); }

std::string GetComboValuesByKey(int32_t key, int32_t index, bool shortText, bool translate) {
  std::string result;
  if (key == kTableFileKey) {
    // Loaded once, so the pointer tested is the pointer called even if another thread swaps the
    // hook in between.
    ComboTableFileNameHook hook = gTableFileNameHook.load();
    if (index != 0 && hook) result = hook(index);
  } else if (key == kDynamicStatusKey) {
    result = GetcbDynamicStatus();
  } else if (const ComboKeyRow* keyRow = FindKey(key)) {
    // A combo field keeps its value in one byte, so only the low byte selects the value.
    int32_t value = keyRow->SignedValue ? static_cast<int8_t>(index & 0xFF)
                                        : static_cast<uint8_t>(index & 0xFF);
    // Index 255 looks up -1 for a SignedValue key and 255 for others; index 256 looks up 0 for
    // both.
    if (const ComboValueRow* row = FindValue(key, value))
      result = shortText ? std::string(row->Short) : LongText(*row);
  }
  // The translation receives the caller's whole index, not the low byte used for the look-up.
  if (translate && !result.empty())
    result = LNG_GetComboValuesByKey(UserLanguage(), result, key, index, shortText);
  return result;
}

int32_t GetComboBoxHighValue(int32_t key) {
  const ComboKeyRow* keyRow = FindKey(key);
  return keyRow ? keyRow->High : -1;
}

// A number is returned without being checked against the key or its high value, so "-1" gives -1
// though the text search starts at 0.
int32_t GetComboValue(int32_t key, std::string_view text) {
  if (text.empty()) return 0;
  int32_t number = 0;
  if (ParseInt32(text, number)) return number;
  const int32_t high = GetComboBoxHighValue(key);
  const size_t typed = Utf8Length(text);
  for (int32_t value = 0; value <= high; ++value) {
    // Cutting the candidate to the typed length makes the comparison a prefix match; when several
    // texts share the prefix, the lowest value wins.
    std::string candidate = Utf8Cut(GetComboValuesByKey(key, value, false, true), typed);
    if (StringMin(candidate, text) == 0) return value;
  }
  return 0;
}

}  // namespace zv
