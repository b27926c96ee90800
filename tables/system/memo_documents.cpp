#include "tables/system/memo_documents.h"

#include "engine/table_ids.h"

namespace zv {

const TzvTableClassInfo k_TTableMemoHeadClass{
    "_TTableMemoHead", &k_TTableBaseMemoHeadClass,
    []() -> std::unique_ptr<TzvTable> { return std::make_unique<_TTableMemoHead>(); }};
const TzvTableClassInfo k_TTableMemoLineClass{
    "_TTableMemoLine", &k_TTableBaseMemoLineClass,
    []() -> std::unique_ptr<TzvTable> { return std::make_unique<_TTableMemoLine>(); }};

_TTableMemoHead::_TTableMemoHead(TzvDatabase* database) : _TTableBaseMemoHead(database) {
  SetTableID(IDTABLEMEMOHEAD);
  SetTableName(PhysicalTableName());
  SetDatapath("COMMON");
  SetCountryDependent(true);
}

TzvTableClass _TTableMemoHead::LineClass() const { return &k_TTableMemoLineClass; }

_TTableMemoLine::_TTableMemoLine(TzvDatabase* database) : _TTableBaseMemoLine(database) {
  SetTableID(IDTABLEMEMOLINE);
  SetTableName(PhysicalTableName());
  SetDatapath("COMMON");
  SetCountryDependent(true);
}

}  // namespace zv
