// Record stamps, key look-ups and cascaded deletes on any table class, by index number and
// leading key values.
#pragma once

#include <string>
#include <vector>

#include "engine/table_class.h"

namespace zv {

class TzvDefaultDatabase;
class TzvTable;
class Variant;
class _BaseHeadTable;
struct TTableHasTransactionsRec;

// Each works on a private table object of the class on the database, freed on every path. Key
// values match the leading fields of the index in order; fewer values than fields make a partial
// key. They take part in the caller's transaction, whose rollback undoes them.

// Posts the first record whose key begins with the values again unchanged, so that its
// modifier and modification time move. Nothing when none matches. The record is locked until the
// transaction ends (one of its own, nested in the caller's) and read afresh under the lock, so two
// users touching it at once both get through.
void StampTableRecord(TzvDefaultDatabase& db, TzvTableClass tableClass, int indexNumber,
                      const std::vector<Variant>& values);
// Whether a record with the key exists; with `retRec`, fills its description (left untouched
// when none is found).
bool TableHasTransactions(TzvDefaultDatabase& db, TzvTableClass tableClass, int indexNumber,
                          const std::vector<Variant>& values,
                          TTableHasTransactionsRec* retRec = nullptr);
// Whether a record of the class holds the text in the field (compared without its padding, as keys
// compare texts): a walk
// of the whole table, for small tables that have no index beginning with the field.
bool TableHasFieldText(TzvDefaultDatabase& db, TzvTableClass tableClass, const char* fieldName,
                       const std::string& text);
// The stored text of the field when an edit of the table's record (found by its RecordId, index 0,
// in a table of the class) changes it: true with `stored` filled. False for a record not in edit
// state, one not stored, or a text unchanged but for its padding.
bool StoredTextChanged(TzvTable& table, TzvTableClass tableClass, const char* fieldName, std::string& stored);
// Deletes every record of the class whose key equals the values, each after its own CanDelete
// agrees; a refusal raises zv::Exception with the refusal text (records deleted before it stay
// deleted until the caller rolls back). With a master head, the table must be a line table
// ("TableDeleteTransactions: Table NOT TBaseLineTable") and is the head's detail meanwhile; the
// head gets its former detail back on every path.
void TableDeleteTransactions(TzvDefaultDatabase& db, TzvTableClass tableClass, int indexNumber,
                             const std::vector<Variant>& values,
                             _BaseHeadTable* masterTable = nullptr);
// A head's delete with no line table linked to it (a linked one goes in the head's own delete):
// deletes the head's lines, those of the line class whose key on the index equals the values, as
// the head's own lines, so that none rewrites the head that is being deleted. Raises as
// TableDeleteTransactions does.
void DeleteLinesOfUnlinkedHead(_BaseHeadTable& head, TzvTableClass lineClass, int indexNumber,
                               const std::vector<Variant>& values);
// Deletes the heads whose key equals the values together with their lines (no CanDelete asked).
void TableDeleteHeadLineTransactions(TzvDefaultDatabase& db, TzvTableClass headTableClass,
                                     TzvTableClass lineTableClass, int indexNumber,
                                     const std::vector<Variant>& values);

}  // namespace zv
