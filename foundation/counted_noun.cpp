/*
 * Prints the signed count but picks the noun by its magnitude, so -21 takes the singular.
 */
#include "foundation/counted_noun.h"

namespace zv {

std::string CountedNoun(long long count, std::string_view singular, std::string_view plural) {
  // Negated as unsigned, so the smallest long long does not overflow.
  const unsigned long long size =
      count < 0 ? 0ULL - static_cast<unsigned long long>(count) : static_cast<unsigned long long>(count);
  const bool one = size % 10 == 1 && size % 100 != 11;
  return std::to_string(count) + " " + std::string(one ? singular : plural);
}

}  // namespace zv
