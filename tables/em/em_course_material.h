// The least of a course's material: which items a course uses in a semester. The item delete
// empties the rows of its item; the material's rules and lookup columns come with the course
// tables themselves.
#pragma once

#include "engine/table_layout.h"
#include "engine/zv_table.h"

namespace zv {

extern const TzvTableLayout kEMCourseMaterialLayout;  // EMCOUMAT, table id 11397

extern const TzvTableClassInfo k_TTableEMCourseMaterialClass;

// Course material: index 1 begins with ItemCode, index 2 with Course.
class _TTableEMCourseMaterial : public TzvTable {
public:
  explicit _TTableEMCourseMaterial(TzvDatabase* database = nullptr);
};

}  // namespace zv
