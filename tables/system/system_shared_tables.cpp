/*
 * Each accessor passes the address of one class descriptor to the database's SharedTable and casts
 * the reference it gets back to the matching table type. The cast is a static_cast, which nothing
 * checks at run time, so a descriptor and its return type must be changed together.
 */
#include "tables/system/system_shared_tables.h"

#include "facade/default_database.h"
#include "tables/system/company.h"
#include "tables/system/control_values.h"
#include "tables/system/users.h"

namespace zv {

_TTableCompany* GetCompanyTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableCompany*>(&db.SharedTable(&k_TTableCompanyClass));
}
_TTableCompanyGroupHead* GetCompanyGroupHeadTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableCompanyGroupHead*>(&db.SharedTable(&k_TTableCompanyGroupHeadClass));
}
_TTableCompanyGroupLine* GetCompanyGroupLineTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableCompanyGroupLine*>(&db.SharedTable(&k_TTableCompanyGroupLineClass));
}
_TTableCompanyGroupLink* GetCompanyGroupLinkTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableCompanyGroupLink*>(&db.SharedTable(&k_TTableCompanyGroupLinkClass));
}
_TTableMembershipCompany* GetMembershipCompanyTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableMembershipCompany*>(&db.SharedTable(&k_TTableMembershipCompanyClass));
}
_TTableControlValues* GetControlValuesTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableControlValues*>(&db.SharedTable(&k_TTableControlValuesClass));
}
_TTableUsers* GetUsersTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableUsers*>(&db.SharedTable(&k_TTableUsersClass));
}
// SetUserLoggedIn and UserLoggedInExists both get their table here, so the lookup in the second
// leaves the cursor on the very row that the first then edits.
_TTableLoggedIn* getLoggedInTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableLoggedIn*>(&db.SharedTable(&k_TTableLoggedInClass));
}

}  // namespace zv
