// The ge module's named accessors of the facade core's shared table objects: each is a
// typed one-line wrapper of TzvDefaultDatabase::SharedTable, so each answers the database's own
// object of its class, made on the first call and opened when found closed, keeping whatever
// index, range and position its last user left. Failures of making or opening are raised; an
// object made but not opened stays and is opened on the next call.
#pragma once

namespace zv {

class TzvDefaultDatabase;
class _TTableGeComp;
class _TTableGeControlNumbers;
class _TTableGeControlStrings;
class _TTableGeNumbers;
class _TTableGeUsersControlValues;
class _TTableGeChangeHead;
class _TTableGeChangeLine;
class _TTableGePersonLink;
class _TTableGEMemo;
class _TTableGeFileLink;
class _TTableGeFilePath;
class _TTableGeFileData;
class _TTableGeImageLink;
class _TTableGeActivityLink;
class _TTableGeGroups;
class _TTableGePerson;
class _TTableGETaxCodes;
class _TTableGeRoundingRule;

_TTableGeComp* GetGeCompTable(TzvDefaultDatabase& db);
_TTableGeControlNumbers* GetGeControlNumbersTable(TzvDefaultDatabase& db);
_TTableGeControlStrings* GetGeControlStringsTable(TzvDefaultDatabase& db);
_TTableGeNumbers* GetGeNumbersTable(TzvDefaultDatabase& db);
_TTableGeUsersControlValues* GetGeUsersControlValuesTable(TzvDefaultDatabase& db);
_TTableGeChangeHead* GetGeChangeHeadTable(TzvDefaultDatabase& db);
_TTableGeChangeLine* GetGeChangeLineTable(TzvDefaultDatabase& db);
_TTableGePersonLink* GetGePersonLinkTable(TzvDefaultDatabase& db);
_TTableGEMemo* GetGeMemoTable(TzvDefaultDatabase& db);
_TTableGeFileLink* GetGeFileLinkTable(TzvDefaultDatabase& db);
_TTableGeFilePath* GetGeFilePathTable(TzvDefaultDatabase& db);
_TTableGeFileData* GetGeFileDataTable(TzvDefaultDatabase& db);
_TTableGeImageLink* GetGeImageLinkTable(TzvDefaultDatabase& db);
_TTableGeActivityLink* GetGeActivityLinkTable(TzvDefaultDatabase& db);
_TTableGeGroups* GetGeGroupsTable(TzvDefaultDatabase& db);
_TTableGePerson* GetGePersonTable(TzvDefaultDatabase& db);
_TTableGETaxCodes* GetGeTaxCodesTable(TzvDefaultDatabase& db);
_TTableGeRoundingRule* GetGeRoundingRuleTable(TzvDefaultDatabase& db);

}  // namespace zv
