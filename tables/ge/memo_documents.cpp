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

const TzvTableClassInfo k_TTableGeMemoHeadClass{
    "_TTableGeMemoHead", &k_TTableBaseMemoHeadClass,
    []() -> std::unique_ptr<TzvTable> { return std::make_unique<_TTableGeMemoHead>(); }};
const TzvTableClassInfo k_TTableGeMemoLineClass{
    "_TTableGeMemoLine", &k_TTableBaseMemoLineClass,
    []() -> std::unique_ptr<TzvTable> { return std::make_unique<_TTableGeMemoLine>(); }};

_TTableGeMemoHead::_TTableGeMemoHead(TzvDatabase* database) : _TTableBaseMemoHead(database) {
  UseLayout(kGeMemoHeadLayout);
}

TzvTableClass _TTableGeMemoHead::LineClass() const { return &k_TTableGeMemoLineClass; }

_TTableGeMemoLine::_TTableGeMemoLine(TzvDatabase* database) : _TTableBaseMemoLine(database) {
  UseLayout(kGeMemoLineLayout);
}

}  // namespace zv
