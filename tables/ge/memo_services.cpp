// Memo pages of any record: writing, reading, counting, copying and deleting the pages of the
// company memo table, and the company's memo unique number.
#include "tables/ge/memo_services.h"

#include <climits>
#include <memory>
#include <optional>
#include <string>

#include "engine/field_support.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "facade/settings_rows.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/base/memo_document.h"
#include "tables/ge/control_tables.h"
#include "tables/ge/ge_shared_tables.h"
#include "tables/ge/memo_pages.h"
#include "tables/ge/memo_tables.h"
#include "tables/ge/range_walk.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// The memo table a service writes: the shared one of `self` for its own database, else a private
// one on the other database, owned by `own` for the call.
_TTableGEMemo* MemoTableFor(TzvDefaultDatabase& self, TzvDatabase* database,
                            std::unique_ptr<_TTableGEMemo>& own) {
  if (database == nullptr || database == &self) return GetGeMemoTable(self);
  own = std::make_unique<_TTableGEMemo>(database);
  own->Open();
  return own.get();
}

std::vector<Variant> PageKey(int32_t tableId, int32_t tableRecordId, int32_t miscId,
                             int32_t pageId) {
  return {Variant(tableId), Variant(tableRecordId), Variant(miscId), Variant(pageId)};
}

// Whether the text is empty once its leading blanks and control characters are removed.
bool BlankText(const std::string& text) {
  for (unsigned char c : text)
    if (c > ' ') return false;
  return true;
}

// Writes the whole text of one page: its row (found and edited, or made; with replaceRow an
// existing row is deleted and made anew) holds the first piece and piece rows the rest. Pieces
// left by an earlier longer text go. Several rows are written in one transaction on the table's
// database, nested in the caller's.
void PutPage(_TTableGEMemo& t, int32_t tableId, int32_t tableRecordId, int32_t miscId,
             int32_t pageId, const std::string& text, const std::string& memoName, int32_t action,
             bool replaceRow) {
  const std::vector<std::string> pieces = CutMemoText(text);
  TMemoRowTexts rows(t);
  t.SetIndexNumber(_TTableGEMemo::kByTableIdTableRecordIdMiscId);
  const std::vector<Variant> key = PageKey(tableId, tableRecordId, miscId, pageId);
  // A new page is made under a hold of its key (to the end of the caller's transaction, if one is
  // open) and looked for again: two users writing one new page at once each made a row, and the
  // page was kept twice, its second row counted as a page no one could reach.
  std::optional<TKeyValueHold> newPage;
  bool found = t.Findkey(key);
  if (!found) {
    newPage.emplace(t, "page " + std::to_string(tableId) + ":" + std::to_string(tableRecordId) + ":" +
                           std::to_string(miscId) + ":" + std::to_string(pageId));
    found = t.Findkey(key);
  }
  const bool hadPieces = found && t.Obj().TheMemo->MemoSize() >= kMemoPieceBytes;
  // A page that cannot number that many pieces is refused before anything is written.
  if (pieces.size() > 1) MemoPiecePageId(pageId, static_cast<int32_t>(pieces.size()) - 1);
  auto write = [&] {
    // A page refused at the door is dropped: left pending on the (shared) table, the next write
    // on it would store the half-made page.
    TzvTableState undo;
    undo.OnExit([&] {
      if (t.State() == dsEdit || t.State() == dsInsert) t.Cancel();
    });
    if (found && replaceRow) {
      t.Delete();
      t.Insert();
    } else if (found) {
      t.Edit();
    } else {
      t.Insert();
    }
    GEMemoObject& o = t.Obj();
    o.TableId->SetAsInteger(tableId);
    o.TableRecordId->SetAsInteger(tableRecordId);
    o.MiscId->SetAsInteger(miscId);
    o.PageId->SetAsInteger(pageId);
    o.Action->SetAsInteger(action);
    o.MemoName->SetAsString(memoName);
    o.TheMemo->SetAsString(pieces[0]);
    t.Post();
    if (pieces.size() > 1 || hadPieces)
      WriteMemoPieces(t, tableId, tableRecordId, miscId, pageId, action, memoName, pieces);
    undo.KeepChanges();
  };
  // A page replaced by a new row goes with the new row only: a refused insert gives it back.
  if (pieces.size() > 1 || hadPieces || (found && replaceRow))
    RunInTransaction(t.Database(), write);
  else
    write();
}

