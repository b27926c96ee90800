// Queries that copy a key range of any table into a collection of value objects, so that callers
// work on plain objects after the table is gone.
#pragma once

#include <memory>
#include <vector>

#include "engine/table_class.h"
#include "engine/value_object.h"

namespace zv {

class TzvDefaultDatabase;
class Variant;

// Makes `values` an empty collection of the value class and a table of the table class on the
// database (no owner, not yet open), kept in the collection's Tag until EndQuery. A collection
// that `values` held is ended first. Raises zv::Exception for a class that cannot be made.
void StartQuery(TzvDefaultDatabase& db, TzvTableClass tableClass,
                TBaseValueCollection::TItemClass valueClass,
                std::unique_ptr<TBaseValueCollection>& values);
// On the query's table: selects the index, opens it, sets the range from `from` to `to` and adds
// one item per record of the range, in key order, with the record's fields copied in by name. A
// further call appends another range. Raises zv::Exception for a collection StartQuery did not
// make, and the engine's errors of opening and reading.
void DoQuery(TBaseValueCollection& values, int indexNumber, const std::vector<Variant>& from,
             const std::vector<Variant>& to);
// Frees the query's table and the collection with its items; `values` is empty afterwards.
void EndQuery(std::unique_ptr<TBaseValueCollection>& values);

}  // namespace zv
