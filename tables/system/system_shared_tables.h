// The system module's named accessors of the facade core's shared table objects: each is a
// typed one-line wrapper of TzvDefaultDatabase::SharedTable, so each answers the database's own
// object of its class, made on the first call and opened when found closed, keeping whatever
// index, range and position its last user left. Failures of making or opening are raised; an
// object made but not opened stays and is opened on the next call.
#pragma once

namespace zv {

class TzvDefaultDatabase;
class _TTableCompany;
class _TTableCompanyGroupHead;
class _TTableCompanyGroupLine;
class _TTableCompanyGroupLink;
class _TTableMembershipCompany;
class _TTableControlValues;
class _TTableUsers;
class _TTableLoggedIn;

_TTableCompany* GetCompanyTable(TzvDefaultDatabase& db);
_TTableCompanyGroupHead* GetCompanyGroupHeadTable(TzvDefaultDatabase& db);
_TTableCompanyGroupLine* GetCompanyGroupLineTable(TzvDefaultDatabase& db);
_TTableCompanyGroupLink* GetCompanyGroupLinkTable(TzvDefaultDatabase& db);
_TTableMembershipCompany* GetMembershipCompanyTable(TzvDefaultDatabase& db);
_TTableControlValues* GetControlValuesTable(TzvDefaultDatabase& db);
_TTableUsers* GetUsersTable(TzvDefaultDatabase& db);
_TTableLoggedIn* getLoggedInTable(TzvDefaultDatabase& db);

}  // namespace zv
