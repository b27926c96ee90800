/*
 * Defines how the five fixed-asset movement tables are stored: their fields, indexes, names and
 * folder. The field lists come from the macros in the header, and each layout joins one list with
 * its keys and its class, which the table constructors then hand to the base class. The tables add
 * no behaviour of their own except the depreciation-run lines, which extend a definition that has
 * no RegNumber field after it has been created.
 */
#include "tables/gl/gl_fixed_asset_journals.h"

#include <memory>

#include "engine/field_data_type.h"
#include "engine/table_def.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/text_helpers.h"

namespace zv {

namespace {

// Expands the same list that builds FATransObject, so the stored fields and the object's members
// cannot drift apart.
constexpr TzvFieldDecl kTransFields[] = {ZV_FATRANS_FIELDS(ZV_FIELD_DECL)};
// The position in the list is the index number: the AssetNumber, JournalDate entry is third and
// therefore index 2, the value of kByAssetNumberJournalDate. Inserting a key in the middle
// renumbers those after it.
constexpr TzvKeyDecl kTransKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Origin", "HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("AssetNumber"), "JournalDate"}},
};
constexpr TzvFieldDecl kJournalHeadFields[] = {ZV_FAJHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kJournalHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("AccountPeriod"), "JournalType"}},
};
constexpr TzvFieldDecl kJournalLineFields[] = {ZV_FAJLINE_FIELDS(ZV_FIELD_DECL)};
// Lines have no RecordId key; the head and the sequence number identify a line, and without
// kdDuplicates the pair must be unique.
constexpr TzvKeyDecl kJournalLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("AssetNumber"), "JournalDate"}},
};
constexpr TzvFieldDecl kRunHeadFields[] = {ZV_FYHEAD_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kRunHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"FyrningarAr", AltCollate("Audkenni")}},
};
constexpr TzvFieldDecl kRunLineFields[] = {ZV_FYLINE_FIELDS(ZV_FIELD_DECL)};
// Same shape as the journal lines: a unique head and sequence number, then a second index that
// allows many lines for one EignaNumer.
constexpr TzvKeyDecl kRunLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("EignaNumer")}},
};

// Must equal the size given to RegNumber in ZV_FYLINE_FIELDS, or an extended definition and a new
// one would differ.
constexpr int32_t kRegNumberSize = 8;

}  // namespace

ZV_TABLE_CLASS(_TTableGLFATransactions, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGLFAJournalHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGLFAJournalLine, kTzvTableClass);
ZV_TABLE_CLASS(_TTableFAFyrnHeads, kTzvTableClass);
ZV_TABLE_CLASS(_TTableFAFyrnLines, kTzvTableClass);

// constinit makes the compiler refuse a layout that would need run-time initialisation, so other
// static objects can use it at startup whatever their order.
constinit const TzvTableLayout kGLFATransactionsLayout{
    .PhysicalName = "FATRANS", .TableId = IDTABLEGLFATRANSACTIONS, .DisplayName = "Eignahreyfingar",
    .Fields = kTransFields, .Keys = kTransKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGLFATransactionsClass};
constinit const TzvTableLayout kGLFAJournalHeadLayout{
    .PhysicalName = "FAJHEAD", .TableId = IDTABLEGLFAJOURNALHEAD, .DisplayName = "Eignabækur, haus",
    .Fields = kJournalHeadFields, .Keys = kJournalHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGLFAJournalHeadClass};
constinit const TzvTableLayout kGLFAJournalLineLayout{
    .PhysicalName = "FAJLINE", .TableId = IDTABLEGLFAJOURNALLINE, .DisplayName = "Eignabækur, línur",
    .Fields = kJournalLineFields, .Keys = kJournalLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGLFAJournalLineClass};
constinit const TzvTableLayout kFAFyrnHeadsLayout{
    .PhysicalName = "FYHEAD", .TableId = IDTABLEFYRNHEADS, .DisplayName = "Fyrningar, haus",
    .Fields = kRunHeadFields, .Keys = kRunHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableFAFyrnHeadsClass};
constinit const TzvTableLayout kFAFyrnLinesLayout{
    .PhysicalName = "FYLINE", .TableId = IDTABLEFYRNLINES, .DisplayName = "Fyrningar, línur",
    .Fields = kRunLineFields, .Keys = kRunLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableFAFyrnLinesClass};

_TTableGLFATransactions::_TTableGLFATransactions(TzvDatabase* database)
    : TzvRecordTable(database, kGLFATransactionsLayout) {}
_TTableGLFAJournalHead::_TTableGLFAJournalHead(TzvDatabase* database)
    : TzvRecordTable(database, kGLFAJournalHeadLayout) {}
_TTableGLFAJournalLine::_TTableGLFAJournalLine(TzvDatabase* database)
    : TzvRecordTable(database, kGLFAJournalLineLayout) {}
_TTableFAFyrnHeads::_TTableFAFyrnHeads(TzvDatabase* database) : TzvRecordTable(database, kFAFyrnHeadsLayout) {}
_TTableFAFyrnLines::_TTableFAFyrnLines(TzvDatabase* database) : TzvRecordTable(database, kFAFyrnLinesLayout) {}

void _TTableFAFyrnLines::AfterCreateTableDefFile(TTableTabFiler& reader) {
  // The base class goes first, so that the check for RegNumber sees the definition as the base
  // leaves it.
  TzvRecordTable::AfterCreateTableDefFile(reader);
  AddRegNumberDefinition(reader);
}

bool AddRegNumberDefinition(TTableTabFiler& reader) {
  // Sums the sizes of the existing fields, which gives the first free byte: fields of 4, 11 and 8
  // bytes put RegNumber at offset 23.
  int32_t offset = 0;
  for (int i = 0; i < reader.FieldCount(); ++i) {
    const TTableTabFieldDef& d = reader.Items(i);
    // Leaves before anything is added, so a second call on the same definition changes nothing.
    if (StringMin(d.FieldName, "RegNumber") == 0) return false;
    offset += d.FieldSize;
  }
  reader.Add("RegNumber", 0, true, "RegNumber", kRegNumberSize, ftString, idtZString, offset, 0, false, true, 0, 0);
  return true;
}

}  // namespace zv
