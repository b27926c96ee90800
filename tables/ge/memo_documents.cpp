#include "tables/ge/memo_documents.h"

#include "engine/table_ids.h"

namespace zv {

const TzvTableClassInfo k_TTableGeMemoHeadClass{
    "_TTableGeMemoHead", &k_TTableBaseMemoHeadClass,
    []() -> std::unique_ptr<TzvTable> { return std::make_unique<_TTableGeMemoHead>(); }};
const TzvTableClassInfo k_TTableGeMemoLineClass{
    "_TTableGeMemoLine", &k_TTableBaseMemoLineClass,
    []() -> std::unique_ptr<TzvTable> { return std::make_unique<_TTableGeMemoLine>(); }};

_TTableGeMemoHead::_TTableGeMemoHead(TzvDatabase* database) : _TTableBaseMemoHead(database) {
  SetTableID(IDTABLEGEMEMOHEAD);
  SetTableName("GEMEMOHE.DAT");
  SetDatapath("COMPANY");
  UseCompany = true;
}

TzvTableClass _TTableGeMemoHead::LineClass() const { return &k_TTableGeMemoLineClass; }

_TTableGeMemoLine::_TTableGeMemoLine(TzvDatabase* database) : _TTableBaseMemoLine(database) {
  SetTableID(IDTABLEGEMEMOLINE);
  SetTableName("GEMEMOLI.DAT");
  SetDatapath("COMPANY");
  UseCompany = true;
}

}  // namespace zv
