/*
 * Removes the links that start from a key, and declares the table's layout and indexes. Both
 * clearing services pass an index number and a whole key to one helper. It works on the database's
 * shared table object, so the range it sets there has to be taken off again on success and on
 * failure.
 */
#include "tables/ge/ge_links.h"

#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/table_state.h"
#include "facade/default_database.h"
#include "tables/base/base_transaction.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kGELinksFields[] = {ZV_GELINKS_FIELDS(ZV_FIELD_DECL)};
// A key's place in this list is its index number, and the clearing services name indexes 4 and 6
// by that number: a new key belongs at the end.
constexpr TzvKeyDecl kGELinksKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"SystemUnit", AltCollate("KeyFrom"), AltCollate("KeyTo")}},
    {kdDuplicates | kdModifiable, {AltCollate("KeyTo")}},
    {kdDuplicates | kdModifiable, {"SystemUnit", AltCollate("KeyTo")}},
    {kdDuplicates | kdModifiable, {"SystemUnit", AltCollate("KeyFrom")}},
    {kdDuplicates | kdModifiable, {"FromTag"}},
    {kdDuplicates | kdModifiable, {AltCollate("KeyFrom")}},
};

void ClearRange(TzvDefaultDatabase& db, int index, const std::vector<Variant>& key) {
  TzvTable& links = db.SharedTable(&k_TTableGeLinksClass);
  links.SetIndexNumber(index);
  TzvTableState undo;
  undo.OnExit([&] { links.CancelRange(); });
  links.SetRange(key, key);
  RunInTransaction(&db, [&] {
    // Deleting brings up the following row, so a Next here would skip every second link.
    for (links.First(); !links.Eof();) links.Delete();
  });
  links.CancelRange();
  undo.KeepChanges();
}

}  // namespace

constinit const TzvTableLayout kGeLinksLayout{
    .PhysicalName = "GELINKS", .TableId = IDTABLEGELINKS, .DisplayName = "Tengingar lykla",
    .Fields = kGELinksFields, .Keys = kGELinksKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeLinksClass};

ZV_TABLE_CLASS(_TTableGeLinks, kTzvTableClass);

_TTableGeLinks::_TTableGeLinks(TzvDatabase* database) : TzvRecordTable(database, kGeLinksLayout) {}

void ClearGeLinks(TzvDefaultDatabase& db, const std::string& keyFrom) {
  ClearRange(db, 6, {keyFrom});
}

void ClearGeLinks(TzvDefaultDatabase& db, int32_t systemUnit, const std::string& keyFrom) {
  ClearRange(db, 4, {systemUnit, keyFrom});
}

}  // namespace zv
