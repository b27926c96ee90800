// Record manager benchmark: each workload through BTRCALLID and the same work written directly
// against plain SQLite as its user would write it (the integer key as the table's INTEGER PRIMARY
// KEY, an index on the name, prepared statements, write-ahead log, synchronous NORMAL, the same
// page cache), several runs in one go. Prints every run's figures, then per workload the median
// of the runs: both times, the ratio ours/direct and the goal the ratio should stay within.
// Beside the elapsed time each side gets its processor time (user and system) and, where the
// machine lets a process count them, its instructions in user space: both move far less with the
// machine's load than the elapsed time does. Under callgrind each side of each workload ends in a
// dump of its own named "ours|workload" or "plain|workload" (bench/callgrind-ratios turns them
// into ratios); the program runs uninstrumented between the sides (callgrind's --instr-atstart=no
// then skips the filling), and ZV_CALLGRIND_ONLY=TEXT counts only the workloads whose name holds
// TEXT, so that one workload of a large file can be counted in reasonable time. The reads run in
// a process of their own, so that their peak memory is their own and not the bulk insert's.
// Usage: bench_recman [records] [folder] [runs]; bench_recman --fill FOLDER RECORDS makes and
// keeps the bulk-inserted pair of files, bench_recman --reads FOLDER RECORDS times the reads on
// such a pair (a line "R name goal wall cpu instructions" of each side per workload).
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/common/record_bench.h"
#include "foundation/text_helpers.h"
#include "recman/btrcallid.h"
#include "recman/file_spec.h"
#include "recman/operations.h"
#include "tables/startup/data_layer_startup.h"

namespace {

using Clock = std::chrono::steady_clock;
using recman::BTRCALLID;

constexpr int32_t kFilterAbove = 899;   // amounts run 0..999: a tenth of the records pass
const std::array<uint8_t, 16> kClient = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'A', 'B', 1, 0};

using zvbench::Figures;
using zvbench::kAmountOffset;
using zvbench::kNameLength;
using zvbench::kNameOffset;
using zvbench::kPlainSchema;
using zvbench::kRecordLength;
using zvbench::LoadAverage;
using zvbench::MakeRecord;
using zvbench::Mark;
using zvbench::Since;
using zvbench::Start;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

Figures EndOurs(const Mark& m, const std::string& workload) { return Since(m, workload, "ours|" + workload); }
Figures EndPlain(const Mark& m, const std::string& workload) { return Since(m, workload, "plain|" + workload); }

long PeakKilobytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

std::array<uint8_t, recman::kAcsSize> IcelandicAcs() {
  std::array<uint8_t, recman::kAcsSize> a{};
  a[0] = recman::kAcsSignature;
  std::memcpy(a.data() + 1, "ISLALTCO", 8);
  std::memcpy(a.data() + 9, zv::kIcelandicWeights, 256);
  return a;
}

// Key 0 an integer the records give (or, with autoIncrement, one the record manager gives).
std::vector<uint8_t> CreateSpec(bool autoIncrement) {
  std::vector<uint8_t> b(recman::kFileSpecSize, 0);
  b[0] = kRecordLength;
  b[3] = 0x10;
  b[4] = 2;
  auto seg = [&](uint16_t pos, uint16_t len, uint16_t flags, uint8_t type) {
    uint8_t s[recman::kKeySpecSize] = {};
    flags |= recman::kKeyExtendedType;
    s[0] = static_cast<uint8_t>(pos);
    s[2] = static_cast<uint8_t>(len);
    s[4] = static_cast<uint8_t>(flags);
    s[5] = static_cast<uint8_t>(flags >> 8);
    s[10] = type;
    b.insert(b.end(), s, s + sizeof s);
  };
  seg(1, 4, 0, autoIncrement ? recman::kTypeAutoIncrement : recman::kTypeInteger);
  seg(kNameOffset + 1, kNameLength, recman::kKeyDuplicates | recman::kKeyAlternateSequence, recman::kTypeZeroString);
  auto acs = IcelandicAcs();
  b.insert(b.end(), acs.begin(), acs.end());
  return b;
}

// ---- ours ------------------------------------------------------------------------------------

struct Ours {
  std::array<uint8_t, 129> block{};
  std::array<uint8_t, 256> key{};
  std::vector<uint8_t> buffer = std::vector<uint8_t>(8192);