// Deletes the page row the table stands on with its pieces.
void DeletePage(_TTableGEMemo& t) {
  TMemoRowTexts rows(t);
  GEMemoObject& o = t.Obj();
  const int32_t tableId = o.TableId->AsInteger(), recordId = o.TableRecordId->AsInteger(),
                miscId = o.MiscId->AsInteger(), pageId = o.PageId->AsInteger();
  const bool hadPieces = o.TheMemo->MemoSize() >= kMemoPieceBytes;
  t.Delete();
  if (hadPieces) DeleteMemoPieces(t, tableId, recordId, miscId, pageId);
}

// The range of the pages of a sub-key, its piece rows left out.
void SetPagesRange(TzvTable& t, int32_t tableId, int32_t tableRecordId, int32_t miscId) {
  t.SetIndexNumber(_TBaseTableGEMemo::kByTableIdTableRecordIdMiscId);
  t.SetRange(PageKey(tableId, tableRecordId, miscId, 0),
             PageKey(tableId, tableRecordId, miscId, INT32_MAX));
}

}  // namespace

// ---- writing pages

void InsertUpdateGeMemo(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId,
                        int32_t miscId, int32_t pageId, const std::string& memoText,
                        const std::string& memoName, int32_t action, TzvDatabase* yourDatabase) {
  std::unique_ptr<_TTableGEMemo> own;
  _TTableGEMemo* t = MemoTableFor(db, yourDatabase, own);
  t->SetIndexNumber(_TTableGEMemo::kByTableIdTableRecordIdMiscId);
  if (BlankText(memoText)) {
    if (t->Findkey(PageKey(tableId, tableRecordId, miscId, pageId))) DeletePage(*t);
    return;
  }
  std::string text = memoText;
  if (text.back() != '\n') text += "\r\n";
  PutPage(*t, tableId, tableRecordId, miscId, pageId, text, memoName, action, false);
}

void InsertUpdateGeMemo(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId,
                        int32_t miscId, int32_t pageId, const std::string& memoText, int32_t action,
                        TzvDatabase* yourDatabase) {
  InsertUpdateGeMemo(db, tableId, tableRecordId, miscId, pageId, memoText, std::string(), action,
                     yourDatabase);
}

// ---- reading pages

std::string GetGeMemo(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId,
                      int32_t miscId, int32_t pageId) {
  std::string name;
  return GetGeMemo(db, tableId, tableRecordId, miscId, pageId, name);
}

std::string GetGeMemo(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId,
                      int32_t miscId, int32_t pageId, std::string& memoName) {
  _TTableGEMemo* t = GetGeMemoTable(db);
  t->SetIndexNumber(_TTableGEMemo::kByTableIdTableRecordIdMiscId);
  if (pageId < 0 || !t->Findkey(PageKey(tableId, tableRecordId, miscId, pageId))) {
    memoName.clear();
    return {};
  }
  memoName = t->Obj().MemoName->AsString();
  return ReadWholeMemoPage(*t);
}

namespace {

// The page numbers of a sub-key in page order, those with the given Action only when action is
// 0 or more.
std::vector<int32_t> PagesOf(_TTableGEMemo& t, int32_t tableId, int32_t tableRecordId,
                             int32_t miscId, int32_t action) {
  SetPagesRange(t, tableId, tableRecordId, miscId);
  std::vector<int32_t> pages;
  ForEachInRange(t, [&] {
    if (action < 0 || t.Obj().Action->AsInteger() == action)
      pages.push_back(t.Obj().PageId->AsInteger());
  });
  return pages;
}

}  // namespace

