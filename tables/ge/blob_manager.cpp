/*
 * Stores a whole file as one head row plus numbered line rows and reads it back as one string. The
 * SaveBlob overloads all end in Save, which runs SaveHead and then SaveLines inside one
 * transaction. Loading goes the other way: LoadBlob puts the first head table on a record by key,
 * and LoadLines reads the lines of whichever head is current there. The tables keep their
 * position, index and range between calls, so a method sets the index it needs before it seeks.
 * GetBlobList walks the second head table, because the LoadBlob calls inside its loop move the
 * first one.
 */
#include "tables/ge/blob_manager.h"

#include <climits>
#include <optional>
#include <string>

#include "engine/database.h"
#include "engine/db_error.h"
#include "engine/field_support.h"
#include "engine/other_user_refusals.h"
#include "engine/table_open.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/paths.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/win1252.h"
#include "platform/file_system.h"
#include "engine/key_value_lock.h"
#include "tables/base/memo_document.h"
#include "tables/ge/memo_documents.h"
#include "tables/system/memo_documents.h"

namespace zv {

namespace {

// The highest line number a file may reach. With lines of 2000 bytes that is 1,999,998,000 bytes,
// a figure that still fits a 32-bit integer.
constexpr int32_t kMaxLines = 999999;

// The cast is unchecked. It holds because the constructor puts only memo head tables in the two
// head members and a memo line table in the third.
GeMemoHeadObject& Head(TzvTable& t) { return static_cast<_TTableBaseMemoHead&>(t).Obj(); }
GeMemoLineObject& Line(TzvTable& t) { return static_cast<_TTableBaseMemoLine&>(t).Obj(); }

[[noreturn]] void RaiseNotFound() {
  throw Exception(zvFormatString("Skrá fannst ekki", {}, 3045151));
}

// The name a file is stored under, in a form the head's code page holds whole: a name with
// letters outside it ("łódź.pdf") would otherwise be stored as "?ód?.pdf", and "śódź.pdf" would
// overwrite it. Names of the code page's letters are stored as they are.
std::string StoredName(const std::string& name) { return Win1252SafeText(name); }
// The way back from StoredName, used where a name leaves the manager in a TBlobItem. Seeks go the
// other way and use the stored form.
std::string NameOfStored(const std::string& stored) { return Win1252SafeTextBack(stored); }

// A file name made from stored text: no folder part survives, so the file stays in its folder.
std::string SafeFileName(const std::string& name) {
  // Separators are replaced before the general clean-up, so "a/b\c" reaches CreateValidFileName as
  // "a_b_c".
  std::string flat = name;
  for (char& c : flat)
    if (c == '/' || c == '\\') c = '_';
  return CreateValidFileName(flat);
}

}  // namespace

TBlobManager::TBlobManager(bool useCommonTables, TzvDatabase* database)
    : fDatabase(database ? database : &zv_db()) {
  // Both branches fill the same three members. The other methods reach the tables through their
  // shared base classes, so they work alike on either set.
  if (useCommonTables) {
    CreateOpenTable(fDatabase, &k_TTableMemoHeadClass, fTableGeMemoHead);
    CreateOpenTable(fDatabase, &k_TTableMemoHeadClass, fTableGeMemoHeadLookup);
    CreateOpenTable(fDatabase, &k_TTableMemoLineClass, fTableGeMemoLine);
  } else {
    CreateOpenTable(fDatabase, &k_TTableGeMemoHeadClass, fTableGeMemoHead);
    CreateOpenTable(fDatabase, &k_TTableGeMemoHeadClass, fTableGeMemoHeadLookup);
    CreateOpenTable(fDatabase, &k_TTableGeMemoLineClass, fTableGeMemoLine);
  }
  // The lines follow the first head: they are ranged on it, numbered by it and counted in it.
  static_cast<_TTableBaseMemoHead&>(*fTableGeMemoHead)
      .ActiveDetail(&static_cast<_TTableBaseMemoLine&>(*fTableGeMemoLine));
}

TBlobManager::~TBlobManager() = default;

// ---- storing

int32_t TBlobManager::SaveHead(const std::vector<Variant>& key, int keyIndex,
                               const std::string& idString, int32_t tableRecordId,
                               int32_t nameId, const std::string& extension, int32_t miscId,
                               const std::string& text, int32_t memoType) {
  // The key must hold the same values, in the order of index keyIndex, that the insert branch
  // writes into the fields; otherwise the next save would not find this head and would make
  // another. On return the table stands on the saved head.
  TzvTable& head = *fTableGeMemoHead;
  head.SetIndexNumber(keyIndex);
  std::optional<TKeyValueHold> newFile;
  if (!head.Findkey(key)) {
    // A new file is made under a hold of its key until the store's transaction ends, and looked
    // for again: two users storing one new file at once each made a head, and it was kept twice.
    std::string value = "file " + std::to_string(keyIndex);
    // The separator keeps different keys from giving one text: without it ("a1", 2) and ("a", 12)
    // would both end in "a12" and wait for each other.
    for (const Variant& part : key) value += "\x1f" + part.ToString();
    // The hold is declared outside this block so that it still stands during the second seek, the
    // insert and the post.
    newFile.emplace(head, value);
  }
  // This second seek decides between edit and insert. If another user made the head between the
  // first seek and the hold, it is found here and edited. An existing head keeps its keys and its
  // MemoType; the memoType argument counts for a new head only.
  if (head.Findkey(key)) {
    head.Edit();
    Head(head).FileExtension->SetAsString(extension);
    if (StringMin(Head(head).Text->AsString(), text) != 0) Head(head).Text->SetAsString(text);
  } else {
    head.Insert();
    GeMemoHeadObject& o = Head(head);
    o.IDString->SetAsString(idString);
    o.TableRecordId->SetAsInteger(tableRecordId);
    o.MiscId->SetAsInteger(miscId);
    o.NameId->SetAsInteger(nameId);
    o.FileExtension->SetAsString(extension);
    o.MemoType->SetAsInteger(memoType);
    o.Text->SetAsString(text);
  }
  head.Post();
  // Read after the post, since nothing above sets RecordId. SaveLines needs it to tie the lines to
  // their head.
  return Head(head).RecordId->AsInteger();
}

// Rewrites the lines in place: a line that exists is edited, a missing one is inserted and surplus
// ones are deleted. A file of 4500 bytes gives lines of 2000, 2000 and 500 bytes and leaves
// sequence at 4. An empty file skips the loop, so sequence stays 1 and every line of the head is
// deleted.
void TBlobManager::SaveLines(const std::string& stream, int32_t headId) {
  TzvTable& lines = *fTableGeMemoLine;
  // The lines are ranged on the first head table; that range is dropped so the seeks below go by
  // headId alone.
  lines.CancelRange();
  lines.SetIndexNumber(_TTableGeMemoLine::kByHeadIdSequenceNumber);
  int32_t sequence = 1;
  for (size_t pos = 0; pos < stream.size(); pos += kMemoLineBytes, ++sequence) {
    const size_t n = std::min(stream.size() - pos, static_cast<size_t>(kMemoLineBytes));
    if (lines.Findkey({Variant(headId), Variant(sequence)})) {
      lines.Edit();
    } else {
      lines.Insert();
      Line(lines).HeadId->SetAsInteger(headId);
      Line(lines).SequenceNumber->SetAsInteger(sequence);
    }
    Line(lines).TheMemo->SetBlobData(stream.data() + pos, static_cast<int>(n));
    lines.Post();
  }
  // A shorter file than the one stored before leaves none of the old content behind.
  TzvTableState restore(lines);
  // Sequence is now one past the last line written, so the range holds just the leftovers.
  restore.Range({Variant(headId), Variant(sequence)}, {Variant(headId), Variant(INT32_MAX)});
  // Starts again at the first record after each delete, as the deleted one has left the range; the
  // loop ends when the range is empty.
  for (lines.First(); !lines.Eof(); lines.First()) lines.Delete();
}

int32_t TBlobManager::Save(const std::string& stream, const std::vector<Variant>& key,
                           int keyIndex, const std::string& idString, int32_t tableRecordId,
                           int32_t nameId, const std::string& extension, int32_t miscId,
                           const std::string& text, int32_t memoType) {
  // Content beyond the last line, or a name the head cannot hold whole, would be cut silently.
  if (stream.size() > static_cast<size_t>(kMaxLines) * kMemoLineBytes)
    throw Exception(Format("Skrá upp á %d bæti er of stór til að vista hana",
                           {static_cast<int64_t>(stream.size())}));
  // Measured in the bytes that TextToStored gives, not in the length of the string passed in,
  // because a letter can take a different number of bytes in each form.
  const size_t nameBytes = TextToStored(idString).size();
  if (nameBytes > 200)
    throw Exception(Format("Nafnið \"%s\" er of langt til að vista skrá undir því", {idString}));
  // Both refusals above come before this point, so a refused file leaves no transaction open.
  fDatabase->StartTransaction();
  try {
    int32_t headId = SaveHead(key, keyIndex, idString, tableRecordId, nameId, extension, miscId,
                              text, memoType);
    SaveLines(stream, headId);
    fDatabase->Commit();
    return headId;
  } catch (...) {
    // Head and lines are undone together, so a failure halfway through the lines cannot leave a
    // new extension on old content. A failed commit also ends here.
    fDatabase->Rollback();
    throw;
  }
}

int32_t TBlobManager::SaveBlob(const std::string& stream, const std::string& idString,
                               int32_t tableRecordId, const std::string& extension,
                               int32_t miscId, const std::string& text, int32_t memoType) {
  // The converted name serves as both seek key and field value. The loading methods convert in the
  // same way, so they meet the same head.
  const std::string stored = StoredName(idString);
  return Save(stream, {Variant(stored), Variant(tableRecordId), Variant(miscId)}, 1, stored,
              tableRecordId, 0, extension, miscId, text, memoType);
}

int32_t TBlobManager::SaveBlob(const std::filesystem::path& fileName, const std::string& idString,
                               int32_t tableRecordId, const std::string& extension,
                               int32_t miscId, const std::string& text, int32_t memoType) {
  std::string bytes;
  // The file is read before any table is touched, so an unreadable one leaves the stored version
  // as it was.
  if (int error = ReadFileBytes(fileName.string(), bytes); error != 0)
    throw EzvDatabaseError(Format("Ekki tókst að lesa skrána \"%s\".", {fileName.string()}), -1, nullptr,
                           Format("Cannot read file %s (error %d)", {fileName.string(), error}));
  return SaveBlob(bytes, idString, tableRecordId, extension, miscId, text, memoType);
}

int32_t TBlobManager::SaveBlob(const std::string& stream, int32_t nameId,
                               const std::string& extension, int32_t miscId,
                               const std::string& text, int32_t memoType) {
  // The file is known by nameId and miscId alone: a second save with the same pair replaces the
  // first one's content.
  return Save(stream, {Variant(nameId), Variant(miscId)}, 2, std::string(), 0, nameId, extension,
              miscId, text, memoType);
}

// ---- loading

std::string TBlobManager::LoadLines(std::string& stream) {
  // The caller must have put this table on the wanted head.
  TzvTable& head = *fTableGeMemoHead;
  // A new version of the file is stored in one transaction that holds its head to the end: the
  // lines are read under a lock of the head, so that they are all of one version, never the first
  // lines of one and the last of another user's. A file another user removed meanwhile is missing.
  int32_t bookmark = 0;
  try {
    bookmark = head.Lock(lmM_WAIT_LOCK).RecPtr;
  } catch (const EzvDatabaseError& e) {
    // A head deleted between the caller's seek and this lock is reported in the same way as one
    // that was never there.
    if (DeletedByAnotherUser(e)) RaiseNotFound();
    RaiseInWordsWhenAnotherUsersWork(e);
    throw;
  }
  TzvTableState unlock;
  // Registered right after the lock, so the head is released on an exception during the reads as
  // well.
  unlock.OnExit([&] { head.UnLock(bookmark); });
  const int32_t headId = Head(head).RecordId->AsInteger();
  std::string extension = Head(head).FileExtension->AsString();
  // Cleared only once the head is found and locked; a load that fails before this leaves the
  // caller's string untouched.
  stream.clear();
  TzvTable& lines = *fTableGeMemoLine;
  lines.SetIndexNumber(_TTableGeMemoLine::kByHeadIdSequenceNumber);
  {
    TzvTableState restore(lines);
    // Ranged on HeadId alone. The index then orders by SequenceNumber, which puts the pieces in
    // file order.
    restore.Range({Variant(headId)}, {Variant(headId)});
    std::string block(kMemoLineBytes, '\0');
    for (lines.First(); !lines.Eof(); lines.Next()) {
      // Goes in as the room in the block and comes back as the length read, so it is set afresh
      // for each line. The min below keeps the append inside the block if a larger length is
      // reported.
      int size = kMemoLineBytes;
      Line(lines).TheMemo->GetBlobData(block.data(), size);
      stream.append(block.data(), static_cast<size_t>(std::min(size, kMemoLineBytes)));
    }
  }
  return extension;
}

std::string TBlobManager::LoadBlob(std::string& stream, int32_t recordId) {
  fTableGeMemoHead->SetIndexNumber(_TTableGeMemoHead::kByRecordId);
  if (!fTableGeMemoHead->Findkey({Variant(recordId)})) RaiseNotFound();
  return LoadLines(stream);
}

std::string TBlobManager::LoadBlob(std::string& stream, const std::string& idString,
                                   int32_t tableRecordId, int32_t miscId) {
  fTableGeMemoHead->SetIndexNumber(_TTableGeMemoHead::kByIDStringTableRecordIdMiscId);
  if (!fTableGeMemoHead->Findkey({Variant(StoredName(idString)), Variant(tableRecordId), Variant(miscId)}))
    RaiseNotFound();
  return LoadLines(stream);
}

bool TBlobManager::BlobExists(const std::string& idString, int32_t tableRecordId,
                              int32_t miscId) {
  // When the answer is true the first head table is left on the record found, and GetBlobItem
  // reads it from there.
  fTableGeMemoHead->SetIndexNumber(_TTableGeMemoHead::kByIDStringTableRecordIdMiscId);
  return fTableGeMemoHead->Findkey({Variant(StoredName(idString)), Variant(tableRecordId), Variant(miscId)});
}

bool TBlobManager::RemoveBlob(int32_t recordID) {
  fTableGeMemoHead->SetIndexNumber(_TTableGeMemoHead::kByRecordId);
  if (!fTableGeMemoHead->Findkey({Variant(recordID)})) return false;
  fTableGeMemoHead->Delete();
  return true;
}

std::unique_ptr<TBlobItem> TBlobManager::GetBlobItem(const std::string& idString,
                                                     int32_t tableRecordId, int32_t miscId) {
  if (!BlobExists(idString, tableRecordId, miscId)) return nullptr;
  auto item = std::make_unique<TBlobItem>();
  item->HeadID = Head(*fTableGeMemoHead).RecordId->AsInteger();
  item->Name = NameOfStored(Head(*fTableGeMemoHead).IDString->AsString());
  // Seeks the head again by its id. If another user removed it since BlobExists, this raises
  // instead of answering null.
  item->FileType = LoadBlob(item->Blob, item->HeadID);
  item->TableRecordId = tableRecordId;
  item->MiscID = miscId;
  return item;
}

std::unique_ptr<TBlobList> TBlobManager::GetBlobList(int32_t tableRecordID, int32_t miscID) {
  TzvTable& heads = *fTableGeMemoHeadLookup;
  heads.SetIndexNumber(_TTableGeMemoHead::kByIDStringTableRecordIdMiscId);
  std::string highest;
  // 200 is also the longest name that Save accepts, so the upper bound is as long as a stored name
  // can be.
  for (int i = 0; i < 200; ++i) highest += "\xC3\xBF";  // the character of code 255
  // The name comes first in the key, so the ids do not narrow the range: for record 5 and misc 1,
  // the head ("b.txt", 7, 1) lies between the bounds too. The loop therefore tests both ids again.
  heads.SetRange({Variant(std::string()), Variant(tableRecordID), Variant(miscID)},
                 {Variant(highest), Variant(tableRecordID), Variant(miscID)});
  auto list = std::make_unique<TBlobList>();
  {
    TzvTableState giveBack;
    // The range is also dropped when LoadBlob raises in the middle of the walk.
    giveBack.OnExit([&] { heads.CancelRange(); });
    for (heads.First(); !heads.Eof(); heads.Next()) {
      GeMemoHeadObject& o = Head(heads);
      // The range runs over the whole key: heads of other records can lie inside it.
      if (o.TableRecordId->AsInteger() != tableRecordID || o.MiscId->AsInteger() != miscID)
        continue;
      auto item = std::make_unique<TBlobItem>();
      item->HeadID = o.RecordId->AsInteger();
      item->Name = NameOfStored(o.IDString->AsString());
      // Reads the full content, so the list holds all the files in memory at once. One that has
      // been removed meanwhile raises and ends the whole call.
      item->FileType = LoadBlob(item->Blob, item->HeadID);
      item->TableRecordId = tableRecordID;
      item->MiscID = miscID;
      list->push_back(std::move(item));
    }
  }
  if (list->empty()) return nullptr;
  return list;
}

void TBlobManager::OpenBlob(const std::string& idString, int32_t tableRecordId, int32_t miscId) {
  std::string bytes;
  // Loaded before the folder name is made, so a missing file raises before anything is written.
  const std::string extension = LoadBlob(bytes, idString, tableRecordId, miscId);
  const std::string folder = UniqueEmailAttachmentWorkDirectoryName(ThePathsManager().WorkPath());
  // Folder and name are joined without a separator, so the folder text must already end in one.
  // The extension is cleaned as well, because it too comes from stored text.
  const std::string file = folder + SafeFileName(idString) + "." + SafeFileName(extension);
  if (int error = WriteFileBytes(file, bytes); error != 0)
    throw EzvDatabaseError(Format("Ekki tókst að skrifa skrána \"%s\".", {file}), -1, nullptr,
                           Format("Cannot write file %s (error %d)", {file, error}));
  OpenFile(file);
}

// ---- the stored files of a record

void AddBlobToRecord(TzvDefaultDatabase& db, int32_t tableID, int32_t tableRecordID,
                     std::unique_ptr<std::string>& fileStream, const std::string& fileName) {
  // Declared before the manager, so the stream is freed even when opening the tables raises.
  TzvTableState restore;
  restore.OnExit([&] { fileStream.reset(); });
  TBlobManager manager(false, &db);
  // The table id takes the place of miscId, which keeps equal file names on record 12 of two
  // tables apart. A null stream is stored as an empty file.
  manager.SaveBlob(fileStream ? *fileStream : std::string(), fileName, tableRecordID,
                   FileNameExtension(fileName), tableID, std::string(), 1);
}

void GetBlobFromRecord(TzvDefaultDatabase& db, int32_t tableID, int32_t tableRecordID,
                       const std::string& fileName, std::string& fileStream, std::string& fileType) {
  TBlobManager manager(false, &db);
  // Tested first so that a missing file gives this message and not the one LoadBlob raises.
  if (!manager.BlobExists(fileName, tableRecordID, tableID)) throw Exception("Blob not found");
  fileType = manager.LoadBlob(fileStream, fileName, tableRecordID, tableID);
}

}  // namespace zv
