// The facade's services about users: logins (LOGGEDIN) and this connection's own login row,
// users' rows, flags and menus, API keys, user groups, and whether a user may work in a company.
// An empty user id means the logged-on user. They read the shared table objects and leave them
// where they found their rows (the Users object on the user asked about, ranges on the group
// line and user-company objects); errors of the table engine reach the caller unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zv {

class TzvDefaultDatabase;

// Whether a login row exists for the three values (index 2); the logins object stands on it.
bool UserLoggedInExists(TzvDefaultDatabase& db, int32_t recordType, const std::string& userId,
                        const std::string& system);
// Writes this connection's login row (edits the one of the same record type, user and system,
// else inserts one) with the company, machine and time, posts it and keeps it locked while the
// connection holds it. Raises the table's errors unchanged; answers true.
bool SetUserLoggedIn(TzvDefaultDatabase& db, int32_t recordType, const std::string& userId,
                     const std::string& system);

// Whether a login row exists for the user (index 1).
bool UserIsLoggedIn(TzvDefaultDatabase& db, const std::string& userId);
// Releases this connection's login lock and deletes its login row; false (nothing done) when the
// connection holds no login lock or the row is gone.
bool RemoveUserLoggedIn(TzvDefaultDatabase& db, int32_t recordType, const std::string& userId,
                        const std::string& system);

// The user id of the Users row with that RecordId (index 0), empty when none; Users stays there.
std::string GetUserIdFromUserRecId(TzvDefaultDatabase& db, int32_t userRecId);
// The RecordId of the user's row (0 when none), after GetUser.
int32_t UserRecordID(TzvDefaultDatabase& db, const std::string& userId);
// GetUser, then whether the row found is the user "admin" (any letter case).
bool isAdmin(TzvDefaultDatabase& db, const std::string& userId);
// Seeks the user; a missing user raises the not-exists text ("Notandi") and a closed one
// "Notandi %s er óvirkur." when raiseIfNot, else answers the flag (false for a missing user).
bool UserIsClosed(TzvDefaultDatabase& db, const std::string& userId, bool raiseIfNot);
// The user's stored menu (any user), empty without a row.
std::string UserSystemMenuId(TzvDefaultDatabase& db, const std::string& userId);

// A flag of the logged-on user's row, by field name (false without a row).
bool UserFlag(TzvDefaultDatabase& db, const char* fieldName);
inline bool UserLockedSalesperson(TzvDefaultDatabase& db) { return UserFlag(db, "LockedSalesperson"); }
inline bool UserNoSystemMenuRights(TzvDefaultDatabase& db) { return UserFlag(db, "NoSystemMenuRights"); }
inline bool UserNoInfoTreeRights(TzvDefaultDatabase& db) { return UserFlag(db, "NoInfoTreeRights"); }
inline bool UserNoCostPriceInfoRights(TzvDefaultDatabase& db) { return UserFlag(db, "NoCostPriceInfoRights"); }
inline bool UserSOAllowedToChangeMargin(TzvDefaultDatabase& db) { return UserFlag(db, "SOAllowedToChangeMargin"); }
inline bool UserAPConfirmNoInvoiceChange(TzvDefaultDatabase& db) { return UserFlag(db, "APConfirmNoInvoiceChange"); }
inline bool UserGLOnlyEmployeeDim1Trans(TzvDefaultDatabase& db) { return UserFlag(db, "GLOnlyEmployeeDim1Trans"); }
inline bool UserHasSpecialRights(TzvDefaultDatabase& db) { return UserFlag(db, "SpecialRights"); }
inline bool UserSPSODiscPersClosed(TzvDefaultDatabase& db) { return UserFlag(db, "SPSODiscPersClosed"); }
inline bool UserSPSOPriceGroupClosed(TzvDefaultDatabase& db) { return UserFlag(db, "SPSOPriceGroupClosed"); }
inline bool UserSPSOUnitPriceClosed(TzvDefaultDatabase& db) { return UserFlag(db, "SPSOUnitPriceClosed"); }
inline bool UserSPSOVATChangeClosed(TzvDefaultDatabase& db) { return UserFlag(db, "SPSOVATChangeClosed"); }
inline bool UserINCanUnitChangeItems(TzvDefaultDatabase& db) { return UserFlag(db, "INCanUnitChangeItems"); }
inline bool UserHasDisableSupporterAccess(TzvDefaultDatabase& db) { return UserFlag(db, "DisableSupporterAccess"); }
inline bool GetUserMouseSelectCell(TzvDefaultDatabase& db) { return UserFlag(db, "MouseSelectCell"); }
// The logged-on user's quality-control flag; when it is not set and showMessage, an error box
// says he may not create invoices.
bool UserIsINItemQualityControlUser(TzvDefaultDatabase& db, bool showMessage);
// Sets the logged-on user's MouseSelectCell and posts (the Users rules run); nothing without a row.
void setUserMouseSelectCell(TzvDefaultDatabase& db, bool value);
// Deletes the user's user-company rows (no transaction); nothing for a user without a row.
void RemoveUserFromUserCompanyTable(TzvDefaultDatabase& db, const std::string& userId);

// API keys: whether the user has one (index 1), whether a key exists (index 3) and its user.
bool UserHasAPIKey(TzvDefaultDatabase& db, const std::string& userId);
bool UserAPIKeyExists(TzvDefaultDatabase& db, const std::string& apiKey);
std::string GetUserFromAPIKey(TzvDefaultDatabase& db, const std::string& apiKey);
// Has no behaviour in this system; answers false.
bool UserHasNotification(TzvDefaultDatabase& db, const std::string& userId);

// The members of the group with that RecordId in index order, or none when it has no members.
std::unique_ptr<std::vector<std::string>> GetUserListByGroupId(TzvDefaultDatabase& db, int32_t groupRecId);
// Whether the user is a member of the group of that id.
bool UserInUserGroup(TzvDefaultDatabase& db, const std::string& userId, const std::string& userGroupId);

// Whether the user may work in the company: the logged-on administrator or a service-rights user
// may; a file "USVALID.TXT" in the program's folder opens every company (logged once per logon);
// else UserAndCompanyLinkExists.
bool UserCanUseCompany(TzvDefaultDatabase& db, const std::string& company, const std::string& user);
// True without company groups; else whether a group the user is linked to holds the company.
bool UserAndCompanyLinkExists(TzvDefaultDatabase& db, const std::string& userId, const std::string& companyId);

// The menu register holds exactly one menu.
bool OnlyOnezvMenu(TzvDefaultDatabase& db);
// The menu is in the register and its file is in the menu folder ("Menu/" in the program's
// folder). A file name that is absolute or names another folder is refused without a look.
bool zvMenuOk(TzvDefaultDatabase& db, const std::string& menuId);

}  // namespace zv
