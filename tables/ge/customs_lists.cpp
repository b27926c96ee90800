/*
 * Defines the layouts, classes and tables of the customs, landing, land, depreciation and
 * e-document lists. Much of it is built by macros that paste names together: a field list gives a
 * field array and a key array, a layout points at both and at its class, and a constructor hands
 * the layout to the base. The hand-written part is mainly the tariff code tables, which own a rate
 * table, open it before themselves, walk it by code and type, and delete a code's rates along with
 * the code. The depreciation tables add their own checks on top of the base validation.
 */
#include "tables/ge/customs_lists.h"

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "lookups/public_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/field_views.h"
#include "tables/base/record_cascades.h"
#include "tables/base/small_bases.h"
#include "tables/ge/feature_switches.h"

namespace zv {

namespace {

// Comes first in the key lists here, so index 0 is the record id in all of these tables.
constexpr TzvKeyDecl kCustomsListsRecordIdKey = {0, {AutoInc("RecordId")}};

// Makes two arrays from one name, Var followed by Fields and Var followed by Keys; ZV_LIST_LAYOUT
// pastes the same endings to find them. The list's own key becomes index 1. KeyField is passed as
// a string, so it must be spelled exactly like a field in FIELDS.
#define ZV_CODE_KEYED(Var, FIELDS, KeyField)                   \
  constexpr TzvFieldDecl Var##Fields[] = {FIELDS(ZV_FIELD_DECL)}; \
  constexpr TzvKeyDecl Var##Keys[] = {kCustomsListsRecordIdKey, {kdModifiable, {AltCollate(KeyField)}}};

// Six layouts share this pair: landing harbours, landing groups, fish types, fishing methods, EDI
// error codes and customs clearance types. Changing the record or its keys changes all six files.
ZV_CODE_KEYED(kCodeDescription, ZV_CODE_DESCRIPTION_FIELDS, "Code")
ZV_CODE_KEYED(kCodeDescriptionFiller, ZV_CODE_DESCRIPTION_FILLER_FIELDS, "Code")
ZV_CODE_KEYED(kAdflutningsgjald, ZV_ADFLUTNINGSGJALD_FIELDS, "Code")
ZV_CODE_KEYED(kLandNumber, ZV_LANDNUMBER_FIELDS, "LandNumber")
ZV_CODE_KEYED(kFarmNumber, ZV_FARMNUMBER_FIELDS, "FarmNumber")
ZV_CODE_KEYED(kAssetGroup, ZV_DEPRECIATIONASSETGROUP_FIELDS, "AssetGroupId")
ZV_CODE_KEYED(kDepGroup, ZV_DEPRECIATIONGROUP_FIELDS, "GroupId")
ZV_CODE_KEYED(kSkjalakodar, ZV_SKJALAKODAR_FIELDS, "Code")
ZV_CODE_KEYED(kCustomsProcedure, ZV_CUSTOMSPROCEDURE_FIELDS, "Code")
ZV_CODE_KEYED(kCustCode, ZV_CUSTCODE_FIELDS, "CustNumber")
ZV_CODE_KEYED(kLeyfi, ZV_LEYFI_FIELDS, "Code")
ZV_CODE_KEYED(kUBLHead, ZV_UBLHEAD_FIELDS, "IdCode")

constexpr TzvFieldDecl kCustMiscFields[] = {ZV_CUSTMISC_FIELDS(ZV_FIELD_DECL)};
// The positions are the index numbers that the rate table's constants stand for. All three rate
// keys allow duplicates, since a code may have several rates of one type. The first serves the
// walk over one type, and the last starts with CustNumber so that a delete can reach all rates of
// a code whatever their type.
constexpr TzvKeyDecl kCustMiscKeys[] = {
    kCustomsListsRecordIdKey,
    {kdDuplicates | kdModifiable, {"MiscType", AltCollate("CustNumber")}},
    {kdDuplicates | kdModifiable, {"MiscType", AltCollate("CustNumber"), AltCollate("CustCode")}},
    {kdDuplicates | kdModifiable, {AltCollate("CustNumber"), "MiscType"}},
};

// The e-document constants are looked up by category and key.
constexpr TzvFieldDecl kUBLConstantFields[] = {ZV_UBLCONSTANT_FIELDS(ZV_FIELD_DECL)};
// The category leads, so the constants of one category lie together in this index.
constexpr TzvKeyDecl kUBLConstantKeys[] = {kCustomsListsRecordIdKey, {kdModifiable, {"ConstantCategory", "Key"}}};

}  // namespace

// Var selects the arrays made by ZV_CODE_KEYED, and Cls is pasted into the name of the class
// object: _TTableBonn becomes k_TTableBonnClass. Folder and country dependence are fixed here, so
// a list that is stored elsewhere must be written out by hand.
#define ZV_LIST_LAYOUT(Layout, Var, Stem, Id, Display, Cls)                                    \
  constinit const TzvTableLayout Layout{.PhysicalName = Stem, .TableId = Id,                    \
                                        .DisplayName = Display, .Fields = Var##Fields,           \
                                        .Keys = Var##Keys, .Folder = TzvDataFolder::Common,      \
                                        .CountryDependent = true, .Class = &k##Cls##Class};

ZV_LIST_LAYOUT(kLandingHarboursLayout, kCodeDescription, "LANDHARB", IDTABLELANDINGHARBOURS, "Löndunarhafnir",
               _TTableLandingHarbours)
ZV_LIST_LAYOUT(kLandingGroupsLayout, kCodeDescription, "LANDGRP", IDTABLELANDINGGROUPS, "Löndunarflokkar",
               _TTableLandingGroups)
ZV_LIST_LAYOUT(kFishTypesLayout, kCodeDescription, "FISHTYPE", IDTABLEFISHTYPES, "Fisktegundir", _TTableFishTypes)
ZV_LIST_LAYOUT(kFishingMethodsLayout, kCodeDescription, "FISHMETH", IDTABLEFISHINGMETHODS, "Veiðarfæri",
               _TTableFishingMethods)
ZV_LIST_LAYOUT(kCustCodeLayout, kCustCode, "CUSTCODE", IDTABLECUSTCODES, "Tollskrá", _TTableCustCode)
ZV_LIST_LAYOUT(kCustomExportCodesLayout, kCustCode, "CUEXCODE", IDTABLECUSTOMEXPORTCODES, "Útflutningstollskrá",
               _TTableCustomExportCodes)
// A rate is a line of its tariff code (the code's delete takes its rates), in either twin.
#define ZV_RATE_LAYOUT(Layout, Stem, Id, Display, Cls, CodeId)                                            \
  constexpr TzvReferenceDecl Layout##References[] = {{"CustNumber", CodeId, TzvTariffCodeTable::kByCustNumber, {}, true}};              \
  constinit const TzvTableLayout Layout{.PhysicalName = Stem, .TableId = Id, .DisplayName = Display,      \
                                        .Fields = kCustMiscFields, .Keys = kCustMiscKeys,                 \
                                        .Folder = TzvDataFolder::Common, .CountryDependent = true,        \
                                        .Class = &k##Cls##Class, .References = Layout##References};

ZV_RATE_LAYOUT(kCustMiscLayout, "CUSTMISC", IDTABLECUSTMISC, "Tollskrárgjöld", _TTableCustMisc, IDTABLECUSTCODES)
ZV_RATE_LAYOUT(kCustomExportMiscLayout, "CUEXMISC", IDTABLECUSTOMEXPORTMISC, "Útflutningsgjöld",
               _TTableCustomExportMisc, IDTABLECUSTOMEXPORTCODES)
ZV_LIST_LAYOUT(kAdflutningsgjaldLayout, kAdflutningsgjald, "ADFLNGJ", IDTABLEADFLUTNINGSGJOLD,
               "Aðflutningsgjöld", _TTableAdflutningsgjald)
ZV_LIST_LAYOUT(kLandNumberLayout, kLandNumber, "LANDNUMR", IDTABLELANDNUMBER, "Landnúmer", _TTableLandNumber)
ZV_LIST_LAYOUT(kFarmNumberLayout, kFarmNumber, "BUSNUMER", IDTABLEFARMNUMBER, "Búsnúmer", _TTableFarmNumber)
ZV_LIST_LAYOUT(kDepreciationAssetGroupsLayout, kAssetGroup, "ADEPGRPS", IDTABLEDEPRECIATIONASSETGROUPS,
               "Tegundarflokkar fyrninga", _TTableDepreciationAssetGroups)
ZV_LIST_LAYOUT(kDepreciationGroupsLayout, kDepGroup, "DEPGRPS", IDTABLEDEPRECIATIONGROUPS, "Fyrningarflokkar",
               _TTableDepreciationGroups)
ZV_LIST_LAYOUT(kAfgreidslumatarLayout, kCodeDescriptionFiller, "AFGMATAR", IDTABLEAFGREIDSLUMATAR,
               "Afgreiðslumátar", _TTableAfgreidslumatar)
ZV_LIST_LAYOUT(kBonnLayout, kCodeDescriptionFiller, "BONN", IDTABLEBONN, "Bönn", _TTableBonn)
ZV_LIST_LAYOUT(kVYLyklarLayout, kCodeDescriptionFiller, "VYLYKLAR", IDTABLEVYLYKLAR, "VY-lyklar", _TTableVYLyklar)
ZV_LIST_LAYOUT(kGreidslumatarLayout, kCodeDescriptionFiller, "GRMATAR", IDTABLEGREIDSLUMATAR, "Greiðslumátar",
               _TTableGreidslumatar)
ZV_LIST_LAYOUT(kEDIVillukodarLayout, kCodeDescription, "EDIVILL", IDTABLEEDIVILLUKODAR, "EDI villukóðar",
               _TTableEDIVillukodar)
ZV_LIST_LAYOUT(kSkjalakodarLayout, kSkjalakodar, "SKJALAKD", IDTABLESKJALAKODAR, "Skjalakóðar", _TTableSkjalakodar)
ZV_LIST_LAYOUT(kTollafgreidslustadirLayout, kCodeDescriptionFiller, "TOLLAFGR", IDTABLETOLLAFGREIDSLUSTADIR,
               "Tollafgreiðslustaðir", _TTableTollafgreidslustadir)
ZV_LIST_LAYOUT(kTolltaxtiLayout, kCodeDescriptionFiller, "TOLLTAXT", IDTABLETOLLTAXTAR, "Tolltaxtar",
               _TTableTolltaxti)
ZV_LIST_LAYOUT(kCustomsProcedureLayout, kCustomsProcedure, "CUSTPROC", IDTABLECUSTOMSPROCEDURE, "Tollmeðferðir",
               _TTableCustomsProcedure)
ZV_LIST_LAYOUT(kCustomsClearanceLayout, kCodeDescription, "CUSTCLEA", IDTABLECUSTOMSCLEARANCE,
               "Tollafgreiðslutegundir", _TTableCustomsClearance)
ZV_LIST_LAYOUT(kLeyfiLayout, kLeyfi, "LEYFI", IDTABLELEYFI, "Innflutningsleyfi", _TTableLeyfi)
ZV_LIST_LAYOUT(kExportLeyfiLayout, kLeyfi, "EXPLEYFI", IDTABLEEXPORTLEYFI, "Útflutningsleyfi", _TTableExportLeyfi)

// The converter's constants and heads belong to the installation, not to a country.
constinit const TzvTableLayout kUBLConstantLayout{
    .PhysicalName = "UBLCTRLS", .TableId = IDTABLEUBLCONSTANTS, .DisplayName = "UBL fastar",
    .Fields = kUBLConstantFields, .Keys = kUBLConstantKeys, .Folder = TzvDataFolder::System,
    .Class = &k_TTableUBLConstantClass};
// Uses the arrays from ZV_CODE_KEYED but spells out the layout, because ZV_LIST_LAYOUT would place
// it in the Common folder and make it depend on the country.
constinit const TzvTableLayout kUBLHeadsLayout{
    .PhysicalName = "UBLHEADS", .TableId = IDTABLEUBLHEADS, .DisplayName = "UBL skjöl",
    .Fields = kUBLHeadFields, .Keys = kUBLHeadKeys, .Folder = TzvDataFolder::System,
    .Class = &k_TTableUBLHeadsClass};

// The layouts above need no more than the addresses of these class objects. Those are constant
// expressions, so the layouts can be constinit although the objects are defined after them.
ZV_TABLE_CLASS(_TTableLandingHarbours, kTzvTableClass);
ZV_TABLE_CLASS(_TTableLandingGroups, kTzvTableClass);
ZV_TABLE_CLASS(_TTableFishTypes, kTzvTableClass);
ZV_TABLE_CLASS(_TTableFishingMethods, kTzvTableClass);
ZV_TABLE_CLASS(_TTableLandNumber, kTzvTableClass);
ZV_TABLE_CLASS(_TTableCustomsProcedure, kTzvTableClass);
ZV_TABLE_CLASS(_TTableCustomsClearance, kTzvTableClass);
ZV_TABLE_CLASS(_TTableUBLConstant, kTzvTableClass);
ZV_TABLE_CLASS(_TTableAfgreidslumatar, kTzvTableClass);
ZV_TABLE_CLASS(_TTableBonn, kTzvTableClass);
ZV_TABLE_CLASS(_TTableVYLyklar, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGreidslumatar, kTzvTableClass);
ZV_TABLE_CLASS(_TTableEDIVillukodar, kTzvTableClass);
ZV_TABLE_CLASS(_TTableSkjalakodar, kTzvTableClass);
ZV_TABLE_CLASS(_TTableTollafgreidslustadir, kTzvTableClass);
ZV_TABLE_CLASS(_TTableTolltaxti, kTzvTableClass);
// The second argument names the parent class, and it has to follow the C++ inheritance: the code
// tables come under the tariff base, the rate tables under the rate base and the Leyfi tables
// under theirs.
ZV_TABLE_CLASS(_TTableCustCode, k_TTableBaseCustCodeClass);
ZV_TABLE_CLASS(_TTableCustomExportCodes, k_TTableBaseCustCodeClass);
// The two rate classes are also what a tariff code table uses to create its rate table.
ZV_TABLE_CLASS(_TTableCustMisc, k_TTableBaseCustMiscClass);
ZV_TABLE_CLASS(_TTableCustomExportMisc, k_TTableBaseCustMiscClass);
ZV_TABLE_CLASS(_TTableAdflutningsgjald, kTzvTableClass);
ZV_TABLE_CLASS(_TTableFarmNumber, kTzvTableClass);
ZV_TABLE_CLASS(_TTableDepreciationAssetGroups, kTzvTableClass);
ZV_TABLE_CLASS(_TTableDepreciationGroups, kTzvTableClass);
ZV_TABLE_CLASS(_TTableLeyfi, k_TTableBaseLeyfiClass);
ZV_TABLE_CLASS(_TTableExportLeyfi, k_TTableBaseLeyfiClass);
ZV_TABLE_CLASS(_TTableUBLHeads, kTzvTableClass);

namespace {

// True for an empty string as well as for one of spaces alone, since both give npos. A tab or any
// other character counts as content.
bool CustomsListsBlank(TzvField* field) { return field->AsString().find_first_not_of(' ') == std::string::npos; }

// The rules below share this wording, but each passes its own text number with it.
const char* const kDescriptionText = "Slá verður inn lýsingu";
// A rule names the key field and the description field, each with the message and text number for
// a missing value. The field names are strings and must match the list's field macro.
const TKeyNameRule kAfgreidslumatarRule{"Code", "Slá verður inn auðkenni afgreiðslumáta.", 3039958, "Description",
                                        kDescriptionText, 3039959};
const TKeyNameRule kBonnRule{"Code", "Slá verður inn auðkenni banns.", 3039962, "Description", kDescriptionText,
                             3039963};
const TKeyNameRule kVYLyklarRule{"Code", "Slá verður inn VY-lykil.", 3039964, "Description", kDescriptionText,
                                 3039965};
const TKeyNameRule kGreidslumatarRule{"Code", "Slá verður inn greiðslumáta.", 3039966, "Description",
                                      kDescriptionText, 3039967};
const TKeyNameRule kEDIVillukodarRule{"Code", "Slá verður inn villukóda.", 3039968, "Description",
                                      kDescriptionText, 3039969};
const TKeyNameRule kSkjalakodarRule{"Code", "Slá verður inn skjalakóda.", 3039970, "Description", kDescriptionText,
                                    3039971};
const TKeyNameRule kTollafgreidslustadirRule{"Code", "Slá verður inn lykil tollafgreiðslustaðar.", 3039972,
                                             "Description", kDescriptionText, 3039973};
const TKeyNameRule kTolltaxtiRule{"Code", "Slá verður inn auðkenni tolltaxta.", 3039974, "Description",
                                  kDescriptionText, 3039975};

}  // namespace

// For tables that need nothing in their constructor beyond the layout. TzvRecordTable can be named
// without template arguments because the name is inherited from the class's own base.
#define ZV_PLAIN_CTOR(Cls, Layout) \
  Cls::Cls(TzvDatabase* database) : TzvRecordTable(database, Layout) {}
// For tables derived from TzvKeyNameList, which also takes the rule for its two required fields.
#define ZV_KEY_NAME_CTOR(Cls, Layout, Rule) \
  Cls::Cls(TzvDatabase* database) : TzvKeyNameList(database, Layout, Rule) {}

ZV_PLAIN_CTOR(_TTableLandingHarbours, kLandingHarboursLayout)
ZV_PLAIN_CTOR(_TTableLandingGroups, kLandingGroupsLayout)
ZV_PLAIN_CTOR(_TTableFishTypes, kFishTypesLayout)
ZV_PLAIN_CTOR(_TTableFishingMethods, kFishingMethodsLayout)
ZV_PLAIN_CTOR(_TTableLandNumber, kLandNumberLayout)
ZV_PLAIN_CTOR(_TTableCustomsProcedure, kCustomsProcedureLayout)
ZV_PLAIN_CTOR(_TTableCustomsClearance, kCustomsClearanceLayout)
ZV_PLAIN_CTOR(_TTableUBLConstant, kUBLConstantLayout)
ZV_PLAIN_CTOR(_TTableAdflutningsgjald, kAdflutningsgjaldLayout)
ZV_PLAIN_CTOR(_TTableFarmNumber, kFarmNumberLayout)
ZV_PLAIN_CTOR(_TTableDepreciationAssetGroups, kDepreciationAssetGroupsLayout)
ZV_PLAIN_CTOR(_TTableDepreciationGroups, kDepreciationGroupsLayout)
ZV_PLAIN_CTOR(_TTableUBLHeads, kUBLHeadsLayout)
ZV_KEY_NAME_CTOR(_TTableAfgreidslumatar, kAfgreidslumatarLayout, kAfgreidslumatarRule)
ZV_KEY_NAME_CTOR(_TTableBonn, kBonnLayout, kBonnRule)
ZV_KEY_NAME_CTOR(_TTableVYLyklar, kVYLyklarLayout, kVYLyklarRule)
ZV_KEY_NAME_CTOR(_TTableGreidslumatar, kGreidslumatarLayout, kGreidslumatarRule)
ZV_KEY_NAME_CTOR(_TTableEDIVillukodar, kEDIVillukodarLayout, kEDIVillukodarRule)
ZV_KEY_NAME_CTOR(_TTableSkjalakodar, kSkjalakodarLayout, kSkjalakodarRule)
ZV_KEY_NAME_CTOR(_TTableTollafgreidslustadir, kTollafgreidslustadirLayout, kTollafgreidslustadirRule)
ZV_KEY_NAME_CTOR(_TTableTolltaxti, kTolltaxtiLayout, kTolltaxtiRule)

_TTableCustMisc::_TTableCustMisc(TzvDatabase* database) : _TTableBaseCustMisc(database, kCustMiscLayout) {}
_TTableCustomExportMisc::_TTableCustomExportMisc(TzvDatabase* database)
    : _TTableBaseCustMisc(database, kCustomExportMiscLayout) {}

// This base takes just the database, so the layout is attached in the constructor body; the rate
// tables above pass theirs straight to the base.
_TTableLeyfi::_TTableLeyfi(TzvDatabase* database) : _TTableBaseLeyfi(database) { UseLayout(kLeyfiLayout); }
_TTableExportLeyfi::_TTableExportLeyfi(TzvDatabase* database) : _TTableBaseLeyfi(database) {
  UseLayout(kExportLeyfiLayout);
}

// ---- tariff codes and their rates

TzvTariffCodeTable::TzvTariffCodeTable(TzvDatabase* database, const TzvTableLayout& layout,
                                       TzvTableClass rateClass)
    : _TTableBaseCustCode(database), fRateClass(rateClass) {
  // The tariff base is built without a layout, so it is attached here, before the table can be
  // opened. The rate class is merely remembered; the rate table is created when it is first
  // needed.
  UseLayout(layout);
}

TzvTariffCodeTable::~TzvTariffCodeTable() = default;

// Creates the rate table once and then reopens it when it is closed or stands on another database
// than the code table. If it is already open on the right database it is not touched, so its
// index, range and position survive. GetNextMiscRec depends on this, because it passes through
// here on every step.
void TzvTariffCodeTable::OpenCustMiscTable() {
  if (!fRates) fRates = fRateClass->Create();
  if (fRates->Database() != Database() || !fRates->Active()) {
    fRates->Close();
    fRates->SetDatabase(Database());
    fRates->Open();
  }
}

// Gives the record of the rate table as it stands, without opening or moving anything. It throws
// if no rate table has been made yet, so open the code table or call Rates first.
CustMiscObject& TzvTariffCodeTable::GetCustMiscObj() {
  if (!fRates) throw Exception("Error _TTableCustMisc.GetCustMiscObj");
  // The cast is unchecked and holds because both code tables pass a rate class whose table derives
  // from _TTableBaseCustMisc. A new code table must do the same.
  return static_cast<_TTableBaseCustMisc&>(*fRates).Obj();
}

TzvTable& TzvTariffCodeTable::Rates() {
  OpenCustMiscTable();
  return *fRates;
}

void TzvTariffCodeTable::InternalOpen() {
  // A code table always comes with its rate table.
  OpenCustMiscTable();
  // Runs second, so an exception while opening the rates leaves the code table itself unopened.
  _TTableBaseCustCode::InternalOpen();
}

// Starts a walk over the current code's rates of one type and returns false when there are none.
// After a true answer the rate is read through GetCustMiscObj.
bool TzvTariffCodeTable::GetFirstMiscRec(int32_t miscType) {
  TzvTable& rates = Rates();
  rates.SetIndexNumber(_TTableBaseCustMisc::kByMiscTypeCustNumber);
  // The values follow the order of the index, type first and then code. The same key is used as
  // lower and upper bound, so for type 2 and code "0302" the range holds exactly the rates with
  // both values.
  const std::vector<Variant> key{Variant(miscType), Variant(Obj().CustNumber->AsString())};
  rates.SetRange(key, key);
  rates.First();
  return !rates.Eof();
}

// Moves on within the range that GetFirstMiscRec set, so that call must come first. Anything that
// changes the index or range of the rate table in between ends the walk. False means the range is
// used up.
bool TzvTariffCodeTable::GetNextMiscRec() {
  TzvTable& rates = Rates();
  rates.Next();
  return !rates.Eof();
}

_TTableCustCode::_TTableCustCode(TzvDatabase* database)
    : TzvTariffCodeTable(database, kCustCodeLayout, &k_TTableCustMiscClass) {}

_TTableCustomExportCodes::_TTableCustomExportCodes(TzvDatabase* database)
    : TzvTariffCodeTable(database, kCustomExportCodesLayout, &k_TTableCustomExportMiscClass) {}

// Removes the rates and then the code in one transaction, so a failure in either step does not
// leave rates without their code. The rates are found through their class and the index that
// starts with CustNumber, not through the rate table this object holds.
void _TTableCustCode::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Read before anything is deleted, while this table still stands on the record.
  const std::string code = Obj().CustNumber->AsString();
  RunInTransaction(Database(), [&] {
    TableDeleteTransactions(db, &k_TTableCustMiscClass, _TTableCustMisc::kByCustNumberMiscType, {Variant(code)});
    TzvTariffCodeTable::InternalDelete();
  });
}

// Does the same for export codes, but works through the rate table this object owns. It changes
// that table's index and range, so a walk begun with GetFirstMiscRec can't continue afterwards.
void _TTableCustomExportCodes::InternalDelete() {
  TzvTable& rates = Rates();
  rates.SetIndexNumber(_TTableCustomExportMisc::kByCustNumberMiscType);
  const std::string code = Obj().CustNumber->AsString();
  RunInTransaction(Database(), [&] {
    rates.SetRange({Variant(code)}, {Variant(code)});
    // Goes back to First after each delete instead of stepping with Next, so no rate is skipped as
    // the range shrinks. With three rates the loop deletes the first remaining one three times,
    // and the fourth First finds the range empty.
    for (rates.First(); !rates.Eof(); rates.First()) rates.Delete();
    TzvTariffCodeTable::InternalDelete();
  });
}

// ---- import fees, farm numbers, e-document heads

void _TTableAdflutningsgjald::DoCreateFields() {
  // The base call creates the fields, so it has to come before the lines that set views on them.
  TzvRecordTable::DoCreateFields();
  Obj().Account->Viewid = IDTABLEGLCHARTOFACCOUNTS;
  Obj().Dim1->Viewid = IDTABLEGEDIMENSION1;
  // The field is hidden, not removed, so its value stays in the record.
  if (!Dim1Visible(GetDefaultDatabase(*this))) HideField(Obj().Dim1);
}

void _TTableFarmNumber::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  FarmNumberObject& o = Obj();
  // Each Viewid names the table in which the field's value is looked up. The land number leads to
  // the land list defined in this same module.
  o.LandNumber->Viewid = IDTABLELANDNUMBER;
  o.JardarStatus->Viewid = IDTABLEJARDARSTADA;  // the land-status list, which no table class reads
  o.County->Viewid = IDTABLECOUNTYS;
  o.Sysla->Viewid = IDTABLESYSLUR;
}

void _TTableUBLHeads::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // Not a table id: the value is a file name, so the field gets the file view.
  Obj().XMLFileName->Viewid = kViewFile;
}

