/*
 * Keeps a memo text too long for one row as a page row plus numbered piece rows under the same
 * owner. Reading starts at the page row and joins pieces until one is not full; writing removes
 * the old pieces and inserts the new ones. Because a full piece is the sign that another follows,
 * cutting, writing and reading must agree on the piece size.
 */
#include "tables/ge/memo_pages.h"

#include "engine/db_error.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/utf8.h"
#include "tables/ge/memo_tables.h"

namespace zv {

namespace {

constexpr int32_t kPieceStride = 1 << 20;
constexpr int32_t kMaxPiece = 2047;

std::vector<Variant> Key(int32_t tableId, int32_t tableRecordId, int32_t miscId, int32_t pageId) {
  return {Variant(tableId), Variant(tableRecordId), Variant(miscId), Variant(pageId)};
}

}  // namespace

TMemoRowTexts::TMemoRowTexts(_TBaseTableGEMemo& memo) : fMemo(memo), fOld(memo.WholeTexts) {
  memo.WholeTexts = false;
}

// Puts back the value it found rather than true, so a guard inside another leaves the flag off
// until the outer one ends.
TMemoRowTexts::~TMemoRowTexts() { fMemo.WholeTexts = fOld; }

int32_t LastMemoPageId(_TBaseTableGEMemo& memo, int32_t tableId, int32_t tableRecordId,
                       int32_t miscId) {
  memo.SetIndexNumber(_TBaseTableGEMemo::kByTableIdTableRecordIdMiscId);
  const std::vector<Variant> owner{Variant(tableId), Variant(tableRecordId), Variant(miscId)};
  memo.SetRange(owner, owner);
  int32_t last = 0;
  {
    TzvTableState restore;
    restore.OnExit([&] { memo.CancelRange(); });
    // Piece ids are negative and sort before the real pages, so the last row of the range carries
    // the highest page number.
    memo.Last();
    if (!memo.IsEmpty()) last = memo.Obj().PageId->AsInteger();
  }
  return last;
}

// Page 3, piece 2 gives -(2 * 1048576 + 3) = -2097155. The largest pair, page 1048575 and piece
// 2047, gives -2147483647, which just fits in 32 bits; raising either limit would overflow.
int32_t MemoPiecePageId(int32_t pageId, int32_t piece) {
  if (pageId < 0 || pageId >= kPieceStride || piece < 1 || piece > kMaxPiece)
    throw Exception(Format("Síða minnisblaðs rúmar ekki texta í fleiri en %d hlutum", {kMaxPiece + 1}));
  return -(piece * kPieceStride + pageId);
}

// A cut is made only when another character follows, so a text of exactly two full pieces gives
// two and no empty third. An empty text gives one empty piece.
std::vector<std::string> CutMemoText(const std::string& text) {
  // One character is one byte as stored, so counting characters counts stored bytes.
  std::vector<std::string> pieces;
  size_t start = 0, pos = 0, chars = 0;
  while (pos < text.size()) {
    if (chars == static_cast<size_t>(kMemoPieceBytes)) {
      pieces.push_back(text.substr(start, pos - start));
      start = pos;
      chars = 0;
    }
    char32_t cp = 0;
    size_t n = DecodeUtf8(text, pos, cp);
    pos += n == 0 ? 1 : n;
    ++chars;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

std::string ReadWholeMemoPage(_TBaseTableGEMemo& memo) {
  TMemoRowTexts rows(memo);
  GEMemoObject& o = memo.Obj();
  std::string text = o.TheMemo->AsString();
  // Only a full page row can go on; an older row of exactly one full piece has no pieces.
  if (o.TheMemo->MemoSize() < kMemoPieceBytes) return text;
  // Copied now because Findkey moves the current record.
  const int32_t tableId = o.TableId->AsInteger(), recordId = o.TableRecordId->AsInteger(),
                miscId = o.MiscId->AsInteger(), pageId = o.PageId->AsInteger();
  if (pageId < 0 || pageId >= kPieceStride) return text;
  memo.SetIndexNumber(_TBaseTableGEMemo::kByTableIdTableRecordIdMiscId);
  bool lastFull = false;
  int32_t piece = 1;
  for (; piece <= kMaxPiece; ++piece) {
    if (!memo.Findkey(Key(tableId, recordId, miscId, MemoPiecePageId(pageId, piece)))) break;
    text += o.TheMemo->AsString();
    lastFull = o.TheMemo->MemoSize() >= kMemoPieceBytes;
    if (!lastFull) break;
  }
  const bool missing = piece > 1 && lastFull;  // a full piece always has a successor
  // If piece 1 is short, piece 2 must not exist. If piece 1 is not found, 2 is checked as well,
  // which catches a page that has lost its first piece.
  const int32_t next = lastFull ? piece : piece + 1;
  const bool leftOver = next <= kMaxPiece &&
                        memo.Findkey(Key(tableId, recordId, miscId, MemoPiecePageId(pageId, next)));
  if (missing || leftOver)
    throw EzvDatabaseError("Síða minnisblaðs er skemmd: hlutar hennar mynda ekki texta hennar.", -1, nullptr,
                           Format("Memo page %d of table %d, record %d, sub-key %d is damaged: its "
                                  "pieces do not make up its text",
                                  {pageId, tableId, recordId, miscId}));
  return text;
}

void DeleteMemoPieces(_TBaseTableGEMemo& memo, int32_t tableId, int32_t tableRecordId,
                      int32_t miscId, int32_t pageId) {
  if (pageId < 0 || pageId >= kPieceStride) return;
  TMemoRowTexts rows(memo);
  memo.SetIndexNumber(_TBaseTableGEMemo::kByTableIdTableRecordIdMiscId);
  // Pieces of a damaged page may have a gap: the search ends only after two numbers in a row
  // are missing.
  int misses = 0;
  // With pieces 1, 2 and 4 stored, 3 counts as a miss, 4 resets the count, and 5 and 6 end the
  // search.
  for (int32_t piece = 1; piece <= kMaxPiece && misses < 2; ++piece) {
    if (memo.Findkey(Key(tableId, tableRecordId, miscId, MemoPiecePageId(pageId, piece)))) {
      memo.Delete();
      misses = 0;
    } else {
      ++misses;
    }
  }
}

void WriteMemoPieces(_TBaseTableGEMemo& memo, int32_t tableId, int32_t tableRecordId,
                     int32_t miscId, int32_t pageId, int32_t action, const std::string& memoName,
                     const std::vector<std::string>& pieces) {
  // Old pieces go first, even when the new text is empty; otherwise a shorter text would leave
  // rows that ReadWholeMemoPage reports as damage.
  DeleteMemoPieces(memo, tableId, tableRecordId, miscId, pageId);
  TMemoRowTexts rows(memo);
  if (pieces.empty() || pieces[0].empty()) return;
  // The first piece belongs to the page row, which this function does not write.
  std::vector<std::string> rest(pieces.begin() + 1, pieces.end());
  // A full last piece gets an empty successor (the page row itself needs none).
  if (!rest.empty() && Utf8Length(rest.back()) >= static_cast<size_t>(kMemoPieceBytes))
    rest.emplace_back();
  int32_t piece = 0;
  for (const std::string& text : rest) {
    memo.Insert();
    GEMemoObject& o = memo.Obj();
    o.TableId->SetAsInteger(tableId);
    o.TableRecordId->SetAsInteger(tableRecordId);
    o.MiscId->SetAsInteger(miscId);
    o.PageId->SetAsInteger(MemoPiecePageId(pageId, ++piece));
    o.Action->SetAsInteger(action);
    o.MemoName->SetAsString(memoName);
    o.TheMemo->SetAsString(text);
    memo.Post();
  }
}

}  // namespace zv
