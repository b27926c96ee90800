// The constant tables behind the validation messages and the message-box texts: each row keeps its
// source text with the text number it is formatted under. Sorted by id (checked at compile time)
// and searched by binary search; only the vocabulary's own units read them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zv::text_data {

// A message with its text number; formatted without arguments.
struct NumberedText {
  int32_t Id;
  int32_t TextNumber;
  const char* Text;
};

// What the "%s" directives of a message-box text receive.
enum class BoxFill : uint8_t {
  kLineFeedForS,       // each "%s" is a line feed; "%1".."%3" take the caller's arguments
  kArgsForS,           // the "%s" take the caller's arguments in order
  kBlanklessArg1ForS,  // the one "%s" takes argument 1 with its blanks removed
  kCompanyInUse,       // built from pieces (the company-in-use refusal); Text is null
};

struct BoxRow {
  int32_t Id;
  int32_t TextNumber;
  const char* Text;
  BoxFill Fill;
};

template <class T, std::size_t N>
constexpr bool IsSortedById(const T (&table)[N]) {
  for (std::size_t i = 1; i < N; ++i) {
    if (!(table[i - 1].Id < table[i].Id)) return false;
  }
  return true;
}

// The row of `id` in a sorted table, or nullptr.
template <class T>
const T* FindById(std::span<const T> table, int32_t id) {
  std::size_t lo = 0, hi = table.size();
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (table[mid].Id < id) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo < table.size() && table[lo].Id == id ? &table[lo] : nullptr;
}

std::span<const NumberedText> ValidationTexts();
std::span<const BoxRow> BoxTexts();

}  // namespace zv::text_data
