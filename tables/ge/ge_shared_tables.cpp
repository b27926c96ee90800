/*
 * Turns the database's shared table objects into typed pointers, one accessor for each table
 * class. An accessor passes the class descriptor to SharedTable, which answers the object as a
 * general table, and casts that to the class the descriptor stands for. The database keeps the
 * object, so callers must not delete the pointer. Two callers with the same database get the same
 * object and therefore share its position, range and index.
 */
#include "tables/ge/ge_shared_tables.h"

#include "facade/default_database.h"
#include "tables/ge/activity_link.h"
#include "tables/ge/change_log.h"
#include "tables/ge/company_record.h"
#include "tables/ge/control_tables.h"
#include "tables/ge/ge_groups.h"
#include "tables/ge/ge_person.h"
#include "tables/ge/tax_codes.h"
#include "tables/ge/memo_tables.h"
#include "tables/ge/person_link.h"

namespace zv {

// The static_cast is not checked at run time, so descriptor and target class must be changed
// together; a mismatched pair still compiles.
_TTableGeComp* GetGeCompTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableGeComp*>(&db.SharedTable(&k_TTableGeCompClass));
}
_TTableGeControlNumbers* GetGeControlNumbersTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableGeControlNumbers*>(&db.SharedTable(&k_TTableGeControlNumbersClass));
}
_TTableGeControlStrings* GetGeControlStringsTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableGeControlStrings*>(&db.SharedTable(&k_TTableGeControlStringsClass));
}
_TTableGeNumbers* GetGeNumbersTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableGeNumbers*>(&db.SharedTable(&k_TTableGeNumbersClass));
}
_TTableGeUsersControlValues* GetGeUsersControlValuesTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableGeUsersControlValues*>(
      &db.SharedTable(&k_TTableGeUsersControlValuesClass));
}
_TTableGeChangeHead* GetGeChangeHeadTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableGeChangeHead*>(&db.SharedTable(&k_TTableGeChangeHeadClass));
}
// Change heads and change lines are separate objects, so walking the lines leaves the head's
// position alone. Code called from within such a walk must not move the same line table, or the
// loop goes on from the wrong record.
_TTableGeChangeLine* GetGeChangeLineTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableGeChangeLine*>(&db.SharedTable(&k_TTableGeChangeLineClass));
}
_TTableGePersonLink* GetGePersonLinkTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableGePersonLink*>(&db.SharedTable(&k_TTableGePersonLinkClass));
}
_TTableGEMemo* GetGeMemoTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableGEMemo*>(&db.SharedTable(&k_TTableGEMemoClass));
}
_TTableGeFileLink* GetGeFileLinkTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableGeFileLink*>(&db.SharedTable(&k_TTableGeFileLinkClass));
}
_TTableGeFilePath* GetGeFilePathTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableGeFilePath*>(&db.SharedTable(&k_TTableGeFilePathClass));
}
_TTableGeFileData* GetGeFileDataTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableGeFileData*>(&db.SharedTable(&k_TTableGeFileDataClass));
}
_TTableGeImageLink* GetGeImageLinkTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableGeImageLink*>(&db.SharedTable(&k_TTableGeImageLinkClass));
}
_TTableGeActivityLink* GetGeActivityLinkTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableGeActivityLink*>(&db.SharedTable(&k_TTableGeActivityLinkClass));
}

_TTableGeGroups* GetGeGroupsTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableGeGroups*>(&db.SharedTable(&k_TTableGeGroupsClass));
}
_TTableGePerson* GetGePersonTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableGePerson*>(&db.SharedTable(&k_TTableGePersonClass));
}
_TTableGETaxCodes* GetGeTaxCodesTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableGETaxCodes*>(&db.SharedTable(&k_TTableGETaxCodesClass));
}
// A new accessor needs the header that defines its class included above, because the cast down
// from the general table requires the complete type; the forward declaration in the header is not
// enough.
_TTableGeRoundingRule* GetGeRoundingRuleTable(TzvDefaultDatabase& db) {
  return static_cast<_TTableGeRoundingRule*>(&db.SharedTable(&k_TTableGeRoundingRuleClass));
}

}  // namespace zv
