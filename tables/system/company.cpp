#include "tables/system/company.h"

#include "engine/table_ids.h"

namespace zv {

const TzvTableClassInfo k_TBaseTableCompanyClass{"_TBaseTableCompany", &kTzvTableClass, nullptr};
const TzvTableClassInfo k_TTableCompanyClass{
    "_TTableCompany", &k_TBaseTableCompanyClass,
    []() -> std::unique_ptr<TzvTable> { return std::make_unique<_TTableCompany>(); }};

_TBaseTableCompany::_TBaseTableCompany(TzvDatabase* database) : TzvRecordTable(database) {
  SetTableName("COMPANY.DAT");
  SetDatapath("SYSTEM");
  SetTableID(IDTABLECOMPANY);
}

}  // namespace zv
