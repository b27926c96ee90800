/*
 * Creates and removes the links that put members and customers into the subgroups of a head group,
 * and copies or moves them between groups. Adding by key or from a company ends in
 * OrAddMembersToGroup, which makes a missing head group or subgroup on the way. The work runs in
 * RunInTransaction, at times nested, except in OrMemberMoveToGroupLink. Several steps read the row
 * that a lookup has just left current in a shared table, so such pairs of calls must stay
 * together.
 */
#include "tables/or/or_group_operations.h"

#include <optional>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/company_lookups.h"
#include "lookups/member_lookups.h"
#include "tables/ar/ar_customer.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/ge/task_services.h"
#include "tables/or/member_lock.h"
#include "tables/or/or_groups.h"
#include "vocabulary/combo_types_0200_0299.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

namespace {

constexpr const char* kImportSubGroup = "IMPORT";

TzvDatabase* Target(TzvDefaultDatabase& db, TzvDatabase* yourDatabase) {
  return yourDatabase != nullptr ? yourDatabase : &db;
}

// Deletes every link in the range the state sets, each through the link's own delete.
void ORGroupOperationsDeleteRange(_TTableORGrouplink& links, int index, const std::vector<Variant>& key) {
  TzvTableState state(links);
  state.Index(index).Range(key, key);
  // No Next is needed: after a Delete the following link is current, and a Next here would skip
  // it.
  for (links.First(); !links.Eof();) links.Delete();
}

// The subgroup's LineId under the head group, made when missing.
int32_t SubGroupId(TzvDefaultDatabase& db, int32_t headId, const std::string& code, const std::string& description) {
  // An existing subgroup is returned as it is; the description is used only for a new one, whose
  // id is read after Post, once the line has been stored.
  if (const int32_t lineId = ORGetSubGroup(db, headId, code); lineId != 0) return lineId;
  _TTableORGroupline lines(&db);
  lines.Open();
  lines.Insert();
  lines.Obj().HeadId->SetAsInteger(headId);
  lines.Obj().SubGroup->SetAsString(code);
  lines.Obj().Description->SetAsString(description);
  lines.Post();
  return lines.Obj().LineId->AsInteger();
}

}  // namespace

void OrGroupDelete(TzvDefaultDatabase& db, int32_t headId) {
  RunInTransaction(&db, [&] {
    _TTableORGrouphead heads(&db);
    heads.Open();
    heads.SetIndexNumber(kORHeadById);
    if (heads.Findkey({Variant(headId)})) {
      heads.SetGroupType(heads.Obj().GroupType->AsInteger());
      heads.Delete();
    }
  });
}

namespace {

void DeleteLinksOfRecord(TzvDefaultDatabase& db, int32_t groupType, const std::string& number,
                         TzvDatabase* yourDatabase, bool recordGoing) {
  TzvDatabase* database = Target(db, yourDatabase);
  _TTableORGrouphead heads(database);
  heads.Open();
  heads.SetIndexNumber(kORHeadById);
  _TTableORGrouplink links(database);
  links.SetGroupType(groupType);
  links.Open();
  // Links keep the record's key left-justified, whatever form the caller has it in.
  const std::string member = _BOff_(number);
  RunInTransaction(database, [&] {
    TzvTableState state(links);
    state.Index(kORLinkByMember).Range({Variant(member)}, {Variant(member)});
    for (links.First(); !links.Eof();) {
      // One key can stand in groups of several types: if 100 is linked in a group of this type and
      // in one of another, only the first link goes and the loop steps past the other with Next. A
      // link whose head group is not found is deleted too, as its type cannot be told.
      const bool headFound = heads.Findkey({Variant(links.Obj().HeadId->AsInteger())});
      if (!headFound || heads.Obj().GroupType->AsInteger() == groupType) {
        links.LinkedRecordGoing = recordGoing;
        links.Delete();
      }
      else
        links.Next();
    }
  });
}

}  // namespace

void DeleteORGroupLink(TzvDefaultDatabase& db, int32_t groupType, const std::string& number,
                       TzvDatabase* yourDatabase) {
  DeleteLinksOfRecord(db, groupType, number, yourDatabase, false);
}

void DeleteGroupLinksOfDeletedRecord(TzvDefaultDatabase& db, int32_t groupType, const std::string& number,
                                     TzvDatabase* yourDatabase) {
  DeleteLinksOfRecord(db, groupType, number, yourDatabase, true);
}

