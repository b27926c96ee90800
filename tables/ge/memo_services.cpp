// Memo pages of any record: writing, reading, counting, copying and deleting the pages of the
// company memo table, and the company's memo unique number.
#include "tables/ge/memo_services.h"

#include <memory>

#include "engine/field_support.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "tables/base/memo_document.h"
#include "tables/ge/control_tables.h"
#include "tables/ge/ge_shared_tables.h"
#include "tables/ge/memo_pages.h"
#include "tables/ge/memo_tables.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr int32_t kMemoUniqueIdSetting = 25088;
constexpr size_t kPageBytes = static_cast<size_t>(kMemoLineBytes);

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

// Bytes the text takes in a memo page.
size_t StoredBytes(const std::string& text) { return TextToStored(text).size(); }

// Refuses a page text that the page cannot hold whole: cutting it would lose the rest silently.
void CheckPageFits(const std::string& text) {
  size_t bytes = StoredBytes(text);
  if (bytes > kPageBytes)
    throw Exception(Format("Memo text of %d bytes does not fit a memo page of %d bytes",
                           {static_cast<int>(bytes), static_cast<int>(kPageBytes)}));
}

// Runs `body` over every row of the table's current range, then cancels the range (also when
// the body raises).
template <class F>
void ForEachInRange(TzvTable& table, F&& body) {
  try {
    for (table.First(); !table.Eof(); table.Next()) body();
  } catch (...) {
    table.CancelRange();
    throw;
  }
  table.CancelRange();
}

}  // namespace

// ---- writing pages

void InsertUpdateGeMemo(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId,
                        int32_t miscId, int32_t pageId, const std::string& memoText,
                        const std::string& memoName, int32_t action, TzvDatabase* yourDatabase) {
  std::unique_ptr<_TTableGEMemo> own;
  _TTableGEMemo* t = MemoTableFor(db, yourDatabase, own);
  t->SetIndexNumber(1);
  const std::vector<Variant> key = PageKey(tableId, tableRecordId, miscId, pageId);
  if (BlankText(memoText)) {
    if (t->Findkey(key)) t->Delete();
    return;
  }
  std::string text = memoText;
  // The line end is only a convenience of the page; a text that fills the page keeps all of its
  // characters and goes without it.
  if (text.back() != '\n' && StoredBytes(text) + 2 <= kPageBytes) text += "\r\n";
  CheckPageFits(text);
  if (t->Findkey(key)) {
    t->Edit();
  } else {
    t->Insert();
    GEMemoObject& o = t->Obj();
    o.TableId->SetAsInteger(tableId);
    o.TableRecordId->SetAsInteger(tableRecordId);
    o.MiscId->SetAsInteger(miscId);
    o.PageId->SetAsInteger(pageId);
  }
  GEMemoObject& o = t->Obj();
  o.Action->SetAsInteger(action);
  o.MemoName->SetAsString(memoName);
  o.TheMemo->SetAsString(text);
  t->Post();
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
  t->SetIndexNumber(1);
  if (!t->Findkey(PageKey(tableId, tableRecordId, miscId, pageId))) {
    memoName.clear();
    return {};
  }
  memoName = t->Obj().MemoName->AsString();
  return t->Obj().TheMemo->AsString();
}

std::string GetGeMemo(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId,
                      int32_t miscId, int32_t pageId, int32_t action) {
  _TTableGEMemo* t = GetGeMemoTable(db);
  t->SetIndexNumber(1);
  if (pageId >= 0) {
    if (t->Findkey(PageKey(tableId, tableRecordId, miscId, pageId)) &&
        t->Obj().Action->AsInteger() == action)
      return t->Obj().TheMemo->AsString();
    return {};
  }
  const std::vector<Variant> owner{Variant(tableId), Variant(tableRecordId), Variant(miscId)};
  t->SetRange(owner, owner);
  std::string result;
  bool first = true;
  ForEachInRange(*t, [&] {
    if (t->Obj().Action->AsInteger() != action) return;
    if (!first) result += "\n\n";
    result += t->Obj().TheMemo->AsString();
    first = false;
  });
  return result;
}

bool HasGeMemo(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId, int32_t miscId,
               int32_t pageId) {
  _TTableGEMemo* t = GetGeMemoTable(db);
  t->SetIndexNumber(1);
  return t->Findkey(PageKey(tableId, tableRecordId, miscId, pageId));
}

std::string GeMemoPageName(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId,
                           int32_t miscId, int32_t pageId) {
  std::string name;
  GetGeMemo(db, tableId, tableRecordId, miscId, pageId, name);
  return name;
}

int32_t GeMemoCount(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId,
                    int32_t miscId) {
  _TTableGEMemo* t = GetGeMemoTable(db);
  t->SetIndexNumber(1);
  const std::vector<Variant> owner{Variant(tableId), Variant(tableRecordId), Variant(miscId)};
  t->SetRange(owner, owner);
  int32_t count = 0;
  t->SetAllFields(false);
  try {
    count = t->GetRealRecordCount();
  } catch (...) {
    t->SetAllFields(true);
    t->CancelRange();
    throw;
  }
  t->SetAllFields(true);
  t->CancelRange();
  return count;
}