// ---- depreciation groups

void _TTableDepreciationAssetGroups::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  DepreciationAssetGroupObject& o = Obj();
  std::string messages;
  const std::string id = o.AssetGroupId->AsString();
  // A blank id gets its own message and skips the duplicate search, which would have nothing to
  // look for.
  if (CustomsListsBlank(o.AssetGroupId)) {
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn tegundarflokk", {}, 3045837), o.AssetGroupId,
                              messages);
  } else {
    // The lookup moves the shared object, never this table: the own record id is read first.
    const int32_t own = o.RecordId->AsInteger();
    TzvDefaultDatabase& db = GetDefaultDatabase(*this);
    // Finding the id is not yet an error, since an edited record finds itself. If record 7 is
    // saved again the search gives 7 and passes; another record with the same id also finds 7,
    // which differs from its own, and is refused. The record id is read from the object that the
    // first call positioned, so the order of the two calls matters.
    if (DepreciationAssetGroupExists(db, id, false) && DepreciationAssetGroupRecordId(db) != own)
      ThrowOrAddValidateMessage(
          zvFormatString("Þegar er til færsla fyrir tiltekinn tegundarflokk (%s)", {id}, 3045838),
          o.AssetGroupId, messages);
  }
  ThrowValidateMessageIfNeeded(messages, o.AssetGroupId);
}

