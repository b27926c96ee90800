#include "tables/ge/company_record.h"

#include "engine/table_ids.h"
#include "tables/company_table.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kGeCompanyFields[] = {ZV_GECOMPANY_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeySegmentDecl kGeCompanyKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "CompanyId", kdModifiable | kdAltCollate},
};

}  // namespace

const TzvTableLayout kGeCompanyLayout{"GECOMP", IDTABLEGECOMPANY, "Fyrirtæki", 0, kGeCompanyFields,
                                      13, kGeCompanyKeys};

const TzvTableClassInfo k_TBaseTableGeCompClass{"_TBaseTableGeComp", &kTzvTableClass, nullptr};
const TzvTableClassInfo k_TTableGeCompClass{
    "_TTableGeComp", &k_TBaseTableGeCompClass,
    []() -> std::unique_ptr<TzvTable> { return std::make_unique<_TTableGeComp>(); }};

_TBaseTableGeComp::_TBaseTableGeComp(TzvDatabase* database) : TzvRecordTable(database) {
  SetUpCompanyTable(*this, "GECOMP.DAT", IDTABLEGECOMPANY);
}

}  // namespace zv
