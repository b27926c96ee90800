// Pictures of records: image links resolved against the installation's picture folders, the
// item's own picture sub-folder, and an empty record file for the current company.
#include "tables/ge/picture_services.h"

#include <memory>

#include "dataset/dataset.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/table_registry.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "tables/ge/file_link_items.h"
#include "foundation/exception.h"
#include "foundation/message_boxes.h"
#include "foundation/paths.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "platform/file_system.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/ge/memo_tables.h"
#include "tables/ge/ge_ports.h"
#include "tables/ge/ge_shared_tables.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// Text that `_BOff_` reduces to nothing counts as blank, so a setting or sub-folder name holding
// only such filler is treated like an empty one.
bool PictureServicesBlank(const std::string& text) { return _BOff_(text).empty(); }

// `Exception` carries its text in `Message`, so that is preferred; any other standard exception
// gives its `what()`. The catch blocks below use this to wrap the original text in their own
// message.
std::string Message(const std::exception& e) {
  if (auto* zv = dynamic_cast<const Exception*>(&e)) return zv->Message;
  return e.what();
}

// The picture folder of a record's table, with the record's own sub-folder for the tables that
// keep one (items).
std::string PictureFolder(TzvDefaultDatabase& db, int32_t tableID, int32_t tableRecordID) {
  // The first row registered for the table decides and the loop returns from it. A blank base
  // setting falls back to the default picture path, and a blank sub-folder leaves the base alone.
  // For example, base `D:\Items` with sub-folder `A100` gives the folder `A100` under `D:\Items`,
  // with its closing slash, so callers can append a file name directly.
  for (const TGeOwnPictureFolder& own : gGeOwnPictureFolders.Rows()) {
    if (own.TableId != tableID) continue;
    std::string base = db.GetGeCtrlString(own.BaseFolderSetting);
    if (PictureServicesBlank(base)) base = db.GetGeCtrlString(setting::kGeDefaultPicturePath);
    std::string folder = PathWithSlash(base);
    const std::string sub = own.SubFolder(db, tableRecordID);
    if (!PictureServicesBlank(sub)) folder = PathWithSlash(folder + sub);
    return folder;
  }
  return PathWithSlash(db.GetGeCtrlString(setting::kGeDefaultPicturePath));
}

// Runs `work` (the look at a record's pictures and the write it allows) in a transaction, under a
// lock of the record held to its end: of two users linking pictures to one record at once, the
// later one looks after the first's commit and finds its link.
template <class F>
void UnderRecordPicturesLock(_TTableGeImageLink& images, int32_t tableID, int32_t tableRecordID, F&& work) {
  // The lock's text joins both ids with a slash so that different records never share one: table 1
  // with record 23 gives "pictures 1/23", while table 12 with record 3 gives "pictures 12/3".
  // Every writer that must exclude the others has to build the same text, which is why it is made
  // only here.
  RunInTransaction(images.Database(), [&] {
    const TKeyValueHold hold(images, "pictures " + std::to_string(tableID) + "/" + std::to_string(tableRecordID));
    work();
  });
}

}  // namespace

// Collects the record's links in image type order. The caller owns the list and must test for
// null, which is the answer when there are no links or when none of their files can be found.
std::unique_ptr<TGeImLinkList> GetAllLinkedImages(TzvDefaultDatabase& db, int32_t tableID,
                                                  int32_t tableRecordID) {
  const std::string folder = PictureFolder(db, tableID, tableRecordID);
  _TTableGeImageLink* images = GetGeImageLinkTable(db);
  images->SetIndexNumber(_TTableGeImageLink::kByTableIdTableRecordIdImageType);
  // Lower and upper bound are the same two leading key fields, so the range holds every image type
  // of this one record.
  images->SetRange({Variant(tableID), Variant(tableRecordID)},
                   {Variant(tableID), Variant(tableRecordID)});
  auto list = std::make_unique<TGeImLinkList>();
  {
    TzvTableState giveBack;
    giveBack.OnExit([&] { images->CancelRange(); });
    for (images->First(); !images->Eof(); images->Next()) {
      GEImageLinkObject& o = images->Obj();
      // A link whose file is missing is skipped, not reported. The test uses the resolved folder
      // and the image name; the row's own `ImagePath` takes no part in it and is only handed on in
      // the item.
      if (!FileExistsNoCase(folder + o.ImageName->AsString())) continue;
      auto item = std::make_unique<TGeImLinkItem>();
      item->TableId = o.TableId->AsInteger();
      item->TableRecordId = o.TableRecordId->AsInteger();
      item->SeqNum = o.SequenceNumber->AsInteger();
      item->Filename = o.ImageName->AsString();
      item->Path = o.ImagePath->AsString();
      item->imgType = o.ImageType->AsInteger();
      list->Add(std::move(item));
    }
  }
  if (list->Count() == 0) return nullptr;
  return list;
}

