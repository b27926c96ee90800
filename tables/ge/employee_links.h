// The least of the general tables that name an employee or that his records point at: job titles.
// Its record file's layout with the keys the employee services, lookups and delete guard use.
// (Activities, the time clock and purchase persons have files of their own.)
#pragma once

#include "engine/table_layout.h"
#include "engine/zv_table.h"

namespace zv {

extern const TzvTableLayout kGeJobTitlesLayout;  // GEJOBTIT, table id 10284

extern const TzvTableClassInfo k_TTableGeJobTitlesClass;

// A table of one of the layouts above; the employee numbers right-justified.
class TzvEmployeeLinkTable : public TzvTable {
public:
  TzvEmployeeLinkTable(TzvDatabase* database, const TzvTableLayout& layout);

protected:
  void DoCreateFields() override;
};

// Job titles: index 1 Code.
class _TTableGeJobTitles : public TzvEmployeeLinkTable {
public:
  explicit _TTableGeJobTitles(TzvDatabase* database = nullptr);
  // A title needs a code and a description.
  void Validate(std::vector<std::string>* warningMessage) override;
};

}  // namespace zv
