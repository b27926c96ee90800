// TZipMemoList: a long text cut into memo lines of limited length and joined again. Change-log
// XML, received documents, service messages and long file addresses are stored as one memo record
// per piece, written and read back in piece order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The pieces of one text, in order. Owns its pieces; not shared between threads.
class TZipMemoList {
public:
  // The length of every piece but the last, in UTF-16 units of the text.
  static constexpr size_t kPieceLength = 2000;

  TZipMemoList() = default;
  ~TZipMemoList() { Clear(); }

  // Replaces the pieces by `value` cut into pieces of kPieceLength units (fewer for the last). A
  // character outside the basic plane (two units) is never split: when only one unit of room is
  // left in a piece it opens the next piece instead. Never throws for valid UTF-8.
  void Add(std::string_view value);
  int Count() const { return static_cast<int>(fStringList.size()); }
  // The piece at `index` (0-based). Raises std::out_of_range outside 0..Count()-1.
  const std::string& Items(int index) const { return fStringList.at(static_cast<size_t>(index)); }
  const std::string& GetItems(int index) const { return Items(index); }
  // Every piece joined in order, nothing between them.
  std::string AsString() const;
  void Clear() { fStringList.clear(); }

private:
  std::vector<std::string> fStringList;
};

}  // namespace zv
