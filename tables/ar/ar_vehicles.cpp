/*
 * Sets up two small registers tied to the customer file, one of network addresses and one of
 * vehicles. Both right-justify the customer number and point it at the customer table. The address
 * register also shows the customer's name and address: DoCreateCalcFields adds the columns and
 * DoOnLookupfields fills them for each row from the shared customer table. The vehicle register
 * instead numbers each new record from a number series.
 */
#include "tables/ar/ar_vehicles.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "lookups/receivable_lookups.h"
#include "tables/ge/number_series.h"

namespace zv {

namespace {

constexpr int32_t kVehicleNumbers = 177;  // number series "AR-VEHICLE"

constexpr TzvFieldDecl kCustIPFields[] = {ZV_ARCUSTIP_FIELDS(ZV_FIELD_DECL)};
// Index 1 does not allow duplicates: a customer may have many addresses and two customers may
// share one, but the same pair cannot be stored twice.
constexpr TzvKeyDecl kCustIPKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"CustomerNumber", AltCollate("IP")}},
};
constexpr TzvFieldDecl kVehicleFields[] = {ZV_ARVEHICLE_FIELDS(ZV_FIELD_DECL)};
// Both vehicle indexes allow duplicates, so the file itself does not keep TransactionNumber
// unique; that rests on the number series.
constexpr TzvKeyDecl kVehicleKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Customer", "TransactionNumber"}},
    {kdDuplicates | kdModifiable, {"TransactionNumber"}},
};

}  // namespace

constinit const TzvTableLayout kARCustIPLayout{
    .PhysicalName = "ARCUSTIP", .TableId = IDTABLEARCUSTIP, .DisplayName = "IP tölur skuldunauta",
    .Fields = kCustIPFields, .Keys = kCustIPKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARCustIPClass};
constinit const TzvTableLayout kARVehicleLayout{
    .PhysicalName = "ARVEHICL", .TableId = IDTABLEARARVEHICLE, .DisplayName = "Ökutæki",
    .Fields = kVehicleFields, .Keys = kVehicleKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableARVehicleClass};

ZV_TABLE_CLASS(_TTableARCustIP, kTzvTableClass);
ZV_TABLE_CLASS(_TTableARVehicle, kTzvTableClass);

_TTableARCustIP::_TTableARCustIP(TzvDatabase* d) : TzvRecordTable(d, kARCustIPLayout) {}
_TTableARVehicle::_TTableARVehicle(TzvDatabase* d) : TzvRecordTable(d, kARVehicleLayout) { UseDefaultRec = true; }

void _TTableARCustIP::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // Padding on the left makes text order follow number order, so 9 sorts before 10, and gives the
  // number the same form as in the ledger's Customer field.
  fObj->CustomerNumber->StringRJust = true;
  fObj->CustomerNumber->Viewid = IDTABLEARCUSTOMERS;
}

void _TTableARCustIP::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("CustName", zvFormatString("Nafn ", {}, 3022737), ftString, 31, nullptr, false, 0, 0);
  AddLookupField("CustAddress1", zvFormatString("Heimili", {}, 3022738), ftString, 31, nullptr, false, 0, 0);
  AddLookupField("CustZipCode", zvFormatString("Póstnúmer", {}, 3022739), ftString, 11, nullptr, false, 0, 0);
}

void _TTableARCustIP::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  static constexpr std::pair<const char*, const char*> kColumns[] = {
      {"CustName", "Name"}, {"CustAddress1", "Address1"}, {"CustZipCode", "ZipCode"}};
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Looks first whether any of the three columns is in use, so that a row shown without them costs
  // no search in the customer file.
  bool any = false;
  for (auto [column, from] : kColumns)
    if (TzvField* f = FieldByNameZv(column); f != nullptr && f->Active()) any = true;
  // For an unknown customer the columns are left unfilled. When the customer is found, the shared
  // table stands on that record, and the loop below reads from it; nothing may move that table in
  // between.
  if (!any || !CustomerExists(db, fObj->CustomerNumber->AsString(), false)) return;
  TzvTable& customers = db.SharedTable(IDTABLEARCUSTOMERS);
  for (auto [column, from] : kColumns)
    if (TzvField* f = FieldByNameZv(column); f != nullptr && f->Active())
      f->SetAsString(customers.FieldByNameZv(from)->AsString());
}

void _TTableARVehicle::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Customer->StringRJust = true;
  fObj->Customer->Viewid = IDTABLEARCUSTOMERS;
  HideField(fObj->Integer1);
  HideField(fObj->Integer2);
}

void _TTableARVehicle::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  // The number is drawn when the new record is begun, not when it is posted, so it is already
  // visible while the user fills in the rest.
  fObj->TransactionNumber->SetAsInteger(GetNextGeNumbers(GetDefaultDatabase(*this), kVehicleNumbers));
}

}  // namespace zv
