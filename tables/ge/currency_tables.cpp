#include "tables/ge/currency_tables.h"

#include "engine/database.h"
#include "engine/table_ids.h"
#include "facade/default_database.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_CURHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("CurrencyCode")}},
};

constexpr int32_t kUseCompanyCurrencyTables = 83;

}  // namespace

constinit const TzvTableLayout kCurrencyHeadLayout{
    .PhysicalName = "CURHEADS", .TableId = IDTABLECURRENCYHEADS, .DisplayName = "Gjaldmiðlar",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Common, .CountryDependent = true,
    .Class = &k_TTableCurrencyHeadClass};
// The same record in the company's folder; the head class opens it itself, so no class is named.
constinit const TzvTableLayout kCompanyCurrencyHeadLayout{
    .PhysicalName = "GECURHE", .TableId = IDTABLEGECOMPANYCURRENCYHEADS, .DisplayName = "Gjaldmiðlar",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company};

ZV_TABLE_CLASS(_TTableCurrencyHead, k_BaseHeadTableClass);

_TTableCurrencyHead::_TTableCurrencyHead(TzvDatabase* database) : TzvRecordTable(database, kCurrencyHeadLayout) {
  SetTableID(IDTABLECURRENCYLINES);
}

void _TTableCurrencyHead::InternalOpen() {
  TzvDatabase* database = Database();
  const bool own = database != nullptr && !database->Company().empty() &&
                   GetDefaultDatabase(*this).GetGeCtrlNumber(kUseCompanyCurrencyTables) != 0;
  const TzvTableLayout& layout = own ? kCompanyCurrencyHeadLayout : kCurrencyHeadLayout;
  SetTableName(LayoutFileName(layout));
  SetDatapath(LayoutDatapath(layout));
  UseCompany = own;
  SetCountryDependent(!own);
  TzvRecordTable::InternalOpen();
}

}  // namespace zv
