// Lookups of association membership. Members are rows of the customer file, so each seeks
// through the facade's shared customer table and leaves it on the row found.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

class TzvDefaultDatabase;

// A member number's width in the records that name a member: the number right-justified in it.
inline constexpr int kMemberNumberFieldWidth = 12;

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
// Whether the head group has a subgroup of that code (subgroup index 2). A miss raises the
// not-exists sentence under the labels of HeadId and SubGroup, quoting "<headId>/<subgroup>".
bool ORSubGroupExists(TzvDefaultDatabase& db, int32_t headId, const std::string& subGroup, bool raiseIfNot);
// The same under the head group of that group type and code. A missing head group raises its own
// sentence; a missing subgroup raises under the labels of Group and SubGroup, quoting
// "<group>/<subgroup>".
bool ORSubGroupExists(TzvDefaultDatabase& db, int32_t groupType, const std::string& group,
                      const std::string& subGroup, bool raiseIfNot);
// The subgroup's MembersAreGroup, false when missing.
bool ORSubGroupIsMembersAreGroup(TzvDefaultDatabase& db, int32_t lineId);
// The head group's Description; '' when there is none.
std::string ORGroupName(TzvDefaultDatabase& db, int32_t groupType, const std::string& group);
std::string ORGroupName(TzvDefaultDatabase& db, int32_t headId);
// The subgroup's Description by line id, by head group and code, or by the head group's group type
// and code and its own code; '' when there is none.
std::string ORSubGroupName(TzvDefaultDatabase& db, int32_t lineId);
std::string ORSubGroupName(TzvDefaultDatabase& db, int32_t headId, const std::string& subGroup);
std::string ORSubGroupName(TzvDefaultDatabase& db, int32_t groupType, const std::string& group,
                           const std::string& subGroup);
// The code (Group) of the head group with that record id; '' when there is none.
std::string ORGroup(TzvDefaultDatabase& db, int32_t headId);
// The code (SubGroup) of the subgroup with that line id; '' when there is none.
std::string ORSubGroup(TzvDefaultDatabase& db, int32_t lineId);

// The member's Name and Email from the customer file; '' when he is missing.
std::string ORMemberName(TzvDefaultDatabase& db, const std::string& number);
std::string ORMemberEmail(TzvDefaultDatabase& db, const std::string& number);

// ---- Dated member histories and applications. The Exists members that answer an Integer give
// the RecordId of the row found and 0 on a miss; their not-exists sentence quotes "<member>
// [<date>]".

// The member's career from that date at that company and workplace: the first row of (Member,
// DateFrom) whose Company and Workplace match.
int32_t ORMemCareerExists(TzvDefaultDatabase& db, const std::string& member, int32_t dateFrom,
                          const std::string& company, const std::string& workplace, bool raiseIfNot);
int32_t ORMemberShipExists(TzvDefaultDatabase& db, const std::string& member, int32_t dateFrom, bool raiseIfNot);
// The Member of the membership of that membership number, '' when none.
std::string ORMemberShipExists(TzvDefaultDatabase& db, const std::string& membershipNumber);
// The MembershipType the application rules were first written with: rows stored with it stay
// applications, though the field offers "Umsókn" (_cbORMemberShipTypeApplication) alone.
inline constexpr int32_t kMembershipTypeApplicationFirstWritten = 16;
// Whether a membership period of this MembershipType is an application: the kind "Umsókn" (5)
// that the field offers and the data holds, or kMembershipTypeApplicationFirstWritten.
bool IsMembershipApplicationType(int32_t membershipType);
// Whether the application number belongs to a membership row that is an application
// (IsMembershipApplicationType).
bool ORMemberShipApplicationExists(TzvDefaultDatabase& db, int32_t applicationNumber);
int32_t ORMemberMovementsExists(TzvDefaultDatabase& db, const std::string& member, int32_t dateFrom,
                                bool raiseIfNot);
int32_t ORMemEducationExists(TzvDefaultDatabase& db, const std::string& member, int32_t dateFrom, bool raiseIfNot);
// Whether the application group exists; the shared table then carries its letter texts.
bool ORMemberApplicationGroupExists(TzvDefaultDatabase& db, const std::string& applicationGroup);
// Whether the application group exists, is no job-title application and names a job title.
bool OrMemberApplicationGroupHasTitle(TzvDefaultDatabase& db, const std::string& applicationGroup);

