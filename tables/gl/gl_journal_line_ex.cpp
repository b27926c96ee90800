/*
 * Defines the twin tables that hold the extra fields of open and posted journal lines. Both
 * layouts are built from one field list and one key list, so a change to either list changes both
 * files. The posted class derives from the open one and swaps the layout in its constructor.
 */
#include "tables/gl/gl_journal_line_ex.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_GLJLINEX_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
};

}  // namespace

ZV_TABLE_CLASS(_TTableGLJournalLineEx, kTzvTableClass);
ZV_TABLE_CLASS(_TTableGLPostedJournalLineEx, k_TTableGLJournalLineExClass);

constinit const TzvTableLayout kGLJournalLineExLayout{
    .PhysicalName = "GLJLINEX", .TableId = IDTABLEGLJOURNALLINEEX, .DisplayName = "Viðbætur dagbókarlína",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company, .Class = &k_TTableGLJournalLineExClass};
constinit const TzvTableLayout kGLPostedJournalLineExLayout{
    .PhysicalName = "GLPJLINX", .TableId = IDTABLEGLPOSTEDJOURNALLINEEX,
    .DisplayName = "Viðbætur uppfærðra dagbókarlína", .Fields = kFields, .Keys = kKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableGLPostedJournalLineExClass};

_TTableGLJournalLineEx::_TTableGLJournalLineEx(TzvDatabase* database)
    : TzvRecordTable(database, kGLJournalLineExLayout) {}

_TTableGLPostedJournalLineEx::_TTableGLPostedJournalLineEx(TzvDatabase* database)
    : _TTableGLJournalLineEx(database) {
  // The base constructor has just bound the open journals' layout, so it must be replaced here
  // before the table is used.
  UseLayout(kGLPostedJournalLineExLayout);
  IsPostedTable = true;
}

}  // namespace zv
