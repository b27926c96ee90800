// A text cut into its lines, as a text list holds a multi-line text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The lines of a text: broken at CR LF, LF or CR; a break at the end makes no empty last line; an
// empty text has no lines. Never throws but for memory.
std::vector<std::string> TextLines(std::string_view text);

}  // namespace zv
