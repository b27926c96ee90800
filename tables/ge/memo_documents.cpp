/*
 * Describes how the company's memo heads and memo lines are stored and binds each table class to
 * its layout, leaving the handling of the texts to the base classes.
 */
#include "tables/ge/memo_documents.h"

#include "engine/table_ids.h"

namespace zv {

constinit const TzvTableLayout kGeMemoHeadLayout{
    .PhysicalName = "GEMEMOHE", .TableId = IDTABLEGEMEMOHEAD, .DisplayName = "Skjöl",
    .Fields = kMemoHeadFields, .Keys = kMemoHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeMemoHeadClass};
constinit const TzvTableLayout kGeMemoLineLayout{
    .PhysicalName = "GEMEMOLI", .TableId = IDTABLEGEMEMOLINE, .DisplayName = "Skjalalínur",
    .Fields = kMemoLineFields, .Keys = kMemoLineKeys, .VariableLength = true,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableGeMemoLineClass};

ZV_TABLE_CLASS(_TTableGeMemoHead, k_TTableBaseMemoHeadClass);
ZV_TABLE_CLASS(_TTableGeMemoLine, k_TTableBaseMemoLineClass);

_TTableGeMemoHead::_TTableGeMemoHead(TzvDatabase* database) : _TTableBaseMemoHead(database) {
  UseLayout(kGeMemoHeadLayout);
}

// Names the line table that belongs to this head, so that company heads are paired with company
// lines.
TzvTableClass _TTableGeMemoHead::LineClass() const { return &k_TTableGeMemoLineClass; }

_TTableGeMemoLine::_TTableGeMemoLine(TzvDatabase* database) : _TTableBaseMemoLine(database) {
  UseLayout(kGeMemoLineLayout);
}

}  // namespace zv
