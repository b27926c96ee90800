// What the benchmarks of record files share: the records they write, the plain SQLite side they
// are measured against, and the measure of one side of a workload (elapsed and processor time,
// instructions where the kernel counts them, and under callgrind a dump named "side|workload").
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace zvbench {

inline constexpr uint16_t kRecordLength = 100;
inline constexpr uint16_t kNameOffset = 4;  // 20-byte name, duplicated, under the collating sequence
inline constexpr uint16_t kNameLength = 20;
inline constexpr uint16_t kAmountOffset = 24;  // 4-byte integer the filter tests

// Record i: id i+1, a name shared by some records, an amount 0..999, filler.
void MakeRecord(uint32_t i, uint8_t* r);

// The record's name as its collating weights, kNameLength bytes (the order key 1 keeps).
void NameWeights(const uint8_t* r, uint8_t* weights);

// The plain side's schema: the id as row id, the name by its weights with an index, the amount,
// the record as one blob.
extern const char* const kPlainSchema;

// The settings every side's connection runs with: write-ahead log, synchronous NORMAL, an 8 MB
// page cache (the record manager's own).
extern const char* const kConnectionPragmas;

// Binds record r to the plain side's "INSERT INTO t(id, name, amount, data) VALUES (?, ?, ?, ?)"
// and steps it.
void PlainInsert(sqlite3_stmt* s, const uint8_t* r);

// One side's work: elapsed and processor seconds, and instructions (-1: not counted).
struct Figures {
  double Wall = 0;
  double Cpu = 0;
  double Instructions = -1;
};

struct Mark {
  std::chrono::steady_clock::time_point Wall;
  double Cpu;
  double Instructions;
};

// Whether callgrind counts `workload` (ZV_CALLGRIND_ONLY unset: every one).
bool Counted(const std::string& workload);

// Begins a side's measure of `workload` (and, under callgrind, counts from here).
Mark Start(const std::string& workload);

// Ends a side's measure; under callgrind its count is dumped under `label` ("side|workload").
Figures Since(const Mark& m, const std::string& workload, const std::string& label);

// The load averages of /proc/loadavg.
std::string LoadAverage();

}  // namespace zvbench
