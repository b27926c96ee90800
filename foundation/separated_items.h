// Items joined into one separated text and taken apart again. An item may hold the separator and
// the escape character: both are escaped, so every item comes back as it was and a tab in a
// description never shifts the items after it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The items, each followed by the separator; a separator or backslash inside an item is written
// with a backslash before it.
std::string JoinEscapedItems(const std::vector<std::string>& items, char separator);

// The items of a text JoinEscapedItems made (a last item without its separator counts too).
std::vector<std::string> SplitEscapedItems(std::string_view text, char separator);

}  // namespace zv
