// Name comparison without regard to case, as the platform compares ini section and key names and
// file names: ASCII letters and the Latin-1 letters of UTF-8 text (Á/á, Ð/ð, Þ/þ, Æ/æ, Ö/ö ...)
// fold to lower case; every other byte compares as it is.
#pragma once

#include <string>
#include <string_view>

namespace zv {

// The name folded to lower case by the rule above. Never throws on bad UTF-8: stray bytes stay.
std::string FoldNameCase(std::string_view name);

// The name raised to upper case by the same rule (the letters the fold lowers are the ones raised).
std::string UpperNameCase(std::string_view name);

// True when both names are equal without regard to case.
bool SameNameNoCase(std::string_view a, std::string_view b);

}  // namespace zv
