/*
 * Defines the layouts and behaviour of fifteen small company tables. The field-list macros of the
 * header give each table its field declarations, which a constant layout joins to the key list,
 * names and table class; each constructor then hands its layout to TzvRecordTable. The methods
 * refine the base table at set points: they mark fields when these are created, fill in calculated
 * columns, set defaults on new rows, and check rows before they are accepted. Each such override
 * calls the base method as well, in most cases first, while the query table checks the user's
 * rights before it. Connection texts are packed into one field and split again by a matching pair
 * of methods.
 */
#include "tables/ge/general_records.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/dictionary_table_classes.h"
#include "engine/table_open.h"
#include "engine/table_utils.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/identity_numbers.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/ge/memo_layouts.h"

namespace zv {

namespace {

// The same macro list also builds the slots of GERSK201Object, so a field added in the header
// reaches both the layout and the record object. The tables below follow this pattern.
constexpr TzvFieldDecl kGeRSK201Fields[] = {ZV_GERSK201_FIELDS(ZV_FIELD_DECL)};
// Position in this list is the index number used elsewhere. Index 0 is the automatically numbered
// RecordId; index 1 carries kdDuplicates, so the key itself does not stop two rows for one person
// and year.
constexpr TzvKeyDecl kGeRSK201Keys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Year", "SSNumber"}},
};

constexpr TzvFieldDecl kGeRSKLinkFields[] = {ZV_GERSKLINK_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kGeRSKLinkKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"RSK201Number"}},
};

constexpr TzvFieldDecl kGeLineLinkFields[] = {ZV_GELINELINK_FIELDS(ZV_FIELD_DECL)};
// Index 1 finds the links from the owning line, index 2 finds them from the line linked to, so a
// link can be followed both ways.
constexpr TzvKeyDecl kGeLineLinkKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Tableid", "Headid", "Counter"}},
    {kdDuplicates | kdModifiable, {"LinkTableid", "LinkRecordId"}},
};

constexpr TzvFieldDecl kGeTranslateFields[] = {ZV_GETRANSLATE_FIELDS(ZV_FIELD_DECL)};
// Only FieldName is wrapped in AltCollate; the numeric parts need no collation. SequenceNumber
// comes last, so several texts of one field in one language are read in order.
constexpr TzvKeyDecl kGeTranslateKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"TableId", "LanguageId", AltCollate("FieldName"), "SequenceNumber"}},
};

constexpr TzvFieldDecl kGeEmployeeDim2LinkFields[] = {ZV_GEEMPLOYEEDIM2LINK_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kGeEmployeeDim2LinkKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Employee", AltCollate("Dim2")}},
};

constexpr TzvFieldDecl kGeActionFields[] = {ZV_GEACTION_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kGeActionKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"ActionId"}},
};

constexpr TzvFieldDecl kGeActionTemplateFields[] = {ZV_GEACTIONTEMPLATE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kGeActionTemplateKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"TemplateId"}},
};

constexpr TzvFieldDecl kGeActionTemplateLinkFields[] = {ZV_GEACTIONTEMPLATELINK_FIELDS(ZV_FIELD_DECL)};
// Reading one template through index 1 gives its actions by SortOrder. Equal SortOrder values are
// allowed, so they may occur while actions are being rearranged.
constexpr TzvKeyDecl kGeActionTemplateLinkKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"TemplateRecordId", "SortOrder"}},
};

constexpr TzvFieldDecl kGeTermFields[] = {ZV_GETERM_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kGeTermKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"TableId", "TableRecordId", "MiscId", "PageId"}},
};

constexpr TzvFieldDecl kGeTermDataFields[] = {ZV_GETERMDATA_FIELDS(ZV_FIELD_DECL)};
// This table has no RecordId index: the pair of head and sequence number is its only key, and
// without kdDuplicates that pair must be unique.
constexpr TzvKeyDecl kGeTermDataKeys[] = {
    {0, {"HeadId", "SequenceNumber"}},
};

constexpr TzvFieldDecl kGeTermConsentFields[] = {ZV_GETERMCONSENT_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kGeTermConsentKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"TermRecordId"}},
    {kdDuplicates | kdModifiable, {"PersonType", "PersonNumber"}},
};

constexpr TzvFieldDecl kGeMiscFields[] = {ZV_GEMISC_FIELDS(ZV_FIELD_DECL)};
// Index 1 has neither kdDuplicates nor kdModifiable, unlike most secondary keys here: a sequence
// number occurs once per record, and the key parts are not declared changeable.
constexpr TzvKeyDecl kGeMiscKeys[] = {
    {0, {AutoInc("RecordId")}},
    {0, {"TableId", "HeadRecordId", "SequenceNumber"}},
};

