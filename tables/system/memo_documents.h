// The installation's shared memo documents: stored texts and files as a head and its content
// lines in the COMMON folder's country subfolder, the shared store of the blob manager.
#pragma once

#include "tables/base/memo_document.h"

namespace zv {

extern const TzvTableLayout kMemoHeadLayout;  // MEMOHE, table id 12139 (COMMON, by country)
extern const TzvTableLayout kMemoLineLayout;  // MEMOLI, table id 12140 (COMMON, by country)

extern const TzvTableClassInfo k_TTableMemoHeadClass;
extern const TzvTableClassInfo k_TTableMemoLineClass;

// "MEMOHE.DAT", table id 12139, country dependent.
class _TTableMemoHead : public _TTableBaseMemoHead {
public:
  explicit _TTableMemoHead(TzvDatabase* database = nullptr);

protected:
  TzvTableClass LineClass() const override;
};

// "MEMOLI.DAT", table id 12140, country dependent.
class _TTableMemoLine : public _TTableBaseMemoLine {
public:
  explicit _TTableMemoLine(TzvDatabase* database = nullptr);
};

}  // namespace zv
