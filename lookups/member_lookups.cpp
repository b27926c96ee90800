/*
 * Answers whether records of the membership registers exist and reads their names, codes, ids and
 * states, by seeking on the facade's shared tables. A seek leaves the shared table on the record
 * it hits, and the calling function then reads its fields from that record, so a result must be
 * read before another lookup moves the same table. Groups have two levels: a head row, line rows
 * under it and link rows that tie members to lines; the longer functions chain those seeks in that
 * order. Dated histories are sought by member and start date. The view-id list near the top
 * connects the describing functions to fields that point at these tables.
 */
#include "lookups/member_lookups.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "engine/table_state.h"
#include "lookups/crm_lookups.h"
#include "lookups/donation_lookups.h"
#include "lookups/employee_lookups.h"
#include "lookups/fund_lookups.h"
#include "lookups/grant_lookups.h"
#include "lookups/lookup_dispatch.h"
#include "lookups/item_lookups.h"
#include "lookups/lookup_family.h"
#include "lookups/general_lookups.h"
#include "lookups/receivable_lookups.h"
#include "lookups/view_id_registry.h"
#include "lookups/company_lookups.h"
#include "vocabulary/combo_types.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// A subgroup field names its head group by the record id of the row shown.
std::string DescribeSubGroup(const TzvViewIdRequest& r) {
  // A null record id becomes head id 0, so the lookup simply misses, and answers '', unless a line
  // is stored under head 0.
  return ORSubGroupName(r.Db, r.RecordId.IsNull() ? 0 : r.RecordId.ToInt32(), r.Value);
}
// This adapter and the five after it use only the database and the field's value; the table and
// record id of the request play no part.
std::string DescribeCourse(const TzvViewIdRequest& r) { return ORCourseName(r.Db, r.Value); }
std::string DescribeGraduation(const TzvViewIdRequest& r) { return ORGraduationName(r.Db, r.Value); }
std::string DescribeInstitution(const TzvViewIdRequest& r) { return ORInstitutionName(r.Db, r.Value); }
std::string DescribeFeeType(const TzvViewIdRequest& r) { return ORFeeTypeName(r.Db, r.Value); }
std::string DescribeFeeHead(const TzvViewIdRequest& r) { return ORFeeHeadName(r.Db, r.Value); }
std::string DescribeMembership(const TzvViewIdRequest& r) { return MembershipName(r.Db, r.Value); }

// A grant is named within its fund: the fund of the record shown.
std::string DescribeGrant(const TzvViewIdRequest& r) {
  // Stays null when the shown table is of none of the three classes, and also when there is no
  // table, because TableIsA is false then. The return line tests it before touching r.Table, so
  // that test is also what keeps a missing table from being dereferenced.
  const char* fund = nullptr;
  if (TableIsA(r.Table, "_TTableDoTransaction") || TableIsA(r.Table, "_TTableOrFundTrans")) fund = "Fund";
  else if (TableIsA(r.Table, "_TTableORGrant")) fund = "FundCode";
  return fund ? OrGrantName(r.Db, r.Table->FieldByNameZv(fund)->AsString(), r.Value) : std::string();
}

// Each row pairs a table id with the function that describes a value of that table. A function
// listed here must answer '' for an unknown value rather than raise the not-exists sentence, as
// the ones above do by seeking with raiseIfNot false.
constexpr TzvViewIdLookup kMemberLookupsRows[] = {
    {IDTABLEORGROUPLINE, DescribeSubGroup},     {IDTABLEORCOURSE, DescribeCourse},
    {IDTABLEORGRADUA, DescribeGraduation},      {IDTABLEORINSTIT, DescribeInstitution},
    {IDTABLEORFEETYPE, DescribeFeeType},        {IDTABLEORFEEHEAD, DescribeFeeHead},
    {IDTABLEMEMBERSHIPCOMPANY, DescribeMembership},
    {IDTABLEORGRANT, DescribeGrant},
    {IDTABLEORGRANTDENIAL, ZV_DESCRIBE(OrGrantDenialCodeName)},
    {IDTABLEDOFUNDGROUPS, ZV_DESCRIBE(ORFundGroupName)},
};

}  // namespace

// A const at namespace scope has internal linkage by default; extern gives the list external
// linkage so that other translation units can refer to it.
extern const TzvViewIdLookupList kMemberViewIdLookups{"OR", kMemberLookupsRows};

// Members are rows of the customer table, so a hit moves that shared table; ORMemberName and
// ORMemberEmail read from the row it leaves current.
bool ORMemberExists(TzvDefaultDatabase& db, const std::string& member, bool raiseIfNot) {
  // A single text key takes the overload that first checks whether the text fits the index's first
  // field, so letters against a number field are a plain miss and not a seek error.
  return LookupExists(db.SharedTable(IDTABLEARCUSTOMERS), 1, member, raiseIfNot, {"Félagi", 3021643});
}

bool ORRelativeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  // The key leads with the relative type, so a person of another type with the same number is not
  // found. The message shows only the number, not the type.
  return LookupExists(db.SharedTable(IDTABLEGEPERSON), 1, {Variant(_cbCRMLTRelative), Variant(number)},
                      raiseIfNot, {"Aðstandandi", 3024170}, number);
}

