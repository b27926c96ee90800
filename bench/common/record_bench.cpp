/*
 * Supplies both sides of a record benchmark with identical data and measures them alike.
 * MakeRecord derives a record from its index alone, so either side can be fed the same rows in any
 * order, and PlainInsert stores that record through SQLite directly. A measure is a pair: Start
 * takes a Mark, the work runs, and Since subtracts the Mark from fresh readings. Both calls need
 * the same workload name, because it decides whether callgrind is switched on and off again.
 */
#include "bench/common/record_bench.h"

#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name) ((void)(name))
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "bench/common/bench_support.h"
#include "foundation/text_helpers.h"

namespace zvbench {

// Bytes 0-3 hold the id, 4-23 the name padded with zeros, 24-27 the amount and 28-99 letters. The
// products wrap at 32 bits, which is well defined for unsigned numbers. Record 1 gets id 2, name
// "Nafn 00015761" and amount 919.
void MakeRecord(uint32_t i, uint8_t* r) {
  std::memset(r, 0, kRecordLength);
  const int32_t id = static_cast<int32_t>(i + 1);
  std::memcpy(r, &id, 4);
  char name[kNameLength + 1];
  std::snprintf(name, sizeof name, "Nafn %08u", (i * 2654435761u) % 20000);
  std::memcpy(r + kNameOffset, name, std::strlen(name));
  const int32_t amount = static_cast<int32_t>((i * 7919u) % 1000);
  std::memcpy(r + kAmountOffset, &amount, 4);
  for (int b = 28; b < kRecordLength; ++b) r[b] = static_cast<uint8_t>('a' + (i + b) % 26);
}

// With letters replaced by weights, SQLite's bytewise comparison of blobs gives the collating
// order without a custom collation.
void NameWeights(const uint8_t* r, uint8_t* weights) {
  for (int i = 0; i < kNameLength; ++i) weights[i] = zv::kIcelandicWeights[r[kNameOffset + i]];
}

const char* const kPlainSchema =
    "CREATE TABLE t(id INTEGER PRIMARY KEY, name BLOB NOT NULL, amount INTEGER NOT NULL, data BLOB NOT NULL);"
    "CREATE INDEX t_name ON t(name);";

// A negative cache_size counts KiB instead of pages.
const char* const kConnectionPragmas = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA cache_size=-8192;";

void PlainInsert(sqlite3_stmt* s, const uint8_t* r) {
  int32_t id, amount;
  std::memcpy(&id, r, 4);
  std::memcpy(&amount, r + kAmountOffset, 4);
  uint8_t name[kNameLength];
  NameWeights(r, name);
  sqlite3_bind_int(s, 1, id);
  // SQLITE_STATIC makes SQLite keep the pointer without copying. The local array lives until the
  // step is done, and each call binds all four values anew before stepping.
  sqlite3_bind_blob(s, 2, name, kNameLength, SQLITE_STATIC);
  sqlite3_bind_int(s, 3, amount);
  sqlite3_bind_blob(s, 4, r, kRecordLength, SQLITE_STATIC);
  sqlite3_step(s);
  sqlite3_reset(s);
}

namespace {

// The instructions this process runs in user space, counted by the processor where the kernel
// lets a process count its own; -1 where it does not (as on many virtual machines).
class InstructionCounter {
 public:
  InstructionCounter() {
    perf_event_attr a{};
    a.type = PERF_TYPE_HARDWARE;
    a.size = sizeof a;
    a.config = PERF_COUNT_HW_INSTRUCTIONS;
    a.exclude_kernel = 1;
    a.exclude_hv = 1;
    // Process 0 with processor -1 follows the calling thread on whichever processor it runs.
    fd_ = static_cast<int>(::syscall(SYS_perf_event_open, &a, 0, -1, -1, 0));
  }
  ~InstructionCounter() {
    if (fd_ >= 0) ::close(fd_);
  }
  InstructionCounter(const InstructionCounter&) = delete;
  InstructionCounter& operator=(const InstructionCounter&) = delete;
  double Read() const {
    uint64_t v = 0;
    if (fd_ < 0 || ::read(fd_, &v, sizeof v) != static_cast<ssize_t>(sizeof v)) return -1;
    return static_cast<double>(v);
  }

 private:
  int fd_ = -1;
};

const InstructionCounter& Instructions() {
  static const InstructionCounter counter;
  return counter;
}

}  // namespace

bool Counted(const std::string& workload) {
  // Read once, at the first call; a workload counts when its name contains the value anywhere.
  static const char* const only = std::getenv("ZV_CALLGRIND_ONLY");
  return only == nullptr || workload.find(only) != std::string::npos;
}

Mark Start(const std::string& workload) {
  if (Counted(workload)) {
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_ZERO_STATS;
  }
  // The instruction count is read last here and first in Since, which keeps the clock readings out
  // of it.
  return {std::chrono::steady_clock::now(), CpuSeconds(), Instructions().Read()};
}

Figures Since(const Mark& m, const std::string& workload, const std::string& label) {
  const double instructions = Instructions().Read();
  Figures f{std::chrono::duration<double>(std::chrono::steady_clock::now() - m.Wall).count(), CpuSeconds() - m.Cpu, -1};
  // Stays at -1 unless both readings succeeded.
  if (instructions >= 0 && m.Instructions >= 0) f.Instructions = instructions - m.Instructions;
  if (Counted(workload)) {
    CALLGRIND_DUMP_STATS_AT(label.c_str());
    CALLGRIND_STOP_INSTRUMENTATION;
  }
  return f;
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return a + " " + b + " " + c;
}

}  // namespace zvbench
