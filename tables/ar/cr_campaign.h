// The least of the CRM campaigns: the register that activity links and the CRM lookups name by
// campaign number. Its rules come with the CRM work.
#pragma once

#include "engine/table_layout.h"
#include "engine/zv_table.h"

namespace zv {

extern const TzvTableLayout kCRCampaignLayout;  // CRCAMPGN, table id 11271

extern const TzvTableClassInfo k_TTableCRCampaignClass;

// Campaigns: index 1 Number, 2 Description.
class _TTableCRCampaign : public TzvTable {
public:
  explicit _TTableCRCampaign(TzvDatabase* database = nullptr);
};

}  // namespace zv