std::string ORRelativeName(TzvDefaultDatabase& db, const std::string& number) {
  // LookupText reads the field only after both arguments have been evaluated, so the seek has
  // already positioned the table whichever argument comes first. The other name functions below
  // rely on the same thing.
  return LookupText(ORRelativeExists(db, number, false), db.SharedTable(IDTABLEGEPERSON), "FullName");
}

namespace {

// A field's display label, for the not-exists captions made of labels.
std::string LabelOf(TzvTable& table, const char* field) {
  // A table without the field yields the field's own name, so a caption can still be built.
  TzvField* f = table.FieldByNameZv(field);
  return f != nullptr ? f->DisplayLabel() : std::string(field);
}

}  // namespace

bool ORGroupExists(TzvDefaultDatabase& db, int32_t groupType, const std::string& group, bool raiseIfNot) {
  TzvTable& heads = db.SharedTable(IDTABLEORGROUPHEAD);
  // The caption struct keeps only a pointer to the text, so this string must outlive the
  // LookupExists call; passing a temporary's c_str() from an earlier statement would leave it
  // dangling. Text number 0 makes the label appear as it is.
  const std::string caption = LabelOf(heads, "Group");
  return LookupExists(heads, 1, {Variant(groupType), Variant(group)}, raiseIfNot, {caption.c_str(), 0}, group);
}

bool ORGroupExists(TzvDefaultDatabase& db, int32_t headId) {
  // Index 0 takes the record id alone. The caption is empty because raiseIfNot is false and it can
  // never be shown; the other quiet lookups do the same.
  return LookupExists(db.SharedTable(IDTABLEORGROUPHEAD), 0, headId, false, {"", 0});
}

bool ORSubGroupExists(TzvDefaultDatabase& db, int32_t lineId, bool raiseIfNot) {
  TzvTable& lines = db.SharedTable(IDTABLEORGROUPLINE);
  const std::string caption = LabelOf(lines, "LineId");
  // The line id alone is the key here, without its head, so a caller holding just a link's LineId
  // can find the line.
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
  // Only 1 selects the first setting; every other number, 0 and 2 alike, reads the second.
  return db.GetGeCtrlString(number == 1 ? 24755 : 24756);
}

// Collects the subgroups the member is linked to under one head group of the member type, as
// descriptions or as codes. The setting supplies the head group when the caller gives none.
void OrMembershipSubGroupsFromSetup(TzvDefaultDatabase& db, const std::string& member,
                                    std::vector<std::string>& list, bool showDescription,
                                    const std::string& headGroup) {
  const std::string group =
      BOff(headGroup).empty() ? db.GetGeCtrlString(setting::kOrMembershipCompanyGroup) : headGroup;
  // ORGroupExists does two jobs here: it tests the group and leaves the head table on its row,
  // from which the next line takes the id.
  if (BOff(group).empty() || !ORGroupExists(db, _cbCRMLTMember, group, false)) return;
  const int32_t headId = db.SharedTable(IDTABLEORGROUPHEAD).FieldByNameZv("RecordId")->AsInteger();
  // Cleared only once the head group is known, so a caller's list keeps its content when no group
  // is set or the group does not exist.
  list.clear();
  TzvTable& links = db.SharedTable(IDTABLEORGROUPLINK);
  TzvTable& lines = db.SharedTable(IDTABLEORGROUPLINE);
  links.SetIndexNumber(3);
  TzvTableState restore(links);
  // Start and end are equal, which limits the walk to the links of this one member under this one
  // head.
  restore.Range({Variant(headId), Variant(member)}, {Variant(headId), Variant(member)});
  for (links.First(); !links.Eof(); links.Next()) {
    lines.SetIndexNumber(1);
    // The seek moves the line table only, so the walk over the links is not disturbed. A link
    // whose line is gone is skipped and adds nothing to the list.
    if (!lines.Findkey({Variant(links.FieldByNameZv("LineId")->AsInteger())})) continue;
    list.push_back(lines.FieldByNameZv(showDescription ? "Description" : "SubGroup")->AsString());
  }
}

// ---- The two-level grouping's lookups -----------------------------------------------------------

namespace {

// Indexes of the grouping's tables (declared with their layouts in the membership module).
constexpr int kHeadById = 0, kHeadByGroup = 1;
// Key values must follow the index's field order. As used below, kLineByCode takes (head id,
// subgroup code) and kLineByHead takes (head id, line id).
constexpr int kLineById = 1, kLineByCode = 2, kLineByHead = 3;
// kLinkByHeadLineMember takes (head id, line id, member) and finds one exact link;
// kLinkByHeadMember takes (head id, member) and spans the lines of a head. The last two are sought
// with the member alone, across all heads.
constexpr int kLinkByHeadLineMember = 2, kLinkByHeadMember = 3, kLinkByMember = 5, kLinkByMemberFirst = 6;

// This and the next two read the table's current record, so a seek must have hit first. The field
// has to exist, because the pointer is used directly.
int32_t IntOf(TzvTable& table, const char* field) { return table.FieldByNameZv(field)->AsInteger(); }
bool BoolOf(TzvTable& table, const char* field) { return table.FieldByNameZv(field)->AsBoolean(); }
std::string TextOf(TzvTable& table, const char* field) { return table.FieldByNameZv(field)->AsString(); }

// A quiet seek that leaves the head table on its row; callers read the row only when it answers
// true, since after a miss the table may stand elsewhere.
bool FindHead(TzvDefaultDatabase& db, int32_t headId) {
  return LookupExists(db.SharedTable(IDTABLEORGROUPHEAD), kHeadById, headId, false, {"", 0});
}

bool FindLine(TzvDefaultDatabase& db, int32_t lineId) {
  return LookupExists(db.SharedTable(IDTABLEORGROUPLINE), kLineById, lineId, false, {"", 0});
}

}  // namespace

