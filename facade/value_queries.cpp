/*
 * Reads a key range in three calls: StartQuery pairs an empty collection with a new table, DoQuery
 * copies records across, and EndQuery frees both. Between the calls the table is known only by its
 * address in the collection's Tag, so nothing else may write that Tag while a query is open.
 */
#include "facade/value_queries.h"

#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/exception.h"

namespace zv {

namespace {

TzvTable* QueryTable(const TBaseValueCollection& values) {
  return reinterpret_cast<TzvTable*>(values.Tag);
}

}  // namespace

void StartQuery(TzvDefaultDatabase& db, TzvTableClass tableClass,
                TBaseValueCollection::TItemClass valueClass,
                std::unique_ptr<TBaseValueCollection>& values) {
  EndQuery(values);
  if (tableClass == nullptr || tableClass->Create == nullptr)
    throw Exception("Skráin verður ekki búin til: enginn töfluklasi þjónar henni.");
  std::unique_ptr<TzvTable> table = tableClass->Create();
  table->SetDatabase(&db);
  values = std::make_unique<TBaseValueCollection>(valueClass);
  // Ownership passes to Tag only once the collection exists, so a failure while making it still
  // frees the table.
  values->Tag = reinterpret_cast<intptr_t>(table.release());
}

void DoQuery(TBaseValueCollection& values, int indexNumber, const std::vector<Variant>& from,
             const std::vector<Variant>& to) {
  TzvTable* table = QueryTable(values);
  if (table == nullptr) throw Exception("Fyrirspurnin hefur enga skrá að lesa: hún var aldrei hafin.");
  table->SetIndexNumber(indexNumber);
  if (!table->Active()) table->Open();
  table->SetRange(from, to);
  for (table->First(); !table->Eof(); table->Next()) table->AssignFields(values.Add());
  table->CancelRange();
}

void EndQuery(std::unique_ptr<TBaseValueCollection>& values) {
  if (!values) return;
  // The table goes first, because its only address dies with the collection.
  delete QueryTable(*values);
  values->Tag = 0;
  values.reset();
}

}  // namespace zv