void DeleteORGroupLink(TzvDefaultDatabase& db, int32_t groupType, const std::string& groupId,
                       const std::string& memberNumber, TzvDatabase* yourDatabase) {
  const int32_t headId = ORGetGroup(db, groupType, groupId);
  // The head group is sought in db, while the links are deleted in the target database. The range
  // holds member and head only, so the member leaves every subgroup of that group at once.
  if (headId == 0) return;
  TzvDatabase* database = Target(db, yourDatabase);
  _TTableORGrouplink links(database);
  links.SetGroupType(groupType);
  links.Open();
  RunInTransaction(database, [&] {
    ORGroupOperationsDeleteRange(links, kORLinkByMemberHead, {Variant(_BOff_(memberNumber)), Variant(headId)});
  });
}

void DeleteAllORGroupLink(TzvDefaultDatabase& db, int32_t groupType, const std::string& group,
                          const std::string& subGroup) {
  RunInTransaction(&db, [&] {
    const int32_t headId = ORGetGroup(db, groupType, group);
    const int32_t lineId = headId == 0 ? 0 : ORGetSubGroup(db, headId, subGroup);
    // Ends just the lambda; a group or subgroup that does not exist means there is nothing to
    // delete, and neither is created here.
    if (lineId == 0) return;
    _TTableORGrouplink links(&db);
    links.SetGroupType(groupType);
    links.Open();
    ORGroupOperationsDeleteRange(links, kORLinkByLine, {Variant(lineId)});
  });
}

// Returns the number of links written; entries already linked, or not in the register when
// checkExists is set, are not counted. An unknown group type ends the whole call with an exception
// instead of skipping the entry.
int32_t OrAddMembersToGroup(TzvDefaultDatabase& db, const std::vector<std::string>& list, int32_t groupType,
                            const std::string& group, const std::string& subGroup, const std::string& groupDescription,
                            const std::string& subGroupDescription, const TORGroupProgress& progress,
                            bool checkExists) {
  int32_t added = 0;
  RunInTransaction(&db, [&] {
    int32_t headId = ORGetGroup(db, groupType, group);
    if (headId == 0) {
      _TTableORGrouphead heads(&db);
      heads.SetGroupType(groupType);
      heads.Open();
      heads.Insert();
      heads.Obj().GroupType->SetAsInteger(groupType);
      heads.Obj().Group->SetAsString(group);
      heads.Obj().Description->SetAsString(groupDescription);
      heads.Obj().IsActive->SetAsBoolean(true);
      heads.Post();
      headId = heads.Obj().RecordId->AsInteger();
    }
    const bool single = !ORGroupAllowMultiSelection(db, headId);
    const bool named = !BOff(subGroup).empty();
    const int32_t namedLineId = named ? SubGroupId(db, headId, subGroup, subGroupDescription) : 0;
    _TTableORGrouplink links(&db);
    links.SetGroupType(groupType);
    links.Open();
    for (const std::string& entry : list) {
      // Each GetSubStringEx takes the part up to the next semicolon off rest. Without a named
      // subgroup, "123;BOARD;Chair" gives key 123, subgroup BOARD and description Chair, and "123"
      // alone goes to IMPORT. With one, the second part is the description: "123;Chair" gives key
      // 123 and description Chair.
      std::string rest = entry;
      const std::string key = _BOff_(GetSubStringEx(rest, ";"));
      int32_t lineId = namedLineId;
      if (!named) {
        std::string code = _BOff_(GetSubStringEx(rest, ";"));
        if (code.empty()) code = kImportSubGroup;
        lineId = SubGroupId(db, headId, code, "");
      }
      const std::string description = _BOff_(GetSubStringEx(rest, ";"));
      if (checkExists) {
        bool known = false;
        const bool exists = ORRecordExistsInRegister(db, groupType, key, false, known);
        if (!known) throw Exception("Þekki ekki grouptegund " + std::to_string(groupType) + ". Sjá OrAddMembersToGroup");
        if (!exists) continue;
      }
      if (progress) progress(links, 1);
      // The key in the head group is held before it is tested, with the lock the link's own write
      // takes (the member's for a member or customer): two users adding it at once take turns, and
      // the second finds the first's link instead of writing a second.
      std::optional<TORMemberLock> member;
      std::optional<TKeyValueHold> record;
      if (groupType == ORGroupType::kCustomers || groupType == ORGroupType::kMembers)
        member.emplace(db, key);
      else
        record.emplace(links, std::to_string(headId) + "/" + key);
      // Every entry is tested, also after this call made the head group or a subgroup: a key may
      // stand twice in the list.
      int32_t keep = 0;
      const bool linked = ORGrouplinkExists(db, headId, lineId, key);
      // ORGrouplinkExists leaves the shared table on the link it found, so the id is read at once.
      // A keep of 0 stands for no link to spare.
      if (linked) keep = db.SharedTable(IDTABLEORGROUPLINK).FieldByNameZv("RecordId")->AsInteger();
      if (single) {
        TzvTableState state(links);
        state.Index(kORLinkByHeadMember).Range({Variant(headId), Variant(key)}, {Variant(headId), Variant(key)});
        for (links.First(); !links.Eof();) {
          if (links.Obj().RecordId->AsInteger() == keep)
            links.Next();
          else
            links.Delete();
        }
      }
      if (linked) continue;
      links.Insert();
      links.Obj().HeadId->SetAsInteger(headId);
      links.Obj().LineId->SetAsInteger(lineId);
      links.Obj().Member->SetAsString(key);
      links.Obj().Description->SetAsString(description);
      links.Post();
      ++added;
    }
  });
  return added;
}

