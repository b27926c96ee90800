// Moving a document's head and line tables to a random head and line, for the random sequences of
// modules with documents (tests/support/random_sequence.h). A step the module refused may have left
// an insert or an edit open; the next step starts out of it. The draws from the generator are the
// same whatever the tables hold, so that a seed replays its run.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "dataset/variant.h"
#include "engine/zv_table.h"

namespace zv::testing {

// One of `from` at random; nullptr when it is empty.
template <class T>
const T* PickRandom(std::mt19937& random, const std::vector<T>& from) {
  if (from.empty()) return nullptr;
  return &from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
}

// The integer field's values over the table's rows, in the order of its index and range.
inline std::vector<int32_t> FieldValues(TzvTable& table, const char* field) {
  std::vector<int32_t> values;
  for (table.First(); !table.Eof(); table.Next()) values.push_back(table.FieldByNameZv(field)->AsInteger());
  return values;
}

// Takes the table out of an insert or edit a refused step left.
inline void LeaveEdit(TzvTable& table) {
  if (table.State() == dsEdit || table.State() == dsInsert) table.Cancel();
}

// Out of any edit a refused step left (the lines' first), the heads table on a random one of the
// record ids `stored` holds, by its key 0 (the record id); false when there is none. `stored` may
// be the heads table itself or a table of its own on the same file.
inline bool OnRandomHead(std::mt19937& random, TzvTable& heads, TzvTable& lines, TzvTable& stored) {
  LeaveEdit(lines);
  LeaveEdit(heads);
  const std::vector<int32_t> ids = FieldValues(stored, "RecordId");
  const int32_t* id = PickRandom(random, ids);
  if (id == nullptr) return false;
  heads.SetIndexNumber(0);
  EXPECT_TRUE(heads.Findkey({Variant(*id)}));
  return true;
}

// The lines table, on the lines of the head the heads table is on, on a random one of them by its
// key of head and sequence number; false when the head has none.
inline bool OnRandomLine(std::mt19937& random, TzvTable& heads, TzvTable& lines) {
  const std::vector<int32_t> seqs = FieldValues(lines, "SequenceNumber");
  const int32_t* seq = PickRandom(random, seqs);
  if (seq == nullptr) return false;
  EXPECT_TRUE(lines.Findkey({heads.FieldByNameZv("RecordId")->AsVariant(), Variant(*seq)}));
  return true;
}

}  // namespace zv::testing
