#include "lookups/member_lookups.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "engine/table_state.h"
#include "lookups/crm_lookups.h"
#include "lookups/donation_lookups.h"
#include "lookups/employee_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/lookup_family.h"
#include "lookups/general_lookups.h"
#include "lookups/receivable_lookups.h"

namespace zv {

bool ORMemberExists(TzvDefaultDatabase& db, const std::string& member, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEARCUSTOMERS), 1, member, raiseIfNot, {"Félagi", 3021643});
}

namespace {
constexpr int kRelativePersonType = 8;
}  // namespace

bool ORRelativeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEGEPERSON), 1, {Variant(kRelativePersonType), Variant(number)},
                      raiseIfNot, {"Aðstandandi", 3024170}, number);
}

std::string ORRelativeName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(ORRelativeExists(db, number, false), db.SharedTable(IDTABLEGEPERSON), "FullName");
}

namespace {

// The group type of the member groups.
constexpr int32_t kMemberGroupType = 11;
constexpr int32_t kMembershipCompanyGroupSetting = 24728;

// A field's display label, for the not-exists captions made of labels.
std::string LabelOf(TzvTable& table, const char* field) {
  TzvField* f = table.FieldByNameZv(field);
  return f != nullptr ? f->DisplayLabel() : std::string(field);
}

}  // namespace

bool ORGroupExists(TzvDefaultDatabase& db, int32_t groupType, const std::string& group, bool raiseIfNot) {
  TzvTable& heads = db.SharedTable(IDTABLEORGROUPHEAD);
  const std::string caption = LabelOf(heads, "Group");
  return LookupExists(heads, 1, {Variant(groupType), Variant(group)}, raiseIfNot, {caption.c_str(), 0}, group);
}

bool ORGroupExists(TzvDefaultDatabase& db, int32_t headId) {
  return LookupExists(db.SharedTable(IDTABLEORGROUPHEAD), 0, headId, false, {"", 0});
}

bool ORSubGroupExists(TzvDefaultDatabase& db, int32_t lineId, bool raiseIfNot) {
  TzvTable& lines = db.SharedTable(IDTABLEORGROUPLINE);
  const std::string caption = LabelOf(lines, "LineId");
  return LookupExists(lines, 1, lineId, raiseIfNot, {caption.c_str(), 0});
}

std::string ORGroupName(TzvDefaultDatabase& db, int32_t groupType, const std::string& group) {
  return LookupText(ORGroupExists(db, groupType, group, false), db.SharedTable(IDTABLEORGROUPHEAD), "Description");
}

std::string ORGroup(TzvDefaultDatabase& db, int32_t headId) {
  return LookupText(ORGroupExists(db, headId), db.SharedTable(IDTABLEORGROUPHEAD), "Group");
}

std::string ORSubGroup(TzvDefaultDatabase& db, int32_t lineId) {
  return LookupText(ORSubGroupExists(db, lineId, false), db.SharedTable(IDTABLEORGROUPLINE), "SubGroup");
}

std::string ORSubgroupsFromGroupInMember(TzvDefaultDatabase& db, int32_t number) {
  return db.GetGeCtrlString(number == 1 ? 24755 : 24756);
}

void OrMembershipSubGroupsFromSetup(TzvDefaultDatabase& db, const std::string& member,
                                    std::vector<std::string>& list, bool showDescription,
                                    const std::string& headGroup) {
  const std::string group =
      BOff(headGroup).empty() ? db.GetGeCtrlString(kMembershipCompanyGroupSetting) : headGroup;
  if (BOff(group).empty() || !ORGroupExists(db, kMemberGroupType, group, false)) return;
  const int32_t headId = db.SharedTable(IDTABLEORGROUPHEAD).FieldByNameZv("RecordId")->AsInteger();
  list.clear();
  TzvTable& links = db.SharedTable(IDTABLEORGROUPLINK);
  TzvTable& lines = db.SharedTable(IDTABLEORGROUPLINE);
  links.SetIndexNumber(3);
  links.SetRange({Variant(headId), Variant(member)}, {Variant(headId), Variant(member)});
  try {
    for (links.First(); !links.Eof(); links.Next()) {
      lines.SetIndexNumber(1);
      if (!lines.Findkey({Variant(links.FieldByNameZv("LineId")->AsInteger())})) continue;
      list.push_back(lines.FieldByNameZv(showDescription ? "Description" : "SubGroup")->AsString());
    }
  } catch (...) {
    links.CancelRange();
    throw;
  }
  links.CancelRange();
}

