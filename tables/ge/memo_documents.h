// The company's memo documents: stored texts and files as a head and its content lines in the
// company folder, the company store of the blob manager.
#pragma once

#include "tables/base/memo_document.h"

namespace zv {

extern const TzvTableClassInfo k_TTableGeMemoHeadClass;
extern const TzvTableClassInfo k_TTableGeMemoLineClass;

// "GEMEMOHE.DAT", table id 10307.
class _TTableGeMemoHead : public _TTableBaseMemoHead {
public:
  explicit _TTableGeMemoHead(TzvDatabase* database = nullptr);
  TzvTableClass TableClass() const override { return &k_TTableGeMemoHeadClass; }
  std::string PhysicalTableName() const override { return "GEMEMOHE.DAT"; }

protected:
  TzvTableClass LineClass() const override;
};

// "GEMEMOLI.DAT", table id 10308.
class _TTableGeMemoLine : public _TTableBaseMemoLine {
public:
  explicit _TTableGeMemoLine(TzvDatabase* database = nullptr);
  TzvTableClass TableClass() const override { return &k_TTableGeMemoLineClass; }
  std::string PhysicalTableName() const override { return "GEMEMOLI.DAT"; }
};

}  // namespace zv