// Answers with the first link in index order only. If that link's file is missing the result is
// empty, and later links of the record are not tried.
std::string GetPicturePath(TzvDefaultDatabase& db, int32_t tableID, int32_t tableRecordID) {
  const std::string folder = PictureFolder(db, tableID, tableRecordID);
  _TTableGeImageLink* images = GetGeImageLinkTable(db);
  images->SetIndexNumber(_TTableGeImageLink::kByTableIdTableRecordIdImageType);
  images->SetRange({Variant(tableID), Variant(tableRecordID)},
                   {Variant(tableID), Variant(tableRecordID)});
  std::string path;
  {
    TzvTableState restore;
    restore.OnExit([&] { images->CancelRange(); });
    images->First();
    // The name is copied out while the cursor still stands in the range, because leaving this
    // block cancels the range.
    if (!images->Eof()) path = folder + images->Obj().ImageName->AsString();
  }
  return !path.empty() && FileExistsNoCase(path) ? path : std::string();
}

// Keeps one picture in the slot of image type 0 and sequence number 0. An existing row there gets
// the new name and path, so the earlier link is replaced rather than joined by another.
void SavePictureToTable(TzvDefaultDatabase& db, int32_t tableID, int32_t tableRecordID,
                        const std::string& path, const std::string& pictureName) {
  _TTableGeImageLink* images = GetGeImageLinkTable(db);
  try {
    UnderRecordPicturesLock(*images, tableID, tableRecordID, [&] {
      images->SetIndexNumber(_TTableGeImageLink::kByImageTypeTableIdTableRecordId);
      // Search and write both happen under the record's lock; searching before taking it would let
      // two users each find nothing and both insert.
      if (images->Findkey({Variant(0), Variant(tableID), Variant(tableRecordID), Variant(0)})) {
        images->Edit();
      } else {
        images->Insert();
        images->Obj().TableId->SetAsInteger(tableID);
        images->Obj().TableRecordId->SetAsInteger(tableRecordID);
      }
      images->Obj().ImageName->SetAsString(pictureName);
      images->Obj().ImagePath->SetAsString(path);
      images->Post();
    });
  } catch (const std::exception& e) {
    // A failure between `Edit` or `Insert` and a completed `Post` can leave the table object in an
    // editing state. It is cancelled before raising again, so the next user of the table does not
    // meet a half-filled row.
    if (images->State() == dsEdit || images->State() == dsInsert) images->Cancel();
    throw Exception(
        zvFormatString("Villa við að vista niður mynd %s: %s", {Message(e), pictureName}, 3047889));
  }
}

// Adds a further link beside those the record has, in contrast to `SavePictureToTable`, which
// reuses a row.
void AddPictureToRecord(TzvDefaultDatabase& db, int32_t tableID, int32_t tableRecordID,
                        const std::string& path, const std::string& pictureName) {
  _TTableGeImageLink* images = GetGeImageLinkTable(db);
  try {
    UnderRecordPicturesLock(*images, tableID, tableRecordID, [&] {
      images->SetIndexNumber(_TTableGeImageLink::kByTableIdTableRecordIdImageType);
      images->SetRange({Variant(tableID), Variant(tableRecordID)}, {Variant(tableID), Variant(tableRecordID)});
      bool linked = false;
      {
        TzvTableState restore;
        restore.OnExit([&] { images->CancelRange(); });
        // A link is a duplicate only when name and path are both equal: the same file name under
        // another path is accepted as a new picture.
        for (images->First(); !images->Eof() && !linked; images->Next())
          linked = images->Obj().ImageName->AsString() == pictureName && images->Obj().ImagePath->AsString() == path;
      }
      // Raised inside the try block, so the user sees this text wrapped in the general save
      // message below, together with the picture name. Throwing from within the transaction also
      // keeps the insert from being reached.
      if (linked) throw Exception(zvFormatString("Þessi mynd er núþegar tengd þessari færslu", {}, 3049055));
      images->Insert();
      images->Obj().TableId->SetAsInteger(tableID);
      images->Obj().TableRecordId->SetAsInteger(tableRecordID);
      images->Obj().ImageName->SetAsString(pictureName);
      images->Obj().ImagePath->SetAsString(path);
      images->Post();
    });
  } catch (const std::exception& e) {
    if (images->State() == dsEdit || images->State() == dsInsert) images->Cancel();
    throw Exception(
        zvFormatString("Villa við að vista niður mynd: %s %s", {Message(e), pictureName}, 3047889));
  }
}

