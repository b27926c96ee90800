// Access rights in the SYSTEM folder: one row per right a holder (a user group, or a user) has on
// a table, a field (by its record offset) or an action, and the register of right types. The
// rows are read and written by the rights services.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_USERRIGHTS_FIELDS(F)           \
  ZV_SIMPLE_RECORD_HEADER(F)              \
  F(RightsId, idtZString, 21)             \
  F(TableId, idtLongInt, 4)               \
  F(FieldOffset, idtLongInt, 4)           \
  F(RightLevel, idtCombo, 1, 101)         \
  F(RightType, idtLongInt, 4)             \
  F(Rights, idtLongInt, 4)                \
  F(AppliesToWholeTable, idtBoolean, 1)   \
  F(ActionId, idtLongInt, 4)

#define ZV_USERRIGHTSTYPE_FIELDS(F)       \
  ZV_SIMPLE_RECORD_HEADER(F)              \
  F(RightTypeId, idtLongInt, 4)           \
  F(RightTypeDescription, idtZString, 51) \
  F(RightType, idtLongInt, 4)             \
  F(TableId, idtLongInt, 4)

extern const TzvTableLayout kUserRightsLayout;      // USRIGHTS, table id 12058
extern const TzvTableLayout kUserRightsTypeLayout;  // TYRIGHTS, table id 12059

class UserRightsObject : public TFieldsBaseObject {
public:
  UserRightsObject() : TFieldsBaseObject(kUserRightsLayout) {}
  ZV_RECORD_SLOTS(ZV_USERRIGHTS_FIELDS)
};

class UserRightsTypeObject : public TFieldsBaseObject {
public:
  UserRightsTypeObject() : TFieldsBaseObject(kUserRightsTypeLayout) {}
  ZV_RECORD_SLOTS(ZV_USERRIGHTSTYPE_FIELDS)
};

extern const TzvTableClassInfo k_TTableUserRightsClass;
extern const TzvTableClassInfo k_TTableUserRightsTypeClass;

// "USRIGHTS.DAT": index 1 (RightsId, RightLevel, RightType, TableId, FieldOffset), index 2
// (RightsId, RightLevel, RightType, TableId, ActionId). Rights on a field: 1 read-only,
// 2 hidden, 3 mandatory.
class _TTableUserRights : public TzvRecordTable<UserRightsObject> {
public:
  static constexpr int kByRightsIdRightLevelRightTypeTableIdFieldOffset = 1;
  static constexpr int kByRightsIdRightLevelRightTypeTableIdActionId = 2;

  explicit _TTableUserRights(TzvDatabase* database = nullptr);
};

// "TYRIGHTS.DAT": the right types. Index 1 is RightTypeId.
class _TTableUserRightsType : public TzvRecordTable<UserRightsTypeObject> {
public:
  explicit _TTableUserRightsType(TzvDatabase* database = nullptr);
};

}  // namespace zv
