// The installation's user groups (SYSTEM folder): a group head with the same window, menu and
// rights settings as a user, limited to one company when it says so, and its member users.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_USERGROUPHEAD_FIELDS(F)        \
  ZV_SIMPLE_RECORD_HEADER(F)              \
  F(UserGroupId, idtZString, 21)          \
  F(Name, idtZString, 41)                 \
  F(MainFormBoundsLeft, idtLongInt, 4)    \
  F(MainFormBoundsTop, idtLongInt, 4)     \
  F(MainFormBoundsWidth, idtLongInt, 4)   \
  F(MainFormBoundsHeight, idtLongInt, 4)  \
  F(SystemMenuId, idtZString, 21)         \
  F(LastMenuFileName, idtZString, 81)     \
  F(Closed, idtBoolean, 1)                \
  F(HasAdminRights, idtBoolean, 1)        \
  F(SystemMenuIdChanged, idtBoolean, 1)   \
  F(AppliesToCompany, idtBoolean, 1)      \
  F(CompanyId, idtZString, 9)             \
  F(Filler, idtByte, 40)

#define ZV_USERGROUPLINE_FIELDS(F) \
  ZV_LINE_RECORD_HEADER(F)         \
  F(UserId, idtZString, 21)        \
  F(Filler, idtByte, 20)

extern const TzvTableLayout kUserGroupHeadLayout;  // USGRHEAD, table id 12056
extern const TzvTableLayout kUserGroupLineLayout;  // USGRLINE, table id 12057

class UserGroupHeadObject : public TFieldsBaseObject {
public:
  UserGroupHeadObject() : TFieldsBaseObject(kUserGroupHeadLayout) {}
  ZV_RECORD_SLOTS(ZV_USERGROUPHEAD_FIELDS)
};

class UserGroupLineObject : public TFieldsBaseObject {
public:
  UserGroupLineObject() : TFieldsBaseObject(kUserGroupLineLayout) {}
  ZV_RECORD_SLOTS(ZV_USERGROUPLINE_FIELDS)
};

extern const TzvTableClassInfo k_TTableUserGroupHeadClass;
extern const TzvTableClassInfo k_TTableUserGroupLineClass;

// "USGRHEAD": a user group. Index 1 is UserGroupId. Deleting a group deletes its members and
// every rights row held under its id, all or nothing. Used on the thread of its database, which
// must be the facade.
class _TTableUserGroupHead : public TzvRecordTable<UserGroupHeadObject> {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByUserGroupId = 1;

  explicit _TTableUserGroupHead(TzvDatabase* database = nullptr);
  // A group needs its id; a company it is limited to must exist.
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void InternalDelete() override;
};

// "USGRLINE": a member user of a group (HeadId = the group's RecordId). Index 0 numbers a group's
// members; index 1 is (HeadId, UserId); index 2 leads with UserId (a user's groups). The
// calculated Name shows the member's name.
class _TTableUserGroupLine : public TzvRecordTable<UserGroupLineObject> {
public:
  static constexpr int kByHeadIdSequenceNumber = 0;
  static constexpr int kByHeadIdUserId = 1;
  static constexpr int kByUserId = 2;

  explicit _TTableUserGroupLine(TzvDatabase* database = nullptr);
  // A member must be an existing user, once in the group.
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoOnLookupfields() override;
};

}  // namespace zv
