// The dated group logs of members (head groups of group type 11 named by company settings, a
// subgroup per day or month), the career and membership a remittance journal reports, the
// member-system switches of the company, and whether a user may log in.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// Links a member a dues journal names: a new member into the new-members log (setting 24725,
// subgroup subGroup, "<year>-<month name>" when empty); with a membership, a member who is not yet
// in its subgroup of the union head group (setting 24728) into the union-change log (setting
// 24734), and into the union's subgroup unless setting 24744 keeps existing members out. Nothing
// in a booking centre. One transaction.
void ORLoggMemberToGroupFromSetup(TzvDefaultDatabase& db, const std::string& number, std::string subGroup,
                                  const std::string& membership, bool isNewMember, const std::string& newSubGroupDesc,
                                  const std::string& newMemberDesc);
// Links the member into the subgroup (made with its description, "<year> <month name>" when
// empty) of the head group of that type and code (made with its description); with
// deleteFromOtherSubGroups and a head group allowing one registration, his links in its other
// subgroups go. Nothing but an empty transaction for an empty group code.
void ORLoggMemberToGroup(TzvDefaultDatabase& db, int32_t groupType, const std::string& member,
                         const std::string& group, std::string subGroup, const std::string& groupDescription,
                         const std::string& subGroupDescription, const std::string& linkDescription,
                         bool deleteFromOtherSubGroups);
// Logs a reported employment through the database's career-history manager; answers how many
// careers were written, 0 when the member's open career at that workplace started earlier or a
// stored career covers the report. A job title code is kept as the career's job title.
int ORLoggMemberCareer(TzvDefaultDatabase& db, const std::string& number, const std::string& company,
                       const std::string& workplace, const std::string& jobTitleCode, int32_t dateFrom, int32_t dateTo,
                       double workPercentage, const std::string& membershipCompany,
                       const std::string& workPlaceDivision);
// Logs a reported membership through the database's membership-period manager, unless the member
// has an open membership.
void ORLoggMemberMemberShip(TzvDefaultDatabase& db, const std::string& number, int32_t dateFrom, int32_t dateTo,
                            const std::string& membershipCompany);

// Member-system switches of the company.
bool UseMembershipCompanyForBooking(TzvDefaultDatabase& db);      // as CompanyIsBookingCenter
bool CompanyIsLinkToBookingCenter(TzvDefaultDatabase& db);        // setting 24767 is 1
bool CheckMembersSIDNumberinInput(TzvDefaultDatabase& db);        // setting 24878 is 1
std::string ORMembershipCompanyGroupHead(TzvDefaultDatabase& db);  // setting 24728

// Whether the user may log in to the system: no login row of his for it, or one that no other
// connection holds.
bool IsOkToLogIn(TzvDefaultDatabase& db, int32_t theRecordType, const std::string& theUserId,
                 const std::string& theSystem);

}  // namespace zv
