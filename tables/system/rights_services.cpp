/*
 * Works out which fields and actions of company tables a user's groups restrict, and stores single
 * rights. PreLoadRightList walks the user's groups once and leaves on the database a map from
 * table id to group ids; ApplyUserFieldRights and UserRightsByType look there first and read the
 * rights rows only for a table that is listed. The map holds no rights values, which are read from
 * the rows at each call. All functions share the database's one rights table, so each sets its own
 * index and range before reading.
 */
#include "tables/system/rights_services.h"

#include <map>
#include <memory>
#include <vector>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "facade/settings_rows.h"
#include "foundation/text_helpers.h"
#include "platform/name_compare.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/system/user_groups.h"
#include "tables/system/user_rights.h"

namespace zv {

namespace {

using settings_rows::FieldOf;

// The numbers are not a ranking: 2 beats both 1 and 3, while between 1 and 3 the one met first
// stands. 0 means no restriction.
constexpr int32_t kRightReadOnly = 1, kRightHidden = 2, kRightMandatory = 3;

// Empty parts are dropped, so the closing ';' of the map's lists adds no blank group: "A;;B;"
// gives A and B.
std::vector<std::string> SplitGroups(const std::string& groups) {
  std::vector<std::string> ids;
  size_t from = 0;
  for (size_t at = groups.find(';'); at != std::string::npos; at = groups.find(';', from)) {
    if (at > from) ids.push_back(groups.substr(from, at - from));
    from = at + 1;
  }
  if (from < groups.size()) ids.push_back(groups.substr(from));
  return ids;
}

bool RightsApply(TzvDefaultDatabase& db, TzvTable& table) {
  return db.IszvProgram && !db.UserIsAdmin() && SameNameNoCase(table.Datapath(), "COMPANY");
}

// The first non-zero Rights in the range set on the table, 2 deciding at once.
int32_t FirstRight(TzvTable& rights, int32_t& result) {
  // The result is carried in and out, so a value found for an earlier group stands. Rows 0, 3, 1
  // give 3. A 2 is only returned, not put in result, so callers must test the return value.
  for (rights.First(); !rights.Eof(); rights.Next()) {
    const int32_t value = FieldOf(rights, "Rights").AsInteger();
    if (value == kRightHidden) return kRightHidden;
    if (value != 0 && result == 0) result = value;
  }
  return result;
}

}  // namespace

void PreLoadRightList(TzvDefaultDatabase& db) {
  // Filled aside and handed to the database at the end, so a failure on the way leaves the earlier
  // map in place.
  auto map = std::make_unique<std::map<int32_t, std::string>>();
  TzvTable& lines = db.SharedTable(IDTABLEUSERGROUPLINES);
  TzvTable& heads = db.SharedTable(IDTABLEUSERGROUPHEADS);
  TzvTable& rights = db.SharedTable(IDTABLEUSERRIGHTS);
  lines.SetIndexNumber(_TTableUserGroupLine::kByUserId);
  lines.SetRange({db.UserId()}, {db.UserId()});
  heads.SetIndexNumber(_TTableUserGroupHead::kByRecordId);
  rights.SetIndexNumber(_TTableUserRights::kByRightsIdRightLevelRightTypeTableIdFieldOffset);
  for (lines.First(); !lines.Eof(); lines.Next()) {
    if (!heads.Findkey({FieldOf(lines, "HeadId").AsInteger()})) continue;
    // A group with admin rights adds no restrictions of its own; the user's other groups still add
    // theirs.
    if (FieldOf(heads, "HasAdminRights").AsBoolean()) continue;
    if (FieldOf(heads, "AppliesToCompany").AsBoolean() &&
        StringMin(FieldOf(heads, "CompanyId").AsString(), db.GetCompany()) != 0)
      continue;
    const std::string group = FieldOf(heads, "UserGroupId").AsString();
    const std::string entry = ISLUppercaseString(group) + ";";
    // Only the first two key parts are given, so the range covers level 0 for all right types,
    // tables, fields and actions of the group.
    rights.SetRange({group, 0}, {group, 0});
    for (rights.First(); !rights.Eof(); rights.Next()) {
      std::string& tableGroups = (*map)[FieldOf(rights, "TableId").AsInteger()];
      if (tableGroups.find(entry) == std::string::npos) tableGroups += entry;
    }
    rights.CancelRange();
  }
  lines.CancelRange();
  db.fUserRightsCompaynlist = std::move(map);
}

void SetFieldsRights(TzvDefaultDatabase& db, TzvTable& table, const std::string& groups) {
  TzvTable& rights = db.SharedTable(IDTABLEUSERRIGHTS);
  rights.SetIndexNumber(_TTableUserRights::kByRightsIdRightLevelRightTypeTableIdFieldOffset);
  for (const std::string& group : SplitGroups(groups)) {
    rights.SetRange({group, 0, 0, table.TableID()}, {group, 0, 0, table.TableID()});
    for (rights.First(); !rights.Eof(); rights.Next()) {
      // Every row finds its own field: rows come in offset order only within one group.
      TzvField* field = table.FieldByRecordOffset(FieldOf(rights, "FieldOffset").AsInteger());
      if (field == nullptr) continue;
      // Bits are only added, never cleared, so groups add up: read-only from one and hidden from
      // another leave the field with both, unlike FirstRight, which settles on one value.
      switch (FieldOf(rights, "Rights").AsInteger()) {
        case kRightReadOnly:
          if (table.UseSystemStateReadOnly) field->SetSystemState(field->SystemState() | sfsReadOnly);
          break;
        case kRightHidden: field->SetSystemState(field->SystemState() | sfsNOTVisible); break;
        case kRightMandatory: field->SetSystemState(field->SystemState() | sfsMandatory); break;
        default: break;
      }
    }
    rights.CancelRange();
  }
}

void ApplyUserFieldRights(TzvDefaultDatabase& db, TzvTable& table) {
  if (!RightsApply(db, table)) return;
  if (!db.fUserRightsCompaynlist) PreLoadRightList(db);
  auto entry = db.fUserRightsCompaynlist->find(table.TableID());
  if (entry != db.fUserRightsCompaynlist->end()) SetFieldsRights(db, table, entry->second);
}

int32_t UserRightsByType(TzvDefaultDatabase& db, TzvTable& table, int32_t actionId, int32_t rightType) {
  if (!RightsApply(db, table)) return 0;
  // Built here too: answering "no restriction" before the map exists would open every table.
  if (!db.fUserRightsCompaynlist) PreLoadRightList(db);
  auto entry = db.fUserRightsCompaynlist->find(table.TableID());
  if (entry == db.fUserRightsCompaynlist->end()) return 0;
  TzvTable& rights = db.SharedTable(IDTABLEUSERRIGHTS);
  rights.SetIndexNumber(_TTableUserRights::kByRightsIdRightLevelRightTypeTableIdActionId);
  // Shared by all groups in the loop: if the first gives 1 and the second 2, the answer is 2; if
  // they give 3 and then 1, it stays 3.
  int32_t result = 0;
  for (const std::string& group : SplitGroups(entry->second)) {
    const std::vector<Variant> key{group, 0, rightType, table.TableID(), actionId};
    rights.SetRange(key, key);
    if (FirstRight(rights, result) == kRightHidden) {
      rights.CancelRange();
      return kRightHidden;
    }
  }
  rights.CancelRange();
  return result;
}

// Asks for one holder by id, without the map and without RightsApply, so the answer is the same
// for an administrator.
int32_t UserRightsByTableId(TzvDefaultDatabase& db, const std::string& rightsId, int32_t rightType,
                            int32_t tableId, int32_t actionId, int32_t fieldOffset) {
  TzvTable& rights = db.SharedTable(IDTABLEUSERRIGHTS);
  rights.SetIndexNumber(actionId != 0 ? 2 : 1);
  const std::vector<Variant> key{rightsId, 0, rightType, tableId, fieldOffset != 0 ? fieldOffset : actionId};
  rights.SetRange(key, key);
  int32_t result = 0;
  result = FirstRight(rights, result);
  rights.CancelRange();
  return result;
}

bool UpdateUserRights(TzvDefaultDatabase& db, const UserRightsValueObject& r) {
  _TTableUserRights& rights = static_cast<_TTableUserRights&>(db.SharedTable(&k_TTableUserRightsClass));
  // The held text spells out the whole key, such as "SALES/0/0/12137/field 40"; the word "action"
  // or "field" keeps an action and a field of the same number apart.
  RunInTransaction(&db, [&] {
    // The key takes duplicates: two users granting one right at once would both find it missing
    // and both add it. The holder's id sorts without regard to case, and so is it held.
    const TKeyValueHold hold(rights, ISLUppercaseString(_BOff_(r.RightsId)) + "/" + std::to_string(r.RightLevel) + "/" +
                                         std::to_string(r.RightType) + "/" + std::to_string(r.TableId) +
                                         (r.ActionId != 0 ? "/action " + std::to_string(r.ActionId)
                                                          : "/field " + std::to_string(r.FieldOffset)));
    rights.SetIndexNumber(r.ActionId != 0 ? 2 : 1);
    const std::vector<Variant> key{r.RightsId, r.RightLevel, r.RightType, r.TableId,
                                   r.ActionId != 0 ? r.ActionId : r.FieldOffset};
    const bool found = rights.Findkey(key);
    // No restriction is stored as no row: 0 deletes an existing one and otherwise changes nothing.
    // The return leaves only the lambda.
    if (r.Rights == 0) {
      if (found) rights.Delete();
      return;
    }
    // An existing row gets just the new Rights value; its key fields already match, and
    // AppliesToWholeTable keeps what was stored at insertion.
    if (found) {
      rights.Edit();
    } else {
      rights.Insert();
      UserRightsObject& o = rights.Obj();
      o.RightsId->SetAsString(r.RightsId);
      o.TableId->SetAsInteger(r.TableId);
      o.FieldOffset->SetAsInteger(r.FieldOffset);
      o.RightLevel->SetAsInteger(r.RightLevel);
      o.RightType->SetAsInteger(r.RightType);
      o.AppliesToWholeTable->SetAsBoolean(r.AppliesToWholeTable);
      o.ActionId->SetAsInteger(r.ActionId);
    }
    rights.Obj().Rights->SetAsInteger(r.Rights);
    // If Post raises, Cancel takes the shared table out of edit or insert mode, so its next user
    // does not meet a half-written record.
    TzvTableState undo;
    undo.OnExit([&] { rights.Cancel(); });
    rights.Post();
    undo.KeepChanges();
  });
  return true;
}

}  // namespace zv