// Not to be confused with the overload that takes a group type and group code: this one takes the
// head's id and answers a bool, the other answers a sequence number.
bool ORGrouplineExists(TzvDefaultDatabase& db, int32_t headId, const std::string& subGroup) {
  return LookupExists(db.SharedTable(IDTABLEORGROUPLINE), kLineByCode, {Variant(headId), Variant(subGroup)}, false,
                      {"", 0}, subGroup);
}


bool ORGrouplinkExists(TzvDefaultDatabase& db, int32_t headId, int32_t lineId, const std::string& member) {
  // The member goes through _BOff_ before the seek, as in the link lookups further down, so all of
  // them seek the same form of the key.
  const std::string key = _BOff_(member);
  return LookupExists(db.SharedTable(IDTABLEORGROUPLINK), kLinkByHeadLineMember,
                      {Variant(headId), Variant(lineId), Variant(key)}, false, {"", 0}, key);
}

// Sends the key to the register its group type stands for. The answer false is ambiguous on its
// own: checked tells a key missing from its register (true) from a group type that has no register
// here (false).
bool ORRecordExistsInRegister(TzvDefaultDatabase& db, int32_t groupType, const std::string& key,
                              bool membersAreGroup, bool& checked) {
  checked = true;
  switch (groupType) {
    case _cbCRMLTProspects: return CRProspectExists(db, key, false);
    case _cbCRMLTCustomers: return CustomerExists(db, key, false);
    case _cbCRMLTSupporter: return DoSupporterExists(db, key, false);
    case _cbCRMLTEmployees: return GeEmployeeExists(db, key, false);
    case _cbCRMLTVendors: return VendorExists(db, key, false);
    case _cbCRMLTBeneficiary: return GRBeneficiaryExists(db, key, false);
    case _cbCRMLTMember: return ORMemberExists(db, key, false);
    // Only item groups look at membersAreGroup: with it set, the key is an item group's code
    // instead of an item's number.
    case _cbCRMLTItems: return membersAreGroup ? ItemGroupExists(db, key, false) : ItemExists(db, key, false);
    default: checked = false; return false;
  }
}

// The two overloads are each other's inverse: this one turns a head id into the group's code, the
// next turns group type and code into the head id.
std::string ORGetGroup(TzvDefaultDatabase& db, int32_t headId) {
  return LookupText(FindHead(db, headId), db.SharedTable(IDTABLEORGROUPHEAD), "Group");
}

int32_t ORGetGroup(TzvDefaultDatabase& db, int32_t groupType, const std::string& group) {
  TzvTable& heads = db.SharedTable(IDTABLEORGROUPHEAD);
  // 0 stands for no such group, and ORMemberInGroup and ReturnORFirstSubGroupNameforMemberInGroup
  // stop on it, so no real head may have the record id 0.
  if (!LookupExists(heads, kHeadByGroup, {Variant(groupType), Variant(group)}, false, {"", 0}, group)) return 0;
  return IntOf(heads, "RecordId");
}

int32_t ORGetGroupType(TzvDefaultDatabase& db, int32_t headId) {
  // A missing head answers -1, not the 0 that the id lookups use for a miss.
  return FindHead(db, headId) ? IntOf(db.SharedTable(IDTABLEORGROUPHEAD), "GroupType") : -1;
}

bool ORGroupAllowMultiSelection(TzvDefaultDatabase& db, int32_t headId) {
  // The && matters: without a hit the field would be read from whatever row the shared table
  // stands on. A missing head therefore counts as not allowing several selections.
  return FindHead(db, headId) && BoolOf(db.SharedTable(IDTABLEORGROUPHEAD), "AllowMultiSelection");
}

bool ORGroupIsSubScriptionGroup(TzvDefaultDatabase& db, int32_t headId) {
  return FindHead(db, headId) && BoolOf(db.SharedTable(IDTABLEORGROUPHEAD), "IsSubScriptionGroup");
}

std::string ORGetSubGroup(TzvDefaultDatabase& db, int32_t lineId) {
  return LookupText(FindLine(db, lineId), db.SharedTable(IDTABLEORGROUPLINE), "SubGroup");
}

int32_t ORGetSubGroup(TzvDefaultDatabase& db, int32_t headId, const std::string& subGroup) {
  // 0 means that the head has no such subgroup; ORMemberInGroup tests for it before seeking the
  // link.
  return ORGrouplineExists(db, headId, subGroup) ? IntOf(db.SharedTable(IDTABLEORGROUPLINE), "LineId") : 0;
}

bool IsORSubGroupForMemberGroups(TzvDefaultDatabase& db, int32_t lineId) {
  return FindLine(db, lineId) && BoolOf(db.SharedTable(IDTABLEORGROUPLINE), "MembersAreGroup");
}

