#include "foundation/separated_items.h"

namespace zv {

namespace {

constexpr char kEscape = '\\';

}  // namespace

std::string JoinEscapedItems(const std::vector<std::string>& items, char separator) {
  std::string text;
  for (const std::string& item : items) {
    for (char c : item) {
      if (c == separator || c == kEscape) text.push_back(kEscape);
      text.push_back(c);
    }
    text.push_back(separator);
  }
  return text;
}

std::vector<std::string> SplitEscapedItems(std::string_view text, char separator) {
  std::vector<std::string> items;
  std::string item;
  bool open = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    open = true;
    if (c == kEscape && i + 1 < text.size()) {
      item.push_back(text[++i]);
    } else if (c == separator) {
      items.push_back(std::move(item));
      item.clear();
      open = false;
    } else {
      item.push_back(c);
    }
  }
  if (open) items.push_back(std::move(item));
  return items;
}

}  // namespace zv
