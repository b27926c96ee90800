// The field-driven lookups: the name shown beside a field that points at a table by its view id,
// whether its value exists there, and the colour of a group value; the generic name and existence
// lookups on any table class. The facade's hooks OnGetLookupValue and OnViewIdExists reach the
// first two, so the table engine shows names and checks values without knowing a module.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/variant.h"
#include "engine/table_class.h"

namespace zv {

class TzvDefaultDatabase;
class TzvField;
class TzvTable;
class TField;

// The value meaning "no colour".
constexpr int32_t kNoColor = 536870911;
// The colour white, as a colour field stores it.
constexpr int32_t kColorWhite = 16777215;

// The name of what the field's value points to, by the field's view id: the row of the view-id
// table (view_id_registry.h); without one, for a field named Dim1, Dim2 or Dim3 the row or class
// of the dimension's view id, else xName on the registry's class of the view id. '' for a field
// that is not a TzvField and when nothing is known. Never raises: whatever a lookup raises is
// dropped and '' answered. Moves the shared tables it reads.
std::string LookupDescription(TzvDefaultDatabase& db, TzvTable* table, TField* field,
                              const std::string& value, const Variant& recordId);

// Whether the value exists in the table the field points to: true when the registry has no class
// for the view id. With a linked field and its range index, a record whose linked key and search
// key (LinkToFieldKey or the name of each field) both match; otherwise index 1 sought for the
// value, or the row's own test where the view-id table gives one. Raises what the engine raises.
bool ViewIdExists(TzvDefaultDatabase& db, TField* field, const std::string& keyValue);

// The colour of a group value (view id 10336, the group type as sub-view id) from the row's
// colour test; kNoColor for any other field, for the group types without colours (11, 14, 15,
// 21, 24) and for a value not found. Raises what the engine raises.
int32_t LookupColor(TzvDefaultDatabase& db, TzvTable* table, TField* field,
                    const std::string& value, const Variant& recordId);

// The name of the record of that code in any table class, on the class's shared table
// (ReturnTable), index 1: the display text of the first of the fields NAME, DESCRIPTION and
// LOCALNAME that the table has; '' when not found, when none of them is there, and without a
// search when index 1 leads with a number and `number` is no number text. A lookupField with a
// sub-view id seeks (sub-view id, number) on a two-field index. Raises what the engine raises.
std::string xName(TzvDefaultDatabase& db, const std::string& number, TzvTableClass tableClass,
                  TzvField* lookupField);

// xName on the registry's class of the table id, without a lookup field; '' when the registry has
// no class for it.
std::string xNameOfTable(TzvDefaultDatabase& db, int32_t tableId, const std::string& number);

// Whether the table is of the class of that name or derives from it; false for no table. The
// view-id rows that depend on the record shown ask it without knowing the module's classes.
bool TableIsA(const TzvTable* table, std::string_view className);

// Findkey of the key on that index of the class's shared table; the table stays on the record.
bool xExists(TzvDefaultDatabase& db, const std::vector<Variant>& key, TzvTableClass tableClass,
             int indexNumber);
// Whether the range from keyStart to keyEnd on that index holds a record; the range is cancelled
// afterwards, also after an error.
bool xExists(TzvDefaultDatabase& db, const std::vector<Variant>& keyStart,
             const std::vector<Variant>& keyEnd, TzvTableClass tableClass, int indexNumber);

// Fills the database's hooks OnGetLookupValue and OnViewIdExists with LookupDescription and
// ViewIdExists. A database set-up (AddDatabaseSetUp) of the system module.
void InstallLookupHooks(TzvDefaultDatabase& db);

}  // namespace zv