constexpr TzvFieldDecl kGeCertFields[] = {ZV_GECERT_FIELDS(ZV_FIELD_DECL)};
// Index 1 keeps the pieces of one certificate together and in Seq order, which is the order needed
// to join them again.
constexpr TzvKeyDecl kGeCertKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"KeyId", "UniqueID", "Seq"}},
};

constexpr TzvFieldDecl kGeDBConnectionsFields[] = {ZV_GEDBCONNECTIONS_FIELDS(ZV_FIELD_DECL)};
// KeyId is changeable but has no kdDuplicates, so a key names at most one connection and
// GetConnection has no second match to consider.
constexpr TzvKeyDecl kGeDBConnectionsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("KeyId")}},
};

constexpr TzvFieldDecl kGeDBQueriesFields[] = {ZV_GEDBQUERIES_FIELDS(ZV_FIELD_DECL)};
// One query may span several rows: they share KeyId and are read in Seq order.
constexpr TzvKeyDecl kGeDBQueriesKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("KeyId"), "Seq"}},
};

}  // namespace

// constinit makes the compiler refuse a layout that needs run-time initialization, so tables built
// during static start-up in other units find it complete. For that reason the class infos defined
// further down are referred to by address only.
constinit const TzvTableLayout kGeRSK201Layout{
    .PhysicalName = "GERSK201", .TableId = IDTABLEGERSK201, .DisplayName = "Launamiðar RSK 2.01",
    .Fields = kGeRSK201Fields, .Keys = kGeRSK201Keys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeRSK201Class};
constinit const TzvTableLayout kGeRSKLinkLayout{
    .PhysicalName = "GERSKLNK", .TableId = IDTABLEGERSKLINK, .DisplayName = "Tengingar launamiða",
    .Fields = kGeRSKLinkFields, .Keys = kGeRSKLinkKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeRSKLinkClass};
constinit const TzvTableLayout kGeLineLinkLayout{
    .PhysicalName = "GELINELK", .TableId = IDTABLEGELINELINK, .DisplayName = "Tengingar lína",
    .Fields = kGeLineLinkFields, .Keys = kGeLineLinkKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGELineLinkClass};
constinit const TzvTableLayout kGeTranslateLayout{
    .PhysicalName = "GETRANSL", .TableId = IDTABLEGETRANSLATE, .DisplayName = "Þýðingar",
    .Fields = kGeTranslateFields, .Keys = kGeTranslateKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeTranslateClass};
constinit const TzvTableLayout kGeEmployeeDim2LinkLayout{
    .PhysicalName = "GEEMPLD2", .TableId = IDTABLEGEEMPLOYEEDIM2LINK, .DisplayName = "Verkefni starfsmanna",
    .Fields = kGeEmployeeDim2LinkFields, .Keys = kGeEmployeeDim2LinkKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeEmployeeDim2LinkClass};
constinit const TzvTableLayout kGeActionLayout{
    .PhysicalName = "GEACTION", .TableId = IDTABLEGEACTION, .DisplayName = "Aðgerðir notendaviðmóts",
    .Fields = kGeActionFields, .Keys = kGeActionKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeActionClass};
constinit const TzvTableLayout kGeActionTemplateLayout{
    .PhysicalName = "GEACTTEM", .TableId = IDTABLEGEACTIONTEMPLATE, .DisplayName = "Aðgerðasniðmát",
    .Fields = kGeActionTemplateFields, .Keys = kGeActionTemplateKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeActionTemplateClass};
constinit const TzvTableLayout kGeActionTemplateLinkLayout{
    .PhysicalName = "GEACTELN", .TableId = IDTABLEGEACTIONTEMPLATELINK, .DisplayName = "Aðgerðir sniðmáta",
    .Fields = kGeActionTemplateLinkFields, .Keys = kGeActionTemplateLinkKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeActionTemplateLinkClass};
constinit const TzvTableLayout kGeTermLayout{
    .PhysicalName = "GETERM", .TableId = IDTABLEGETERM, .DisplayName = "Skilmálar",
    .Fields = kGeTermFields, .Keys = kGeTermKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeTermClass};
constinit const TzvTableLayout kGeTermDataLayout{
    .PhysicalName = "GETERMDA", .TableId = IDTABLEGETERMDATA, .DisplayName = "Skilmálar - texti",
    .Fields = kGeTermDataFields, .Keys = kGeTermDataKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeTermDataClass};
