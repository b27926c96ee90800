/*
 * Builds six constant table layouts from the field macros of the header. Each macro expands into
 * an array of field declarations, which is joined with an array of keys, a physical name, a table
 * id and a table class. The record objects in the header expand the same macros for their slots
 * and pass these layouts to their base, so one edit to a macro changes both sides. The arrays stay
 * local to this file and only the layouts are visible outside.
 */
#include "tables/system/company_layouts.h"

#include "engine/table_ids.h"
#include "tables/system/company.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kCompanyFields[] = {ZV_COMPANY_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kCompanyGroupHeadFields[] = {ZV_COMPANYGROUPHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kCompanyGroupLineFields[] = {ZV_COMPANYGROUPLINE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kCompanyGroupLinkFields[] = {ZV_COMPANYGROUPLINK_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kCompanyGroupCodeFields[] = {ZV_COMPANYGROUPCODE_FIELDS(ZV_FIELD_DECL)};
constexpr TzvFieldDecl kMembershipCompanyFields[] = {ZV_MEMBERSHIPCOMPANY_FIELDS(ZV_FIELD_DECL)};
// Index 1 is the company id: the tool walks the companies in its order. Index 4 finds a company by
// its identity number.
constexpr TzvKeyDecl kCompanyKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("CompanyId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Name")}},
    {kdDuplicates | kdModifiable, {"VSKNumber"}},
    {kdDuplicates | kdModifiable, {"SSNumber"}},
};

// A key's place in its array is its index number, so a key inserted in the middle renumbers those
// after it and the code that selects them by number.
constexpr TzvKeyDecl kCompanyGroupHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("CompanyGroupId")}},
};
// Index 0 orders a group's lines by their sequence numbers.
constexpr TzvKeyDecl kCompanyGroupLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"HeadId", "ItemType", AltCollate("ItemId")}},
};
// A company of a group is a line of the group (its delete takes the lines).
constexpr TzvReferenceDecl kCompanyGroupLineReferences[] = {
    {"HeadId", IDTABLECOMPANYGROUPHEADS, _TTableCompanyGroupHead::kByRecordId, {}, true}};
// Both string keys allow duplicates, so an item can be in many groups and a group can hold many
// items. Index 2 leads with ItemId, which finds an item's links without knowing the group.
constexpr TzvKeyDecl kCompanyGroupLinkKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("CompanyGroupId"), AltCollate("ItemId")}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemId")}},
};
// CompGroupRecordId is an integer and takes no AltCollate, unlike the string part after it.
constexpr TzvKeyDecl kCompanyGroupCodeKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"CompGroupRecordId", AltCollate("Customer")}},
};
// Number is the only string key here without kdDuplicates; the other three can repeat from row to
// row.
constexpr TzvKeyDecl kMembershipCompanyKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Number")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
    {kdDuplicates | kdModifiable, {AltCollate("MainCompanyId")}},
    {kdDuplicates | kdModifiable, {AltCollate("LaborUnionNumber")}},
};

}  // namespace

// constinit makes the compiler refuse a layout that needs run-time initialisation, so objects
// built during start-up in other files find it ready.
constinit const TzvTableLayout kCompanyLayout{
    .PhysicalName = "COMPANY", .TableId = IDTABLECOMPANY, .DisplayName = "Fyrirtæki",
    .Fields = kCompanyFields, .Keys = kCompanyKeys, .Folder = TzvDataFolder::System,
    .Class = &k_TTableCompanyClass};
constinit const TzvTableLayout kCompanyGroupHeadLayout{
    .PhysicalName = "COGRHEAD", .TableId = IDTABLECOMPANYGROUPHEADS, .DisplayName = "Fyrirtækjahópar",
    .Fields = kCompanyGroupHeadFields, .Keys = kCompanyGroupHeadKeys, .Folder = TzvDataFolder::System,
    .Class = &k_TTableCompanyGroupHeadClass};
// Lines have no RecordId: their header begins with HeadId and SequenceNumber, and that pair serves
// as index 0.
constinit const TzvTableLayout kCompanyGroupLineLayout{
    .PhysicalName = "COGRLINE", .TableId = IDTABLECOMPANYGROUPLINES, .DisplayName = "Fyrirtæki í hópum",
    .Fields = kCompanyGroupLineFields, .Keys = kCompanyGroupLineKeys, .Folder = TzvDataFolder::System,
    .Class = &k_TTableCompanyGroupLineClass, .References = kCompanyGroupLineReferences};
constinit const TzvTableLayout kCompanyGroupLinkLayout{
    .PhysicalName = "COGRLINK", .TableId = IDTABLECOMPANYGROUPLINKS,
    .DisplayName = "Notendur fyrirtækjahópa", .Fields = kCompanyGroupLinkFields,
    .Keys = kCompanyGroupLinkKeys, .Folder = TzvDataFolder::System,
    .Class = &k_TTableCompanyGroupLinkClass};
constinit const TzvTableLayout kCompanyGroupCodeLayout{
    .PhysicalName = "COGRCODE", .TableId = IDTABLECOMPANYGROUPCODES, .DisplayName = "Kóðar fyrirtækjahópa",
    .Fields = kCompanyGroupCodeFields, .Keys = kCompanyGroupCodeKeys, .Folder = TzvDataFolder::System,
    .Class = &k_TTableCompanyGroupCodeClass};
constinit const TzvTableLayout kMembershipCompanyLayout{
    .PhysicalName = "MEMBCOMP", .TableId = IDTABLEMEMBERSHIPCOMPANY, .DisplayName = "Aðildarfélög",
    .Fields = kMembershipCompanyFields, .Keys = kMembershipCompanyKeys, .Folder = TzvDataFolder::System,
    .Class = &k_TTableMembershipCompanyClass};

}  // namespace zv