// ---- The two-level grouping's lookups -----------------------------------------------------------

namespace {

// Indexes of the grouping's tables (declared with their layouts in the membership module).
constexpr int kHeadById = 0, kHeadByGroup = 1;
constexpr int kLineById = 1, kLineByCode = 2, kLineByHead = 3;
constexpr int kLinkByHeadLineMember = 2, kLinkByHeadMember = 3, kLinkByMember = 5, kLinkByMemberFirst = 6;

int32_t IntOf(TzvTable& table, const char* field) { return table.FieldByNameZv(field)->AsInteger(); }
bool BoolOf(TzvTable& table, const char* field) { return table.FieldByNameZv(field)->AsBoolean(); }
std::string TextOf(TzvTable& table, const char* field) { return table.FieldByNameZv(field)->AsString(); }

bool FindHead(TzvDefaultDatabase& db, int32_t headId) {
  return LookupExists(db.SharedTable(IDTABLEORGROUPHEAD), kHeadById, headId, false, {"", 0});
}

bool FindLine(TzvDefaultDatabase& db, int32_t lineId) {
  return LookupExists(db.SharedTable(IDTABLEORGROUPLINE), kLineById, lineId, false, {"", 0});
}

}  // namespace

bool ORGrouplineExists(TzvDefaultDatabase& db, int32_t headId, const std::string& subGroup) {
  return LookupExists(db.SharedTable(IDTABLEORGROUPLINE), kLineByCode, {Variant(headId), Variant(subGroup)}, false,
                      {"", 0}, subGroup);
}

bool ORGrouplineExists(TzvDefaultDatabase& db, int32_t groupType, const std::string& group,
                       const std::string& subGroup) {
  const int32_t headId = ORGetGroup(db, groupType, group);
  return headId != 0 && ORGrouplineExists(db, headId, subGroup);
}

bool ORGrouplinkExists(TzvDefaultDatabase& db, int32_t headId, int32_t lineId, const std::string& member) {
  const std::string key = _BOff_(member);
  return LookupExists(db.SharedTable(IDTABLEORGROUPLINK), kLinkByHeadLineMember,
                      {Variant(headId), Variant(lineId), Variant(key)}, false, {"", 0}, key);
}

bool ORRecordExistsInRegister(TzvDefaultDatabase& db, int32_t groupType, const std::string& key,
                              bool membersAreGroup, bool& checked) {
  checked = true;
  switch (groupType) {
    case 0: return CRProspectExists(db, key, false);
    case 1: return CustomerExists(db, key, false);
    case 2: return DoSupporterExists(db, key, false);
    case 3: return GeEmployeeExists(db, key, false);
    case 4: return VendorExists(db, key, false);
    case 7: return GRBeneficiaryExists(db, key, false);
    case kMemberGroupType: return ORMemberExists(db, key, false);
    case 12: return membersAreGroup ? ItemGroupExists(db, key, false) : ItemExists(db, key, false);
    default: checked = false; return false;
  }
}

std::string ORGetGroup(TzvDefaultDatabase& db, int32_t headId) {
  return LookupText(FindHead(db, headId), db.SharedTable(IDTABLEORGROUPHEAD), "Group");
}

int32_t ORGetGroup(TzvDefaultDatabase& db, int32_t groupType, const std::string& group) {
  TzvTable& heads = db.SharedTable(IDTABLEORGROUPHEAD);
  if (!LookupExists(heads, kHeadByGroup, {Variant(groupType), Variant(group)}, false, {"", 0}, group)) return 0;
  return IntOf(heads, "RecordId");
}

int32_t ORGetGroupType(TzvDefaultDatabase& db, int32_t headId) {
  return FindHead(db, headId) ? IntOf(db.SharedTable(IDTABLEORGROUPHEAD), "GroupType") : -1;
}

bool ORGroupAllowMultiSelection(TzvDefaultDatabase& db, int32_t headId) {
  return FindHead(db, headId) && BoolOf(db.SharedTable(IDTABLEORGROUPHEAD), "AllowMultiSelection");
}

bool ORGroupIsSubScriptionGroup(TzvDefaultDatabase& db, int32_t headId) {
  return FindHead(db, headId) && BoolOf(db.SharedTable(IDTABLEORGROUPHEAD), "IsSubScriptionGroup");
}

std::string ORGetSubGroup(TzvDefaultDatabase& db, int32_t lineId) {
  return LookupText(FindLine(db, lineId), db.SharedTable(IDTABLEORGROUPLINE), "SubGroup");
}

