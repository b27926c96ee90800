/*
 * Describes four company tables to the engine and works out the calculated columns of the event
 * log. The event log's constructor adds five columns that are not stored, and DoOnLookupfields
 * fills them by handing a national-register row's text to NationUpdateFields. That parser gets the
 * customer search as a function, so it needs no database itself. The other three tables have only
 * their layouts and constructors here.
 */
#include "tables/system/event_log.h"

#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "lookups/receivable_lookups.h"
#include "vocabulary/combo_types.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kEventLogFields[] = {ZV_GEEVENTLOG_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kEventLogKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"SystemModule", "RecordCreated"}},
    {kdDuplicates | kdModifiable, {"RunId"}},
};

constexpr TzvFieldDecl kMD5Fields[] = {ZV_GEMD5HASH_FIELDS(ZV_FIELD_DECL)};
// Both digest indexes allow duplicates, so the same text can be registered more than once under
// one type.
constexpr TzvKeyDecl kMD5Keys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"MD5String"}},
    {kdDuplicates | kdModifiable, {"RecordCreated"}},
    {kdDuplicates | kdModifiable, {"MD5Type", "MD5String"}},
};

constexpr TzvFieldDecl kVersionsFields[] = {ZV_GEVERSIONS_FIELDS(ZV_FIELD_DECL)};
// Index 3 allows duplicates too; the engine does not refuse a second row of the same version and
// date.
constexpr TzvKeyDecl kVersionsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"VersionNumber"}},
    {kdDuplicates | kdModifiable, {"VersionDate"}},
    {kdDuplicates | kdModifiable, {"VersionNumber", "VersionDate"}},
};

constexpr TzvFieldDecl kChangeInfoFields[] = {ZV_GERECORDSCHANGEINFO_FIELDS(ZV_FIELD_DECL)};
// Without kdDuplicates the pair is unique, so a table has at most one stamp row per company.
constexpr TzvKeyDecl kChangeInfoKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("TableName"), AltCollate("Company")}},
};

}  // namespace

constinit const TzvTableLayout kGeEventLogLayout{
    .PhysicalName = "GEEVLOG", .TableId = IDTABLEGEEVENTLOG, .DisplayName = "Atburðaskrá",
    .Fields = kEventLogFields, .Keys = kEventLogKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeEventLogClass};
constinit const TzvTableLayout kGeMD5HashLayout{
    .PhysicalName = "GEMD5HAS", .TableId = IDTABLEGEMD5HASH, .DisplayName = "Skráðar undirskriftir",
    .Fields = kMD5Fields, .Keys = kMD5Keys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeMD5HashClass};
constinit const TzvTableLayout kGeVersionsLayout{
    .PhysicalName = "GEVERSIO", .TableId = IDTABLEGEVERSIONS, .DisplayName = "Gagnaútgáfur",
    .Fields = kVersionsFields, .Keys = kVersionsKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeVersionsClass};
constinit const TzvTableLayout kGeRecordsChangeInfoLayout{
    .PhysicalName = "GERECCHA", .TableId = IDTABLEGERECORDSCHANGEINFO,
    .DisplayName = "Síðustu breytingar taflna", .Fields = kChangeInfoFields, .Keys = kChangeInfoKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableGeRecordsChangeInfoClass};

ZV_TABLE_CLASS(_TTableGeEventLog, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeMD5Hash, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeVersions, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeRecordsChangeInfo, kTzvTableClass);

