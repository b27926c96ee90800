#include "tables/ge/memo_tables.h"

#include "engine/database.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "platform/dataset/variant.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/company_table.h"
#include "tables/ge/file_links.h"
#include "tables/ge/memo_pages.h"
#include "tables/ge/memo_services.h"

namespace zv {

namespace {

template <class T>
std::unique_ptr<TzvTable> Make() {
  return std::make_unique<T>();
}

}  // namespace

const TzvTableClassInfo k_TBaseTableGEMemoClass{"_TBaseTableGEMemo", &kTzvTableClass,
                                                Make<_TBaseTableGEMemo>};
const TzvTableClassInfo k_TTableGEMemoClass{"_TTableGEMemo", &k_TBaseTableGEMemoClass,
                                            Make<_TTableGEMemo>};
const TzvTableClassInfo k_TBaseTableGeFileLinkClass{"_TBaseTableGeFileLink", &kTzvTableClass,
                                                    nullptr};
const TzvTableClassInfo k_TTableGeFileLinkClass{"_TTableGeFileLink", &k_TBaseTableGeFileLinkClass,
                                                Make<_TTableGeFileLink>};
const TzvTableClassInfo k_TBaseTableGeFilePathClass{"_TBaseTableGeFilePath", &kTzvTableClass,
                                                    nullptr};
const TzvTableClassInfo k_TTableGeFilePathClass{"_TTableGeFilePath", &k_TBaseTableGeFilePathClass,
                                                Make<_TTableGeFilePath>};
const TzvTableClassInfo k_TBaseTableGeFileDataClass{"_TBaseTableGeFileData", &kTzvTableClass,
                                                    nullptr};
const TzvTableClassInfo k_TTableGeFileDataClass{"_TTableGeFileData", &k_TBaseTableGeFileDataClass,
                                                Make<_TTableGeFileData>};
const TzvTableClassInfo k_TBaseTableGeImageLinkClass{"_TBaseTableGeImageLink", &kTzvTableClass,
                                                     nullptr};
const TzvTableClassInfo k_TTableGeImageLinkClass{"_TTableGeImageLink",
                                                 &k_TBaseTableGeImageLinkClass,
                                                 Make<_TTableGeImageLink>};
const TzvTableClassInfo k_TBaseTableGeControlDocClass{"_TBaseTableGeControlDoc", &kTzvTableClass,
                                                      nullptr};
const TzvTableClassInfo k_TTableGeControlDocClass{"_TTableGeControlDoc",
                                                  &k_TBaseTableGeControlDocClass,
                                                  Make<_TTableGeControlDoc>};

// ---- memo pages

_TBaseTableGEMemo::_TBaseTableGEMemo(TzvDatabase* database) : TzvRecordTable(database) {
  SetUpCompanyTable(*this, "GEMEMO.DAT", IDTABLEGEMEMO);
}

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

_TBaseTableGeFileLink::_TBaseTableGeFileLink(TzvDatabase* database) : TzvRecordTable(database) {
  SetUpCompanyTable(*this, "GEFILELI.DAT", IDTABLEGEFILELINKS);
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

_TBaseTableGeFilePath::_TBaseTableGeFilePath(TzvDatabase* database) : TzvRecordTable(database) {
  SetUpCompanyTable(*this, "GEFILEPA.DAT", IDTABLEGEFILEPATHS);
}

_TBaseTableGeFileData::_TBaseTableGeFileData(TzvDatabase* database) : TzvRecordTable(database) {
  SetUpCompanyTable(*this, "GEFILEDA.DAT", IDTABLEGEFILEDATA);
}

_TBaseTableGeImageLink::_TBaseTableGeImageLink(TzvDatabase* database) : TzvRecordTable(database) {
  SetUpCompanyTable(*this, "GEIMLINK.DAT", IDTABLEGEIMAGELINKS);
}

_TBaseTableGeControlDoc::_TBaseTableGeControlDoc(TzvDatabase* database) : TzvTable(database) {
  SetUpCompanyTable(*this, "GECTLDOC.DAT", IDTABLEGECONTROLDOC);
}

}  // namespace zv
