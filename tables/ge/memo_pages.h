// Reading the pages of one memo owner on a memo table, shared by the memo table's page-numbered
// post and the facade's memo services, and the pieces of a page text longer than one record.
//
// A record holds at most kMemoPieceBytes of text (one byte a character as stored). A longer page
// text keeps its first piece in the page's own record and the rest in piece records of the same
// owner and sub-key whose PageId is MemoPiecePageId(page, 1), (page, 2), ...: negative numbers,
// below every page a caller numbers, so that ranges from page 0 up and the highest page never see
// them. Every piece but the last is full; a full last piece is followed by an empty one, so that
// a lost piece shows as a damaged page instead of a shorter text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

class _TBaseTableGEMemo;

constexpr int32_t kMemoPieceBytes = 2000;

// While it lives, the table reads and writes TheMemo as the rows hold it (WholeTexts off); the
// old setting comes back at the end, also on error.
class TMemoRowTexts {
public:
  explicit TMemoRowTexts(_TBaseTableGEMemo& memo);
  ~TMemoRowTexts();
  TMemoRowTexts(const TMemoRowTexts&) = delete;
  TMemoRowTexts& operator=(const TMemoRowTexts&) = delete;

private:
  _TBaseTableGEMemo& fMemo;
  bool fOld;
};

// The highest PageId of (tableId, tableRecordId, miscId) on the open memo table, 0 when the
// owner has no page. Selects index 1 and leaves no range behind. Raises the table's errors.
int32_t LastMemoPageId(_TBaseTableGEMemo& memo, int32_t tableId, int32_t tableRecordId,
                       int32_t miscId);

// The PageId of piece `piece` (1 and up) of page `pageId`. Raises zv::Exception for a page
// outside 0..1048575 or a piece beyond 2047 (a text of about 4 million characters).
int32_t MemoPiecePageId(int32_t pageId, int32_t piece);

// The text cut into pieces of at most kMemoPieceBytes characters, never inside a character.
std::vector<std::string> CutMemoText(const std::string& text);

// The whole text of the page row the table stands on (index 1 selected): its own text followed
// by its pieces. Moves the table. Raises zv::Exception naming the page when its pieces disagree
// with its text (a piece missing or left over), and the table's errors.
std::string ReadWholeMemoPage(_TBaseTableGEMemo& memo);

// Deletes the pieces of page `pageId` of the sub-key (not the page row). Moves the table.
void DeleteMemoPieces(_TBaseTableGEMemo& memo, int32_t tableId, int32_t tableRecordId,
                      int32_t miscId, int32_t pageId);

// Writes pieces 1.. of the page from `pieces` (pieces[0] is the page row's own text, written by
// the caller) after deleting its old pieces; the new rows take the page row's Action and
// MemoName. Moves the table. Raises what the posts raise.
void WriteMemoPieces(_TBaseTableGEMemo& memo, int32_t tableId, int32_t tableRecordId,
                     int32_t miscId, int32_t pageId, int32_t action, const std::string& memoName,
                     const std::vector<std::string>& pieces);

}  // namespace zv
