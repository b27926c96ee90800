#include "tables/in/in_posting_tables.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kSalesFields[] = {ZV_INSLCODE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kSalesKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("SalesLedgerCode"), AltCollate("CustomerLedgerCode")}},
};
constexpr TzvFieldDecl kPurchaseFields[] = {ZV_INPLCODE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kPurchaseKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("PurchaseLedgerCode"), AltCollate("VendorLedgerCode")}},
};

}  // namespace

ZV_TABLE_CLASS(_TTableInSalesLedgerCodes, kTzvTableClass);
ZV_TABLE_CLASS(_TTableINPurchaseLedgerCodes, kTzvTableClass);

constinit const TzvTableLayout kInSalesLedgerCodesLayout{
    .PhysicalName = "INSLCODE", .TableId = IDTABLEINSALESLEDGERCODES, .DisplayName = "Sölubókunarflokkar",
    .Fields = kSalesFields, .Keys = kSalesKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInSalesLedgerCodesClass};
constinit const TzvTableLayout kINPurchaseLedgerCodesLayout{
    .PhysicalName = "INPLCODE", .TableId = IDTABLEINPURCHASELEDGERCODES,
    .DisplayName = "Innkaupabókunarflokkar", .Fields = kPurchaseFields, .Keys = kPurchaseKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableINPurchaseLedgerCodesClass};

_TTableInSalesLedgerCodes::_TTableInSalesLedgerCodes(TzvDatabase* database)
    : TzvRecordTable(database, kInSalesLedgerCodesLayout) {}

_TTableINPurchaseLedgerCodes::_TTableINPurchaseLedgerCodes(TzvDatabase* database)
    : TzvRecordTable(database, kINPurchaseLedgerCodesLayout) {}

}  // namespace zv
