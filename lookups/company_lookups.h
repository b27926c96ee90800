// Existence lookups of companies: in the installation's company register and as a company's own
// record. Each seeks through the facade's shared table object and leaves it on the row found.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// Whether the register holds the company (index 1). An empty id answers false without a seek.
// A missing company raises zv::Exception with the not-exists text when raiseIfMissing is set.
bool CompanyExists(TzvDefaultDatabase& db, const std::string& companyId, bool raiseIfMissing);

// Whether the company's own record (in the folder of the database's company) is there, by its
// company id; otherwise as CompanyExists.
bool GeCompanyExists(TzvDefaultDatabase& db, const std::string& companyId, bool raiseIfMissing);

// Whether the user register holds the user (index 1); as CompanyExists.
bool UserExists(TzvDefaultDatabase& db, const std::string& userId, bool raiseIfMissing);

// Whether a company of the register has that identity number (index 4, which stays selected with
// the register standing on the company found); as CompanyExists.
bool CompanyBySSNumberExists(TzvDefaultDatabase& db, const std::string& ssNumber, bool raiseIfMissing);
// Whether a user has that external id (index 4); as UserExists.
bool UserByExternalIdExists(TzvDefaultDatabase& db, const std::string& externalId, bool raiseIfMissing);

// Whether the member company of that number exists (index 1); as CompanyExists.
bool MembershipCompanyExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing);

// The record id of a member company with that labour union number (index 4); 0 when none or
// when the number is blank.
int32_t MembershipLaborUnionNumberExists(TzvDefaultDatabase& db, const std::string& laborUnionNumber);
// The same by the number as an integer (its decimal digits); a miss raises 'Númer aðildarfélag
// "<number>" er ekki til.' when raiseIfMissing is set.
int32_t MembershipLaborUnionNumberExists(TzvDefaultDatabase& db, int32_t laborUnionNumber, bool raiseIfMissing);
// Whether a member company has that labour union number; as MembershipCompanyExists.
bool MembershipCompanyExists(TzvDefaultDatabase& db, int32_t laborUnionNumber, bool raiseIfMissing);
// The same search as MembershipCompanyExists by number, under its own caption (3022703).
bool MembershipExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing);
// The main company (MainCompanyId) of the member company when both it and that company exist, ''
// otherwise; either miss raises its own sentence when raiseIfMissing is set.
std::string MembershipCompanyCompanyExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing);
// The member company's Description, '' when missing. By number, the register already standing on
// that number answers without a seek.
std::string MembershipCompanyName(TzvDefaultDatabase& db, const std::string& number);
std::string MembershipCompanyName(TzvDefaultDatabase& db, int32_t laborUnionNumber);
std::string MembershipName(TzvDefaultDatabase& db, const std::string& number);
std::string MembershipLaborUnionNumberName(TzvDefaultDatabase& db, int32_t laborUnionNumber);

// Whether a stored line of the group holds that item (index 1 of the group lines).
bool CompanyGroupLineExists(TzvDefaultDatabase& db, int32_t headId, int32_t itemType,
                            const std::string& itemId);

// Whether a stored link of the group holds that user (index 1 of the group links).
bool CompanyGroupLinkExists(TzvDefaultDatabase& db, const std::string& companyGroupId,
                            const std::string& itemId);

// Name lookups: the text of the row found, empty when there is none.
std::string CompanyName(TzvDefaultDatabase& db, const std::string& companyId);
std::string CompanyGroupHeadDescription(TzvDefaultDatabase& db, const std::string& companyGroupId);
std::string UserName(TzvDefaultDatabase& db, const std::string& userId);

}  // namespace zv