bool OrGroupMemberExistsInGroup(TzvDefaultDatabase& db, int32_t headId, const std::string& member,
                                int32_t doNotCheckSubGroupId) {
  TzvTable& links = db.SharedTable(IDTABLEORGROUPLINK);
  const std::string key = _BOff_(member);
  // Declared before the index and range are set, and living until the function ends, so it also
  // covers the early return from inside the loop.
  TzvTableState state(links);
  state.Index(kLinkByHeadMember).Range({Variant(headId), Variant(key)}, {Variant(headId), Variant(key)});
  for (links.First(); !links.Eof(); links.Next()) {
    if (IntOf(links, "LineId") != doNotCheckSubGroupId) return true;
  }
  return false;
}

// Resolves the codes step by step: group to head id, subgroup to line id, then the exact link of
// head, line and member. The first step that misses ends it with false, so an unknown code never
// raises the not-exists sentence.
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
  // -1 excludes no line, as long as line ids are not negative, so a link to any subgroup of the
  // head is enough.
  return headId != 0 && OrGroupMemberExistsInGroup(db, headId, member, -1);
}

// Answers the SubGroup code of the link that the seek hits, not its description. Further links of
// the member in the same group are not looked at, and '' is returned when group, link or line is
// missing.
std::string ReturnORFirstSubGroupNameforMemberInGroup(TzvDefaultDatabase& db, int32_t groupType,
                                                      const std::string& group, const std::string& member) {
  const int32_t headId = ORGetGroup(db, groupType, group);
  if (headId == 0) return {};
  const std::string key = _BOff_(member);
  TzvTable& links = db.SharedTable(IDTABLEORGROUPLINK);
  if (!LookupExists(links, kLinkByHeadMember, {Variant(headId), Variant(key)}, false, {"", 0}, key)) return {};
  return ORGetSubGroup(db, IntOf(links, "LineId"));
}

// The result is a flat list of pairs, group code and then subgroup code, two entries for each link
// in index order. Three links of which the second names nothing give "A", "a1", "", "", "C", "c1".
std::vector<std::string> ReturnORGroupName(TzvDefaultDatabase& db, const std::string& number) {
  std::vector<std::string> names;
  const std::string key = _BOff_(number);
  TzvTable& links = db.SharedTable(IDTABLEORGROUPLINK);
  TzvTable& heads = db.SharedTable(IDTABLEORGROUPHEAD);
  TzvTable& lines = db.SharedTable(IDTABLEORGROUPLINE);
  TzvTableState state(links);
  // Only the first index field is given, so the range spans the member's links in every group.
  state.Index(kLinkByMember).Range({Variant(key)}, {Variant(key)});
  for (links.First(); !links.Eof(); links.Next()) {
    const int32_t headId = IntOf(links, "HeadId");
    const int32_t lineId = IntOf(links, "LineId");
    std::string group, subGroup;
    // A link whose head group or subgroup is gone names nothing.
    const bool lineFound =
        LookupExists(lines, kLineByHead, {Variant(headId), Variant(lineId)}, false, {"", 0}, "");
    // Both seeks must hit before heads and lines are read. A head that allows several selections
    // is left blank as well, although its rows exist.
    if (lineFound && FindHead(db, headId) && !BoolOf(heads, "AllowMultiSelection")) {
      group = TextOf(heads, "Group");
      subGroup = TextOf(lines, "SubGroup");
    }
    // Pushed even when empty: the pair keeps the result's length at twice the number of links, so
    // callers can step through it by two.
    names.push_back(group);
    names.push_back(subGroup);
  }
  return names;
}

// One link to a line marked ManualMarkActiveUnactive is enough, whichever head it belongs to;
// links whose line is missing are passed over.
bool OrMemberIsInManualActiveUnactiveGroup(TzvDefaultDatabase& db, const std::string& member) {
  const std::string key = _BOff_(member);
  TzvTable& links = db.SharedTable(IDTABLEORGROUPLINK);
  TzvTable& lines = db.SharedTable(IDTABLEORGROUPLINE);
  TzvTableState state(links);
  state.Index(kLinkByMemberFirst).Range({Variant(key)}, {Variant(key)});
  for (links.First(); !links.Eof(); links.Next()) {
    // FindLine moves only the line table, so the range on the links stays intact and lines is on
    // the right row for the flag.
    if (FindLine(db, IntOf(links, "LineId")) && BoolOf(lines, "ManualMarkActiveUnactive")) return true;
  }
  return false;
}

bool MemberIsInGeGroupLine(TzvDefaultDatabase& db, const std::string& memberNumber) {
  // The lines are keyed by (GroupTypeRecordId, MemberNumber), with no key leading with the member:
  // one exact search per group type present, each type reached by a search past the one before,
  // costs two searches per group type however many lines there are.
  constexpr int kLineByTypeAndMember = 1;
  TzvTable& lines = db.SharedTable(IDTABLEGEDATALINES);
  TzvTableState state(lines);
  state.Index(kLineByTypeAndMember);
  // Held in 64 bits because the step below adds 1 to a group type: after the type 2147483647 a
  // 32-bit value would overflow, while here it passes the loop's limit and ends the loop.
  int64_t from = INT32_MIN;
  // With the types 3 and 9 present, the first search lands on 3 and (3, member) is tried; from
  // becomes 4, the search lands on 9 and (9, member) is tried; from becomes 10, the search runs
  // off the end and the answer is false.
  while (from <= INT32_MAX) {
    lines.FindNearest({Variant(static_cast<int32_t>(from)), Variant(std::string())}, true);
    if (lines.Eof()) return false;
    const int32_t groupType = IntOf(lines, "GroupTypeRecordId");
    // A miss may leave the table anywhere; the next round does not depend on the position, because
    // it searches again from the stored type.
    if (lines.Findkey({Variant(groupType), Variant(memberNumber)})) return true;
    from = static_cast<int64_t>(groupType) + 1;
  }
  return false;
}