// ---- Meetings; none raises.
bool ORMeetingExists(TzvDefaultDatabase& db, int32_t meetingNumber);
bool ORMeetingApplicationExistsInHead(TzvDefaultDatabase& db, int32_t applicationNumber, int32_t headId);
bool ORMeetingPersonExistsInHead(TzvDefaultDatabase& db, const std::string& ssNumber, int32_t headId);

// ---- Fees.
bool ORFeeTypeExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool ORFeeHeadExists(TzvDefaultDatabase& db, const std::string& number);
bool ORMemberFeeSetupExists(TzvDefaultDatabase& db, const std::string& paymentMode, bool raiseIfNot);
int32_t ORMemberFeeExists(TzvDefaultDatabase& db, const std::string& member, int32_t dateFrom, bool raiseIfNot);
// Whether a fee has the batch key (a fee charge names its fee by it); positions the shared fee table.
bool ORMemberFeeOfBatchKeyExists(TzvDefaultDatabase& db, int32_t batchKey);
// The member's valid fee from that date on: walking his fees of DateFrom or later backwards, the
// first that is not disabled and has no end or ends after today. The shared fee table keeps that
// range until its next key search.
int32_t ORMemberFeeValidExists(TzvDefaultDatabase& db, const std::string& member, int32_t dateFrom,
                               bool raiseIfNot);
std::string ORFeeTypeName(TzvDefaultDatabase& db, const std::string& number);
std::string ORFeeHeadName(TzvDefaultDatabase& db, const std::string& number);

// ---- Elections. Voters are looked up as voter type 11 (members).
bool ORElectionBallotExists(TzvDefaultDatabase& db, int32_t number, bool raiseIfNot);
// By a text: only a number string is searched; anything else is a miss, quoted as given.
bool ORElectionBallotExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool ORElectionHeadExists(TzvDefaultDatabase& db, int32_t number, bool raiseIfNot);
bool ORElectionVoterExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool ORElectionVoterExistsInBallot(TzvDefaultDatabase& db, const std::string& number, const std::string& ballotId,
                                   bool raiseIfNot);

// ---- Education registers and work organisations, each by its code.
bool ORInstitutionExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool ORCourseExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool ORWorkOrganisationExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool ORGraduationExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
std::string ORInstitutionName(TzvDefaultDatabase& db, const std::string& number);
std::string ORCourseName(TzvDefaultDatabase& db, const std::string& number);
std::string ORWorkOrganisationName(TzvDefaultDatabase& db, const std::string& number);
std::string ORGraduationName(TzvDefaultDatabase& db, const std::string& number);

// ---- Meal-subscription data.
bool MemberGroupTypeExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot);
bool MemberGroupExists(TzvDefaultDatabase& db, int32_t recordId, bool raiseIfNot);
// Whether the day is without service for that group; a miss quotes the packed date's digits.
bool MemberNoDateExists(TzvDefaultDatabase& db, int32_t noDate, int32_t groupType, int32_t group, bool raiseIfNot);
// Whether the member has an allergy row; a miss raises "Villa við sérfæði" when raiseIfNot is set.
// Leaves no range behind.
bool MeAllergyExists(TzvDefaultDatabase& db, const std::string& member, bool raiseIfNot);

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
// The SequenceNumber of the subgroup of that code under the head group of that group type and
// code, 0 when either is missing (a subgroup of sequence number 0 counts as missing). A missing
// head group raises its own sentence, a missing subgroup '<Group label>:<group> <SubGroup label>
// "<subgroup>" er ekki til.', when raiseIfNot is set.
double ORGrouplineExists(TzvDefaultDatabase& db, int32_t groupType, const std::string& group,
                         const std::string& subGroup, bool raiseIfNot);
// The SequenceNumber of the key's link in that subgroup, 0 when it is missing. A missing head group
// or subgroup gives 0 and never raises; a missing link raises '<Group label>:<group> <SubGroup
// label>:<subgroup> <Member label> "<member>" er ekki til.' when raiseIfNot is set.
double ORGrouplinkExists(TzvDefaultDatabase& db, int32_t groupType, const std::string& group,
                         const std::string& subGroup, const std::string& member, bool raiseIfNot);
// Whether the key is linked in that subgroup of that head group (link index 2), leaving the shared
// link table on the link.
bool ORGrouplinkExists(TzvDefaultDatabase& db, int32_t headId, int32_t lineId, const std::string& member);
// Whether the member number has a line in any data group (the data-group lines, of every group
// type), leaving the shared line table where the search ended.
bool MemberIsInGeGroupLine(TzvDefaultDatabase& db, const std::string& memberNumber);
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
