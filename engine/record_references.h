// The references the engine holds: a field naming a record of another register, declared beside
// the table (TzvReferenceDecl) or given by the field's view (its view id is the register's table
// id). A row's post holds every record it names of a guarded register (one whose delete looks at
// the rows naming the record: refuses while they exist or takes them with it), and the delete of a
// record of such a register holds the record itself before the table's own delete looks at those
// rows. A row holds the record shared with the other rows naming it, the delete alone (its key's
// hold, engine/record_key_hold.h, then its lock), so a delete and a row naming its record take
// turns while two rows naming one record do not wait for each other. A line holds its own record
// (an `Owned` reference) by the record's lock too, as lines under one record take turns. The lock and
// the lookup are the data layer's (through the facade database's table objects, to the
// transaction's end): a port the data layer fills at start-up.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "dataset/variant.h"
#include "engine/table_layout.h"

namespace zv {

class TzvDatabase;
class TzvTable;

// What a hold of a named record found.
enum class TzvHoldResult {
  Held,    // the record is there, locked to the transaction's end
  Absent,  // no record has the key
  Gone,    // it was there, and the user whose lock this one waited for deleted it
};

// Filled once at start-up by the data layer, before the first database is made.
struct TzvRecordHoldPort {
  // Positions a table of `tableId` (of the database of `table`) on the record of `key` by its index
  // `index` and locks the record until the transaction open on that database ends, waiting while
  // another user holds it. A wait that runs out or closes a circle raises the refusal in words.
  // A line's hold of its own record (an `Owned` reference), after the shared hold: lines under one
  // record take turns.
  TzvHoldResult (*Hold)(TzvTable& table, int32_t tableId, int index, const std::vector<Variant>& key) = nullptr;
  // Holds the record of `key` by its index `index` shared with every other row naming it
  // (HoldRecordKey, engine/record_key_hold.h) until the transaction open on the database of `table`
  // ends, waiting while its delete or key change holds it, and answers what is there then. Rows
  // naming one record do not wait for each other.
  TzvHoldResult (*Share)(TzvTable& table, int32_t tableId, int index, const std::vector<Variant>& key) = nullptr;
};
extern constinit TzvRecordHoldPort gRecordHold;

// A reference that must not be held, with why: a field of a table (none: every field of it).
struct TzvExcusedReference {
  int32_t SourceTableId;
  const char* Field;
  const char* Reason;
};

// One reference the engine holds: the row's table, its fields whose values make the key `Index` of
// the register `TargetTableId` (in the key's order), and the naming field among them (blank: the
// row names nothing).
struct TzvHeldReference {
  int32_t SourceTableId = 0;
  std::string Field;
  std::vector<std::string> Fields;
  int32_t TargetTableId = 0;
  int Index = 0;
  bool Owned = false;     // a line of the record (TzvReferenceDecl::Owned)
  bool FromView = false;  // given by the field's view, not declared
  bool KeepsKey = false;  // the record's key does not change while such a row names it
};

// How the fields' views name registers, over the tables whose references were worked out.
struct TzvReferenceFigures {
  int Tables = 0;     // tables worked out
  int FromViews = 0;  // data fields whose view id is a registered table's other than their own
  int Declared = 0;   // declared references (a view of the same field folded into its declaration)
  int HeldFromViews = 0;
  int Excused = 0;    // views naming a guarded register, excused in the one list
  int Unguarded = 0;  // views naming a register whose delete looks at no rows naming it
  int NoKey = 0;      // views naming a guarded register by a key the field alone does not make
};

// Notes the references `layout` declares, so that the delete of a record they name holds it, and
// the layout's register name (start-up, once a layout; a layout noted again adds nothing). Safe
// from any thread.
void DeclareReferences(const TzvTableLayout& layout);

// Notes the references that must not be held (start-up, the one list). Safe from any thread.
void ExcuseReferences(std::span<const TzvExcusedReference> excused);

// The references a row of `table` holds at its post: its layout's declared ones, and each data
// field whose view names a guarded register by that register's key, unless excused. Worked out once
// a table id and class, at the first post (the fields' views are set as the table opens). Safe
// from any thread.
const std::vector<TzvHeldReference>& TableReferences(TzvTable& table);

// Every reference held by the engine, over every declared layout whose class is registered: each
// table opened on `database` (their files there) to read its fields' views. For a check that walks
// them all. Raises what an open raises.
std::vector<TzvHeldReference> HeldReferences(TzvDatabase& database);

// Every reference naming a record of `targetTableId` by the key its declarations name it by,
// held or not: the declared ones and those the fields' views give, over every declared layout whose
// class is registered. The first call of a process opens each table on `database` once to read its
// fields' views (raising what an open raises); later calls answer from what was worked out.
std::vector<TzvHeldReference> ReferencesNaming(TzvDatabase& database, int32_t targetTableId);

// The figures of the tables worked out so far (all of them after HeldReferences).
TzvReferenceFigures ReferenceFigures();

// The register's name of `tableId` as its declared layout gives it (its display name, else its
// file's stem); empty when no layout of that id was noted. Safe from any thread.
std::string ReferencedRegisterName(int32_t tableId);

// The index of `tableId` by which rows of some declared layout name its records, -1 when no
// declared reference names that register (the register is not guarded). Safe from any thread.
int ReferencedByIndex(int32_t tableId);

// The part of `key` (of the register's index ReferencedByIndex) by which its records' holds go:
// its first values, as many as the fewest a reference names them by, so that a row naming the
// record by the leading fields of the key and the record's own delete hold the same. Safe from
// any thread.
std::vector<Variant> HeldKeyOf(int32_t tableId, std::vector<Variant> key);

// The key of `reference` in a row of `table`: the values of its key fields. Empty when the naming
// field is blank (no text, or the number 0): such a row names nothing.
std::vector<Variant> ReferenceKey(TzvTable& table, const TzvHeldReference& reference);

// A record a row names, as its post or delete holds it.
struct TzvNamedRecord {
  const TzvHeldReference* Reference;
  std::vector<Variant> Key;
  // Named as the row was read (what an edit changes away from, what a delete takes away): held so
  // that the rows its post or delete writes for it find it held already, and whether it is still
  // there refuses nothing.
  bool AsRead = false;
};

// The records the row of `table` names (TableReferences with their keys, blank ones left out), in
// the one order of the holds (docs/lock-order.md): by register, then by key. An edited row names
// also what it named as read, once each; a row at rest (about to be deleted) names what it stores.
// A post or delete writes the figure rows of both the old and the new values (a stock row moved
// to another warehouse moves the stock of each), and those rows name the same records: held
// together first, two moves in opposite directions take them in one order. Two rows naming the
// same records in other fields (a ledger row's account and counter-account swapped) take them in
// the same order.
std::vector<TzvNamedRecord> NamedRecordsInHoldOrder(TzvTable& table);

}  // namespace zv