constinit const TzvTableLayout kGeTermConsentLayout{
    .PhysicalName = "GETERMCO", .TableId = IDTABLEGETERMCONSENT, .DisplayName = "Samþykki skilmála",
    .Fields = kGeTermConsentFields, .Keys = kGeTermConsentKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeTermConsentClass};
constinit const TzvTableLayout kGeMiscLayout{
    .PhysicalName = "GEMISC", .TableId = IDTABLEGEMISC, .DisplayName = "Frjáls gildi",
    .Fields = kGeMiscFields, .Keys = kGeMiscKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeMiscClass};
// VariableLength belongs with the TheMemo slot of GECertObject: the piece itself is not in the
// field list, but follows the fixed fields as the variable part.
constinit const TzvTableLayout kGeCertLayout{
    .PhysicalName = "GECERT", .TableId = IDTABLEGECERT, .DisplayName = "Skilríki",
    .Fields = kGeCertFields, .Keys = kGeCertKeys, .VariableLength = true, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeCertClass};
constinit const TzvTableLayout kGeDBConnectionsLayout{
    .PhysicalName = "GEDBCONN", .TableId = IDTABLEGEDBCONNECTIONS, .DisplayName = "Gagnagrunnstengingar",
    .Fields = kGeDBConnectionsFields, .Keys = kGeDBConnectionsKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeDBConnectionsClass};
constinit const TzvTableLayout kGeDBQueriesLayout{
    .PhysicalName = "GEDBQ", .TableId = IDTABLEGEDBQUERIES, .DisplayName = "Gagnagrunnsfyrirspurnir",
    .Fields = kGeDBQueriesFields, .Keys = kGeDBQueriesKeys, .VariableLength = true, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeDBQueriesClass};

// Each layout above has its line here, and the names must agree with its Class pointer. A new
// table needs a layout, a class line and the declarations in the header.
ZV_TABLE_CLASS(_TTableGeRSK201, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeRSKLink, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGELineLink, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeTranslate, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeEmployeeDim2Link, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeAction, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeActionTemplate, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeActionTemplateLink, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeTerm, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeTermData, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeTermConsent, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeMisc, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeCert, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeDBConnections, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGeDBQueries, kTzvTableClass);

// TheMemo is missing from the field macro, so SlotNamesWithMemo must supply its name. The base is
// constructed before the members, so the slot names are in place when the member initializer
// SlotRef("TheMemo") runs.
GECertObject::GECertObject() : TFieldsBaseObject(SlotNamesWithMemo(kGeCertLayout), "GECERT", 0) {}
GEDBQObject::GEDBQObject() : TFieldsBaseObject(SlotNamesWithMemo(kGeDBQueriesLayout), "GEDBQ", 0) {}

_TTableGeRSKLink::_TTableGeRSKLink(TzvDatabase* database) : TzvRecordTable(database, kGeRSKLinkLayout) {}
_TTableGELineLink::_TTableGELineLink(TzvDatabase* database) : TzvRecordTable(database, kGeLineLinkLayout) {
  // The linked ledger line's values, which the tables showing the links fill.
  struct Column {
    const char* Name;
    TFieldType Type;
    int Size;
  };
  // Names, types and sizes of the calculated columns. Code that fills them finds them by these
  // names, so renaming one here means changing it there too.
  static constexpr Column kColumns[] = {
      {"JournalDateField", ftDate, 4},     {"VoucherField", ftString, 13},      {"TextField", ftString, 41},
      {"ReferenceField", ftString, 13},    {"InvoiceNumberField", ftInteger, 4}, {"DueDateField", ftDate, 4},
      {"CurrencyCodeField", ftString, 5},  {"ExchangeField", ftFloat, 8},       {"CurAmountField", ftFloat, 8},
      {"SettleCurAmountField", ftFloat, 8}, {"SettledTypeField", ftInteger, 4}, {"SettledIdField", ftInteger, 4},
  };
  // The empty second argument leaves these columns without a caption, unlike TableDisplayName
  // below, and the null one names no lookup source: nothing in this table fills them.
  for (const Column& c : kColumns) AddLookupField(c.Name, "", c.Type, c.Size, nullptr, false, 0, 0);
}
_TTableGeAction::_TTableGeAction(TzvDatabase* database) : TzvRecordTable(database, kGeActionLayout) {}
_TTableGeActionTemplate::_TTableGeActionTemplate(TzvDatabase* database) : TzvRecordTable(database, kGeActionTemplateLayout) {}
_TTableGeTermConsent::_TTableGeTermConsent(TzvDatabase* database) : TzvRecordTable(database, kGeTermConsentLayout) {}

