// The settlements of payables: which part of which open transaction was settled, and when.
#pragma once

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/settle_base.h"

namespace zv {

#define ZV_APSETTLED_FIELDS(F) ZV_SETTLEMENT_FIELDS(F, Vendor)

extern const TzvTableLayout kAPSettledLayout;  // APSETTLE, table id IDTABLEAPSETTLED

class APSettledObject : public TFieldsBaseObject {
public:
  APSettledObject() : TFieldsBaseObject(kAPSettledLayout) {}
  ZV_RECORD_SLOTS(ZV_APSETTLED_FIELDS)
};

extern const TzvTableClassInfo k_TTableAPSettledClass;

// "APSETTLE.DAT". Index 1 is SettlementId, 2 GroupId (the rows settled together), 3 (Vendor,
// GroupId).
class _TTableAPSettled : public _TTableBaseSettleTable {
public:
  explicit _TTableAPSettled(TzvDatabase* database = nullptr);
};

}  // namespace zv