TzvNationUpdateFields NationUpdateFields(
    const std::string& text, const std::function<std::string(const std::string&)>& customerName) {
  TzvNationUpdateFields f;
  // Positions count characters from 1, not bytes. For "123456-7890" the first ten characters would
  // be "123456-789", so the dash is skipped and six plus four digits give "1234567890".
  f.kt = Utf8Copy(text, 1, 10);
  // An identity number written with its dash after the sixth digit.
  if (Utf8Copy(text, 7, 1) == "-") f.kt = Utf8Copy(text, 1, 6) + Utf8Copy(text, 8, 4);
  f.Name = customerName(f.kt);
  // A number without a customer is not shown at all; the post codes and the death mark below are
  // still read.
  if (f.Name.empty()) f.kt.clear();
  if (size_t at = Utf8Pos("Pnr. frá", text); at != 0) {
    // Twenty characters are exactly the length of "Pnr. frá 101 til 105", so text after the phrase
    // stays out of the piece.
    std::string piece = Utf8Copy(text, static_cast<long>(at), 20);
    // "Pnr. frá 101 til 105": without an old post code the piece reads "Pnr. frá  til 105".
    if (Utf8Copy(piece, 11, 3) != "til") {
      // In the full phrase "101" stands at characters 10 to 12 and "105" at 18 to 20.
      f.ZIPFrom = Utf8Copy(piece, 10, 3);
      f.ZIPTo = Utf8Copy(piece, 18, 3);
    } else {
      // With the old code missing, "til" moves up to character 11 and the new code to characters
      // 15 to 17; ZIPFrom stays empty.
      f.ZIPTo = Utf8Copy(piece, 15, 3);
    }
  }
  if (Utf8Pos("LÉST", text) != 0) f.Dead = "LÉST";
  return f;
}

// The database is attached last, once the layout and the calculated fields are in place. The field
// names must match those used in DoOnLookupfields, where a name that is not found is passed over
// silently.
_TTableGeEventLog::_TTableGeEventLog(TzvDatabase* database) : TzvRecordTable(nullptr) {
  UseLayout(kGeEventLogLayout);
  AddLookupField("kt", zvFormatString("Kennitala", {}, 3048728), ftString, 11, nullptr, false, 0, 0);
  AddLookupField("Name", zvFormatString("Nafn", {}, 3048729), ftString, 31, nullptr, false, 0, 0);
  AddLookupField("Dead", zvFormatString("Látinn", {}, 3048730), ftString, 5, nullptr, false, 0, 0);
  AddLookupField("ZIPFrom", zvFormatString("Pnr. var", {}, 3048731), ftString, 4, nullptr, false, 0, 0);
  AddLookupField("ZIPTo", zvFormatString("Pnr. verður", {}, 3048732), ftString, 4, nullptr, false, 0, 0);
  if (database) SetDatabase(database);
}

void _TTableGeEventLog::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  // Starts empty and is written out for every row, so a row of another module blanks the five
  // columns.
  TzvNationUpdateFields f;
  if (Obj().SystemModule->AsInteger() == _cbzvLogNationUpdate) {
    TzvDatabase* db = Database();
    f = NationUpdateFields(Obj().Text->AsString(), [db](const std::string& kt) {
      // Without a facade database, a null one included, the name comes back empty, and
      // NationUpdateFields then clears the identity number as well.
      auto* facade = dynamic_cast<TzvDefaultDatabase*>(db);
      return facade ? CustomerName(*facade, kt) : std::string();
    });
  }
  auto show = [&](const char* name, const std::string& value) {
    TzvField* field = FieldByNameZv(name);
    if (field != nullptr && field->Active()) field->SetAsString(value);
  };
  show("kt", f.kt);
  show("Name", f.Name);
  show("Dead", f.Dead);
  show("ZIPFrom", f.ZIPFrom);
  show("ZIPTo", f.ZIPTo);
}

_TTableGeMD5Hash::_TTableGeMD5Hash(TzvDatabase* database) : TzvRecordTable(database, kGeMD5HashLayout) {}
_TTableGeVersions::_TTableGeVersions(TzvDatabase* database)
    : TzvRecordTable(database, kGeVersionsLayout) {}
_TTableGeRecordsChangeInfo::_TTableGeRecordsChangeInfo(TzvDatabase* database)
    : TzvRecordTable(database, kGeRecordsChangeInfoLayout) {
  UseDefaultRec = true;
}

}  // namespace zv
