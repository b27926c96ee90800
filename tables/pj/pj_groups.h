// Project groups: the classes jobs are sorted into (a job's Group). The company's "PJGROUPS.DAT".
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_PJGROUPS_FIELDS(F)             \
  ZV_SIMPLE_RECORD_HEADER(F)              \
  F(GroupId, idtZString, 7)               \
  F(Description, idtZString, 41)          \
  F(ForeignDescription, idtZString, 41)   \
  F(Filler, idtMemo, 20, 0, true)

extern const TzvTableLayout kPjGroupsLayout;  // PJGROUPS, table id 9732

ZV_LAYOUT_OBJECT(PjGroupObject, kPjGroupsLayout, ZV_PJGROUPS_FIELDS)

extern const TzvTableClassInfo k_TTablePJGroupsClass;

// A project group. Index 1 is GroupId.
class _TTablePJGroups : public TzvRecordTable<PjGroupObject> {
public:
  explicit _TTablePJGroups(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

}  // namespace zv