int32_t OrAddMemberToGroup(TzvDefaultDatabase& db, int32_t groupType, const std::string& key,
                           const std::string& group, const std::string& subGroup,
                           const std::string& groupDescription, const std::string& subGroupDescription) {
  // A list of one, so the key passes the same splitting at semicolons; the result is 1 for a new
  // link and 0 when it existed or the key is not in the register.
  return OrAddMembersToGroup(db, {key}, groupType, group, subGroup, groupDescription, subGroupDescription, nullptr,
                             true);
}

void ORAddMembersToGroupFromCompany(TzvDefaultDatabase& db, const std::string& company, const std::string& group,
                                    const std::string& subGroup, const std::string& groupDescription,
                                    const std::string& subGroupDescription, int32_t state,
                                    bool deleteAllInGroupFirst, const TORGroupProgress& progress) {
  std::unique_ptr<TzvDefaultDatabase> other;
  TzvDefaultDatabase* source = &db;
  if (!company.empty()) {
    if (!CompanyExists(db, company, false)) return;
    other = db.Factory(company, true);
    source = other.get();
  }
  std::vector<std::string> list;
  {
    _TTableARCustomer customers(source);
    customers.Open();
    TzvTableState guard(customers);
    guard.Index(_TTableARCustomer::kByNumber);
    // Reading is cut down to the three fields used below. The guard is declared after the table
    // and so is destroyed first, switching all fields on again while the table still exists.
    customers.SetAllFields(false);
    guard.OnExit([&customers] { customers.SetAllFields(true); });
    ARCustomerObject& c = customers.Obj();
    for (TzvField* f : {c.Number, c.RecType, c.Blocked}) f->SetActive(true);
    const std::string inactive = zvFormatString("Óvirkur", {}, 3025299);
    const std::string active = zvFormatString("Virkur", {}, 3025300);
    for (customers.First(); !customers.Eof(); customers.Next()) {
      if (progress) progress(customers, 1);
      const int32_t kind = c.RecType->AsInteger();
      if (kind != _cbCRTCustomAndMember && kind != _cbCRTMember) continue;
      const bool blocked = c.Blocked->AsBoolean();
      // State 0 keeps the unblocked, 1 the blocked, and any other value both.
      if ((state == 0 && blocked) || (state == 1 && !blocked)) continue;
      // The word after the number becomes the link's description when subGroup is given. With a
      // blank subGroup OrAddMembersToGroup takes it for the subgroup's code, which sorts the
      // members into an active and an inactive subgroup.
      list.push_back(_BOff_(c.Number->AsString()) + ";" + (blocked ? inactive : active));
    }
  }
  // The list is complete before the first delete, and clearing and filling share one transaction,
  // so a failure while adding brings the old links back. Numbers from another company that db's
  // register lacks are skipped, as checkExists is true.
  RunInTransaction(&db, [&] {
    if (deleteAllInGroupFirst) DeleteAllORGroupLink(db, ORGroupType::kMembers, group, subGroup);
    OrAddMembersToGroup(db, list, ORGroupType::kMembers, group, subGroup, groupDescription, subGroupDescription,
                        progress, true);
  });
}

