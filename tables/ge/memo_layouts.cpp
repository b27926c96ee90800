/*
 * Defines the fields and keys of six company tables for memo texts, files, pictures and control
 * documents, and gathers each set in a layout. The field lists come from the header's macros,
 * which also make the slots of the record objects declared there, so a change to a macro reaches
 * both. Each layout also points to the class of its table.
 */
#include "tables/ge/memo_layouts.h"

#include "engine/table_ids.h"
#include "tables/ge/memo_tables.h"

namespace zv {

namespace {


constexpr TzvFieldDecl kGeMemoFields[] = {ZV_GEMEMO_FIELDS(ZV_FIELD_DECL)};
// The second key has the same parts as the search key for memo pages and their pieces. Its first
// three parts form the owner range and PageId orders the rows inside it, so changing the fields or
// their order breaks those lookups.
constexpr TzvKeyDecl kGeMemoKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"TableId", "TableRecordId", "MiscId", "PageId"}},
    {kdDuplicates | kdModifiable, {AltCollate("MemoName")}},
    {kdDuplicates | kdModifiable, {"MemoUniqueID"}},
};

constexpr TzvFieldDecl kGeFileLinkFields[] = {ZV_GEFILELINK_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kGeFileLinkKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"TableId", "TableRecordId", "MiscId", "FileId"}},
    {kdDuplicates | kdModifiable, {"PathIndex"}},
};

constexpr TzvFieldDecl kGeFilePathFields[] = {ZV_GEFILEPATH_FIELDS(ZV_FIELD_DECL)};
// Folder texts are compared as stored: two folders that differ only in case are two rows.
constexpr TzvKeyDecl kGeFilePathKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Path"}},
};

constexpr TzvFieldDecl kGeFileDataFields[] = {ZV_GEFILEDATA_FIELDS(ZV_FIELD_DECL)};
// There is no RecordId key here: pieces are found through their head and ordered by
// SequenceNumber. Duplicates are allowed, so the key does not enforce one piece per number.
constexpr TzvKeyDecl kGeFileDataKeys[] = {
    {kdDuplicates | kdModifiable, {"HeadId", "SequenceNumber"}},
};

constexpr TzvFieldDecl kGeImageLinkFields[] = {ZV_GEIMAGELINK_FIELDS(ZV_FIELD_DECL)};
// The last two keys hold the same four fields in two orders: one groups links by picture type, the
// other by owning record.
constexpr TzvKeyDecl kGeImageLinkKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"ImageType", "TableId", "TableRecordId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"TableId", "TableRecordId", "ImageType", "SequenceNumber"}},
};

constexpr TzvFieldDecl kGeControlDocFields[] = {ZV_GECONTROLDOC_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kMemoLayoutsRecordIdKey[] = {
    {0, {AutoInc("RecordId")}},
};

}  // namespace

// constinit has the layout ready at compile time, so static objects elsewhere can use it whatever
// the order of their construction.
constinit const TzvTableLayout kGeMemoLayout{
    .PhysicalName = "GEMEMO", .TableId = IDTABLEGEMEMO, .DisplayName = "Minnisblöð",
    .Fields = kGeMemoFields, .Keys = kGeMemoKeys, .VariableLength = true, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGEMemoClass};
constinit const TzvTableLayout kGeFileLinkLayout{
    .PhysicalName = "GEFILELI", .TableId = IDTABLEGEFILELINKS, .DisplayName = "Skráatengingar",
    .Fields = kGeFileLinkFields, .Keys = kGeFileLinkKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeFileLinkClass};
constinit const TzvTableLayout kGeFilePathLayout{
    .PhysicalName = "GEFILEPA", .TableId = IDTABLEGEFILEPATHS, .DisplayName = "Skráarslóðir",
    .Fields = kGeFilePathFields, .Keys = kGeFilePathKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeFilePathClass};
constinit const TzvTableLayout kGeFileDataLayout{
    .PhysicalName = "GEFILEDA", .TableId = IDTABLEGEFILEDATA, .DisplayName = "Vistaðar slóðir",
    .Fields = kGeFileDataFields, .Keys = kGeFileDataKeys, .VariableLength = true,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableGeFileDataClass};
constinit const TzvTableLayout kGeImageLinkLayout{
    .PhysicalName = "GEIMLINK", .TableId = IDTABLEGEIMAGELINKS, .DisplayName = "Myndatengingar",
    .Fields = kGeImageLinkFields, .Keys = kGeImageLinkKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeImageLinkClass};
constinit const TzvTableLayout kGeControlDocLayout{
    .PhysicalName = "GECTLDOC", .TableId = IDTABLEGECONTROLDOC, .DisplayName = "Stýriskjöl",
    .Fields = kGeControlDocFields, .Keys = kMemoLayoutsRecordIdKey, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeControlDocClass};

// TheMemo is not among the declared fields, so it is added by name. The record objects bind to it
// with SlotRef("TheMemo"), so the spelling must agree.
std::vector<std::string> SlotNamesWithMemo(const TzvTableLayout& layout) {
  std::vector<std::string> names;
  for (const TzvFieldDecl& f : layout.Fields) names.emplace_back(f.Name);
  names.emplace_back("TheMemo");
  names.emplace_back("DoNotUseEndField");
  return names;
}

}  // namespace zv
