// Lookups of association membership. Members are rows of the customer file, so each seeks
// through the facade's shared customer table and leaves it on the row found.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

class TzvDefaultDatabase;

// Whether the customer file holds that member number (index 1), whatever the record type. A miss
// raises 'Félagi "<number>" er ekki til.' when raiseIfNot is set.
bool ORMemberExists(TzvDefaultDatabase& db, const std::string& member, bool raiseIfNot);
// Whether the persons register holds the relative (person type 8, index 1), leaving the shared
// persons table on it. A miss raises 'Aðstandandi "<number>" er ekki til.' when raiseIfNot is set.
bool ORRelativeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// The relative's FullName; '' when there is none.
std::string ORRelativeName(TzvDefaultDatabase& db, const std::string& number);

// Head groups, subgroups and group links of the two-level grouping (the facade's shared head,
// subgroup and link tables). Each leaves its table on the record found, as callers that read
// further fields rely on.

// Whether a head group of that group type has the code (head index 1). A miss raises
// '<Group label> "<group>" er ekki til.' when raiseIfNot is set.
bool ORGroupExists(TzvDefaultDatabase& db, int32_t groupType, const std::string& group, bool raiseIfNot);
// Whether a head group has that record id (head index 0); never raises.
bool ORGroupExists(TzvDefaultDatabase& db, int32_t headId);
// Whether a subgroup has that line id (subgroup index 1). A miss raises the not-exists sentence
// under the label of LineId when raiseIfNot is set.
bool ORSubGroupExists(TzvDefaultDatabase& db, int32_t lineId, bool raiseIfNot);
// The head group's Description; '' when there is none.
std::string ORGroupName(TzvDefaultDatabase& db, int32_t groupType, const std::string& group);
// The code (Group) of the head group with that record id; '' when there is none.
std::string ORGroup(TzvDefaultDatabase& db, int32_t headId);
// The code (SubGroup) of the subgroup with that line id; '' when there is none.
std::string ORSubGroup(TzvDefaultDatabase& db, int32_t lineId);

// The member group whose subgroups the member columns list: setting string 24755 for number 1,
// 24756 for any other.
std::string ORSubgroupsFromGroupInMember(TzvDefaultDatabase& db, int32_t number);
// The member's subgroups in a head group of group type 11: the code given, else setting string
// 24728. Each link of the member in that head group (link index 3) adds its subgroup's
// Description (showDescription) or SubGroup, in link order, to the list, which is emptied first.
// A missing head group (or none named) leaves the list as it was. The link table's range is
// cancelled however it ends.
void OrMembershipSubGroupsFromSetup(TzvDefaultDatabase& db, const std::string& member,
                                    std::vector<std::string>& list, bool showDescription,
                                    const std::string& headGroup);

// Whether the subgroup code exists under the head group (subgroup index 2), leaving the shared
// subgroup table on it.
bool ORGrouplineExists(TzvDefaultDatabase& db, int32_t headId, const std::string& subGroup);
// The same under the head group of that group type and code.
bool ORGrouplineExists(TzvDefaultDatabase& db, int32_t groupType, const std::string& group,
                       const std::string& subGroup);
// Whether the key is linked in that subgroup of that head group (link index 2), leaving the shared
// link table on the link.
bool ORGrouplinkExists(TzvDefaultDatabase& db, int32_t headId, int32_t lineId, const std::string& member);
// Whether the key exists in the register of the group type (0 prospects, 1 customers, 2
// supporters, 3 employees, 4 vendors, 7 beneficiaries, 11 members, 12 items or, with
// membersAreGroup, item groups); checked says whether the group type has a register at all.
bool ORRecordExistsInRegister(TzvDefaultDatabase& db, int32_t groupType, const std::string& key,
                              bool membersAreGroup, bool& checked);

// The head group's code by record id, '' when missing; its record id by group type and code, 0
// when missing.
std::string ORGetGroup(TzvDefaultDatabase& db, int32_t headId);
int32_t ORGetGroup(TzvDefaultDatabase& db, int32_t groupType, const std::string& group);
// The head group's GroupType, -1 when missing.
int32_t ORGetGroupType(TzvDefaultDatabase& db, int32_t headId);
// The head group's AllowMultiSelection / IsSubScriptionGroup, false when missing.
bool ORGroupAllowMultiSelection(TzvDefaultDatabase& db, int32_t headId);
bool ORGroupIsSubScriptionGroup(TzvDefaultDatabase& db, int32_t headId);
// The subgroup's code by line id, '' when missing; its line id by head and code, 0 when missing.
std::string ORGetSubGroup(TzvDefaultDatabase& db, int32_t lineId);
int32_t ORGetSubGroup(TzvDefaultDatabase& db, int32_t headId, const std::string& subGroup);
// The subgroup's MembersAreGroup, false when missing.
bool IsORSubGroupForMemberGroups(TzvDefaultDatabase& db, int32_t lineId);
// Whether the key has a link in the head group in a subgroup other than doNotCheckSubGroupId (-1:
// any subgroup).
bool OrGroupMemberExistsInGroup(TzvDefaultDatabase& db, int32_t headId, const std::string& member,
                                int32_t doNotCheckSubGroupId);
// Whether the key is linked in that subgroup (or, without one, anywhere) of the head group of that
// group type and code.
bool ORMemberInGroup(TzvDefaultDatabase& db, int32_t groupType, const std::string& member,
                     const std::string& group, const std::string& subGroup);
bool ORMemberInGroup(TzvDefaultDatabase& db, int32_t groupType, const std::string& member,
                     const std::string& group);
// The subgroup code of the key's first link in the head group, '' when none.
std::string ReturnORFirstSubGroupNameforMemberInGroup(TzvDefaultDatabase& db, int32_t groupType,
                                                      const std::string& group, const std::string& member);
// Two texts per link of the key (link index 5, in index order): the group and subgroup codes of a
// link in a head group that allows one registration only; two empty texts for a link in a head
// group that allows several, and for a link whose head group or subgroup is missing.
std::vector<std::string> ReturnORGroupName(TzvDefaultDatabase& db, const std::string& number);
// Whether one of the member's links lies in a subgroup marked ManualMarkActiveUnactive.
bool OrMemberIsInManualActiveUnactiveGroup(TzvDefaultDatabase& db, const std::string& member);

}  // namespace zv
