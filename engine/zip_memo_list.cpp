// Cutting a text into memo pieces. Lengths are counted as the stored memo lines count them (UTF-16
// units), so a piece never exceeds a memo line whatever the characters are.
#include "engine/zip_memo_list.h"

#include "foundation/utf8.h"

namespace zv {

void TZipMemoList::Add(std::string_view value) {
  Clear();
  size_t start = 0;
  size_t units = 0;
  size_t pos = 0;
  while (pos < value.size()) {
    char32_t cp = 0;
    size_t n = DecodeUtf8(value, pos, cp);
    if (n == 0) n = 1;
    size_t w = cp > 0xFFFF ? 2 : 1;
    if (units + w > kPieceLength) {
      fStringList.emplace_back(value.substr(start, pos - start));
      start = pos;
      units = 0;
    }
    units += w;
    pos += n;
  }
  if (pos > start) fStringList.emplace_back(value.substr(start, pos - start));
}

std::string TZipMemoList::AsString() const {
  std::string s;
  for (const auto& p : fStringList) s += p;
  return s;
}

}  // namespace zv
