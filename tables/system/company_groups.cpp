/*
 * Sets up the three company group tables, each with its file in SYSTEM and its table id, and
 * deletes a group with what hangs on it. The class infos carry a maker for each table, so one can
 * be made from its class info alone. InternalDelete reaches lines and links through those class
 * infos and ends with the head's own row.
 */
#include "tables/system/company_groups.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "platform/dataset/variant.h"
#include "tables/base/base_transaction.h"

namespace zv {

namespace {

template <class T>
std::unique_ptr<TzvTable> Make() {
  // The constructor's argument is left at its null default, so the table starts without a
  // database.
  return std::make_unique<T>();
}

void SetUp(TzvTable& t, const char* fileName, int32_t tableId) {
  t.SetTableName(fileName);
  t.SetDatapath("SYSTEM");
  t.SetTableID(tableId);
}

}  // namespace

const TzvTableClassInfo k_TTableCompanyGroupHeadClass{"_TTableCompanyGroupHead", &kTzvTableClass,
                                                      Make<_TTableCompanyGroupHead>};
const TzvTableClassInfo k_TTableCompanyGroupLineClass{"_TTableCompanyGroupLine", &kTzvTableClass,
                                                      Make<_TTableCompanyGroupLine>};
const TzvTableClassInfo k_TTableCompanyGroupLinkClass{"_TTableCompanyGroupLink", &kTzvTableClass,
                                                      Make<_TTableCompanyGroupLink>};

_TTableCompanyGroupHead::_TTableCompanyGroupHead(TzvDatabase* database) : TzvRecordTable(database) {
  SetUp(*this, "COGRHEAD.DAT", IDTABLECOMPANYGROUPHEADS);
}

void _TTableCompanyGroupHead::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Lines belong to the head by its record id, links by its group id (a text key).
  const int32_t recordId = Obj().RecordId->AsInteger();
  const std::string groupId = Obj().CompanyGroupId->AsString();
  RunInTransaction(Database(), [&] {
    // Only HeadId, the first of index 1's three segments, is given, so the head's lines of every
    // ItemType are meant.
    db.TableDeleteTransactions(&k_TTableCompanyGroupLineClass, 1, {Variant(recordId)});
    db.TableDeleteTransactions(&k_TTableCompanyGroupLinkClass, 1, {Variant(groupId)});
    TzvRecordTable::InternalDelete();
  });
}

_TTableCompanyGroupLine::_TTableCompanyGroupLine(TzvDatabase* database) : TzvRecordTable(database) {
  SetUp(*this, "COGRLINE.DAT", IDTABLECOMPANYGROUPLINES);
  SetSeqNumberIndexNumer(0);
}

_TTableCompanyGroupLink::_TTableCompanyGroupLink(TzvDatabase* database) : TzvRecordTable(database) {
  SetUp(*this, "COGRLINK.DAT", IDTABLECOMPANYGROUPLINKS);
}

}  // namespace zv