_TTableGeRSK201::_TTableGeRSK201(TzvDatabase* database) : TzvRecordTable(database, kGeRSK201Layout) {}

// Runs the base checks first, then the identity number. An empty number gets no exemption here; it
// goes to LegalPersonalIdNumber like any other value.
void _TTableGeRSK201::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  const std::string number = Obj().SSNumber->AsString();
  std::string messages;
  if (!LegalPersonalIdNumber(number))
    ThrowOrAddValidateMessage(zvFormatString("Kennitalan: %s er ekki lögleg.", {number}, 3040082), Obj().SSNumber,
                              messages);
  // Reports what was collected in messages rather than thrown at once. It is also reached with an
  // empty text when the number is legal.
  ThrowValidateMessageIfNeeded(messages, Obj().SSNumber);
}

_TTableGeTranslate::_TTableGeTranslate(TzvDatabase* database) : TzvRecordTable(database, kGeTranslateLayout) {
  AddLookupField("TableDisplayName", zvFormatString("Nafn töflu", {}, 3047555), ftString, 40, nullptr, false, 0, 0);
}

_TTableGeTranslate::~_TTableGeTranslate() = default;

// Fills TableDisplayName for the current row by looking its TableId up in the dictionary's table
// definitions, through a helper table that this object owns.
void _TTableGeTranslate::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvField* name = FieldByNameZv("TableDisplayName");
  // Leaves before the definitions are opened, so a caller that does not use the column pays
  // nothing for it.
  if (name == nullptr || !name->Active()) return;
  // Opened on the first row that needs it and kept in fTableDefs, so later rows only search.
  if (!fTableDefs) CreateOpenTable(Database(), &k_TTableTableDefClass, fTableDefs, true);
  // Findkey searches the selected index, so the index by table id must be chosen before the call.
  fTableDefs->SetIndexNumber(_TTableTableDef::kByTableId);
  const bool found = fTableDefs->Findkey({Variant(Obj().TableId->AsInteger())});
  // An unknown table id gives an empty name, so the name of a previously shown row cannot remain
  // in the column.
  name->SetAsString(found ? fTableDefs->FieldByNameZv("DisplayName")->AsString() : std::string());
}

_TTableGeEmployeeDim2Link::_TTableGeEmployeeDim2Link(TzvDatabase* database)
    : TzvRecordTable(database, kGeEmployeeDim2LinkLayout) {}

// The base call comes first because the lines after it use the created fields through Obj().
// Viewid ties each field to the table its values come from: employees and dimension 2.
void _TTableGeEmployeeDim2Link::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  Obj().Employee->StringRJust = true;
  Obj().Employee->Viewid = IDTABLEGEEMPLOYEES;
  Obj().Dim2->Viewid = IDTABLEGEDIMENSION2;
}

// Requires both halves of the link. Both are checked before the final report, so when messages are
// collected the user learns of two missing values at once.
void _TTableGeEmployeeDim2Link::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  GEEmployeeDim2LinkObject& o = Obj();
  std::string messages;
  // The first field that failed, handed to the final report. With both values missing it is
  // Employee; with only the project missing it is Dim2; with neither missing it stays null and
  // messages is empty.
  TField* failed = nullptr;
  if (BOff(o.Employee->AsString()).empty()) {
    failed = o.Employee;
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn starfsmann", {}, 3047556), o.Employee, messages);
  }
  if (BOff(o.Dim2->AsString()).empty()) {
    // Keeps Employee as the reported field if it has already failed.
    if (failed == nullptr) failed = o.Dim2;
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn verkefni", {}, 3047557), o.Dim2, messages);
  }
  ThrowValidateMessageIfNeeded(messages, failed);
}

_TTableGeActionTemplateLink::_TTableGeActionTemplateLink(TzvDatabase* database)
    : TzvRecordTable(database, kGeActionTemplateLinkLayout) {}

void _TTableGeActionTemplateLink::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  // Set after the base has prepared the row, so the base cannot overwrite it. The value must be
  // explicit, as 0 would be an ordinary index rather than "no image".
  Obj().ActionCustomImageIndex->SetAsInteger(-1);
}

_TTableGeTerm::_TTableGeTerm(TzvDatabase* database) : TzvRecordTable(database, kGeTermLayout) {}

void _TTableGeTerm::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  HideField(Obj().TermDocumentType);
}

