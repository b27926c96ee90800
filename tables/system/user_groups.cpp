/*
 * Defines the tables of user groups and their members, with the checks made on their rows and the
 * cascade that deletes a group. A member line points to its head by record id, while rights rows
 * point to it by the text id, so a deletion has to follow both. Both Validate methods gather
 * messages through the same pair of helpers and finish with one closing call. The duplicate check
 * on members goes through the database's shared lines table and moves its index and position.
 */
#include "tables/system/user_groups.h"

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "lookups/company_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/system/user_rights.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kUserGroupsHeadFields[] = {ZV_USERGROUPHEAD_FIELDS(ZV_FIELD_DECL)};
// UserGroupId has no kdDuplicates flag, so two groups cannot share an id. The rights rows depend
// on this, as they know their group by that text alone.
constexpr TzvKeyDecl kUserGroupsHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("UserGroupId")}},
};

constexpr TzvFieldDecl kLineFields[] = {ZV_USERGROUPLINE_FIELDS(ZV_FIELD_DECL)};
// The first two keys are unique: a sequence number and a user each occur once within a group. The
// third allows duplicates, because one user may belong to several groups.
constexpr TzvKeyDecl kUserGroupsLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdModifiable, {"HeadId", AltCollate("UserId")}},
    {kdDuplicates | kdModifiable, {AltCollate("UserId")}},
};

// The stored member of the group with that user (index 1): its sequence number, or -1.
int32_t StoredMember(TzvDefaultDatabase& db, int32_t headId, const std::string& userId) {
  // Leaves the shared lines table on index 1, and on the member's row when one is found. The -1
  // for a missing member works because the caller takes any number from 0 up as a find.
  TzvTable& t = db.SharedTable(IDTABLEUSERGROUPLINES);
  t.SetIndexNumber(_TTableUserGroupLine::kByHeadIdUserId);
  return t.Findkey({headId, userId}) ? t.FieldByNameZv("SequenceNumber")->AsInteger() : -1;
}

}  // namespace

constinit const TzvTableLayout kUserGroupHeadLayout{
    .PhysicalName = "USGRHEAD", .TableId = IDTABLEUSERGROUPHEADS, .DisplayName = "Notendahópar",
    .Fields = kUserGroupsHeadFields, .Keys = kUserGroupsHeadKeys, .Folder = TzvDataFolder::System,
    .Class = &k_TTableUserGroupHeadClass};
constinit const TzvTableLayout kUserGroupLineLayout{
    .PhysicalName = "USGRLINE", .TableId = IDTABLEUSERGROUPLINES, .DisplayName = "Notendur í hópum",
    .Fields = kLineFields, .Keys = kUserGroupsLineKeys, .Folder = TzvDataFolder::System,
    .Class = &k_TTableUserGroupLineClass};

ZV_TABLE_CLASS(_TTableUserGroupHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTableUserGroupLine, kTzvTableClass);

_TTableUserGroupHead::_TTableUserGroupHead(TzvDatabase* database)
    : TzvRecordTable(database, kUserGroupHeadLayout) {}
_TTableUserGroupLine::_TTableUserGroupLine(TzvDatabase* database)
    : TzvRecordTable(database, kUserGroupLineLayout) {
  AddLookupField("Name", zvFormatString("Nafn", {}, 3043249), ftString, 30, nullptr, false, 0, 0);
  // A new member gets the next sequence number within its group.
  SetSeqNumberIndexNumer(0);
}

// The base call comes first, since CompanyId must exist as a field before its Viewid can be set.
void _TTableUserGroupHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->CompanyId->Viewid = IDTABLECOMPANY;
}

void _TTableUserGroupHead::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  UserGroupHeadObject& o = Obj();
  std::string messages;
  // Holds the last field that failed, for the closing call. With an empty group id and an unknown
  // company, both messages are added, if the first does not throw, and the field ends as
  // CompanyId.
  TField* field = nullptr;
  if (o.UserGroupId->AsString().empty()) {
    field = o.UserGroupId;
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn auðkenni hóps.", {}, 3043247), field, messages);
  }
  // An empty company is accepted without a lookup, so a group need not be tied to one.
  const std::string company = o.CompanyId->AsString();
  if (!company.empty() && !CompanyExists(db, company, false)) {
    field = o.CompanyId;
    ThrowOrAddValidateMessage(zvFormatString("Fyrirtækið %s er ekki til.", {company}, 3043248), field,
                              messages);
  }
  ThrowValidateMessageIfNeeded(messages, field);
}

// Members belong to the group by its record id, rights rows by its group id (a text key that a
// user's own rights rows may share).
void _TTableUserGroupHead::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Both ids are copied out before anything is deleted, so the cascades do not depend on the table
  // still standing on the group's row.
  const int32_t recordId = Obj().RecordId->AsInteger();
  const std::string groupId = Obj().UserGroupId->AsString();
  // The head goes last and inside the same transaction, so a failure in either cascade keeps the
  // group along with its members and rights.
  RunInTransaction(Database(), [&] {
    TableDeleteTransactions(db, &k_TTableUserGroupLineClass, _TTableUserGroupLine::kByHeadIdUserId,
                            {Variant(recordId)});
    TableDeleteTransactions(db, &k_TTableUserRightsClass,
                            _TTableUserRights::kByRightsIdRightLevelRightTypeTableIdFieldOffset, {Variant(groupId)});
    TzvRecordTable::InternalDelete();
  });
}

void _TTableUserGroupLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->UserId->Viewid = IDTABLEUSERS;
}

void _TTableUserGroupLine::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  // The name is looked up only when the calculated field exists and is active, which spares a user
  // lookup for each row where nobody shows it.
  TzvField* name = FieldByNameZv("Name");
  if (name != nullptr && name->Active())
    name->SetAsString(UserName(GetDefaultDatabase(*this), Obj().UserId->AsString()));
}

// A member found again is refused only when it is another line than this one: posting a stored
// member unchanged, or with another field changed, stays possible.
void _TTableUserGroupLine::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  UserGroupLineObject& o = Obj();
  std::string messages;
  const std::string user = o.UserId->AsString();
  if (user.empty())
    ThrowOrAddValidateMessage(zvFormatString("Slá verður inn auðkenni notanda.", {}, 3043250), o.UserId,
                              messages);
  if (!user.empty() && !UserExists(db, user, false))
    ThrowOrAddValidateMessage(zvFormatString("Notandi %s er ekki til.", {user}, 3043251), o.UserId, messages);
  if (!user.empty()) {
    const int32_t found = StoredMember(db, o.HeadId->AsInteger(), user);
    const bool same = State() != dsInsert && found == o.SequenceNumber->AsInteger();
    if (found >= 0 && !same)
      ThrowOrAddValidateMessage(zvFormatString("Notandi %s er nú þegar til.", {user}, 3043252), o.UserId,
                                messages);
  }
  ThrowValidateMessageIfNeeded(messages, o.UserId);
}

}  // namespace zv
