// A company group is deleted with the companies in it and the users linked to it.
#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/system/company.h"

namespace zv {

void _TTableCompanyGroupHead::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Lines belong to the head by its record id, links by its group id (a text key).
  const int32_t recordId = Obj().RecordId->AsInteger();
  const std::string groupId = Obj().CompanyGroupId->AsString();
  RunInTransaction(Database(), [&] {
    TableDeleteTransactions(db, &k_TTableCompanyGroupLineClass, _TTableCompanyGroupLine::kByHeadIdItemTypeItemId,
                            {Variant(recordId)});
    TableDeleteTransactions(db, &k_TTableCompanyGroupLinkClass, _TTableCompanyGroupLink::kByCompanyGroupIdItemId,
                            {Variant(groupId)});
    TzvRecordTable::InternalDelete();
  });
}

}  // namespace zv
