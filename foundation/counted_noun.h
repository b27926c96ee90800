// A count said with its noun in Icelandic, for the words a user reads ("41 stafur", "12 stafir").
#pragma once

#include <string>
#include <string_view>

namespace zv {

// The count and its noun: the singular after a number ending in 1 but not in 11 ("1 stafur",
// "41 stafur"), the plural after any other ("11 stafir", "40 stafir"). Never throws.
std::string CountedNoun(long long count, std::string_view singular, std::string_view plural);

}  // namespace zv