std::string LoadGeMemo(TzvDefaultDatabase& db, int32_t tableId, int32_t recordId, int32_t miscId) {
  // Every page of the sub-key in page order: owners whose pages are numbered from 1 (the
  // page-numbered post) would otherwise lose their last page.
  _TTableGEMemo* t = GetGeMemoTable(db);
  t->SetIndexNumber(1);
  const std::vector<Variant> owner{Variant(tableId), Variant(recordId), Variant(miscId)};
  t->SetRange(owner, owner);
  std::string result;
  ForEachInRange(*t, [&] { result += t->Obj().TheMemo->AsString(); });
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
  try {
    t->SetIndexNumber(1);
    std::vector<Variant> range{Variant(tableId), Variant(tableRecordId)};
    if (miscId != -1) {
      range.emplace_back(miscId);
      if (pageId != -1) range.emplace_back(pageId);
    }
    t->SetRange(range, range);
    try {
      for (t->First(); !t->Eof(); t->First()) t->Delete();
    } catch (...) {
      t->CancelRange();
      throw;
    }
    t->CancelRange();
    target->Commit();
  } catch (...) {
    target->Rollback();
    throw;
  }
}

void CopyGeMemo(TzvDefaultDatabase&, int32_t tableIdFrom, int32_t tableRecordIdFrom,
                int32_t miscIdFrom, int32_t pageIdFrom, int32_t tableIdTo, int32_t tableRecordIdTo,
                int32_t miscIdTo, TzvDatabase* yourDatabaseFrom, TzvDatabase* yourDatabaseTo,
                const std::string& memoNameTo, bool combineTexts) {
  TzvDatabase* dbFrom = yourDatabaseFrom ? yourDatabaseFrom : &zv_db();
  TzvDatabase* dbTo = yourDatabaseTo ? yourDatabaseTo : &zv_db();
  _TTableGEMemo target(dbTo);
  target.Open();
  target.SetIndexNumber(1);
  std::unique_ptr<_TTableGEMemo> ownSource;
  _TTableGEMemo* source;
  if (auto* facade = dynamic_cast<TzvDefaultDatabase*>(dbFrom)) {
    source = GetGeMemoTable(*facade);
  } else {
    ownSource = std::make_unique<_TTableGEMemo>(dbFrom);
    ownSource->Open();
    source = ownSource.get();
  }
  source->SetIndexNumber(1);

  auto writePage = [&](int32_t miscTo, int32_t page, bool combine) {
    GEMemoObject& s = source->Obj();
    const std::string text = s.TheMemo->AsString();
    if (text.empty()) return;
    const std::string name = memoNameTo.empty() ? s.MemoName->AsString() : memoNameTo;
    const int32_t action = s.Action->AsInteger();
    std::string old;
    if (target.Findkey(PageKey(tableIdTo, tableRecordIdTo, miscTo, page))) {
      if (combine) {
        old = target.Obj().TheMemo->AsString();
        CheckPageFits(text + old);
        target.Edit();
      } else {
        CheckPageFits(text);
        target.Delete();
        target.Insert();
      }
    } else {
      CheckPageFits(text);
      target.Insert();
    }
    GEMemoObject& o = target.Obj();
    o.TableId->SetAsInteger(tableIdTo);
    o.TableRecordId->SetAsInteger(tableRecordIdTo);
    o.MiscId->SetAsInteger(miscTo);
    o.PageId->SetAsInteger(page);
    o.Action->SetAsInteger(action);
    o.MemoName->SetAsString(name);
    o.TheMemo->SetAsString(text + old);
    target.Post();
  };

  if (pageIdFrom == -1) {
    std::vector<Variant> range{Variant(tableIdFrom), Variant(tableRecordIdFrom)};
    if (miscIdFrom != -1) range.emplace_back(miscIdFrom);
    source->SetRange(range, range);
    ForEachInRange(*source, [&] {
      GEMemoObject& s = source->Obj();
      writePage(miscIdTo == -1 ? s.MiscId->AsInteger() : miscIdTo, s.PageId->AsInteger(),
                combineTexts);
    });
  } else if (source->Findkey(PageKey(tableIdFrom, tableRecordIdFrom, miscIdFrom, pageIdFrom))) {
    writePage(miscIdTo, pageIdFrom, false);
  }
}

// ---- the memo unique number

int32_t GetNextMemoUniqueID(TzvDefaultDatabase& db) {
  const std::string key = GetControlNumberKey(kMemoUniqueIdSetting);
  _TTableGeControlNumbers* t = GetGeControlNumbersTable(db);
  t->CancelRange();
  t->SetFiltered(false);
  t->SetIndexNumber(1);
  if (t->Findkey({Variant(key)})) {
    t->Lock(lmS_WAIT_LOCK);
    try {
      t->Edit();
      t->Obj().Number->SetAsInteger(t->Obj().Number->AsInteger() + 1);
      t->Post();
      t->UnLock(0);
    } catch (...) {
      if (t->State() == dsEdit) t->Cancel();
      try {
        t->UnLock(0);
      } catch (...) {
      }
      throw;
    }
  } else {
    // The series starts after the highest number this company's memos carry (not the default
    // database's, which may be another company).
    const int32_t start = GetGeMemoTable(db)->GetNextDefaultMemoUniqueID();
    try {
      t->Insert();
      t->Obj().Key->SetAsString(key);
      t->Obj().Number->SetAsInteger(start);
      t->Post();
    } catch (...) {
      if (t->State() == dsInsert) t->Cancel();
      throw;
    }
  }
  return t->Obj().Number->AsInteger();
}

}  // namespace zv
