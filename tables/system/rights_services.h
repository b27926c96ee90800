// The rights of the logged-on user by table, field and action: the map of his user groups with
// rights rows per table, the field rights applied when a company table opens, the answers by
// table and action, and the writing of one rights row. Rights apply only in the interactive
// program (the database's IszvProgram), never to the administrator and only to company tables.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;
class TzvTable;

// One rights row as the rights screens hand it over.
struct UserRightsValueObject {
  std::string RightsId;
  int32_t TableId = 0;
  int32_t FieldOffset = 0;
  int32_t RightLevel = 0;
  int32_t RightType = 0;
  int32_t Rights = 0;
  bool AppliesToWholeTable = false;
  int32_t ActionId = 0;
};

// Builds the logged-on user's rights map on the database (fUserRightsCompaynlist) from his
// group lines: groups with administrator rights, and groups limited to another company, add
// nothing; each other group's id, in capitals and followed by ";", is added once to the entry of
// every table it has rights rows on.
void PreLoadRightList(TzvDefaultDatabase& db);

// Raises the system state of the table's fields that the groups' field rights name (groups:
// ids each followed by ";"): 1 read-only (where the table honours it), 2 hidden, 3 mandatory.
// Each row's field is found by its record offset; a row naming no field is skipped.
void SetFieldsRights(TzvDefaultDatabase& db, TzvTable& table, const std::string& groups);

// The after-open step of the rights: in the interactive program, for a company table and a user
// other than the administrator, the field rights of his groups (building the map first).
void ApplyUserFieldRights(TzvDefaultDatabase& db, TzvTable& table);

// The logged-on user's right on the table and action of the right type: 0 no restriction (not
// the interactive program, the administrator, not a company table, no group with rows on the
// table); else the first non-zero Rights of his groups in map order, 2 deciding at once. The map
// is built when missing.
int32_t UserRightsByType(TzvDefaultDatabase& db, TzvTable& table, int32_t actionId, int32_t rightType);
// The same for one holder's rows: by action (index 2) when actionId is not 0, else by field
// offset (index 1).
int32_t UserRightsByTableId(TzvDefaultDatabase& db, const std::string& rightsId, int32_t rightType,
                            int32_t tableId, int32_t actionId, int32_t fieldOffset);
// Writes one rights row in a transaction on the database: Rights not 0 edits the row found (by
// action or field offset) or appends one; Rights 0 deletes the row found, if any. Answers true;
// on an error nothing is changed and the error is raised.
bool UpdateUserRights(TzvDefaultDatabase& db, const UserRightsValueObject& rights);

}  // namespace zv
