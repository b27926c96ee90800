// Lookups of the installation's registers and the company's own records beyond those of
// company_lookups.h: companies by record id, company extras, company groups with their members
// and links, users and user groups, menus and languages. Each follows the lookup family
// (lookup_family.h): it seeks through the facade's shared table, leaves it on the row found and
// raises '<caption> "<key>" er ekki til.' on a miss only when raiseIfNot is set.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// By record id (index 0); never raises for a miss.
bool CompanyExists(TzvDefaultDatabase& db, int32_t recordId);
// The company's extra data (index 1); an empty id is a miss.
bool GeCompanyExtraExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// Company groups (index 1); an empty id is a miss.
bool CompanyGroupHeadExists(TzvDefaultDatabase& db, const std::string& companyGroupId, bool raiseIfNot);
// A company of a group (HeadId, ItemType, ItemId); an empty item id is a miss; the message shows
// the item id.
bool CompanyGroupLineExists(TzvDefaultDatabase& db, int32_t headId, int32_t itemType,
                            const std::string& itemId, bool raiseIfNot);
// A user link of a group; an empty group or item id is a miss; the message shows the group id.
bool CompanyGroupLinkExists(TzvDefaultDatabase& db, const std::string& companyGroupId,
                            const std::string& itemId, bool raiseIfNot);
// A user by record id (index 0).
bool UserExists(TzvDefaultDatabase& db, int32_t userRecordId, bool raiseIfNot);
// User groups by id (index 1) and by record id (index 0).
bool UserGroupHeadExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool UserGroupHeadExists(TzvDefaultDatabase& db, int32_t userGroupRecordId, bool raiseIfNot);
// A member of a group: the group's record id as text and the user id (index 1); the message
// shows the user id.
bool UserGroupLineExists(TzvDefaultDatabase& db, const std::string& headId, const std::string& userId,
                         bool raiseIfNot);
bool ZvMenuExists(TzvDefaultDatabase& db, const std::string& menuId, bool raiseIfNot);
// The language list of the country (COMMON).
bool LanguageExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// The languages the system's texts come in (SYSTEM).
bool SupportedLanguageExists(TzvDefaultDatabase& db, const std::string& langCode, bool raiseIfNot);

// Names: '' on a miss, never raising for it.
std::string UserGroupHeadName(TzvDefaultDatabase& db, const std::string& number);
std::string ZvMenuDescription(TzvDefaultDatabase& db, const std::string& menuId);
// The English name when englishName is set, else the local name.
std::string LanguageName(TzvDefaultDatabase& db, const std::string& number, bool englishName);

}  // namespace zv
