#include "tables/ge/general_records.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "tables/ge/memo_layouts.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kGeRSK201Fields[] = {ZV_GERSK201_FIELDS(ZV_FIELD_DECL)};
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
constexpr TzvKeyDecl kGeLineLinkKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Tableid", "Headid", "Counter"}},
    {kdDuplicates | kdModifiable, {"LinkTableid", "LinkRecordId"}},
};

constexpr TzvFieldDecl kGeTranslateFields[] = {ZV_GETRANSLATE_FIELDS(ZV_FIELD_DECL)};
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
constexpr TzvKeyDecl kGeMiscKeys[] = {
    {0, {AutoInc("RecordId")}},
    {0, {"TableId", "HeadRecordId", "SequenceNumber"}},
};

constexpr TzvFieldDecl kGeCertFields[] = {ZV_GECERT_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kGeCertKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"KeyId", "UniqueID", "Seq"}},
};

constexpr TzvFieldDecl kGeDBConnectionsFields[] = {ZV_GEDBCONNECTIONS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kGeDBConnectionsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("KeyId")}},
};

constexpr TzvFieldDecl kGeDBQueriesFields[] = {ZV_GEDBQUERIES_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kGeDBQueriesKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("KeyId"), "Seq"}},
};

}  // namespace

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

GECertObject::GECertObject() : TFieldsBaseObject(SlotNamesWithMemo(kGeCertLayout), "GECERT", 0) {}
GEDBQObject::GEDBQObject() : TFieldsBaseObject(SlotNamesWithMemo(kGeDBQueriesLayout), "GEDBQ", 0) {}

_TTableGeRSK201::_TTableGeRSK201(TzvDatabase* database) : TzvRecordTable(database, kGeRSK201Layout) {}
_TTableGeRSKLink::_TTableGeRSKLink(TzvDatabase* database) : TzvRecordTable(database, kGeRSKLinkLayout) {}
_TTableGELineLink::_TTableGELineLink(TzvDatabase* database) : TzvRecordTable(database, kGeLineLinkLayout) {}
_TTableGeTranslate::_TTableGeTranslate(TzvDatabase* database) : TzvRecordTable(database, kGeTranslateLayout) {}
_TTableGeEmployeeDim2Link::_TTableGeEmployeeDim2Link(TzvDatabase* database) : TzvRecordTable(database, kGeEmployeeDim2LinkLayout) {}
_TTableGeAction::_TTableGeAction(TzvDatabase* database) : TzvRecordTable(database, kGeActionLayout) {}
_TTableGeActionTemplate::_TTableGeActionTemplate(TzvDatabase* database) : TzvRecordTable(database, kGeActionTemplateLayout) {}
_TTableGeActionTemplateLink::_TTableGeActionTemplateLink(TzvDatabase* database) : TzvRecordTable(database, kGeActionTemplateLinkLayout) {}
_TTableGeTerm::_TTableGeTerm(TzvDatabase* database) : TzvRecordTable(database, kGeTermLayout) {}
_TTableGeTermData::_TTableGeTermData(TzvDatabase* database) : TzvRecordTable(database, kGeTermDataLayout) {}
_TTableGeTermConsent::_TTableGeTermConsent(TzvDatabase* database) : TzvRecordTable(database, kGeTermConsentLayout) {}
_TTableGeMisc::_TTableGeMisc(TzvDatabase* database) : TzvRecordTable(database, kGeMiscLayout) {}
_TTableGeCert::_TTableGeCert(TzvDatabase* database) : TzvRecordTable(database, kGeCertLayout) {}
_TTableGeDBConnections::_TTableGeDBConnections(TzvDatabase* database) : TzvRecordTable(database, kGeDBConnectionsLayout) {}
_TTableGeDBQueries::_TTableGeDBQueries(TzvDatabase* database) : TzvRecordTable(database, kGeDBQueriesLayout) {}

}  // namespace zv
