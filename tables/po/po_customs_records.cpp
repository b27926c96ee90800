/*
 * Defines the storage layouts of ten customs tables, five for import declarations and a parallel
 * five for export. The field macros from the header expand into constant arrays, and each layout
 * ties such an array to a file name, a table id, its keys and its table class. Import and export
 * share the key arrays and, except for the heads, the field arrays too, so an edit to a shared
 * array changes both files at once. Keys refer to fields by name, so renaming a field in the
 * header means renaming it in the keys as well.
 */
#include "tables/po/po_customs_records.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "tables/po/po_customs_head.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kCustHeadFields[] = {ZV_CUSTHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kExpoHeadFields[] = {ZV_EXPOHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kLineFields[] = {ZV_CUSTLINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kHeadMiscFields[] = {ZV_CUSTHMISC_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kLineMiscFields[] = {ZV_CUSTLMISC_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kConnectionFields[] = {ZV_CUSTLCONN_FIELDS(ZV_FIELD_DECL)};

// Serves CUSTHEAD and EXPOHEAD, so a key here may name only fields that both heads have;
// DeadLineDate, for instance, exists just in the export head. The position in the array is the
// index number that callers pass, so new keys belong at the end.
constexpr TzvKeyDecl kHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"ReportFixedNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("ReportNumber")}},
    {kdDuplicates | kdModifiable, {"ReportDate", "ReportFixedNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("DeliveryNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("ImportReference")}},
    {kdDuplicates | kdModifiable, {"CustomReportStatus", "ReportDate"}},
};
constexpr TzvKeyDecl kPOCustomsRecordsLineKeys[] = {
    {0, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode"), "HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("CustItemCode"), "HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"HeadId", AltCollate("CustItemCode"), AltCollate("CountryCode"), "SequenceNumber"}},
};
constexpr TzvKeyDecl kHeadMiscKeys[] = {
    {0, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"HeadId", "TypeOfId", AltCollate("Code"), "SequenceNumber"}},
};
// One part longer than the head's misc key, because an entry here belongs to a line and a line can
// have several.
constexpr TzvKeyDecl kLineMiscKeys[] = {
    {0, {"HeadId", "SequenceNumber", "SubSequenceNumber"}},
    {kdDuplicates | kdModifiable, {"HeadId", "SequenceNumber", "TypeOfId", AltCollate("Code"), "SubSequenceNumber"}},
};
// RecordId closes the first key, so one line can hold several connections of the same
// ConnectionType without a duplicate. Unlike the first key of the other tables, this one is
// modifiable.
constexpr TzvKeyDecl kConnectionKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber", "ConnectionType", "RecordId"}},
    {kdModifiable, {AutoInc("RecordId")}},
};

}  // namespace

constinit const TzvTableLayout kCustomHeadLayout{
    .PhysicalName = "CUSTHEAD", .TableId = IDTABLEPOCUSTOMHEAD, .DisplayName = "Tollskýrslur, hausar",
    .Fields = kCustHeadFields, .RecordLength = 904, .Keys = kHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableCustomHeadClass};
constinit const TzvTableLayout kCustomLineLayout{
    .PhysicalName = "CUSTLINE", .TableId = IDTABLEPOCUSTOMLINE, .DisplayName = "Tollskýrslur, línur",
    .Fields = kLineFields, .RecordLength = 680, .Keys = kPOCustomsRecordsLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableCustomLineClass};
constinit const TzvTableLayout kCustomHeadMiscLayout{
    .PhysicalName = "CUSHMISC", .TableId = IDTABLEPOCUSTOMHEADMISC, .DisplayName = "Tollskýrslur, aukaupplýsingar",
    .Fields = kHeadMiscFields, .RecordLength = 215, .Keys = kHeadMiscKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableCustomHeadMiscClass};
constinit const TzvTableLayout kCustomLineMiscLayout{
    .PhysicalName = "CUSLMISC", .TableId = IDTABLEPOCUSTOMLINEMISC,
    .DisplayName = "Tollskýrslulínur, aukaupplýsingar", .Fields = kLineMiscFields, .RecordLength = 197,
    .Keys = kLineMiscKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableCustomLineMiscClass};
// No RecordLength is given here or for EXPLCONN, whereas the other eight layouts state theirs.
constinit const TzvTableLayout kCustomLineConnectionLayout{
    .PhysicalName = "CUSLCONN", .TableId = IDTABLECUSTOMLINECONNECTION, .DisplayName = "Tollskýrslulínur, tengingar",
    .Fields = kConnectionFields, .Keys = kConnectionKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableCustomLineConnectionClass};

// The export head needs its own field array, but its stated length equals that of CUSTHEAD.
constinit const TzvTableLayout kExportHeadLayout{
    .PhysicalName = "EXPOHEAD", .TableId = IDTABLESOEXPORTHEAD, .DisplayName = "Útflutningsskýrslur, hausar",
    .Fields = kExpoHeadFields, .RecordLength = 904, .Keys = kHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableExportHeadClass};
constinit const TzvTableLayout kExportLineLayout{
    .PhysicalName = "EXPOLINE", .TableId = IDTABLESOEXPORTLINE, .DisplayName = "Útflutningsskýrslur, línur",
    .Fields = kLineFields, .RecordLength = 680, .Keys = kPOCustomsRecordsLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableExportLineClass};
constinit const TzvTableLayout kExportHeadMiscLayout{
    .PhysicalName = "EXPHMISC", .TableId = IDTABLESOEXPHMISC, .DisplayName = "Útflutningsskýrslur, aukaupplýsingar",
    .Fields = kHeadMiscFields, .RecordLength = 215, .Keys = kHeadMiscKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableExportHeadMiscClass};
constinit const TzvTableLayout kExportLineMiscLayout{
    .PhysicalName = "EXPLMISC", .TableId = IDTABLESOEXPLMISC,
    .DisplayName = "Útflutningsskýrslulínur, aukaupplýsingar", .Fields = kLineMiscFields, .RecordLength = 197,
    .Keys = kLineMiscKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableExportLineMiscClass};
constinit const TzvTableLayout kExportLineConnectionLayout{
    .PhysicalName = "EXPLCONN", .TableId = IDTABLEEXPORTLINECONNECTION,
    .DisplayName = "Útflutningsskýrslulínur, tengingar", .Fields = kConnectionFields, .Keys = kConnectionKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableExportLineConnectionClass};

}  // namespace zv