_TTableGeTermData::_TTableGeTermData(TzvDatabase* database) : TzvRecordTable(database, kGeTermDataLayout) {
  // Names the index by which sequence numbers are given. It is 0 here because this table's only
  // key is (HeadId, SequenceNumber).
  SetSeqNumberIndexNumer(0);
}

// Values inserted with SequenceNumber 0 are numbered after the record's last one.
_TTableGeMisc::_TTableGeMisc(TzvDatabase* database) : TzvRecordTable(database, kGeMiscLayout) {
  // Index 1, since index 0 holds only RecordId. Numbering runs separately for each pair of TableId
  // and HeadRecordId, the parts that come before SequenceNumber.
  SetSeqNumberIndexNumer(1);
}

_TTableGeCert::_TTableGeCert(TzvDatabase* database) : TzvRecordTable(database, kGeCertLayout) {}

void _TTableGeCert::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // The piece is outside the declared field list, so its slot is tested before use. Psw needs no
  // line here: it is declared as idtPassword.
  if (Obj().TheMemo != nullptr) Obj().TheMemo->SecretValue = true;
}

_TTableGeDBConnections::_TTableGeDBConnections(TzvDatabase* database)
    : TzvRecordTable(database, kGeDBConnectionsLayout) {}

void _TTableGeDBConnections::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  // Connection is declared as plain text, so unlike Psw its type does not mark it as secret; this
  // flag has to.
  Obj().Connection->SecretValue = true;
}

// Returns false when no row has the key. Index 1 stays selected afterwards, which matters to a
// caller that was reading in another order.
bool _TTableGeDBConnections::GetConnection(const std::string& key) {
  SetIndexNumber(kByKeyId);
  return Findkey({Variant(key)});
}

// Works on the current row, so position the table first, for instance with GetConnection and only
// when that returned true.
void _TTableGeDBConnections::GetServerAndDatabase(std::string& server, std::string& database,
                                                  std::string& connection) {
  // Cleared before anything is read, so the early return below leaves no values from an earlier
  // call in the caller's strings.
  server.clear();
  database.clear();
  connection.clear();
  const std::string text = Obj().Connection->AsString();
  std::vector<std::string> parts;
  size_t start = 0;
  // Cuts at each tab. For "A\tB\tC" the tabs are at 1 and 3, start goes 0, 2, 4, and the loop
  // stores A and B.
  for (size_t tab; (tab = text.find('\t', start)) != std::string::npos; start = tab + 1)
    parts.push_back(text.substr(start, tab - start));
  // Stores the rest after the last tab, C in that example. It runs even without a tab, so an empty
  // field gives one empty part.
  parts.push_back(text.substr(start));
  // One, two or four parts give three empty results rather than a partial connection. Empty parts
  // do count: "A\t\t" gives server A with the other two empty.
  if (parts.size() != 3) return;
  server = parts[0];
  database = parts[1];
  connection = parts[2];
}

// Counterpart of GetServerAndDatabase, which must split in the same order. A server "a\tb" would
// make four parts on reading, so it is refused before the field is touched.
void _TTableGeDBConnections::SetServerAndDatabase(const std::string& server, const std::string& database,
                                                  const std::string& connection) {
  // The parts are read back by their tabs: one holding a tab would read back as no connection.
  for (const std::string* part : {&server, &database, &connection})
    if (part->find('\t') != std::string::npos)
      throw Exception("Netþjónn, gagnagrunnur og tengistrengur mega ekki innihalda dálkstaf.");
  // The three parts and two tabs share one field declared with size 256. Only the field is set;
  // posting the row is left to the caller.
  Obj().Connection->SetAsString(server + "\t" + database + "\t" + connection);
}

_TTableGeDBQueries::_TTableGeDBQueries(TzvDatabase* database) : TzvRecordTable(database, kGeDBQueriesLayout) {}

namespace {

// Throws unless the database that GetDefaultDatabase gives for the table reports administrator
// rights. Posting and deleting share it, so the rule and its message stay the same for both.
void RequireAdministrator(TzvTable& table) {
  if (!GetDefaultDatabase(table).UserHasAdminRights())
    throw Exception("Aðeins kerfisstjórar mega breyta fyrirspurnum.");
}

}  // namespace

// The rights are checked before the base call, so a refused post throws before the base writes the
// row.
void _TTableGeDBQueries::InternalPost() {
  RequireAdministrator(*this);
  TzvRecordTable::InternalPost();
}

// Deleting has its own path and does not pass through InternalPost, so it needs the same check,
// again ahead of the base call.
void _TTableGeDBQueries::InternalDelete() {
  RequireAdministrator(*this);
  TzvRecordTable::InternalDelete();
}

}  // namespace zv
