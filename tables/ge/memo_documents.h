// The company's memo documents: stored texts and files as a head and its content lines in the
// company folder, the company store of the blob manager.
#pragma once

#include "tables/base/memo_document.h"

namespace zv {

extern const TzvTableLayout kGeMemoHeadLayout;  // GEMEMOHE, table id 10307 (company)
extern const TzvTableLayout kGeMemoLineLayout;  // GEMEMOLI, table id 10308 (company)

extern const TzvTableClassInfo k_TTableGeMemoHeadClass;
extern const TzvTableClassInfo k_TTableGeMemoLineClass;

// "GEMEMOHE.DAT", table id 10307.
class _TTableGeMemoHead : public _TTableBaseMemoHead {
public:
  static constexpr int kByIDStringTableRecordIdMiscId = 1;

  explicit _TTableGeMemoHead(TzvDatabase* database = nullptr);

protected:
  TzvTableClass LineClass() const override;
};

// "GEMEMOLI.DAT", table id 10308.
class _TTableGeMemoLine : public _TTableBaseMemoLine {
public:
  explicit _TTableGeMemoLine(TzvDatabase* database = nullptr);
};

}  // namespace zv