  int16_t Call(uint16_t op, void* data, uint32_t& len, int8_t keyNumber) {
    return BTRCALLID(op, block.data(), data, &len, key.data(), 255, keyNumber, kClient.data());
  }
  void Open(const std::string& path) {
    std::memset(key.data(), 0, key.size());
    std::memcpy(key.data(), path.c_str(), path.size());
    uint32_t len = 0;
    block.fill(0);
    if (Call(recman::kOpOpen, nullptr, len, 0) != 0) std::fprintf(stderr, "open failed\n");
  }
  void Create(const std::string& path, bool autoIncrement = false) {
    std::vector<uint8_t> spec = CreateSpec(autoIncrement);
    uint32_t len = static_cast<uint32_t>(spec.size());
    std::memset(key.data(), 0, key.size());
    std::memcpy(key.data(), path.c_str(), path.size());
    std::array<uint8_t, 129> scratch{};
    if (BTRCALLID(recman::kOpCreate, scratch.data(), spec.data(), &len, key.data(), 255, 0, kClient.data()) != 0)
      std::fprintf(stderr, "create failed\n");
    Open(path);
  }
  void Close() {
    uint32_t len = 0;
    Call(recman::kOpClose, nullptr, len, 0);
  }
  bool Transaction(uint16_t op) const {
    std::array<uint8_t, 129> scratch{};
    uint8_t data[4] = {};
    uint32_t len = 4;
    std::array<uint8_t, 256> k{};
    return BTRCALLID(op, scratch.data(), data, &len, k.data(), 255, 0, kClient.data()) == 0;
  }
  bool Begin() const { return Transaction(recman::kOpBeginTransaction + recman::kConcurrentTransactionBias); }
  bool End() const { return Transaction(recman::kOpEndTransaction); }
};

// ---- plain SQLite ----------------------------------------------------------------------------

// The name is stored by its collating weights (so that its index orders as the key does) and the
// record as one blob (so that a read hands back the record's bytes); the id is the row id
// (zvbench::kPlainSchema).
struct Direct {
  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
  void Open(const std::string& path, bool create) {
    if (create) std::filesystem::remove(path);
    sqlite3_open(path.c_str(), &db);
    std::string sql =
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
        // The same page cache as the record manager gives its files.
        "PRAGMA cache_size=-8192;";
    if (create) sql += kPlainSchema;
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    Prepare("t");
  }
  void Prepare(const std::string& table) {
    sqlite3_finalize(insert);
    sqlite3_prepare_v3(db, ("INSERT INTO " + table + "(id, name, amount, data) VALUES (?, ?, ?, ?)").c_str(), -1,
                       SQLITE_PREPARE_PERSISTENT, &insert, nullptr);
  }
  void Insert(const uint8_t* r) { Insert(insert, r); }
  static void Insert(sqlite3_stmt* s, const uint8_t* r) { zvbench::PlainInsert(s, r); }
  void Close() {
    sqlite3_finalize(insert);
    insert = nullptr;
    sqlite3_close(db);
    db = nullptr;
  }
};

// ---- figures ---------------------------------------------------------------------------------

struct Workload {
  std::string name;
  double goal = 0;  // 0: no goal, the figure is for comparison only
  std::vector<Figures> ours, direct;
};

std::vector<Workload> gWorkloads;

double Ratio(double ours, double direct) { return ours >= 0 && direct > 0 ? ours / direct : 0; }

