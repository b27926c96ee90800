// The settlements of receivables: which part of which open transaction was settled, and when.
#pragma once

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/settle_base.h"

namespace zv {

#define ZV_ARSETTLED_FIELDS(F) ZV_SETTLEMENT_FIELDS(F, Customer)

extern const TzvTableLayout kARSettledLayout;  // ARSETTLE, table id IDTABLEARSETTLED

class ARSettledObject : public TFieldsBaseObject {
public:
  ARSettledObject() : TFieldsBaseObject(kARSettledLayout) {}
  ZV_RECORD_SLOTS(ZV_ARSETTLED_FIELDS)
};

extern const TzvTableClassInfo k_TTableARSettledClass;

// "ARSETTLE.DAT". Index 1 is SettlementId, 2 GroupId (the rows settled together), 3 (Customer,
// GroupId).
class _TTableARSettled : public _TTableBaseSettleTable {
public:
  explicit _TTableARSettled(TzvDatabase* database = nullptr);
};

}  // namespace zv