// ---- Subgroups and links by their codes -------------------------------------------------------

bool ORSubGroupExists(TzvDefaultDatabase& db, int32_t headId, const std::string& subGroup, bool raiseIfNot) {
  TzvTable& lines = db.SharedTable(IDTABLEORGROUPLINE);
  // Caption and key have the same shape, both parts joined by a slash: head 12 and subgroup "A"
  // are reported as "12/A" under the two field labels.
  const std::string caption = LabelOf(lines, "HeadId") + "/" + LabelOf(lines, "SubGroup");
  return LookupExists(lines, kLineByCode, {Variant(headId), Variant(subGroup)}, raiseIfNot, {caption.c_str(), 0},
                      std::to_string(headId) + "/" + subGroup);
}

bool ORSubGroupExists(TzvDefaultDatabase& db, int32_t groupType, const std::string& group,
                      const std::string& subGroup, bool raiseIfNot) {
  // With raiseIfNot set, a missing group raises its own sentence here, before the subgroup is
  // considered. On a hit the head table supplies the id for the next seek.
  if (!ORGroupExists(db, groupType, group, raiseIfNot)) return false;
  TzvTable& heads = db.SharedTable(IDTABLEORGROUPHEAD);
  // Called with raiseIfNot false on purpose of the message: the inner overload would name the head
  // by its id, whereas the sentence below names the group by the code the caller passed.
  if (ORSubGroupExists(db, IntOf(heads, "RecordId"), subGroup, false)) return true;
  if (raiseIfNot) {
    const std::string caption = LabelOf(heads, "Group") + "/" + LabelOf(db.SharedTable(IDTABLEORGROUPLINE), "SubGroup");
    RaiseNotExists({caption.c_str(), 0}, group + "/" + subGroup);
  }
  return false;
}

bool ORSubGroupIsMembersAreGroup(TzvDefaultDatabase& db, int32_t lineId) {
  return IsORSubGroupForMemberGroups(db, lineId);
}

// Answers the line's SequenceNumber, with 0 for none, so a line numbered 0 counts as missing too.
// After a non-zero answer the head and line tables both stand on the rows found, which
// ORGrouplinkExists depends on.
double ORGrouplineExists(TzvDefaultDatabase& db, int32_t groupType, const std::string& group,
                         const std::string& subGroup, bool raiseIfNot) {
  if (!ORGroupExists(db, groupType, group, raiseIfNot)) return 0;
  TzvTable& heads = db.SharedTable(IDTABLEORGROUPHEAD);
  TzvTable& lines = db.SharedTable(IDTABLEORGROUPLINE);
  double sequence = 0;
  if (ORGrouplineExists(db, IntOf(heads, "RecordId"), subGroup)) sequence = IntOf(lines, "SequenceNumber");
  if (sequence == 0 && raiseIfNot) {
    const std::string caption = LabelOf(heads, "Group") + ":" + group + " " + LabelOf(lines, "SubGroup");
    RaiseNotExists({caption.c_str(), 0}, subGroup);
  }
  return sequence;
}

// Answers the link's SequenceNumber, 0 for none. raiseIfNot covers the link alone: a missing group
// or subgroup answers 0 without raising.
double ORGrouplinkExists(TzvDefaultDatabase& db, int32_t groupType, const std::string& group,
                         const std::string& subGroup, const std::string& member, bool raiseIfNot) {
  if (ORGrouplineExists(db, groupType, group, subGroup, false) == 0) return 0;
  // Head and line are still current from the call above, so no second seek is needed; a lookup
  // inserted between them could move these tables and change both ids.
  const int32_t headId = IntOf(db.SharedTable(IDTABLEORGROUPHEAD), "RecordId");
  const int32_t lineId = IntOf(db.SharedTable(IDTABLEORGROUPLINE), "LineId");
  TzvTable& links = db.SharedTable(IDTABLEORGROUPLINK);
  double sequence = 0;
  if (ORGrouplinkExists(db, headId, lineId, member)) sequence = IntOf(links, "SequenceNumber");
  if (sequence == 0 && raiseIfNot) {
    // The caption carries the path to the missing link. With group A, subgroup B and labels equal
    // to the field names it reads "Group:A SubGroup:B Member", followed by the member as the key.
    const std::string caption = LabelOf(db.SharedTable(IDTABLEORGROUPHEAD), "Group") + ":" + group + " " +
                                LabelOf(db.SharedTable(IDTABLEORGROUPLINE), "SubGroup") + ":" + subGroup + " " +
                                LabelOf(links, "Member");
    RaiseNotExists({caption.c_str(), 0}, member);
  }
  return sequence;
}

std::string ORGroupName(TzvDefaultDatabase& db, int32_t headId) {
  return LookupText(ORGroupExists(db, headId), db.SharedTable(IDTABLEORGROUPHEAD), "Description");
}

// Three overloads reach the same Description: by line id, by head id with subgroup code, and by
// group type with both codes. An integer argument alone is a line id, not a head id.
std::string ORSubGroupName(TzvDefaultDatabase& db, int32_t lineId) {
  return LookupText(ORSubGroupExists(db, lineId, false), db.SharedTable(IDTABLEORGROUPLINE), "Description");
}

