// The references the table layouts declare (TzvReferenceDecl), asked at the write: a row's post
// holds every record the row names, and the delete of a record that rows of some layout name holds
// the record itself before the table's own delete looks at those rows or takes them with it. Both
// take the one lock of the record, so a delete and a row naming its record take turns. The lock
// is the data layer's (it keeps the record locked to the transaction's end through the facade
// database's table objects): a port the data layer fills at start-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dataset/variant.h"
#include "engine/table_layout.h"

namespace zv {

class TzvTable;

// Filled once at start-up by the data layer, before the first database is made.
struct TzvRecordHoldPort {
  // Positions a table of `tableId` (of the database of `table`) on the record of `key` by its index
  // `index` and locks the record until the transaction open on that database ends, waiting while
  // another user holds it. False when no record has the key, also when another user deleted it
  // while this one waited. A wait that runs out or closes a circle raises the refusal in words.
  bool (*Hold)(TzvTable& table, int32_t tableId, int index, const std::vector<Variant>& key) = nullptr;
};
extern constinit TzvRecordHoldPort gRecordHold;

// Notes the references `layout` declares, so that the delete of a record they name holds it, and
// the layout's register name (start-up, once a layout; a layout noted again adds nothing). Safe
// from any thread.
void DeclareReferences(const TzvTableLayout& layout);

// The register's name of `tableId` as its declared layout gives it (its display name, else its
// file's stem); empty when no layout of that id was noted. Safe from any thread.
std::string ReferencedRegisterName(int32_t tableId);

// The index of `tableId` by which rows of some declared layout name its records, -1 when no
// declared reference names that register. Safe from any thread.
int ReferencedByIndex(int32_t tableId);

// The key of `reference` in a row of `table`: the values of its key fields (the naming field alone
// when it lists none). Empty when the naming field is blank (no text, or the number 0): such a row
// names nothing.
std::vector<Variant> ReferenceKey(TzvTable& table, const TzvReferenceDecl& reference);

}  // namespace zv
