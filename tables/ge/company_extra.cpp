/*
 * Ties the field list of the company's extra registration data to its GECOMPEX layout, its two
 * indexes and the table class that opens on them.
 */
#include "tables/ge/company_extra.h"

#include "engine/table_ids.h"
#include "engine/table_registry.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kCompanyExtraFields[] = {ZV_GECOMPANYEXTRA_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kCompanyExtraKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("CompanyId")}},
};

}  // namespace

// constinit has this built at compile time, so code that runs during static initialization already
// finds it filled.
constinit const TzvTableLayout kGeCompanyExtraLayout{
    .PhysicalName = "GECOMPEX", .TableId = IDTABLEGECOMPANYEXTRA,
    .DisplayName = "Fyrirtæki-aukaupplýsingar", .Fields = kCompanyExtraFields, .Keys = kCompanyExtraKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableGeCompanyExtraClass};

ZV_TABLE_CLASS(_TTableGeCompanyExtra, kTzvTableClass);

_TTableGeCompanyExtra::_TTableGeCompanyExtra(TzvDatabase* database)
    : TzvRecordTable(database, kGeCompanyExtraLayout) {}

}  // namespace zv