std::string ORSubGroupName(TzvDefaultDatabase& db, int32_t headId, const std::string& subGroup) {
  return LookupText(ORGrouplineExists(db, headId, subGroup), db.SharedTable(IDTABLEORGROUPLINE), "Description");
}

std::string ORSubGroupName(TzvDefaultDatabase& db, int32_t groupType, const std::string& group,
                           const std::string& subGroup) {
  if (!ORGroupExists(db, groupType, group, false)) return {};
  // The group seek has just left the head table on its row, so its RecordId can be passed straight
  // on.
  return ORSubGroupName(db, IntOf(db.SharedTable(IDTABLEORGROUPHEAD), "RecordId"), subGroup);
}

std::string ORMemberName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(ORMemberExists(db, number, false), db.SharedTable(IDTABLEARCUSTOMERS), "Name");
}

std::string ORMemberEmail(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(ORMemberExists(db, number, false), db.SharedTable(IDTABLEARCUSTOMERS), "Email");
}

// ---- Dated histories ---------------------------------------------------------------------------

namespace {

// The key of a dated row in a not-exists sentence: "<member> [<date>]".
std::string DatedKey(const std::string& member, int32_t dateFrom) {
  // The date is formatted for display; this text goes only into the message, never into a seek.
  return member + " [" + FormattedDate(dateFrom) + "]";
}

// The RecordId of the row of (Member, DateFrom) on index 1, 0 on a miss.
int32_t DatedRow(TzvTable& table, const std::string& member, int32_t dateFrom, bool raiseIfNot,
                 const TzvLookupCaption& caption) {
  if (!LookupExists(table, 1, {Variant(member), Variant(dateFrom)}, raiseIfNot, caption, DatedKey(member, dateFrom)))
    return 0;
  // The row stays current after the return, which ORMemCareerExists uses to walk on from it. Since
  // 0 means a miss, callers compare the id and not a bool.
  return IntOf(table, "RecordId");
}

bool SameText(TzvTable& table, const char* field, const std::string& value) {
  // StringMin is taken as a comparison that gives 0 for equal texts. Both sides pass through
  // _BOff_ first, so they are compared in the same form.
  return StringMin(_BOff_(TextOf(table, field)), _BOff_(value)) == 0;
}

}  // namespace

int32_t ORMemCareerExists(TzvDefaultDatabase& db, const std::string& member, int32_t dateFrom,
                          const std::string& company, const std::string& workplace, bool raiseIfNot) {
  TzvTable& careers = db.SharedTable(IDTABLEORMEMCAREER);
  // Several careers may share member and start date, so the seek only finds where to begin. The
  // walk then looks for the company and workplace: with rows for companies A and B on that date,
  // asking for B passes the first and answers the second's RecordId.
  if (DatedRow(careers, member, dateFrom, false, {"", 0}) != 0) {
    for (; !careers.Eof(); careers.Next()) {
      // No range is set, so this test is what ends the walk; without it the loop would run on
      // through later dates and other members.
      if (!SameText(careers, "Member", member) || IntOf(careers, "DateFrom") != dateFrom) break;
      if (SameText(careers, "Company", company) && SameText(careers, "Workplace", workplace))
        return IntOf(careers, "RecordId");
    }
  }
  // Also reached when the date exists but no row has that company and workplace; the sentence
  // still names just member and date.
  if (raiseIfNot) RaiseNotExists({"Vinnuferill", 3022727}, DatedKey(member, dateFrom));
  return 0;
}

int32_t ORMemberShipExists(TzvDefaultDatabase& db, const std::string& member, int32_t dateFrom, bool raiseIfNot) {
  return DatedRow(db.SharedTable(IDTABLEORMEMBERSHIP), member, dateFrom, raiseIfNot, {"Aðildarsaga", 3022728});
}

// Goes the opposite way to the overload above: from a membership number, on index 6, to the member
// that holds it, '' when there is none.
std::string ORMemberShipExists(TzvDefaultDatabase& db, const std::string& membershipNumber) {
  TzvTable& t = db.SharedTable(IDTABLEORMEMBERSHIP);
  return LookupText(LookupExists(t, 6, membershipNumber, false, {"", 0}), t, "Member");
}

// Two membership types count as an application, so callers should ask this function instead of
// comparing with one of them.
bool IsMembershipApplicationType(int32_t membershipType) {
  return membershipType == _cbORMemberShipTypeApplication ||
         membershipType == kMembershipTypeApplicationFirstWritten;
}

bool ORMemberShipApplicationExists(TzvDefaultDatabase& db, int32_t applicationNumber) {
  TzvTable& t = db.SharedTable(IDTABLEORMEMBERSHIP);
  // An application number alone is not enough: the row found must also be of an application type.
  // Only the row the seek hits is examined.
  return LookupExists(t, 8, applicationNumber, false, {"", 0}) && IsMembershipApplicationType(IntOf(t, "MembershipType"));
}

int32_t ORMemberMovementsExists(TzvDefaultDatabase& db, const std::string& member, int32_t dateFrom,
                                bool raiseIfNot) {
  TzvTable& t = db.SharedTable(IDTABLEORMEMBERMOVEMENTS);
  const std::string caption = t.DisplayName();
  return DatedRow(t, member, dateFrom, raiseIfNot, {caption.c_str(), 0});
}

