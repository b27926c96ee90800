// The items the facade's file-link and picture services hand to their callers: file links of a
// record and the linked images, each in a list that owns its items.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zv {

// One file link of a record. FileName is the folder (with its trailing backslash) and the stored
// name, or the stored name alone for a link without a folder; FileData is the joined stored text
// of a web-address link (FileLinkType 3).
class TGeFileLinkItem {
public:
  int32_t TableId = 0;
  int32_t TableRecordId = 0;
  int32_t MiscId = 0;
  std::string FileName;
  std::string FileNameShort;
  int32_t FileId = 0;
  int32_t PathIndex = 0;
  uint8_t FileLinkType = 0;
  std::string FileData;
  std::string FilePath;
};

// File-link items, owned by the list. Used on one thread.
class TGeFileLinkList {
public:
  int Count() const { return static_cast<int>(fItems.size()); }
  // The item at `index`; raises std::out_of_range outside 0..Count()-1.
  TGeFileLinkItem& Items(int index) const { return *fItems.at(static_cast<size_t>(index)); }
  // Takes the item over; answers it.
  TGeFileLinkItem& Add(std::unique_ptr<TGeFileLinkItem> item);
  void Clear() { fItems.clear(); }
  // The index of the first item whose FileName equals `name` in the Icelandic comparison
  // without regard to case, or -1.
  int HasFileName(const std::string& name) const;
  // Takes that item out of the list and hands it to the caller; none when there is no such item.
  std::unique_ptr<TGeFileLinkItem> RemoveFileName(const std::string& name);

private:
  std::vector<std::unique_ptr<TGeFileLinkItem>> fItems;
};

// One linked image of a record.
class TGeImLinkItem {
public:
  int32_t TableId = 0;
  int32_t TableRecordId = 0;
  int32_t SeqNum = 0;
  std::string Filename;
  std::string Path;
  int32_t imgType = 0;
};

// Image-link items, owned by the list.
class TGeImLinkList {
public:
  int Count() const { return static_cast<int>(fItems.size()); }
  TGeImLinkItem& Items(int index) const { return *fItems.at(static_cast<size_t>(index)); }
  TGeImLinkItem& Add(std::unique_ptr<TGeImLinkItem> item);

private:
  std::vector<std::unique_ptr<TGeImLinkItem>> fItems;
};

}  // namespace zv
