#include "tables/ge/activity_link.h"

#include "engine/table_ids.h"
#include "tables/company_table.h"

namespace zv {

namespace {

constexpr uint16_t kDup = kdDuplicates | kdModifiable;
constexpr TzvFieldDecl kFields[] = {ZV_GEACTIVITYLINK_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeySegmentDecl kKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "ActivityID", kDup},
    {1, "LineId", kDup},
    {2, "ActivityLinkType", kDup},
    {2, "LinkNumber", kDup | kdAltCollate},
    {3, "LinkNumber", kDup | kdAltCollate},
    {4, "ActivityID", kDup},
    {4, "ActivityLinkType", kDup},
    {4, "LinkNumber", kDup | kdAltCollate},
    {5, "ActivityLinkType", kDup},
    {5, "ActivityID", kDup},
    {6, "ActivityID", kDup},
    {6, "LineId", kDup},
};

}  // namespace

const TzvTableLayout kGeActivityLinkLayout{"GEACTLNK", IDTABLEGEACTIVITYLINK, "Aðgerðatengingar",
                                           0, kFields, 0, kKeys};

const TzvTableClassInfo k_TTableGeActivityLinkClass{
    "_TTableGeActivityLink", &kTzvTableClass,
    []() -> std::unique_ptr<TzvTable> { return std::make_unique<_TTableGeActivityLink>(); }};

_TTableGeActivityLink::_TTableGeActivityLink(TzvDatabase* database) : TzvRecordTable(database) {
  SetUpCompanyTable(*this, "GEACTLNK.DAT", IDTABLEGEACTIVITYLINK);
}

}  // namespace zv