int32_t ORMemEducationExists(TzvDefaultDatabase& db, const std::string& member, int32_t dateFrom, bool raiseIfNot) {
  return DatedRow(db.SharedTable(IDTABLEORMEMEDUCATION), member, dateFrom, raiseIfNot, {"Menntunarferill", 3022729});
}

bool ORMemberApplicationGroupExists(TzvDefaultDatabase& db, const std::string& applicationGroup) {
  TzvTable& t = db.SharedTable(IDTABLEORMEMBERAPPLICATIONGROUP);
  // The texts are made active before the seek, so they already are when the record is fetched. A
  // field the table lacks is skipped, and the fields stay active on the shared table afterwards.
  for (const char* text : {"AcceptText", "DenialText", "AddToMemoText"})
    if (TzvField* f = t.FieldByNameZv(text)) f->SetActive(true);
  return LookupExists(t, 1, applicationGroup, false, {"", 0});
}

bool OrMemberApplicationGroupHasTitle(TzvDefaultDatabase& db, const std::string& applicationGroup) {
  TzvTable& t = db.SharedTable(IDTABLEORMEMBERAPPLICATIONGROUP);
  // True only for a group that exists, is not itself a job title application and has a non-empty
  // JobTitle; the seek comes first so that both fields are read from the right row.
  return LookupExists(t, 1, applicationGroup, false, {"", 0}) && !BoolOf(t, "IsJobTitleApplication") &&
         StringMin(TextOf(t, "JobTitle"), "") != 0;
}

// ---- Meetings ----------------------------------------------------------------------------------

bool ORMeetingExists(TzvDefaultDatabase& db, int32_t meetingNumber) {
  return LookupExists(db.SharedTable(IDTABLEORMEETINGHEAD), 1, meetingNumber, false, {"", 0});
}

bool ORMeetingApplicationExistsInHead(TzvDefaultDatabase& db, int32_t applicationNumber, int32_t headId) {
  // The head id leads the key, so the same application in another meeting does not count.
  return LookupExists(db.SharedTable(IDTABLEORMEETINGLINE), 3, {Variant(headId), Variant(applicationNumber)}, false,
                      {"", 0}, "");
}

bool ORMeetingPersonExistsInHead(TzvDefaultDatabase& db, const std::string& ssNumber, int32_t headId) {
  return LookupExists(db.SharedTable(IDTABLEORMEETINGPERSON), 3, {Variant(headId), Variant(ssNumber)}, false,
                      {"", 0}, "");
}

// ---- Fees --------------------------------------------------------------------------------------

bool ORFeeTypeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEORFEETYPE), 1, number, raiseIfNot, {"Tegund gjalds", 3023341});
}

bool ORFeeHeadExists(TzvDefaultDatabase& db, const std::string& number) {
  return LookupExists(db.SharedTable(IDTABLEORFEEHEAD), 1, number, false, {"", 0});
}

bool ORMemberFeeSetupExists(TzvDefaultDatabase& db, const std::string& paymentMode, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEORMEMBERFEESETUP), 1, paymentMode, raiseIfNot,
                      {"Uppsetning greiðslumáta", 3024800});
}

int32_t ORMemberFeeExists(TzvDefaultDatabase& db, const std::string& member, int32_t dateFrom, bool raiseIfNot) {
  return DatedRow(db.SharedTable(IDTABLEORMEMBERFEE), member, dateFrom, raiseIfNot, {"Greisluskrá", 3023342});
}

// The fee register's index 14 is its batch key.
bool ORMemberFeeOfBatchKeyExists(TzvDefaultDatabase& db, int32_t batchKey) {
  return LookupExists(db.SharedTable(IDTABLEORMEMBERFEE), 14, batchKey, false, {"", 0});
}

// Finds the member's latest fee row, starting no earlier than dateFrom, that is valid today, and
// answers its RecordId or 0. Unlike ORMemberFeeExists, it needs no row that starts exactly on
// dateFrom.
int32_t ORMemberFeeValidExists(TzvDefaultDatabase& db, const std::string& member, int32_t dateFrom,
                               bool raiseIfNot) {
  TzvTable& fees = db.SharedTable(IDTABLEORMEMBERFEE);
  const int32_t today = static_cast<int32_t>(MachineDate());
  fees.SetIndexNumber(1);
  // The start gives member and date, the end only the member, so no upper date is set.
  fees.SetRange({Variant(member), Variant(dateFrom)}, {Variant(member)});
  fees.First();
  if (!fees.Eof()) {
    // Walks backwards so that the row last in the index, the one with the latest start, wins when
    // several are valid.
    for (fees.Last(); !fees.Bof(); fees.Prior()) {
      const int32_t dateTo = IntOf(fees, "DateTo");
      // DateTo 0 means an open end, and a row ending today no longer counts. If the newest row is
      // disabled, the next ends today and the third has DateTo 0, the third is answered.
      if (!BoolOf(fees, "IsDisabled") && (dateTo == 0 || dateTo > today)) return IntOf(fees, "RecordId");
    }
  }
  if (raiseIfNot) RaiseNotExists({"Greisluskrá", 3023342}, DatedKey(member, dateFrom));
  return 0;
}

std::string ORFeeTypeName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(ORFeeTypeExists(db, number, false), db.SharedTable(IDTABLEORFEETYPE), "Description");
}