void OrGroupLinkMoveFromOneToAnother(TzvDefaultDatabase& db, int32_t groupType, int32_t targetHeadId,
                                     int32_t targetLineId, const std::vector<int32_t>& linkIds, bool deleteSource) {
  RunInTransaction(&db, [&] {
    _TTableORGrouplink sources(&db);
    sources.SetGroupType(groupType);
    sources.Open();
    sources.SetIndexNumber(kORLinkById);
    _TTableORGrouplink targets(&db);
    targets.SetGroupType(groupType);
    targets.Open();
    const std::string targetName = ORGetGroup(db, targetHeadId) + "/" + ORGetSubGroup(db, targetLineId);
    for (int32_t id : linkIds) {
      if (!sources.Findkey({Variant(id)})) continue;
      const std::string member = sources.Obj().Member->AsString();
      if (ORGrouplinkExists(db, targetHeadId, targetLineId, member)) {
        // Already in the target: a move still takes him out of the source (unless it is the target).
        const bool same = sources.Obj().HeadId->AsInteger() == targetHeadId && sources.Obj().LineId->AsInteger() == targetLineId;
        if (deleteSource && !same) {
          sources.NOTLoggDelete = false;
          sources.Delete();
        }
        continue;
      }
      // Read before the delete below, which moves sources off this row.
      const std::string sourceName = ORGetGroup(db, sources.Obj().HeadId->AsInteger()) + "/" +
                                     ORGetSubGroup(db, sources.Obj().LineId->AsInteger());
      targets.Insert();
      targets.AssignValues(sources, -1);
      targets.Obj().HeadId->SetAsInteger(targetHeadId);
      targets.Obj().LineId->SetAsInteger(targetLineId);
      targets.Obj().SequenceNumber->SetAsInteger(0);
      // The source goes first, so that a move within a head group of single registration passes.
      if (deleteSource) {
        sources.NOTLoggDelete = false;
        sources.Delete();
      }
      targets.Validate(nullptr);
      targets.Post();
      // ORMemberExists leaves the shared customer table on the member, whose RecordId is read
      // next. The log entry tells a move from a copy by deleteSource.
      if (groupType == ORGroupType::kMembers && ORMemberExists(db, member, false)) {
        const int32_t customerId = db.SharedTable(IDTABLEARCUSTOMERS).FieldByNameZv("RecordId")->AsInteger();
        CreateGeActionLogg(db, _cbGeActionLoggLinkTypePerson, customerId, targets.Obj().RecordId->AsInteger(), _cbGeActionLoggActionTypeGroupLink,
                           deleteSource ? _cbGeActionLoggActionSubTypeMove : _cbGeActionLoggActionSubTypeCopy,
                           sourceName + " -> " + targetName, &db, "");
      }
    }
  });
}

// No transaction is opened here, so unless the caller holds one, the records before a failing one
// stay linked. Links the member has in other groups are not removed by this loop.
void OrMemberMoveToGroupLink(TzvDefaultDatabase& db, int32_t groupType, int32_t targetHeadId, int32_t targetLineId,
                             const std::vector<int32_t>& recordIds) {
  _TTableORGrouplink links(&db);
  links.SetGroupType(groupType);
  links.Open();
  TzvTable& customers = db.SharedTable(IDTABLEARCUSTOMERS);
  for (int32_t id : recordIds) {
    // Set again in every pass, because the table is shared and lookups made in between may leave
    // it on another index.
    customers.SetIndexNumber(_TTableARCustomer::kByRecordId);
    if (!customers.Findkey({Variant(id)})) continue;
    const std::string number = _BOff_(customers.FieldByNameZv("Number")->AsString());
    if (ORGrouplinkExists(db, targetHeadId, targetLineId, number)) continue;
    links.Insert();
    links.Obj().HeadId->SetAsInteger(targetHeadId);
    links.Obj().LineId->SetAsInteger(targetLineId);
    links.Obj().Member->SetAsString(number);
    TzvTableState failing;
    // Undoes the open insert if Validate or Post throws, so that links is not left in the insert
    // state; KeepChanges disarms it after success.
    failing.OnExit([&links] { links.Cancel(); });
    links.Validate(nullptr);
    links.Post();
    failing.KeepChanges();
  }
}

}  // namespace zv
