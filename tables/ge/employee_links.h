// The least of the general tables that name an employee or that his records point at: purchase
// persons and job titles. Each is its record file's layout with the keys the employee services,
// lookups and delete guard use; their rules come with their own work. (Activities and the time
// clock have files of their own: activities.h, time_clock.h.)
#pragma once

#include "engine/table_layout.h"
#include "engine/zv_table.h"

namespace zv {

extern const TzvTableLayout kGePurchasePersonLayout;      // GEPPERSN, table id 10270
extern const TzvTableLayout kGeJobTitlesLayout;           // GEJOBTIT, table id 10284

extern const TzvTableClassInfo k_TTableGePurchasePersonClass;
extern const TzvTableClassInfo k_TTableGeJobTitlesClass;

// A table of one of the layouts above; the employee numbers right-justified.
class TzvEmployeeLinkTable : public TzvTable {
public:
  TzvEmployeeLinkTable(TzvDatabase* database, const TzvTableLayout& layout);

protected:
  void DoCreateFields() override;
};

// Purchase persons: index 1 Number, 2 Employee.
class _TTableGePurchasePerson : public TzvEmployeeLinkTable {
public:
  explicit _TTableGePurchasePerson(TzvDatabase* database = nullptr);
};
// Job titles: index 1 Code.
class _TTableGeJobTitles : public TzvEmployeeLinkTable {
public:
  explicit _TTableGeJobTitles(TzvDatabase* database = nullptr);
};

}  // namespace zv
