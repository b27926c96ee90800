/*
 * Memo pages whose text may outgrow one row, and the file link, folder, image link and control
 * document tables beside them. On a memo table with WholeTexts on, a set text is remembered until
 * the post, which cuts it into piece rows in the same transaction as the page row; reading and
 * deleting a page take its pieces along. Piece rows are reached through a private second table, so
 * the caller's table keeps its position and pending row. That second table works with WholeTexts
 * off and sees rows as they are stored.
 */
#include "tables/ge/memo_tables.h"

#include "dataset/variant.h"
#include "engine/database.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "facade/settings_rows.h"
#include "foundation/user_texts.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/file_links.h"
#include "tables/ge/memo_pages.h"
#include "tables/ge/memo_services.h"
#include "vocabulary/combo_types_0200_0299.h"
#include "vocabulary/setting_keys.h"

namespace zv {

ZV_TABLE_CLASS(_TBaseTableGEMemo, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGEMemo, k_TBaseTableGEMemoClass);
const TzvTableClassInfo k_TBaseTableGeFileLinkClass{"_TBaseTableGeFileLink", &kTzvTableClass,
                                                    nullptr};
ZV_TABLE_CLASS(_TTableGeFileLink, k_TBaseTableGeFileLinkClass);
const TzvTableClassInfo k_TBaseTableGeFilePathClass{"_TBaseTableGeFilePath", &kTzvTableClass,
                                                    nullptr};
ZV_TABLE_CLASS(_TTableGeFilePath, k_TBaseTableGeFilePathClass);
const TzvTableClassInfo k_TBaseTableGeFileDataClass{"_TBaseTableGeFileData", &kTzvTableClass,
                                                    nullptr};
ZV_TABLE_CLASS(_TTableGeFileData, k_TBaseTableGeFileDataClass);
const TzvTableClassInfo k_TBaseTableGeImageLinkClass{"_TBaseTableGeImageLink", &kTzvTableClass,
                                                     nullptr};
ZV_TABLE_CLASS(_TTableGeImageLink, k_TBaseTableGeImageLinkClass);
const TzvTableClassInfo k_TBaseTableGeControlDocClass{"_TBaseTableGeControlDoc", &kTzvTableClass,
                                                      nullptr};
ZV_TABLE_CLASS(_TTableGeControlDoc, k_TBaseTableGeControlDocClass);

// ---- memo pages

_TBaseTableGEMemo::_TBaseTableGEMemo(TzvDatabase* database) : TzvRecordTable(database, kGeMemoLayout) {}

_TBaseTableGEMemo::~_TBaseTableGEMemo() = default;

// Made on first use and kept for later calls. Its index, range and position are whatever the last
// user left, so each caller sets what it needs.
_TBaseTableGEMemo& _TBaseTableGEMemo::LookupTable() {
  if (!fLookupTable) {
    fLookupTable = std::make_unique<_TBaseTableGEMemo>();
    // With whole texts on, the copy would answer a full row with the joined text and open a copy
    // of its own for it; piece handling needs the bare rows.
    fLookupTable->WholeTexts = false;
  }
  // The copy follows this table to another database; otherwise pieces would be read from and
  // written to the old one.
  if (fLookupTable->Database() != Database()) {
    fLookupTable->Close();
    fLookupTable->SetDatabase(Database());
  }
  if (!fLookupTable->Active()) fLookupTable->Open();
  return *fLookupTable;
}

// Takes the last row in number order, so the highest number 41 gives 42 and a table without rows
// gives 1. An error while reading gives 0 instead of being raised; an error from NextCounterNumber
// does get out.
int32_t _TBaseTableGEMemo::GetNextDefaultMemoUniqueID() {
  int32_t highest = 0;
  try {
    _TBaseTableGEMemo& t = LookupTable();
    // A range left on the copy could hide the row with the highest number.
    t.CancelRange();
    t.SetIndexNumber(_TBaseTableGEMemo::kByMemoUniqueID);
    t.Last();
    if (t.IsEmpty()) return 1;
    highest = t.Obj().MemoUniqueID->AsInteger();
  } catch (...) {
    return 0;
  }
  return NextCounterNumber(highest, GetControlNumberCounterWords(setting::kSoZvPosMemoUniqueId),
                           GetControlNumberKey(setting::kSoZvPosMemoUniqueId));
}

void _TBaseTableGEMemo::StampCurrentMemoWithUniqueID() {
  int32_t id = GetNextMemoUniqueID(GetDefaultDatabase(*this));
  if (State() != dsEdit && State() != dsInsert) Edit();
  Obj().MemoUniqueID->SetAsInteger(id);
  Post();
}

// ---- whole texts

void _TBaseTableGEMemo::MemoTextSet(TzvField& field, const std::string& text, bool beyondRecord) {
  TzvRecordTable::MemoTextSet(field, text, beyondRecord);
  if (!WholeTexts || (State() != dsEdit && State() != dsInsert)) return;
  fTextSet = true;
  // A text of 4500 one-byte characters is beyond the row and kept whole here for cutting at the
  // post; one of 300 needs no copy, but fTextSet still tells the post that old pieces may have to
  // go.
  fBeyondRow = beyondRecord;
  if (beyondRecord)
    fWholeText = text;
  else
    fWholeText.clear();
}

// False means there is no longer text to give than the row's own. A text set but not yet posted
// comes first, since the stored pieces still belong to the old one.
bool _TBaseTableGEMemo::WholeMemoText(const TzvField& field, std::string& text) {
  if (!WholeTexts) return false;
  if (fTextSet) {
    if (!fBeyondRow) return false;
    text = fWholeText;
    return true;
  }
  // Only a full page row can go on beyond itself.
  if (State() == dsInsert || IsEmpty() || field.MemoSize() < kMemoPieceBytes) return false;
  GEMemoObject& o = Obj();
  const int32_t pageId = o.PageId->AsInteger();
  // Negative numbers are piece rows, which have no pieces of their own.
  if (pageId < 0) return false;
  // The row itself, by its RecordId: a page key may have been given to more than one row.
  _TBaseTableGEMemo& lookup = LookupTable();
  lookup.SetIndexNumber(_TBaseTableGEMemo::kByRecordId);
  if (!lookup.Findkey({Variant(o.RecordId->AsInteger())})) return false;
  text = ReadWholeMemoPage(lookup);
  return true;
}

// Text remembered from an earlier edit is forgotten, as the next post would otherwise write it as
// pieces of this page.
void _TBaseTableGEMemo::InternalEdit() {
  TzvRecordTable::InternalEdit();
  fTextSet = fBeyondRow = false;
  fWholeText.clear();
}

void _TBaseTableGEMemo::InternalInsert() {
  TzvRecordTable::InternalInsert();
  fTextSet = fBeyondRow = false;
  fWholeText.clear();
}

void _TBaseTableGEMemo::InternalCancel() {
  TzvRecordTable::InternalCancel();
  fTextSet = fBeyondRow = false;
  fWholeText.clear();
}

void _TBaseTableGEMemo::InternalDelete() {
  GEMemoObject& o = Obj();
  // The key is copied before the delete, after which the row no longer stands here to be asked.
  const int32_t tableId = o.TableId->AsInteger(), recordId = o.TableRecordId->AsInteger(),
                miscId = o.MiscId->AsInteger(), pageId = o.PageId->AsInteger();
  if (!WholeTexts || pageId < 0 || o.TheMemo->MemoSize() < kMemoPieceBytes) {
    TzvRecordTable::InternalDelete();
    return;
  }
  // Row and pieces go together or not at all; pieces left behind would turn up under a later page
  // of the same number.
  RunInTransaction(Database(), [&] {
    TzvRecordTable::InternalDelete();
    DeleteMemoPieces(LookupTable(), tableId, recordId, miscId, pageId);
  });
}

void _TBaseTableGEMemo::PostRow() {
  // An inserted row with a short text has no old pieces, so a plain post will do. An edited one
  // may have: a page cut from 4500 characters to 300 must lose its two piece rows. The state is
  // asked here because posting ends the edit.
  const bool pieces = WholeTexts && fTextSet && (fBeyondRow || State() == dsEdit);
  if (!pieces) {
    TzvRecordTable::Post();
    fTextSet = fBeyondRow = false;
    fWholeText.clear();
    return;
  }
  GEMemoObject& o = Obj();
  const int32_t tableId = o.TableId->AsInteger(), recordId = o.TableRecordId->AsInteger(),
                miscId = o.MiscId->AsInteger(), pageId = o.PageId->AsInteger();
  const int32_t action = o.Action->AsInteger();
  const std::string name = o.MemoName->AsString();
  const std::string whole = fWholeText;
  const bool beyond = fBeyondRow;
  std::vector<std::string> cut;
  if (beyond) {
    // 4500 one-byte characters give pieces of 2000, 2000 and 500: the first is the page row's, and
    // the number of piece 2, the last, is tried before the post.
    cut = CutMemoText(whole);
    // A row that cannot number its pieces is refused before anything is written.
    MemoPiecePageId(pageId, static_cast<int32_t>(cut.size()) - 1);
  }
  RunInTransaction(Database(), [&] {
    TzvRecordTable::Post();
    if (beyond)
      WriteMemoPieces(LookupTable(), tableId, recordId, miscId, pageId, action, name, cut);
    else
      DeleteMemoPieces(LookupTable(), tableId, recordId, miscId, pageId);
  });
  // Reached only when nothing was raised, so after a failed post the remembered text is still
  // there for another try.
  fTextSet = fBeyondRow = false;
  fWholeText.clear();
}

// With IncPageID on, the row gets the number after the owner's highest: 4 after page 3, and 1 for
// an owner without pages, as the highest is then 0.
void _TBaseTableGEMemo::Post() {
  if (!IncPageID) {
    PostRow();
    return;
  }
  // The owner's last page is read through the private copy, so that this table's own pending
  // row and position stay as they are.
  GEMemoObject& o = Obj();
  const int32_t last = LastMemoPageId(LookupTable(), o.TableId->AsInteger(),
                                      o.TableRecordId->AsInteger(), o.MiscId->AsInteger());
  TzvDatabase* db = Database();
  db->StartTransaction();
  TzvTableState undo;
  undo.OnExit([&] { db->Rollback(); });
  // Set before PostRow, which derives the piece numbers from it.
  o.PageId->SetAsInteger(last + 1);
  PostRow();
  db->Commit();
  undo.KeepChanges();
}

// ---- file links

_TBaseTableGeFileLink::_TBaseTableGeFileLink(TzvDatabase* database) : TzvRecordTable(database, kGeFileLinkLayout) {
  AddLookupField("Url", zvFormatString("Vefslóð", {}, 3049132), ftString, 10000, nullptr, false, 0,
                 0);
}

// Url is not stored in the link row; it is loaded by the link's RecordId, for web links only, and
// left alone when the field is missing or inactive.
void _TBaseTableGeFileLink::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvField* url = FieldByNameZv("Url");
  if (url == nullptr || !url->Active() || Obj().FileLinkType->AsInteger() != _cbFlDataOnWeb) return;
  url->SetAsString(LoadFileLinkData(GetDefaultDatabase(*this), Obj().RecordId->AsInteger()));
}

void _TBaseTableGeFileLink::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t linkId = Obj().RecordId->AsInteger();
  // The data rows filed under the link's RecordId go first, then the link; an error in either
  // keeps both.
  RunInTransaction(Database(), [&] {
    TableDeleteTransactions(db, &k_TTableGeFileDataClass, _TTableGeFileData::kByHeadIdSequenceNumber,
                            {Variant(linkId)});
    TzvRecordTable::InternalDelete();
  });
}

// ---- folders, stored texts, image links, control documents

_TBaseTableGeFilePath::_TBaseTableGeFilePath(TzvDatabase* database) : TzvRecordTable(database, kGeFilePathLayout) {}

_TBaseTableGeFileData::_TBaseTableGeFileData(TzvDatabase* database) : TzvRecordTable(database, kGeFileDataLayout) {}

_TBaseTableGeImageLink::_TBaseTableGeImageLink(TzvDatabase* database) : TzvRecordTable(database, kGeImageLinkLayout) {}

_TBaseTableGeControlDoc::_TBaseTableGeControlDoc(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kGeControlDocLayout);
}

}  // namespace zv
