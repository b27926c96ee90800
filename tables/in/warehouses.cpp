/*
 * Describes the warehouse table and the table that gives each workstation its warehouse, and adds
 * the rules their rows must pass. The constant layouts supply fields and keys to the constructors;
 * DoCreateFields then links code columns to the tables of their codes and hides some columns,
 * partly by settings. Validate runs the base checks first, gathers its own messages in one string
 * and ends by handing that string and a field to ThrowValidateMessageIfNeeded.
 */
#include "tables/in/warehouses.h"

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "engine/table_utils.h"
#include "foundation/identity_numbers.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/stock_lookups.h"
#include "tables/ge/feature_switches.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kWarehouseFields[] = {ZV_INWAREHOUSE_FIELDS(ZV_FIELD_DECL)};
// Name and EANumber allow duplicates in the file itself, so it is Validate, not the key, that
// keeps an EAN number to one warehouse.
constexpr TzvKeyDecl kWarehouseKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Code")}},
    {kdDuplicates | kdModifiable, {AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {"EANumber"}},
};

constexpr TzvFieldDecl kComputerFields[] = {ZV_INCOMPUTERSINWAREHOUSE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kComputerKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("ComputerName")}},
};

bool WarehousesBlank(const std::string& text) { return BOff(text).empty(); }

}  // namespace

constinit const TzvTableLayout kInComputersInWarehouseLayout{
    .PhysicalName = "INCPWH", .TableId = IDTABLEINCOMPUTERSINWAREHOUSE, .DisplayName = "Útstöðvar í birgðageymslum",
    .Fields = kComputerFields, .Keys = kComputerKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInComputersInWarehouseClass};

constinit const TzvTableLayout kInWarehouseLayout{
    .PhysicalName = "INWHOUSE", .TableId = IDTABLEINWAREHOUSE, .DisplayName = "Birgðageymslur",
    .Fields = kWarehouseFields, .Keys = kWarehouseKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableInWarehouseClass};

ZV_TABLE_CLASS(_TTableInWarehouse, kTzvTableClass);
ZV_TABLE_CLASS(_TTableInComputersInWarehouse, kTzvTableClass);

_TTableInWarehouse::_TTableInWarehouse(TzvDatabase* database) : TzvRecordTable(database, kInWarehouseLayout) {
  UseDefaultRec = true;
}

void _TTableInWarehouse::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  InWarehouseObject& o = *fObj;
  o.Dim1->Viewid = IDTABLEGEDIMENSION1;
  o.Dim2->Viewid = IDTABLEGEDIMENSION2;
  o.Dim3->Viewid = IDTABLEGEDIMENSION3;
  o.ZipCode->Viewid = IDTABLEPOSTCODES;
  o.CountryCode->Viewid = IDTABLECOUNTRY;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  HideField(o.SkipSOCompletePost);
  HideField(o.FirstInvoiceNumber);
  if (!Dim1Visible(db)) HideField(o.Dim1);
  if (!Dim2Visible(db)) HideField(o.Dim2);
  if (!Dim3Visible(db)) HideField(o.Dim3);
  // The company is tested first, so the setting is read only when one is open; without a company
  // the column is not hidden here.
  if (!db.Company().empty() && WarehousesBlank(db.GetGeCtrlString(setting::kEdiEanNumber))) HideField(o.EANumber);
  if (db.SystemCountryIsIceLand()) HideField(o.ExcludeOnIntraStatReport);
}

void _TTableInWarehouse::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  InWarehouseObject& o = Obj();
  std::string messages;
  const bool codeBlank = WarehousesBlank(o.Code->AsString());
  if (codeBlank) ThrowOrAddValidateMessage(zvFormatString("Slá verður inn birgðageymslu.", {}, 3011146), o.Code, messages);
  // With a blank code the EAN messages too are reported on the code field, the first one that
  // needs filling in.
  TzvField* eanField = codeBlank ? o.Code : o.EANumber;
  const std::string ean = _BOff_(o.EANumber->AsString());
  if (!ean.empty()) {
    std::string oldEan;
    // In dsOldValue state the same field yields its value from before the edit. OnExit puts the
    // state back if the read throws, and Restore does so before the checks below run. A new row
    // skips this and keeps oldEan empty, so its number counts as changed.
    if (State() == dsEdit) {
      TzvTableState oldValues;
      const TDataSetState saved = SetTempState(dsOldValue);
      oldValues.OnExit([this, saved] { RestoreState(saved); });
      oldEan = _BOff_(o.EANumber->AsString());
      oldValues.Restore();
    }
    // An unchanged number is not looked up, since the search would find this row's own stored
    // number.
    if (ean != oldEan && WarehouseWithEANExists(GetDefaultDatabase(*this), ean, false))
      ThrowOrAddValidateMessage(zvFormatString("Önnur birðageymsla er með sömu EAN kennitölu.", {}, 3020225), eanField,
                                messages);
    if (!ValidEANNumber(ean))
      ThrowOrAddValidateMessage(zvFormatString("EAN kennitala skal innihalda 13 tölustafi.", {}, 3020226), eanField,
                                messages);
  }
  ThrowValidateMessageIfNeeded(messages, codeBlank ? o.Code : o.EANumber);
}

// ---- workstations

_TTableInComputersInWarehouse::_TTableInComputersInWarehouse(TzvDatabase* database)
    : TzvRecordTable(database, kInComputersInWarehouseLayout) {}

void _TTableInComputersInWarehouse::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  Obj().Warehouse->Viewid = IDTABLEINWAREHOUSE;
  HideField(Obj().FixedWarehouse);
}

void _TTableInComputersInWarehouse::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  InComputersInWarehouseObject& o = Obj();
  std::string messages;
  TzvField* first = nullptr;
  // Collects instead of raising, and remembers only the first failing field, which is the one
  // handed on with the joined messages.
  auto fail = [&](TzvField* f, const std::string& text) {
    if (first == nullptr) first = f;
    messages += messages.empty() ? text : "\n" + text;
  };
  if (o.ComputerName->AsString().empty())
    fail(o.ComputerName, zvFormatString("Slá verður inn heiti útstöðvar (tölvu).", {}, 3011166));
  const std::string warehouse = o.Warehouse->AsString();
  // An empty warehouse skips the lookup, so the column gives one message, not two.
  if (warehouse.empty())
    fail(o.Warehouse, zvFormatString("Slá verður inn birgðageymslu.", {}, 3011167));
  else if (!WarehouseExists(GetDefaultDatabase(*this), warehouse, false))
    fail(o.Warehouse, zvFormatString("Innslegin birgðageymsla er ekki til.", {}, 3011168));
  ThrowValidateMessageIfNeeded(messages, first);
}

}  // namespace zv
