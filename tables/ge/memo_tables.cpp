#include "tables/ge/memo_tables.h"

#include "dataset/variant.h"
#include "engine/database.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/file_links.h"
#include "tables/ge/memo_pages.h"
#include "tables/ge/memo_services.h"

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

int32_t _TBaseTableGEMemo::GetNextDefaultMemoUniqueID() {
  try {
    if (!fLookupTable) fLookupTable = std::make_unique<_TBaseTableGEMemo>();
    if (fLookupTable->Database() != Database()) {
      fLookupTable->Close();
      fLookupTable->SetDatabase(Database());
    }
    if (!fLookupTable->Active()) fLookupTable->Open();
    _TBaseTableGEMemo& t = *fLookupTable;
    t.CancelRange();
    t.SetIndexNumber(3);
    t.Last();
    if (t.IsEmpty()) return 1;
    return t.Obj().MemoUniqueID->AsInteger() + 1;
  } catch (...) {
    return 0;
  }
}

void _TBaseTableGEMemo::StampCurrentMemoWithUniqueID() {
  int32_t id = GetNextMemoUniqueID(GetDefaultDatabase(*this));
  if (State() != dsEdit && State() != dsInsert) Edit();
  Obj().MemoUniqueID->SetAsInteger(id);
  Post();
}

void _TBaseTableGEMemo::Post() {
  if (!IncPageID) {
    TzvRecordTable::Post();
    return;
  }
  // The owner's last page is read through the private copy, so that this table's own pending
  // row and position stay as they are.
  if (!fLookupTable) fLookupTable = std::make_unique<_TBaseTableGEMemo>();
  if (fLookupTable->Database() != Database()) {
    fLookupTable->Close();
    fLookupTable->SetDatabase(Database());
  }
  if (!fLookupTable->Active()) fLookupTable->Open();
  GEMemoObject& o = Obj();
  const int32_t last = LastMemoPageId(*fLookupTable, o.TableId->AsInteger(),
                                      o.TableRecordId->AsInteger(), o.MiscId->AsInteger());
  TzvDatabase* db = Database();
  db->StartTransaction();
  try {
    o.PageId->SetAsInteger(last + 1);
    TzvRecordTable::Post();
    db->Commit();
  } catch (...) {
    db->Rollback();
    throw;
  }
}

// ---- file links

_TBaseTableGeFileLink::_TBaseTableGeFileLink(TzvDatabase* database) : TzvRecordTable(database, kGeFileLinkLayout) {
  AddLookupField("Url", zvFormatString("Vefslóð", {}, 3049132), ftString, 10000, nullptr, false, 0,
                 0);
}

void _TBaseTableGeFileLink::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvField* url = FieldByNameZv("Url");
  if (url == nullptr || !url->Active() || Obj().FileLinkType->AsInteger() != 3) return;
  url->SetAsString(LoadFileLinkData(GetDefaultDatabase(*this), Obj().RecordId->AsInteger()));
}

void _TBaseTableGeFileLink::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t linkId = Obj().RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    TableDeleteTransactions(db, &k_TTableGeFileDataClass, 0, {Variant(linkId)});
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