std::string ORFeeHeadName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(ORFeeHeadExists(db, number), db.SharedTable(IDTABLEORFEEHEAD), "Name");
}

// ---- Elections ---------------------------------------------------------------------------------

namespace {
// A number string as an integer; a fraction is no integer and raises the conversion's error.
int32_t WholeNumber(const std::string& text) {
  const std::string t = _BOff_(text);
  size_t used = 0;
  int32_t value = 0;
  try {
    // stoi stops at the first character that is no digit and reports how far it came: "12" uses 2
    // of 2 characters and passes, "12.5" uses 2 of 4 and is refused below. Empty text and numbers
    // beyond 32 bits make it throw, and end in the same error.
    value = std::stoi(t, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != t.size()) throw Exception("'" + text + "' er ekki heil tala");
  return value;
}
}  // namespace

bool ORElectionBallotExists(TzvDefaultDatabase& db, int32_t number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEORELECTIONBALLOT), 0, number, raiseIfNot, {"Kosning", 3038399});
}

bool ORElectionBallotExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  // A text that is no number is a plain miss and is never converted. One that passes
  // IsNumberString but is not whole raises from WholeNumber, even when raiseIfNot is false. The
  // inner lookup stays quiet so that the sentence below can show the text as it was given.
  const bool found = IsNumberString(number) && ORElectionBallotExists(db, WholeNumber(number), false);
  if (!found && raiseIfNot) RaiseNotExists({"Kosning", 3038974}, number);
  return found;
}

bool ORElectionHeadExists(TzvDefaultDatabase& db, int32_t number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEORELECTIONHEAD), 0, number, raiseIfNot, {"Kosningaliður", 3039070});
}

bool ORElectionVoterExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  // The type leads the key, so only voters registered as members are found, not another type with
  // the same number.
  return LookupExists(db.SharedTable(IDTABLEORELECTIONVOTER), 2, {Variant(_cbCRMLTMember), Variant(number)},
                      raiseIfNot, {"Kjósandi", 3039182}, number);
}

bool ORElectionVoterExistsInBallot(TzvDefaultDatabase& db, const std::string& number, const std::string& ballotId,
                                   bool raiseIfNot) {
  // Index 3 adds the ballot to the same key, which narrows the answer to one election; the message
  // joins number and ballot, as in "1001/7".
  return LookupExists(db.SharedTable(IDTABLEORELECTIONVOTER), 3,
                      {Variant(_cbCRMLTMember), Variant(number), Variant(ballotId)}, raiseIfNot,
                      {"Kjósandi / kosning", 3039183}, number + "/" + ballotId);
}

// ---- Education registers and work organisations --------------------------------------------------

bool ORInstitutionExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEORINSTIT), 1, number, raiseIfNot, {"Skóli/Stofnun", 3023313});
}

bool ORCourseExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEORCOURSE), 1, number, raiseIfNot, {"Námskeið/Nám", 3023314});
}

bool ORWorkOrganisationExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEORWORKORGANISATION), 1, number, raiseIfNot, {"Fagfélag", 3023315});
}

bool ORGraduationExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEORGRADUA), 1, number, raiseIfNot, {"Útskrift/próf", 3023316});
}

// Institutions and work organisations keep their name in Name, courses and graduations in
// Description, so the four functions here differ in more than the table.
std::string ORInstitutionName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(ORInstitutionExists(db, number, false), db.SharedTable(IDTABLEORINSTIT), "Name");
}

std::string ORCourseName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(ORCourseExists(db, number, false), db.SharedTable(IDTABLEORCOURSE), "Description");
}

std::string ORWorkOrganisationName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(ORWorkOrganisationExists(db, number, false), db.SharedTable(IDTABLEORWORKORGANISATION), "Name");
}

std::string ORGraduationName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(ORGraduationExists(db, number, false), db.SharedTable(IDTABLEORGRADUA), "Description");
}

// ---- Meal-subscription data --------------------------------------------------------------------

bool MemberGroupTypeExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot) {
  // Index 0 takes the record id here and in MemberGroupExists, so both expect an id, not a code a
  // user typed.
  return LookupExists(db.SharedTable(IDTABLEMEGROUPTYPE), 0, recordId, raiseIfNot, {"Hópar", 3021416});
}

bool MemberGroupExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEMEGROUPDATAHEAD), 0, recordId, raiseIfNot, {"Hópaflokkar", 3021417});
}

bool MemberNoDateExists(TzvDefaultDatabase& db, int32_t noDate, int32_t groupType, int32_t group, bool raiseIfNot) {
  // All three values must match: the same day stored for another group is a miss. The message
  // shows the day alone, as its stored integer and not as a formatted date.
  return LookupExists(db.SharedTable(IDTABLEMENODATE), 1, {Variant(noDate), Variant(groupType), Variant(group)},
                      raiseIfNot, {"Frídagur", 3021645}, std::to_string(noDate));
}

bool MeAllergyExists(TzvDefaultDatabase& db, const std::string& member, bool raiseIfNot) {
  const bool found =
      LookupRangeExists(db.SharedTable(IDTABLEMEALLERG), 1, {Variant(member)}, {Variant(member)}, false);
  // Raises a fixed sentence of its own, without caption or key, so the message does not name the
  // member.
  if (!found && raiseIfNot) throw Exception("Villa við sérfæði");
  return found;
}

}  // namespace zv