void Record(const std::string& name, double goal, const Figures& ours, const Figures& direct, uint64_t check) {
  std::printf("  %-46s ours %8.3f s  direct %8.3f s  ratio %5.2f  cpu %5.2f", name.c_str(), ours.Wall, direct.Wall,
              Ratio(ours.Wall, direct.Wall), Ratio(ours.Cpu, direct.Cpu));
  if (ours.Instructions >= 0) std::printf("  instructions %5.2f", Ratio(ours.Instructions, direct.Instructions));
  std::printf("  (check %llu)\n", static_cast<unsigned long long>(check));
  std::fflush(stdout);
  auto it = std::find_if(gWorkloads.begin(), gWorkloads.end(), [&](const Workload& w) { return w.name == name; });
  if (it == gWorkloads.end()) it = gWorkloads.insert(gWorkloads.end(), Workload{name, goal, {}, {}});
  it->ours.push_back(ours);
  it->direct.push_back(direct);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The median over the runs of one figure of both sides, and of their ratio.
struct MedianFigure {
  double Ours, Direct, Ratio;
};

MedianFigure MedianOf(const Workload& w, double Figures::*figure) {
  std::vector<double> ours, direct, ratios;
  for (size_t i = 0; i < w.ours.size(); ++i) {
    ours.push_back(w.ours[i].*figure);
    direct.push_back(w.direct[i].*figure);
    ratios.push_back(Ratio(w.ours[i].*figure, w.direct[i].*figure));
  }
  return {Median(ours), Median(direct), Median(ratios)};
}

// The goal judged as docs/performance.md judges it: on the ratio of the instructions in user
// space, which the machine's load moves far less than the elapsed time. Where the machine counts
// none (a process may not read its counters), the goal is left unjudged rather than judged on the
// elapsed time, which at a load of other work swings by half.
std::string Judged(const Workload& w) {
  if (w.goal <= 0) return "";
  char text[96];
  if (w.ours.empty() || w.ours.front().Instructions < 0) {
    std::snprintf(text, sizeof text, "  goal %.1f not judged (no instructions counted)", w.goal);
  } else {
    const double ratio = MedianOf(w, &Figures::Instructions).Ratio;
    std::snprintf(text, sizeof text, "  goal %.1f %s", w.goal, ratio <= w.goal ? "met" : "NOT met");
  }
  return text;
}

void PrintMedians(int runs) {
  std::printf("median of %d runs (ratios ours / direct; the goal is judged on the instructions', as in "
              "docs/performance.md):\n",
              runs);
  for (const Workload& w : gWorkloads) {
    const MedianFigure wall = MedianOf(w, &Figures::Wall);
    const MedianFigure cpu = MedianOf(w, &Figures::Cpu);
    std::printf("  %-46s ours %8.3f s  direct %8.3f s  ratio %5.2f  cpu %8.3f s / %8.3f s  ratio %5.2f", w.name.c_str(),
                wall.Ours, wall.Direct, wall.Ratio, cpu.Ours, cpu.Direct, cpu.Ratio);
    if (!w.ours.empty() && w.ours.front().Instructions >= 0) {
      const MedianFigure ins = MedianOf(w, &Figures::Instructions);
      std::printf("  instructions %.0f M / %.0f M  ratio %5.2f", ins.Ours / 1e6, ins.Direct / 1e6, ins.Ratio);
    }
    std::printf("%s\n", Judged(w).c_str());
  }
}

// ---- reads (run in a process of their own) ---------------------------------------------------

// Extended get request over the whole key from the current record: amount > kFilterAbove,
// whole records, as many as fit the buffer.
size_t ExtendedRequest(std::vector<uint8_t>& b, bool first) {
  std::fill(b.begin(), b.end(), 0);
  size_t at = 2;
  auto u16 = [&](uint16_t v) {
    b[at++] = static_cast<uint8_t>(v);
    b[at++] = static_cast<uint8_t>(v >> 8);
  };
  b[at++] = first ? 'U' : 'E';
  b[at++] = first ? 'C' : 'G';
  u16(60000);  // reject bound: a whole buffer's worth of passing records is rarely that far apart
  u16(1);
  b[at++] = recman::kTypeInteger;
  u16(4);
  u16(kAmountOffset);
  b[at++] = 2;  // greater
  b[at++] = 0;
  const int32_t limit = kFilterAbove;
  std::memcpy(&b[at], &limit, 4);
  at += 4;
  u16(static_cast<uint16_t>((b.size() - 2) / (kRecordLength + 6)));
  u16(1);
  u16(kRecordLength);
  u16(0);
  b[0] = static_cast<uint8_t>(at);
  b[1] = static_cast<uint8_t>(at >> 8);
  return at;
}

// Walks key `key` of ours whole from Get First; answers the records seen.
uint64_t OursScan(Ours& o, int8_t key) {
  uint64_t count = 0;
  uint32_t len = 8192;
  int16_t st = o.Call(recman::kOpGetFirst, o.buffer.data(), len, key);
  while (st == 0) {
    ++count;
    len = 8192;
    st = o.Call(recman::kOpGetNext, o.buffer.data(), len, key);
  }
  return count;
}

int RunReads(const std::string& folder, uint32_t n) {
  Ours ours;
  ours.Open(folder + "/BULK.DAT");
  Direct direct;
  direct.Open(folder + "/bulk.db", false);
  const long atOpen = PeakKilobytes();
  auto out = [](const std::string& name, double goal, const Figures& o, const Figures& d, uint64_t check) {
    std::printf("R\t%s\t%g\t%.6f\t%.6f\t%.0f\t%.6f\t%.6f\t%.0f\t%llu\n", name.c_str(), goal, o.Wall, o.Cpu,
                o.Instructions, d.Wall, d.Cpu, d.Instructions, static_cast<unsigned long long>(check));
  };

  // Get Equal at random on key 0.
  {
    const std::string name = "get equal at random, key 0";
    std::mt19937 rng(1);
    std::vector<int32_t> ids(n);
    for (auto& id : ids) id = static_cast<int32_t>(rng() % n) + 1;
    uint64_t sumOurs = 0, sumDirect = 0;
    Mark t = Start(name);
    for (int32_t id : ids) {
      std::memcpy(ours.key.data(), &id, 4);
      uint32_t len = 8192;
      if (ours.Call(recman::kOpGetEqual, ours.buffer.data(), len, 0) == 0) sumOurs += ours.buffer[30];
    }
    const Figures o = EndOurs(t, name);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v3(direct.db, "SELECT data FROM t WHERE id = ?", -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    t = Start(name);
    for (int32_t id : ids) {
      sqlite3_bind_int(s, 1, id);
      if (sqlite3_step(s) == SQLITE_ROW) {
        std::memcpy(ours.buffer.data(), sqlite3_column_blob(s, 0), sqlite3_column_bytes(s, 0));
        sumDirect += ours.buffer[30];
      }
      sqlite3_reset(s);
    }
    out(name, 1.3, o, EndPlain(t, name), sumOurs == sumDirect ? n : 0);
    sqlite3_finalize(s);
  }

  // Get First + Get Next over the whole file on each key.
  long peakOursScans = 0;
  for (int8_t key : {int8_t(0), int8_t(1)}) {
    const std::string name = key == 0 ? "get first + next, whole file, key 0" : "get first + next, whole file, key 1";
    Mark t = Start(name);
    const uint64_t countOurs = OursScan(ours, key);
    const Figures o = EndOurs(t, name);
    peakOursScans = PeakKilobytes();
    uint64_t countDirect = 0;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(direct.db, key == 0 ? "SELECT data FROM t ORDER BY id" : "SELECT data FROM t ORDER BY name",
                       -1, &s, nullptr);
    t = Start(name);
    while (sqlite3_step(s) == SQLITE_ROW) {
      std::memcpy(ours.buffer.data(), sqlite3_column_blob(s, 0), sqlite3_column_bytes(s, 0));
      ++countDirect;
    }
    sqlite3_finalize(s);
    out(name, 1.3, o, EndPlain(t, name), countOurs == countDirect ? countOurs : 0);
  }

  // Extended get over key 0, a tenth passing, against SQL WHERE.
  {
    const std::string name = "extended get, key 0, a tenth pass";
    uint64_t countOurs = 0, countDirect = 0;
    Mark t = Start(name);
    uint32_t len = 8192;
    int16_t st = ours.Call(recman::kOpGetFirst, ours.buffer.data(), len, 0);
    bool first = true;
    while (st == 0 || st == recman::kStatusRejectCountReached) {
      ExtendedRequest(ours.buffer, first);
      len = 8192;
      st = ours.Call(recman::kOpGetNextExtended, ours.buffer.data(), len, 0);
      countOurs += static_cast<uint32_t>(ours.buffer[0] | (ours.buffer[1] << 8));
      first = false;
    }
    const Figures o = EndOurs(t, name);
    peakOursScans = std::max(peakOursScans, PeakKilobytes());
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(direct.db, ("SELECT data FROM t WHERE amount > " + std::to_string(kFilterAbove) + " ORDER BY id").c_str(),
                       -1, &s, nullptr);
    t = Start(name);
    while (sqlite3_step(s) == SQLITE_ROW) {
      std::memcpy(ours.buffer.data(), sqlite3_column_blob(s, 0), sqlite3_column_bytes(s, 0));
      ++countDirect;
    }
    sqlite3_finalize(s);
    out(name, 1.3, o, EndPlain(t, name), countOurs == countDirect ? countOurs : 0);
  }

  // Get Next on key 0 inside a transaction that wrote records spread over the file, against the
  // same walk outside one (the "direct" column here is ours outside a transaction).
  {
    const std::string name = "get next, key 0, in a transaction / outside";
    Mark t = Start(name);
    const uint64_t outside = OursScan(ours, 0);
    const Figures plainWalk = EndPlain(t, name);
    ours.Begin();
    uint8_t record[kRecordLength];
    for (uint32_t i = 0; i < n; i += 1000) {
      MakeRecord(i, record);
      const int32_t id = static_cast<int32_t>(i + 1);
      std::memcpy(ours.key.data(), &id, 4);
      uint32_t len = 8192;
      if (ours.Call(recman::kOpGetEqual, ours.buffer.data(), len, 0) != 0) continue;
      record[60] = 'X';
      len = kRecordLength;
      ours.Call(recman::kOpUpdate, record, len, 0);
    }
    t = Start(name);
    const uint64_t inside = OursScan(ours, 0);
    const Figures o = EndOurs(t, name);
    ours.Transaction(recman::kOpAbortTransaction);
    out(name, 0, o, plainWalk, inside == outside ? inside : 0);
  }
  std::printf("M\t%ld\t%ld\t%ld\n", atOpen, peakOursScans, PeakKilobytes());
  ours.Close();
  direct.Close();
  return 0;
}

// ---- one run ---------------------------------------------------------------------------------

// Bulk insert in one transaction into a new folder: BULK.DAT (ours) and bulk.db (plain), the
// files the later workloads and the reads use.
void BulkInsert(const std::string& folder, uint32_t n) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  uint8_t record[kRecordLength];
  {
    const std::string name = "bulk insert, one transaction";
    Ours bulk;
    bulk.Create(folder + "/BULK.DAT");
    Direct direct;
    direct.Open(folder + "/bulk.db", true);
    Mark t = Start(name);
    const bool tx = bulk.Begin();
    for (uint32_t i = 0; i < n; ++i) {
      MakeRecord(i, record);
      uint32_t len = kRecordLength;
      bulk.Call(recman::kOpInsert, record, len, 0);
    }
    const double calls = Seconds(t.Wall);
    if (tx) bulk.End();
    const Figures o = EndOurs(t, name);
    std::printf("  ours: the insert calls %.3f s, End %.3f s\n", calls, o.Wall - calls);
    t = Start(name);
    sqlite3_exec(direct.db, "BEGIN", nullptr, nullptr, nullptr);
    for (uint32_t i = 0; i < n; ++i) {
      MakeRecord(i, record);
      direct.Insert(record);
    }
    sqlite3_exec(direct.db, "COMMIT", nullptr, nullptr, nullptr);
    Record(name, 2.0, o, EndPlain(t, name), tx ? n : 0);
    std::printf("  peak memory after the bulk inserts %ld KiB\n", PeakKilobytes());
    bulk.Close();
    direct.Close();
  }
}

void RunOnce(const std::string& self, const std::string& folder, uint32_t n) {
  BulkInsert(folder, n);
  uint8_t record[kRecordLength];

  // Bulk insert in one transaction whose key 0 the record manager gives (auto-increment, each
  // value reserved for the transaction as it is given), against plain rows whose id SQLite gives.
  {
    const std::string name = "bulk insert, auto-increment key 0 (n/10)";
    const uint32_t m = std::max<uint32_t>(1, n / 10);
    Ours bulk;
    bulk.Create(folder + "/AUTO.DAT", true);
    Direct direct;
    direct.Open(folder + "/auto.db", true);
    Mark t = Start(name);
    const bool tx = bulk.Begin();
    for (uint32_t i = 0; i < m; ++i) {
      MakeRecord(i, record);
      std::memset(record, 0, 4);
      uint32_t len = kRecordLength;
      bulk.Call(recman::kOpInsert, record, len, 0);
    }
    const bool ended = tx && bulk.End();
    const Figures o = EndOurs(t, name);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v3(direct.db, "INSERT INTO t(name, amount, data) VALUES (?, ?, ?)", -1,
                       SQLITE_PREPARE_PERSISTENT, &insert, nullptr);
    t = Start(name);
    sqlite3_exec(direct.db, "BEGIN", nullptr, nullptr, nullptr);
    for (uint32_t i = 0; i < m; ++i) {
      MakeRecord(i, record);
      std::memset(record, 0, 4);
      uint8_t weights[kNameLength];
      zvbench::NameWeights(record, weights);
      int32_t amount;
      std::memcpy(&amount, record + kAmountOffset, 4);
      sqlite3_bind_blob(insert, 1, weights, kNameLength, SQLITE_STATIC);
      sqlite3_bind_int(insert, 2, amount);
      sqlite3_bind_blob(insert, 3, record, kRecordLength, SQLITE_STATIC);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_exec(direct.db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(insert);
    Record(name, 2.0, o, EndPlain(t, name), ended ? m : 0);
    bulk.Close();
    direct.Close();
  }

  // Updates walking key 0 in one transaction (the first n/50, at least 1,000), against a plain
  // walk that updates each row it reads in one transaction.
  {
    const std::string name = "updates walking key 0, one transaction (n/50)";
    const uint32_t m = std::min<uint32_t>(n, std::max<uint32_t>(1000, n / 50));
    Ours bulk;
    bulk.Open(folder + "/BULK.DAT");
    Direct direct;
    direct.Open(folder + "/bulk.db", false);
    uint32_t updated = 0;
    Mark t = Start(name);
    const bool tx = bulk.Begin();
    uint32_t len = 8192;
    int16_t st = bulk.Call(recman::kOpGetFirst, bulk.buffer.data(), len, 0);
    while (st == 0 && updated < m) {
      bulk.buffer[60] ^= 1;
      len = kRecordLength;
      if (bulk.Call(recman::kOpUpdate, bulk.buffer.data(), len, 0) != 0) break;
      ++updated;
      len = 8192;
      st = bulk.Call(recman::kOpGetNext, bulk.buffer.data(), len, 0);
    }
    const bool ended = tx && bulk.End();
    const Figures o = EndOurs(t, name);
    sqlite3_stmt* walk = nullptr;
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(direct.db, "SELECT id, data FROM t ORDER BY id", -1, &walk, nullptr);
    sqlite3_prepare_v2(direct.db, "UPDATE t SET data = ?2 WHERE id = ?1", -1, &update, nullptr);
    t = Start(name);
    sqlite3_exec(direct.db, "BEGIN", nullptr, nullptr, nullptr);
    for (uint32_t i = 0; i < m && sqlite3_step(walk) == SQLITE_ROW; ++i) {
      std::memcpy(record, sqlite3_column_blob(walk, 1), kRecordLength);
      record[60] ^= 1;
      sqlite3_bind_int(update, 1, sqlite3_column_int(walk, 0));
      sqlite3_bind_blob(update, 2, record, kRecordLength, SQLITE_STATIC);
      sqlite3_step(update);
      sqlite3_reset(update);
    }
    sqlite3_reset(walk);
    sqlite3_exec(direct.db, "COMMIT", nullptr, nullptr, nullptr);
    const Figures d = EndPlain(t, name);
    sqlite3_finalize(walk);
    sqlite3_finalize(update);
    Record(name, 2.0, o, d, ended ? updated : 0);
    bulk.Close();
    direct.Close();
  }

  // Updates of their own, each as Begin, Update, End, walking key 0 (n/20), against a plain walk
  // that updates each row it reads in a transaction of its own.
  {
    const std::string name = "update as Begin, Update, End, walking key 0 (n/20)";
    const uint32_t m = std::max<uint32_t>(1, n / 20);
    Ours bulk;
    bulk.Open(folder + "/BULK.DAT");
    Direct direct;
    direct.Open(folder + "/bulk.db", false);
    uint32_t updated = 0;
    Mark t = Start(name);
    uint32_t len = 8192;
    int16_t st = bulk.Call(recman::kOpGetFirst, bulk.buffer.data(), len, 0);
    while (st == 0 && updated < m) {
      bulk.buffer[61] ^= 1;
      len = kRecordLength;
      if (!bulk.Begin()) break;
      if (bulk.Call(recman::kOpUpdate, bulk.buffer.data(), len, 0) != 0 || !bulk.End()) break;
      ++updated;
      len = 8192;
      st = bulk.Call(recman::kOpGetNext, bulk.buffer.data(), len, 0);
    }
    const Figures o = EndOurs(t, name);
    sqlite3_stmt* walk = nullptr;
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(direct.db, "SELECT id, data FROM t ORDER BY id", -1, &walk, nullptr);
    sqlite3_prepare_v2(direct.db, "UPDATE t SET data = ?2 WHERE id = ?1", -1, &update, nullptr);
    t = Start(name);
    for (uint32_t i = 0; i < m && sqlite3_step(walk) == SQLITE_ROW; ++i) {
      std::memcpy(record, sqlite3_column_blob(walk, 1), kRecordLength);
      record[61] ^= 1;
      sqlite3_exec(direct.db, "BEGIN", nullptr, nullptr, nullptr);
      sqlite3_bind_int(update, 1, sqlite3_column_int(walk, 0));
      sqlite3_bind_blob(update, 2, record, kRecordLength, SQLITE_STATIC);
      sqlite3_step(update);
      sqlite3_reset(update);
      sqlite3_exec(direct.db, "COMMIT", nullptr, nullptr, nullptr);
    }
    const Figures d = EndPlain(t, name);
    sqlite3_finalize(walk);
    sqlite3_finalize(update);
    Record(name, 2.0, o, d, updated);
    bulk.Close();
    direct.Close();
  }

  // Inserts of their own: one per call (each its own commit), and as Begin, Insert, End.
  for (bool transactions : {false, true}) {
    const uint32_t m = std::max<uint32_t>(1, n / 20);
    const std::string tag = transactions ? "T" : "S";
    const std::string name = transactions ? "insert as Begin, Insert, End (n/20)" : "insert, one per call (n/20)";
    Ours single;
    single.Create(folder + "/SINGLE" + tag + ".DAT");
    Direct direct;
    direct.Open(folder + "/single" + tag + ".db", true);
    Mark t = Start(name);
    for (uint32_t i = 0; i < m; ++i) {
      MakeRecord(i, record);
      uint32_t len = kRecordLength;
      if (transactions) single.Begin();
      single.Call(recman::kOpInsert, record, len, 0);
      if (transactions) single.End();
    }
    const Figures o = EndOurs(t, name);
    t = Start(name);
    for (uint32_t i = 0; i < m; ++i) {
      MakeRecord(i, record);
      if (transactions) sqlite3_exec(direct.db, "BEGIN", nullptr, nullptr, nullptr);
      direct.Insert(record);
      if (transactions) sqlite3_exec(direct.db, "COMMIT", nullptr, nullptr, nullptr);
    }
    Record(name, transactions ? 1.5 : 2.0, o, EndPlain(t, name), m);
    single.Close();
    direct.Close();
  }

  // The reads, in a process of their own.
  {
    const std::string command = "'" + self + "' --reads '" + folder + "' " + std::to_string(n);
    FILE* p = ::popen(command.c_str(), "r");
    char line[512];
    while (p && std::fgets(line, sizeof line, p)) {
      char name[128];
      double goal;
      Figures o, d;
      unsigned long long check;
      long atOpen, afterOurs, afterAll;
      if (std::sscanf(line, "R\t%127[^\t]\t%lf\t%lf\t%lf\t%lf\t%lf\t%lf\t%lf\t%llu", name, &goal, &o.Wall, &o.Cpu,
                      &o.Instructions, &d.Wall, &d.Cpu, &d.Instructions, &check) == 9)
        Record(name, goal, o, d, check);
      else if (std::sscanf(line, "M\t%ld\t%ld\t%ld", &atOpen, &afterOurs, &afterAll) == 3)
        std::printf("  reads' own process, peak memory: after opening %ld KiB, after our scans %ld KiB, "
                    "after the plain scans %ld KiB\n", atOpen, afterOurs, afterAll);
      else
        std::fputs(line, stdout);
    }
    if (p) ::pclose(p);
  }

  // Transactions over three files: 1,000 inserts spread over the files, n/10000 times. Ours commit
  // atomically over the files (a synced transaction log); plain SQLite does that only for files
  // attached to one connection with a rollback journal, so that is what the plain side runs.
  {
    const std::string name = "transactions of 1000 inserts over 3 files (n/10000)";
    const uint32_t rounds = std::max<uint32_t>(1, n / 10000);
    Ours files[3];
    for (int f = 0; f < 3; ++f) files[f].Create(folder + "/TX" + std::to_string(f) + ".DAT");
    sqlite3* db = nullptr;
    sqlite3_stmt* insert[3] = {};
    for (int f = 0; f < 3; ++f) std::filesystem::remove(folder + "/tx" + std::to_string(f) + ".db");
    sqlite3_open((folder + "/tx0.db").c_str(), &db);
    std::string sql = "ATTACH '" + folder + "/tx1.db' AS f1; ATTACH '" + folder + "/tx2.db' AS f2;";
    for (const char* schema : {"main", "f1", "f2"}) {
      sql += std::string("PRAGMA ") + schema + ".journal_mode=DELETE; PRAGMA " + schema + ".synchronous=NORMAL;";
      sql += std::string("PRAGMA ") + schema + ".cache_size=-8192;";
      std::string s = kPlainSchema;
      for (size_t at = 0; (at = s.find("TABLE t(")) != std::string::npos;) s.replace(at, 8, std::string("TABLE ") + schema + ".t(");
      for (size_t at = 0; (at = s.find("INDEX t_name ON t(")) != std::string::npos;)
        s.replace(at, 18, std::string("INDEX ") + schema + ".t_name ON t(");
      sql += s;
    }
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    const char* schemas[3] = {"main", "f1", "f2"};
    for (int f = 0; f < 3; ++f)
      sqlite3_prepare_v3(db, (std::string("INSERT INTO ") + schemas[f] + ".t(id, name, amount, data) VALUES (?, ?, ?, ?)").c_str(),
                         -1, SQLITE_PREPARE_PERSISTENT, &insert[f], nullptr);
    Mark t = Start(name);
    uint32_t i = 0;
    bool tx = true;
    for (uint32_t r = 0; r < rounds; ++r) {
      tx = files[0].Begin() && tx;
      for (uint32_t k = 0; k < 1000; ++k, ++i) {
        MakeRecord(i, record);
        uint32_t len = kRecordLength;
        files[k % 3].Call(recman::kOpInsert, record, len, 0);
      }
      tx = files[0].End() && tx;
    }
    const Figures o = EndOurs(t, name);
    t = Start(name);
    i = 0;
    for (uint32_t r = 0; r < rounds; ++r) {
      sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
      for (uint32_t k = 0; k < 1000; ++k, ++i) {
        MakeRecord(i, record);
        Direct::Insert(insert[k % 3], record);
      }
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    Record(name, 2.0, o, EndPlain(t, name), tx ? rounds : 0);
    for (auto* s : insert) sqlite3_finalize(s);
    sqlite3_close(db);
    for (auto& f : files) f.Close();
  }

  // Delete a tenth of the records, one per call, in key order.
  {
    const std::string name = "delete, one per call, in key order (n/10)";
    Ours bulk;
    bulk.Open(folder + "/BULK.DAT");
    Direct direct;
    direct.Open(folder + "/bulk.db", false);
    uint64_t deleted = 0;
    Mark t = Start(name);
    uint32_t len = 8192;
    int16_t st = bulk.Call(recman::kOpGetFirst, bulk.buffer.data(), len, 0);
    const uint32_t m = std::max<uint32_t>(1, n / 10);
    while (st == 0 && deleted < m) {
      len = 0;
      if (bulk.Call(recman::kOpDelete, nullptr, len, 0) != 0) break;
      ++deleted;
      len = 8192;
      st = bulk.Call(recman::kOpGetNext, bulk.buffer.data(), len, 0);
    }
    const Figures o = EndOurs(t, name);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v3(direct.db, "DELETE FROM t WHERE id = ?", -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    t = Start(name);
    for (uint32_t i = 1; i <= m; ++i) {
      sqlite3_bind_int(s, 1, static_cast<int>(i));
      sqlite3_step(s);
      sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    Record(name, 2.0, o, EndPlain(t, name), deleted);
    bulk.Close();
    direct.Close();
  }
}

}  // namespace

int main(int argc, char** argv) {
  zv::StartDataLayer();
  if (argc == 4 && std::string(argv[1]) == "--reads") return RunReads(argv[2], static_cast<uint32_t>(std::stoul(argv[3])));
  if (argc == 4 && std::string(argv[1]) == "--fill") {
    std::printf("load average at start: %s\n", LoadAverage().c_str());
    BulkInsert(argv[2], static_cast<uint32_t>(std::stoul(argv[3])));
    std::printf("load average at end: %s\n", LoadAverage().c_str());
    return 0;
  }
  const uint32_t n = argc > 1 ? static_cast<uint32_t>(std::stoul(argv[1])) : 1000000;
  const std::string folder = argc > 2 ? argv[2] : (std::filesystem::temp_directory_path() / "bench_recman").string();
  const int runs = argc > 3 ? std::max(1, std::stoi(argv[3])) : 3;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::printf("records %u of %u bytes, keys: unique integer, duplicated %u-byte name under the collating sequence\n",
              n, kRecordLength, kNameLength);
  std::printf("load average at start: %s\n", LoadAverage().c_str());
  for (int r = 0; r < runs; ++r) {
    std::printf("run %d\n", r + 1);
    RunOnce(self, folder, n);
  }
  std::printf("load average at end: %s\n", LoadAverage().c_str());
  PrintMedians(runs);
  std::filesystem::remove_all(folder);
  return 0;
}