void DeleteImage(TzvDefaultDatabase& db, int32_t theTableId, int32_t theRecordId,
                 bool deleteAllImages, int32_t theType, int32_t seqNumber) {
  _TTableGeImageLink* images = GetGeImageLinkTable(db);
  try {
    images->SetIndexNumber(_TTableGeImageLink::kByImageTypeTableIdTableRecordId);
    if (deleteAllImages) {
      const std::vector<Variant> key{Variant(0), Variant(theTableId), Variant(theRecordId),
                                     Variant(0)};
      TzvTableState restore(*images);
      restore.Range(key, key);
      // Goes back to `First` after each delete instead of calling `Next`: the deleted row leaves
      // the range, so the next one is then at the front. The loop ends when the range is empty.
      for (images->First(); !images->Eof(); images->First()) images->Delete();
    } else if (images->Findkey({Variant(theType), Variant(theTableId), Variant(theRecordId),
                                Variant(seqNumber)})) {
      // The full key names a single link. When no such row exists nothing is deleted and no error
      // is raised.
      images->Delete();
    }
  } catch (const std::exception& e) {
    throw Exception(zvFormatString("%s: Villa við að vista niður mynd", {Message(e)}, 3047890));
  }
}

void AddINItemImageSubFolderToImagePath(TzvDefaultDatabase& db, const std::string& theKey,
                                        std::string& theFullImagePath, std::string& theSubFolder) {
  // Cleared first, so each early return below reports "no sub-folder" and leaves the caller's path
  // as it was.
  theSubFolder.clear();
  if (PictureServicesBlank(theFullImagePath)) return;
  const std::string sub = gGeItemPictureSubFolder(db, theKey);
  if (PictureServicesBlank(sub)) return;
  const std::string folder = PathWithSlash(theFullImagePath) + sub;
  // Both results change only when the folder exists on disk. Path `D:\Pics` with sub-folder `A100`
  // becomes `D:\Pics\A100`, without a closing slash.
  if (!DirectoryExistsNoCase(folder)) return;
  theSubFolder = sub;
  theFullImagePath = folder;
}

// Returns the message of the first broken rule, or an empty string when the choice is accepted.
std::string InItemBasicBrowseImagePathOk(TzvDefaultDatabase&,
                                         const std::string& theSelectedFileNameWithPath,
                                         const std::string& theOriginalINDefaultBrowseImagePath,
                                         const std::string& theSubFolder) {
  const std::string chosen = PathWithSlash(PathFromNameWithPath(theSelectedFileNameWithPath));
  const std::string browse = PathWithSlash(theOriginalINDefaultBrowseImagePath);
  // Compares only as many characters as the browse path has, so deeper folders pass: browse
  // `C:\Pics\` has 8 characters, and `C:\Pics\Red\` cut to 8 equals it. The closing slash matters,
  // since without it `C:\Pics2` would also match `C:\Pics`.
  if (StringMin(Utf8Cut(chosen, Utf8Length(browse)), browse) != 0)
    return zvFormatString("Slóðirnar %s og %s verða að vera þær sömu.", {chosen, browse}, 3021279);
  if (!PictureServicesBlank(theSubFolder)) {
    // Counted in characters, not bytes, so an accented letter counts once: 10 characters pass and
    // 11 are refused.
    if (Utf8Length(theSubFolder) > 10)
      return zvFormatString("Mappan %s má ekki vera lengri en %s stafir.", {theSubFolder, "10"},
                            3021280);
    if (theSubFolder.find('\\') != std::string::npos)
      return zvFormatString("Mappan %s inniheldur ólögleg tákn", {theSubFolder}, 3021281);
  }
  return {};
}

void AddFile(TzvDefaultDatabase& db, int32_t tableId) {
  try {
    // Source and target share the file name derived from the table id; only the folder differs,
    // from the installation's default company to the current one.
    const std::string file = IdTableConsToFileName(tableId, ".DAT");
    const std::string from =
        PathWithSlash(ThePathsManager().DataEmptyDBPath()) + "Company\\Default\\" + file;
    const std::string to =
        PathWithSlash(db.Directory()) + "COMPANY\\" + db.GetCompany() + "\\" + file;
    CopyTheFile(from, to);
  } catch (const std::exception& e) {
    // Whatever made the copy fail, its own text comes first and the fixed explanation after it.
    ErrorBox(Message(e) + "\n" +
             zvFormatString("Ekki er hægt að framkvæma þessa aðgerð þar sem einhver er að vinna í "
                            "fyrirtækinu þínu.",
                            {}, 3031638));
    Abort();
  }
}

}  // namespace zv
