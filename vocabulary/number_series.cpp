// Lookups of the number-series keys and comments.
#include "vocabulary/number_series.h"

#include "vocabulary/setting_key_data.h"

namespace zv {

// FindByConstant yields a null entry for a constant outside the table, which becomes the empty
// string here and in the two functions below.
std::string GetNumberKey(int32_t constant) {
  const auto* entry = setting_data::FindByConstant(setting_data::NumberSeriesTable(), constant);
  return entry ? entry->Key : std::string();
}

std::string GetNumberComment(int32_t constant) {
  const auto* entry = setting_data::FindByConstant(setting_data::NumberSeriesTable(), constant);
  return entry ? entry->Comment : std::string();
}

std::string GetNumberWords(int32_t constant) {
  const auto* entry = setting_data::FindByConstant(setting_data::NumberSeriesTable(), constant);
  return entry ? entry->Words : std::string();
}

// Searches by stored key instead of constant, walking the table in order; the comparison is exact,
// including case, and the first match wins.
std::string GetNumberWordsOfKey(const std::string& key) {
  for (const setting_data::NumberSeries& s : setting_data::NumberSeriesTable())
    if (key == s.Key) return s.Words;
  return {};
}

}  // namespace zv
