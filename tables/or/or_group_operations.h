// The database's operations on the two-level grouping that change it: deleting head groups and
// links, adding many records to a subgroup at once (from a list or from a company's members), and
// copying or moving links between subgroups. Each but OrMemberMoveToGroupLink runs in one
// transaction: an error rolls the whole call back and is raised again. The lookups are in
// lookups/member_lookups.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zv {

class TzvDatabase;
class TzvDefaultDatabase;
class TzvTable;

// Called with the table being walked and 1, once per record, by the bulk adds.
using TORGroupProgress = std::function<void(TzvTable&, int)>;

// Deletes the head group with its subgroups, links and memos.
void OrGroupDelete(TzvDefaultDatabase& db, int32_t headId);
// Deletes the record's links (link index 5) whose head group is of the group type or is missing,
// each through the link's own delete, on yourDatabase (null: the facade).
void DeleteORGroupLink(TzvDefaultDatabase& db, int32_t groupType, const std::string& number,
                       TzvDatabase* yourDatabase = nullptr);
// The same for a record that is itself being deleted: its links are neither stamped nor logged.
void DeleteGroupLinksOfDeletedRecord(TzvDefaultDatabase& db, int32_t groupType, const std::string& number,
                                     TzvDatabase* yourDatabase);
// Deletes the member's links in the head group of that type and code; nothing when it is missing.
void DeleteORGroupLink(TzvDefaultDatabase& db, int32_t groupType, const std::string& groupId,
                       const std::string& memberNumber, TzvDatabase* yourDatabase);
// Deletes every link of the subgroup, when it exists.
void DeleteAllORGroupLink(TzvDefaultDatabase& db, int32_t groupType, const std::string& group,
                          const std::string& subGroup);

// Links the keys of the list into the subgroup of the head group, both made when missing. Each
// entry is "key;subgroup;description" when no subgroup is named (an empty subgroup is "IMPORT"),
// else "key;description". With checkExists a key missing from the group type's register is
// skipped (a group type without a register raises). A key already in the subgroup is not linked
// again; in a head group that allows one registration the key leaves its other subgroups.
// Answers the number of links added.
int32_t OrAddMembersToGroup(TzvDefaultDatabase& db, const std::vector<std::string>& list, int32_t groupType,
                            const std::string& group, const std::string& subGroup, const std::string& groupDescription,
                            const std::string& subGroupDescription, const TORGroupProgress& progress,
                            bool checkExists);
int32_t OrAddMemberToGroup(TzvDefaultDatabase& db, int32_t groupType, const std::string& key,
                           const std::string& group, const std::string& subGroup,
                           const std::string& groupDescription, const std::string& subGroupDescription);
// Links the members of the company (the open one when empty; nothing when it does not exist) into
// the member subgroup: state 0 the unblocked, 1 the blocked, any other all; each link described
// "Virkur" or "Óvirkur". With deleteAllInGroupFirst the subgroup is emptied first.
void ORAddMembersToGroupFromCompany(TzvDefaultDatabase& db, const std::string& company, const std::string& group,
                                    const std::string& subGroup, const std::string& groupDescription,
                                    const std::string& subGroupDescription, int32_t state,
                                    bool deleteAllInGroupFirst, const TORGroupProgress& progress);
// Copies (or, with deleteSource, moves) the links of the ids into the target subgroup; a link the
// target already holds is skipped. Members' copies and moves are logged.
void OrGroupLinkMoveFromOneToAnother(TzvDefaultDatabase& db, int32_t groupType, int32_t targetHeadId,
                                     int32_t targetLineId, const std::vector<int32_t>& linkIds, bool deleteSource);
// Links the customer-file records of the record ids into the target subgroup, each validated;
// without a transaction of its own, so a refusal keeps the links already made.
void OrMemberMoveToGroupLink(TzvDefaultDatabase& db, int32_t groupType, int32_t targetHeadId, int32_t targetLineId,
                             const std::vector<int32_t>& recordIds);

}  // namespace zv
