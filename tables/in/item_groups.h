// The least of the item groups: the register that items, budgets and price rules name by group
// number. Its rules come with the item module's own work.
#pragma once

#include "engine/table_layout.h"
#include "engine/zv_table.h"

namespace zv {

extern const TzvTableLayout kInGroupLayout;  // INGROUPS, table id 9220

extern const TzvTableClassInfo k_TTableInGroupClass;

// Item groups: index 1 Number, 2 Description.
class _TTableInGroup : public TzvTable {
public:
  explicit _TTableInGroup(TzvDatabase* database = nullptr);
};

}  // namespace zv
