// Work organisations (trade associations a member's work falls under): the register that person
// columns, group links and members' careers name by number. The record and keys; the rules of
// the membership module's reference tables come with its own work.
#pragma once

#include "engine/table_layout.h"
#include "engine/zv_table.h"

namespace zv {

extern const TzvTableLayout kORWorkOrganisationLayout;  // ORWRKORG, table id 10613

extern const TzvTableClassInfo k_TTableORWorkOrganisationClass;

// Work organisations: index 1 Number, 2 Name, 3 SSNumber. Chairman, Secretary and Treasurer are
// member numbers.
class _TTableORWorkOrganisation : public TzvTable {
public:
  static constexpr int kByNumber = 1;

  explicit _TTableORWorkOrganisation(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

}  // namespace zv
