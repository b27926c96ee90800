/*
 * Defines two yearly tables of payments to vendors, each from a field list, a key list and a
 * layout that its constructor hands to the record-table base. Creating the fields right-justifies
 * the vendor number and ties it to the vendor register. The 201 rows alone get checks beyond the
 * base's: Validate runs the base first, then puts its own failures into one rule list and closes
 * that list last.
 */
#include "tables/ap/ap_tax_reports.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/ascii_text.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "lookups/general_lookups.h"
#include "tables/ar/ar_rules.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kRSK201Fields[] = {ZV_APRSK201_FIELDS(ZV_FIELD_DECL)};
// Year with Vendor lacks kdDuplicates in both orders, so a vendor can have a row for 2023 and one
// for 2024, but not two for 2024.
constexpr TzvKeyDecl kRSK201Keys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"Year", AltCollate("Vendor")}},
    {kdModifiable, {AltCollate("Vendor"), "Year"}},
    {kdDuplicates | kdModifiable, {AltCollate("Name"), "Year"}},
};

constexpr TzvFieldDecl kRS2065Fields[] = {ZV_APRS2065_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kRS2065Keys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"Year", AltCollate("Vendor")}},
    {kdModifiable, {AltCollate("Vendor"), "Year"}},
    {kdDuplicates | kdModifiable, {AltCollate("VName"), "Year"}},
};



}  // namespace

constinit const TzvTableLayout kAPRSK201Layout{
    .PhysicalName = "APRSK201", .TableId = IDTABLEAPRSK201, .DisplayName = "Launamiðar 201",
    .Fields = kRSK201Fields, .RecordLength = 359, .Keys = kRSK201Keys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableAPRSK201Class};
constinit const TzvTableLayout kAPRS2065Layout{
    .PhysicalName = "APRS2065", .TableId = IDTABLEAPRSK2065, .DisplayName = "Launamiðar 2065",
    .Fields = kRS2065Fields, .Keys = kRS2065Keys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableAPRSK2065Class};

ZV_TABLE_CLASS(_TTableAPRSK201, kTzvTableClass);
ZV_TABLE_CLASS(_TTableAPRSK2065, kTzvTableClass);

_TTableAPRSK201::_TTableAPRSK201(TzvDatabase* d) : TzvRecordTable(d, kAPRSK201Layout) {}

void _TTableAPRSK201::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Vendor->StringRJust = true;
  fObj->Vendor->Viewid = IDTABLEAPVENDORS;
}

void _TTableAPRSK201::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APRSK201Object& o = Obj();
  TzvRuleList rules(*this);
  const std::string year = _BOff(o.Year->AsString());
  const std::string yearText = zvFormatString("Almanaksár verður að vera fjögurra stafa ártal", {}, 3040076);
  // Length and digits are tested apart but share one message: "24" fails here, while "20x4" passes
  // here and fails the digit test.
  if (Utf8Length(year) != 4) rules.Fail(o.Year, yearText);
  if (!IsDigitString(year)) rules.Fail(o.Year, yearText);
  const std::string vendor = o.Vendor->AsString();
  if (IsBlank(vendor)) rules.Fail(o.Vendor, zvFormatString("Slá verður inn númer lánardrottins.", {}, 3040077));
  // The lookup takes the number as the field holds it; _BOff is applied only to the number shown
  // in the message.
  if (!VendorExists(db, vendor, false))
    rules.Fail(o.Vendor, zvFormatString("Lánardrottinn nr: %s er ekki til", {_BOff(vendor)}, 3040078));
  if (o.RSKField06->AsFloat() < 0)
    rules.Fail(o.RSKField06, zvFormatString("Reitur 06 má ekki vera neikvæð tala", {}, 3040079));
  rules.End();
}

_TTableAPRSK2065::_TTableAPRSK2065(TzvDatabase* d) : TzvRecordTable(d, kAPRS2065Layout) {}

void _TTableAPRSK2065::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Vendor->StringRJust = true;
  fObj->Vendor->Viewid = IDTABLEAPVENDORS;
  // The post code is chosen from a register as well; the 201 rows have no such field.
  fObj->VZipCode->Viewid = IDTABLEPOSTCODES;
}

}  // namespace zv