std::string GetGeMemo(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId,
                      int32_t miscId, int32_t pageId, int32_t action) {
  _TTableGEMemo* t = GetGeMemoTable(db);
  t->SetIndexNumber(_TTableGEMemo::kByTableIdTableRecordIdMiscId);
  if (pageId >= 0) {
    if (t->Findkey(PageKey(tableId, tableRecordId, miscId, pageId)) &&
        t->Obj().Action->AsInteger() == action)
      return ReadWholeMemoPage(*t);
    return {};
  }
  if (action < 0) return {};  // no page has such an Action
  // The pages are listed first: reading a page's pieces moves the table.
  std::string result;
  bool first = true;
  for (int32_t page : PagesOf(*t, tableId, tableRecordId, miscId, action)) {
    if (!t->Findkey(PageKey(tableId, tableRecordId, miscId, page))) continue;
    if (!first) result += "\n\n";
    result += ReadWholeMemoPage(*t);
    first = false;
  }
  return result;
}

bool HasGeMemo(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId, int32_t miscId,
               int32_t pageId) {
  if (pageId < 0) return false;
  _TTableGEMemo* t = GetGeMemoTable(db);
  t->SetIndexNumber(_TTableGEMemo::kByTableIdTableRecordIdMiscId);
  return t->Findkey(PageKey(tableId, tableRecordId, miscId, pageId));
}

std::string GeMemoPageName(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId,
                           int32_t miscId, int32_t pageId) {
  if (pageId < 0) return {};
  _TTableGEMemo* t = GetGeMemoTable(db);
  t->SetIndexNumber(_TTableGEMemo::kByTableIdTableRecordIdMiscId);
  if (!t->Findkey(PageKey(tableId, tableRecordId, miscId, pageId))) return {};
  return t->Obj().MemoName->AsString();
}

int32_t GeMemoCount(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId,
                    int32_t miscId) {
  _TTableGEMemo* t = GetGeMemoTable(db);
  SetPagesRange(*t, tableId, tableRecordId, miscId);
  int32_t count = 0;
  t->SetAllFields(false);
  {
    TzvTableState restore;
    restore.OnExit([&] {
      t->SetAllFields(true);
      t->CancelRange();
    });
    count = t->GetRealRecordCount();
  }
  return count;
}

std::string LoadGeMemo(TzvDefaultDatabase& db, int32_t tableId, int32_t recordId, int32_t miscId) {
  // Every page of the sub-key in page order: owners whose pages are numbered from 1 (the
  // page-numbered post) would otherwise lose their last page.
  _TTableGEMemo* t = GetGeMemoTable(db);
  std::string result;
  for (int32_t page : PagesOf(*t, tableId, recordId, miscId, -1))
    if (t->Findkey(PageKey(tableId, recordId, miscId, page))) result += ReadWholeMemoPage(*t);
  return result;
}

int32_t GetLastPageID(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId,
                      int32_t miscId) {
  return LastMemoPageId(*GetGeMemoTable(db), tableId, tableRecordId, miscId);
}

// ---- deleting and copying pages

void DeleteGeMemo(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId,
                  TzvDatabase* yourDatabase, int32_t miscId, int32_t pageId) {
  TzvDatabase* target = yourDatabase ? yourDatabase : &db;
  std::unique_ptr<_TTableGEMemo> own;
  _TTableGEMemo* t = MemoTableFor(db, target, own);
  target->StartTransaction();
  TzvTableState undo;
  undo.OnExit([&] { target->Rollback(); });
  t->SetIndexNumber(_TTableGEMemo::kByTableIdTableRecordIdMiscId);
  // The owner's or the sub-key's range holds the piece rows too; one page's pieces are apart.
  std::vector<Variant> range{Variant(tableId), Variant(tableRecordId)};
  if (miscId != -1) {
    range.emplace_back(miscId);
    if (pageId != -1) range.emplace_back(pageId);
  }
  {
    TzvTableState restore(*t);
    restore.Range(range, range);
    for (t->First(); !t->Eof(); t->First()) t->Delete();
  }
  if (miscId != -1 && pageId != -1) DeleteMemoPieces(*t, tableId, tableRecordId, miscId, pageId);
  target->Commit();
  undo.KeepChanges();
}