void _TTableDepreciationGroups::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // Hidden after the base has created it; the value remains part of the stored record.
  HideField(Obj().DepreciationMethod);
}

void _TTableDepreciationGroups::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  DepreciationGroupObject& o = Obj();
  std::string messages;
  // Holds the first field that failed, so that the closing call can point the user to it even when
  // several messages were gathered.
  TField* first = nullptr;
  auto fail = [&](TzvField* field, const char* text, int32_t textNo) {
    if (first == nullptr) first = field;
    ThrowOrAddValidateMessage(zvFormatString(text, {}, textNo), field, messages);
  };
  if (CustomsListsBlank(o.GroupId)) fail(o.GroupId, "Slá verður inn fyrningarflokk.", 3006756);
  // Counts characters, not bytes, so a letter that takes two bytes in UTF-8 counts once. An empty
  // id fails this test as well as the one before, while two spaces fail just the blank test.
  if (Utf8Length(o.GroupId->AsString()) != 2)
    fail(o.GroupId, "Fyrningarflokkur skal vera tveggja stafa númer.", 3006757);
  const double percent = o.Depreciation->AsFloat();
  const double minimum = o.MinDepreciation->AsFloat();
  const double maximum = o.MaxDepreciation->AsFloat();
  // Both ends are allowed, so 0 and 100 pass while -1 and 100.5 fail.
  auto outside = [](double value) { return value < 0 || value > 100; };
  if (outside(percent)) fail(o.Depreciation, "Fyrningarprósenta verður að vera bilinu 0 - 100.", 3006758);
  if (outside(minimum)) fail(o.MinDepreciation, "Lágmarksprósenta verður að vera bilinu 0 - 100.", 3006759);
  if (outside(maximum)) fail(o.MaxDepreciation, "Hámarksprósenta verður að vera bilinu 0 - 100.", 3006760);
  // A bound of 0 is no bound.
  if (minimum != 0 && minimum > percent)
    fail(o.Depreciation, "Fyrningarprósenta má ekki vera lægri en lágmarksprósenta.", 3006761);
  // Equal values pass in both comparisons. With a rate of 10, a minimum of 15 and a maximum of 0,
  // the minimum test fails and the maximum is skipped. With a rate of 25 and a maximum of 20, this
  // test fails. Both report on the rate field, not on the bound.
  if (maximum != 0 && percent > maximum)
    fail(o.Depreciation, "Fyrningarprósenta má ekki vera hærri en hámarksprósenta.", 3006762);
  // When nothing failed, messages is empty and first is still null.
  ThrowValidateMessageIfNeeded(messages, first);
}

}  // namespace zv
