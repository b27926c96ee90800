/*
 * Sets up the shared memo tables by reusing the base head and line classes with layouts of their
 * own. Only the layout, the class record and the pairing of head with lines differ here; the
 * behaviour comes from the base.
 */
#include "tables/system/memo_documents.h"

#include "engine/table_ids.h"

namespace zv {

constinit const TzvTableLayout kMemoHeadLayout{
    .PhysicalName = "MEMOHE", .TableId = IDTABLEMEMOHEAD, .DisplayName = "Sameiginleg skjöl",
    .Fields = kMemoHeadFields, .Keys = kMemoHeadKeys, .Folder = TzvDataFolder::Common,
    .CountryDependent = true, .Class = &k_TTableMemoHeadClass};
constinit const TzvTableLayout kMemoLineLayout{
    .PhysicalName = "MEMOLI", .TableId = IDTABLEMEMOLINE, .DisplayName = "Sameiginlegar skjalalínur",
    .Fields = kMemoLineFields, .Keys = kMemoLineKeys, .VariableLength = true,
    .Folder = TzvDataFolder::Common, .CountryDependent = true, .Class = &k_TTableMemoLineClass};

ZV_TABLE_CLASS(_TTableMemoHead, k_TTableBaseMemoHeadClass);
ZV_TABLE_CLASS(_TTableMemoLine, k_TTableBaseMemoLineClass);

// The base constructor is given only the database, so the shared layout is set in the body, once
// the base part exists.
_TTableMemoHead::_TTableMemoHead(TzvDatabase* database) : _TTableBaseMemoHead(database) {
  UseLayout(kMemoHeadLayout);
}

TzvTableClass _TTableMemoHead::LineClass() const { return &k_TTableMemoLineClass; }

_TTableMemoLine::_TTableMemoLine(TzvDatabase* database) : _TTableBaseMemoLine(database) {
  UseLayout(kMemoLineLayout);
}

}  // namespace zv
