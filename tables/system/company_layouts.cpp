#include "tables/system/company_layouts.h"

#include "engine/table_ids.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kCompanyFields[] = {ZV_COMPANY_FIELDS(ZV_FIELD_DECL)};
// Index 1 is the company id: the tool walks the companies in its order.
constexpr TzvKeySegmentDecl kCompanyKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "CompanyId", kdModifiable | kdAltCollate},
    {2, "Name", kdDuplicates | kdModifiable | kdAltCollate},
};

}  // namespace

const TzvTableLayout kCompanyLayout{"COMPANY", IDTABLECOMPANY, "Fyrirtæki", 0, kCompanyFields, 0,
                                    kCompanyKeys};

}  // namespace zv
