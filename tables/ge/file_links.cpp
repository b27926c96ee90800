// File links of records: links to files in stored folders and to web addresses kept as stored
// text, their lists, and the CRM activity links of a linked record.
#include "tables/ge/file_links.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/table_state.h"
#include "engine/zip_memo_list.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/ge/file_link_items.h"
#include "foundation/paths.h"
#include "foundation/text_helpers.h"
#include "foundation/win1252.h"
#include "platform/file_system.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/activity_link.h"
#include "tables/ge/memo_tables.h"
#include "tables/ge/range_walk.h"
#include "tables/ge/ge_shared_tables.h"
#include "vocabulary/combo_types_0200_0299.h"

namespace zv {

namespace {

// Runs `body` in a transaction on the database: commits, or rolls back and raises again.
template <class F>
auto InTransaction(TzvDatabase& db, F&& body) -> decltype(body()) {
  db.StartTransaction();
  try {
    if constexpr (std::is_void_v<decltype(body())>) {
      body();
      db.Commit();
    } else {
      auto result = body();
      db.Commit();
      return result;
    }
  } catch (...) {
    db.Rollback();
    throw;
  }
}

// The table object of a service: the shared one for its own database, else a private one on the
// other database held by `own`.
template <class T, class Shared>
T* TableFor(TzvDefaultDatabase& self, TzvDatabase* database, std::unique_ptr<T>& own,
            Shared shared) {
  if (database == nullptr || database == &self) return shared(self);
  own = std::make_unique<T>(database);
  own->Open();
  return own.get();
}

// A name as one entry of a ";"-separated list: quoted when it holds a blank, a control
// character, a quote mark or the separator.
std::string ListEntry(const std::string& name, bool onlyEntry) {
  if (name.empty()) return onlyEntry ? "\"\"" : std::string();
  bool quote = false;
  for (unsigned char c : name)
    if (c <= ' ' || c == '"' || c == ';') quote = true;
  if (!quote) return name;
  std::string out = "\"";
  for (char c : name) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

// Holds the record the links belong to until the transaction ends, so that two users linking
// files to it at once draw their FileIds one after the other. The record is found by its RecordId
// in its own table; a table id no class is registered for, or a record its table does not hold
// (links are kept for numbers of records not written yet), holds the company's record instead.
void HoldLinkedRecord(TzvDefaultDatabase& db, TzvTable& links, int32_t tableId,
                      int32_t tableRecordId) {
  if (TzvTableClass owner = GetzvTableClassFromId(tableId); owner != nullptr) {
    // A table object of our own: the caller may stand on the record in the shared one.
    std::unique_ptr<TzvTable> records = db.Factory(owner);
    records->DoNotCalcFields = true;
    const int byRecordId = records->IndexForFields("RecordId", true);
    if (byRecordId >= 0) {
      records->SetIndexNumber(byRecordId);
      if (FindkeyLockedUntilTransactionEnds(*records, {Variant(tableRecordId)})) return;
    }
  }
  HoldCompanyRecordUntilTransactionEnds(links);
}

// The FileId a new link takes among the links of `owner` (a leading part of the link key): the
// highest there + 1, or 1. Not the last one in key order: under a wider owner the last link is
// the one of the highest MiscId, and a lower MiscId may already hold higher FileIds, so a second
// new link would take the first one's FileId and one delete by key would remove both. Calls
// `each` on every link of the range on the way.
template <class F>
int32_t NextFileId(_TTableGeFileLink& links, const std::vector<Variant>& owner, F&& each) {
  links.SetIndexNumber(_TTableGeFileLink::kByTableIdTableRecordIdMiscId);
  links.SetRange(owner, owner);
  int32_t highest = 0;
  ForEachInRange(links, [&] {
    highest = std::max(highest, links.Obj().FileId->AsInteger());
    each();
  });
  return highest + 1;
}

}  // namespace

// ---- the list classes

TGeFileLinkItem& TGeFileLinkList::Add(std::unique_ptr<TGeFileLinkItem> item) {
  fItems.push_back(std::move(item));
  return *fItems.back();
}

int TGeFileLinkList::HasFileName(const std::string& name) const {
  for (size_t i = 0; i < fItems.size(); ++i)
    if (StringMin(fItems[i]->FileName, name) == 0) return static_cast<int>(i);
  return -1;
}

std::unique_ptr<TGeFileLinkItem> TGeFileLinkList::RemoveFileName(const std::string& name) {
  int i = HasFileName(name);
  if (i < 0) return nullptr;
  std::unique_ptr<TGeFileLinkItem> item = std::move(fItems[static_cast<size_t>(i)]);
  fItems.erase(fItems.begin() + i);
  return item;
}

TGeImLinkItem& TGeImLinkList::Add(std::unique_ptr<TGeImLinkItem> item) {
  fItems.push_back(std::move(item));
  return *fItems.back();
}

// ---- creating links

// File and folder names are stored in a form the record's code page holds whole
// (Win1252SafeText): "łódź.pdf" stored as "?ód?.pdf" named no file there is, and "śódź.pdf" was
// then taken for the same file.

int32_t CreateGeFileLink(TzvDefaultDatabase& db, const std::string& fileName,
                         const std::string& filePath, int32_t tabelID, int32_t tableRecordID) {
  if (filePath.empty() || !DirectoryExistsNoCase(filePath)) return -1;
  return InTransaction(db, [&]() -> int32_t {
    // The record is held before its folder is looked for: a second user linking the same file to
    // it at once then finds the folder row and the link the first one made, not a folder row of
    // his own that no link names yet.
    _TTableGeFileLink* links = GetGeFileLinkTable(db);
    HoldLinkedRecord(db, *links, tabelID, tableRecordID);
    _TTableGeFilePath* paths = GetGeFilePathTable(db);
    paths->SetIndexNumber(_TTableGeFilePath::kByPath);
    // A folder row is one per path, whichever record two users link files of it to.
    FindOrMakeUnderKeyLock(*paths, ISLUppercaseString(filePath),
                           [&] { return paths->Findkey({Variant(Win1252SafeText(filePath))}); },
                           [&] {
                             paths->Insert();
                             paths->Obj().Path->SetAsString(Win1252SafeText(filePath));
                             paths->Post();
                           });
    const int32_t pathRecord = paths->Obj().RecordId->AsInteger();

    int32_t existing = -1;
    const int32_t fileId = NextFileId(*links, {Variant(tabelID), Variant(tableRecordID)}, [&] {
      GeFileLinkObject& o = links->Obj();
      if (existing < 0 && Win1252SafeTextBack(o.Filename->AsString()) == fileName &&
          o.PathIndex->AsInteger() == pathRecord)
        existing = o.RecordId->AsInteger();
    });
    if (existing >= 0) return existing;
    links->Insert();
    GeFileLinkObject& o = links->Obj();
    o.TableId->SetAsInteger(tabelID);
    o.TableRecordId->SetAsInteger(tableRecordID);
    o.FileId->SetAsInteger(fileId);
    o.PathIndex->SetAsInteger(pathRecord);
    o.Filename->SetAsString(Win1252SafeText(fileName));
    o.FileLinkType->SetAsInteger(_cbFlDataOnDisk);
    links->Post();
    return o.RecordId->AsInteger();
  });
}

int32_t CreateGeFileLinkUrl(TzvDefaultDatabase& db, const std::string& urlName,
                            const std::string& theUrl, int32_t tabelID, int32_t tableRecordID,
                            int32_t miscID) {
  if (theUrl.empty()) return -1;
  return InTransaction(db, [&]() -> int32_t {
    _TTableGeFileLink* links = GetGeFileLinkTable(db);
    HoldLinkedRecord(db, *links, tabelID, tableRecordID);
    const int32_t fileId = NextFileId(*links, {Variant(tabelID), Variant(tableRecordID)}, [] {});
    links->Insert();
    GeFileLinkObject& o = links->Obj();
    o.TableId->SetAsInteger(tabelID);
    o.TableRecordId->SetAsInteger(tableRecordID);
    o.MiscId->SetAsInteger(miscID);
    o.FileId->SetAsInteger(fileId);
    o.PathIndex->SetAsInteger(0);
    o.Filename->SetAsString(Win1252SafeText(urlName));
    o.FileLinkType->SetAsInteger(_cbFlDataOnWeb);
    links->Post();
    const int32_t linkId = o.RecordId->AsInteger();

    TZipMemoList pieces;
    pieces.Add(theUrl);
    _TTableGeFileData* data = GetGeFileDataTable(db);
    for (int i = 0; i < pieces.Count(); ++i) {
      data->Insert();
      data->Obj().HeadId->SetAsInteger(linkId);
      data->Obj().SequenceNumber->SetAsInteger(i + 1);
      data->Obj().TheMemo->SetAsString(pieces.Items(i));
      data->Post();
    }
    return linkId;
  });
}

// ---- deleting links

void DeleteGeFileLink(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId,
                      TzvDatabase* yourDatabase, int32_t miscId, int32_t fileId) {
  TzvDatabase* target = yourDatabase ? yourDatabase : &db;
  std::unique_ptr<_TTableGeFileLink> ownLinks;
  _TTableGeFileLink* links = TableFor(db, target, ownLinks, &GetGeFileLinkTable);
  InTransaction(*target, [&] {
    links->SetIndexNumber(_TTableGeFileLink::kByTableIdTableRecordIdMiscId);
    std::vector<Variant> range{Variant(tableId), Variant(tableRecordId)};
    if (miscId != -1) {
      range.emplace_back(miscId);
      if (fileId != -1) range.emplace_back(fileId);
    }
    links->SetRange(range, range);
    // Each link's own delete takes its stored data along.
    DeleteRange(*links, [] {});
  });
}

void DeleteFileLink(TzvDefaultDatabase&, const TGeFileLinkItem& fileLinkItem) {
  // The list's items belong to the default database, whichever database is asked.
  TzvDefaultDatabase& owner = zv_db();
  DeleteGeFileLink(owner, fileLinkItem.TableId, fileLinkItem.TableRecordId, &owner,
                   fileLinkItem.MiscId, fileLinkItem.FileId);
}

void DeleteGeActivityLink(TzvDefaultDatabase& db, int32_t activityLinkType,
                          const std::string& linkNumber, TzvDatabase* yourDatabase,
                          int32_t activityID) {
  TzvDatabase* target = yourDatabase ? yourDatabase : &db;
  std::unique_ptr<_TTableGeActivityLink> own;
  _TTableGeActivityLink* t = TableFor(db, target, own, &GetGeActivityLinkTable);
  InTransaction(*target, [&] {
    std::vector<Variant> range;
    if (activityID == -1) {
      t->SetIndexNumber(kGeActivityLinkByTypeAndNumber);
      range = {Variant(activityLinkType), Variant(linkNumber)};
    } else {
      t->SetIndexNumber(_TTableGeActivityLink::kByActivityIDActivityLinkTypeLinkNumber);
      range = {Variant(activityID), Variant(activityLinkType), Variant(linkNumber)};
    }
    t->SetRange(range, range);
    DeleteRange(*t, [] {});
  });
}

// ---- reading and writing lists

void LoadFileLink(TzvDefaultDatabase& db, int32_t tableId, int32_t tableRecordId, int32_t miscId,
                  TGeFileLinkList* fileList) {
  if (fileList == nullptr) return;
  InTransaction(db, [&] {
    fileList->Clear();
    _TTableGeFileLink* links = GetGeFileLinkTable(db);
    _TTableGeFilePath* paths = GetGeFilePathTable(db);
    links->SetIndexNumber(_TTableGeFileLink::kByTableIdTableRecordIdMiscId);
    const std::vector<Variant> owner{Variant(tableId), Variant(tableRecordId), Variant(miscId)};
    links->SetRange(owner, owner);
    ForEachInRange(*links, [&] {
      GeFileLinkObject& o = links->Obj();
      auto item = std::make_unique<TGeFileLinkItem>();
      item->TableId = o.TableId->AsInteger();
      item->TableRecordId = o.TableRecordId->AsInteger();
      item->MiscId = o.MiscId->AsInteger();
      item->FileId = o.FileId->AsInteger();
      const std::string name = Win1252SafeTextBack(o.Filename->AsString());
      const int32_t pathIndex = o.PathIndex->AsInteger();
      paths->SetIndexNumber(_TTableGeFilePath::kByRecordId);
      if (pathIndex != 0 && paths->Findkey({Variant(pathIndex)})) {
        item->FilePath = Win1252SafeTextBack(paths->Obj().Path->AsString());
        item->FileName = PathWithSlash(item->FilePath) + name;
      } else {
        item->FileName = name;
      }
      item->FileNameShort = name;
      item->PathIndex = pathIndex;
      item->FileLinkType = static_cast<uint8_t>(o.FileLinkType->AsInteger());
      if (item->FileLinkType == _cbFlDataOnWeb)
        item->FileData = LoadFileLinkData(db, o.RecordId->AsInteger());
      fileList->Add(std::move(item));
    });
  });
}

std::string LoadFileLinkData(TzvDefaultDatabase& db, int32_t fileLinkID) {
  _TTableGeFileData* data = GetGeFileDataTable(db);
  data->SetIndexNumber(_TTableGeFileData::kByHeadIdSequenceNumber);
  data->SetRange({Variant(fileLinkID)}, {Variant(fileLinkID)});
  std::string text;
  ForEachInRange(*data, [&] { text += data->Obj().TheMemo->AsString(); });
  return text;
}

void SaveFileLink(TzvDefaultDatabase& db, TGeFileLinkList* fileList) {
  if (fileList == nullptr) return;
  InTransaction(db, [&] {
    _TTableGeFileLink* links = GetGeFileLinkTable(db);
    _TTableGeFilePath* paths = GetGeFilePathTable(db);
    int32_t nextFileId = 1;
    if (fileList->Count() > 0) {
      const TGeFileLinkItem& first = fileList->Items(0);
      HoldLinkedRecord(db, *links, first.TableId, first.TableRecordId);
      nextFileId = NextFileId(*links, {Variant(first.TableId), Variant(first.TableRecordId),
                                       Variant(first.MiscId)}, [] {});
    }
    for (int i = 0; i < fileList->Count(); ++i) {
      TGeFileLinkItem& item = fileList->Items(i);
      const std::string folder = PathFromNameWithPath(item.FileName);
      const std::string name = FileNameWithoutPath(item.FileName);
      paths->SetIndexNumber(_TTableGeFilePath::kByPath);
      FindOrMakeUnderKeyLock(*paths, ISLUppercaseString(folder),
                             [&] { return paths->Findkey({Variant(Win1252SafeText(folder))}); },
                             [&] {
                               paths->Insert();
                               paths->Obj().Path->SetAsString(Win1252SafeText(PathWithSlash(folder)));
                               paths->Post();
                             });
      const int32_t pathRecord = paths->Obj().RecordId->AsInteger();
      links->SetIndexNumber(_TTableGeFileLink::kByTableIdTableRecordIdMiscId);
      if (links->Findkey({Variant(item.TableId), Variant(item.TableRecordId), Variant(item.MiscId),
                          Variant(item.FileId)})) {
        links->Edit();
      } else {
        item.FileId = nextFileId++;
        links->Insert();
        GeFileLinkObject& o = links->Obj();
        o.TableId->SetAsInteger(item.TableId);
        o.TableRecordId->SetAsInteger(item.TableRecordId);
        o.MiscId->SetAsInteger(item.MiscId);
        o.FileId->SetAsInteger(item.FileId);
      }
      GeFileLinkObject& o = links->Obj();
      o.PathIndex->SetAsInteger(pathRecord);
      o.Filename->SetAsString(Win1252SafeText(name));
      o.FileLinkType->SetAsInteger(item.FileLinkType);
      links->Post();
    }
  });
}

std::string GetAllAttachmentNames(TzvDefaultDatabase& db, int32_t tableID, int32_t tableRecordID,
                                  bool includePaths) {
  (void)includePaths;
  _TTableGeFileLink* links = GetGeFileLinkTable(db);
  links->SetIndexNumber(_TTableGeFileLink::kByTableIdTableRecordIdMiscId);
  links->SetRange({Variant(tableID), Variant(tableRecordID)},
                  {Variant(tableID), Variant(tableRecordID)});
  std::vector<std::string> names;
  ForEachInRange(*links, [&] { names.push_back(Win1252SafeTextBack(links->Obj().Filename->AsString())); });
  std::string result;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) result += ';';
    result += ListEntry(names[i], names.size() == 1);
  }
  return result;
}

}  // namespace zv