void CopyGeMemo(TzvDefaultDatabase&, int32_t tableIdFrom, int32_t tableRecordIdFrom,
                int32_t miscIdFrom, int32_t pageIdFrom, int32_t tableIdTo, int32_t tableRecordIdTo,
                int32_t miscIdTo, TzvDatabase* yourDatabaseFrom, TzvDatabase* yourDatabaseTo,
                const std::string& memoNameTo, bool combineTexts) {
  TzvDatabase* dbFrom = yourDatabaseFrom ? yourDatabaseFrom : &zv_db();
  TzvDatabase* dbTo = yourDatabaseTo ? yourDatabaseTo : &zv_db();
  _TTableGEMemo target(dbTo);
  target.Open();
  target.SetIndexNumber(_TTableGEMemo::kByTableIdTableRecordIdMiscId);
  std::unique_ptr<_TTableGEMemo> ownSource;
  _TTableGEMemo* source;
  if (auto* facade = dynamic_cast<TzvDefaultDatabase*>(dbFrom)) {
    source = GetGeMemoTable(*facade);
  } else {
    ownSource = std::make_unique<_TTableGEMemo>(dbFrom);
    ownSource->Open();
    source = ownSource.get();
  }
  source->SetIndexNumber(_TTableGEMemo::kByTableIdTableRecordIdMiscId);

  // Copies the whole text of the source page the source table stands on.
  auto writePage = [&](int32_t miscTo, int32_t page, bool combine) {
    GEMemoObject& s = source->Obj();
    const std::string name = memoNameTo.empty() ? s.MemoName->AsString() : memoNameTo;
    const int32_t action = s.Action->AsInteger();
    const std::string text = ReadWholeMemoPage(*source);
    if (text.empty()) return;
    std::string old;
    if (combine && target.Findkey(PageKey(tableIdTo, tableRecordIdTo, miscTo, page)))
      old = ReadWholeMemoPage(target);
    PutPage(target, tableIdTo, tableRecordIdTo, miscTo, page, text + old, name, action, !combine);
  };

  if (pageIdFrom == -1) {
    // The source pages are listed first: reading a page's pieces moves the table.
    std::vector<Variant> range{Variant(tableIdFrom), Variant(tableRecordIdFrom)};
    if (miscIdFrom != -1) range.emplace_back(miscIdFrom);
    source->SetRange(range, range);
    std::vector<std::pair<int32_t, int32_t>> pages;
    ForEachInRange(*source, [&] {
      GEMemoObject& s = source->Obj();
      if (s.PageId->AsInteger() >= 0) pages.emplace_back(s.MiscId->AsInteger(), s.PageId->AsInteger());
    });
    for (const auto& [misc, page] : pages)
      if (source->Findkey(PageKey(tableIdFrom, tableRecordIdFrom, misc, page)))
        writePage(miscIdTo == -1 ? misc : miscIdTo, page, combineTexts);
  } else if (pageIdFrom >= 0 &&
             source->Findkey(PageKey(tableIdFrom, tableRecordIdFrom, miscIdFrom, pageIdFrom))) {
    writePage(miscIdTo, pageIdFrom, false);
  }
}

// ---- the memo unique number

int32_t GetNextMemoUniqueID(TzvDefaultDatabase& db) {
  const std::string key = GetControlNumberKey(setting::kSoZvPosMemoUniqueId);
  _TTableGeControlNumbers* t = GetGeControlNumbersTable(db);
  t->CancelRange();
  t->SetFiltered(false);
  t->SetIndexNumber(_TTableGeControlNumbers::kByKey);
  // The series starts after the highest number this company's memos carry (not the default
  // database's, which may be another company); that is read only while the series has no row.
  const int32_t beforeFirst =
      t->Findkey({Variant(key)}) ? 0 : GetGeMemoTable(db)->GetNextDefaultMemoUniqueID() - 1;
  // Counted under the row's lock, the first row too: two users drawing at once never get one
  // number both.
  const std::string words = GetControlNumberCounterWords(setting::kSoZvPosMemoUniqueId);
  return *ChangeGeCtrlNumberExLocked(db, key, beforeFirst, [&](int32_t stored) -> std::optional<int32_t> {
    return NextCounterNumber(stored, words, key);
  });
}

}  // namespace zv
