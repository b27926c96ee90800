#include "tables/system/company.h"

#include "engine/table_ids.h"
#include "engine/table_registry.h"

namespace zv {

const TzvTableClassInfo k_TBaseTableCompanyClass{"_TBaseTableCompany", &kTzvTableClass, nullptr};
const TzvTableClassInfo k_TTableCompanyClass{
    "_TTableCompany", &k_TBaseTableCompanyClass,
    []() -> std::unique_ptr<TzvTable> { return std::make_unique<_TTableCompany>(); }};

namespace {

template <class T>
std::unique_ptr<TzvTable> Make() {
  return std::make_unique<T>();
}

// These tables take their file names from the registry.
void SetUpSystemTable(TzvTable& t, int32_t tableId) {
  t.SetTableName(IdTableConsToFileName(tableId, ".DAT"));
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
const TzvTableClassInfo k_TTableCompanyGroupCodeClass{"_TTableCompanyGroupCode", &kTzvTableClass,
                                                      Make<_TTableCompanyGroupCode>};
const TzvTableClassInfo k_TTableMembershipCompanyClass{"_TTableMembershipCompany", &kTzvTableClass,
                                                       Make<_TTableMembershipCompany>};

_TTableCompanyGroupHead::_TTableCompanyGroupHead(TzvDatabase* database) : TzvRecordTable(database) {
  SetUpSystemTable(*this, IDTABLECOMPANYGROUPHEADS);
}

_TTableCompanyGroupLine::_TTableCompanyGroupLine(TzvDatabase* database) : TzvRecordTable(database) {
  SetUpSystemTable(*this, IDTABLECOMPANYGROUPLINES);
  // A new line gets the next sequence number within its group.
  SetSeqNumberIndexNumer(0);
}

_TTableCompanyGroupLink::_TTableCompanyGroupLink(TzvDatabase* database) : TzvRecordTable(database) {
  SetUpSystemTable(*this, IDTABLECOMPANYGROUPLINKS);
}

_TTableCompanyGroupCode::_TTableCompanyGroupCode(TzvDatabase* database) : TzvRecordTable(database) {
  SetUpSystemTable(*this, IDTABLECOMPANYGROUPCODES);
}

_TTableMembershipCompany::_TTableMembershipCompany(TzvDatabase* database)
    : TzvRecordTable(database) {
  SetUpSystemTable(*this, IDTABLEMEMBERSHIPCOMPANY);
}

_TBaseTableCompany::_TBaseTableCompany(TzvDatabase* database) : TzvRecordTable(database) {
  SetTableName("COMPANY.DAT");
  SetDatapath("SYSTEM");
  SetTableID(IDTABLECOMPANY);
}

}  // namespace zv