int32_t ORGetSubGroup(TzvDefaultDatabase& db, int32_t headId, const std::string& subGroup) {
  return ORGrouplineExists(db, headId, subGroup) ? IntOf(db.SharedTable(IDTABLEORGROUPLINE), "LineId") : 0;
}

bool IsORSubGroupForMemberGroups(TzvDefaultDatabase& db, int32_t lineId) {
  return FindLine(db, lineId) && BoolOf(db.SharedTable(IDTABLEORGROUPLINE), "MembersAreGroup");
}

bool OrGroupMemberExistsInGroup(TzvDefaultDatabase& db, int32_t headId, const std::string& member,
                                int32_t doNotCheckSubGroupId) {
  TzvTable& links = db.SharedTable(IDTABLEORGROUPLINK);
  const std::string key = _BOff_(member);
  TzvTableState state(links);
  state.Index(kLinkByHeadMember).Range({Variant(headId), Variant(key)}, {Variant(headId), Variant(key)});
  for (links.First(); !links.Eof(); links.Next()) {
    if (IntOf(links, "LineId") != doNotCheckSubGroupId) return true;
  }
  return false;
}

bool ORMemberInGroup(TzvDefaultDatabase& db, int32_t groupType, const std::string& member,
                     const std::string& group, const std::string& subGroup) {
  const int32_t headId = ORGetGroup(db, groupType, group);
  if (headId == 0) return false;
  const int32_t lineId = ORGetSubGroup(db, headId, subGroup);
  return lineId != 0 && ORGrouplinkExists(db, headId, lineId, member);
}

bool ORMemberInGroup(TzvDefaultDatabase& db, int32_t groupType, const std::string& member,
                     const std::string& group) {
  const int32_t headId = ORGetGroup(db, groupType, group);
  return headId != 0 && OrGroupMemberExistsInGroup(db, headId, member, -1);
}

std::string ReturnORFirstSubGroupNameforMemberInGroup(TzvDefaultDatabase& db, int32_t groupType,
                                                      const std::string& group, const std::string& member) {
  const int32_t headId = ORGetGroup(db, groupType, group);
  if (headId == 0) return {};
  const std::string key = _BOff_(member);
  TzvTable& links = db.SharedTable(IDTABLEORGROUPLINK);
  if (!LookupExists(links, kLinkByHeadMember, {Variant(headId), Variant(key)}, false, {"", 0}, key)) return {};
  return ORGetSubGroup(db, IntOf(links, "LineId"));
}

std::vector<std::string> ReturnORGroupName(TzvDefaultDatabase& db, const std::string& number) {
  std::vector<std::string> names;
  const std::string key = _BOff_(number);
  TzvTable& links = db.SharedTable(IDTABLEORGROUPLINK);
  TzvTable& heads = db.SharedTable(IDTABLEORGROUPHEAD);
  TzvTable& lines = db.SharedTable(IDTABLEORGROUPLINE);
  TzvTableState state(links);
  state.Index(kLinkByMember).Range({Variant(key)}, {Variant(key)});
  for (links.First(); !links.Eof(); links.Next()) {
    const int32_t headId = IntOf(links, "HeadId");
    const int32_t lineId = IntOf(links, "LineId");
    std::string group, subGroup;
    // A link whose head group or subgroup is gone names nothing.
    const bool lineFound =
        LookupExists(lines, kLineByHead, {Variant(headId), Variant(lineId)}, false, {"", 0}, "");
    if (lineFound && FindHead(db, headId) && !BoolOf(heads, "AllowMultiSelection")) {
      group = TextOf(heads, "Group");
      subGroup = TextOf(lines, "SubGroup");
    }
    names.push_back(group);
    names.push_back(subGroup);
  }
  return names;
}

bool OrMemberIsInManualActiveUnactiveGroup(TzvDefaultDatabase& db, const std::string& member) {
  const std::string key = _BOff_(member);
  TzvTable& links = db.SharedTable(IDTABLEORGROUPLINK);
  TzvTable& lines = db.SharedTable(IDTABLEORGROUPLINE);
  TzvTableState state(links);
  state.Index(kLinkByMemberFirst).Range({Variant(key)}, {Variant(key)});
  for (links.First(); !links.Eof(); links.Next()) {
    if (FindLine(db, IntOf(links, "LineId")) && BoolOf(lines, "ManualMarkActiveUnactive")) return true;
  }
  return false;
}

}  // namespace zv
