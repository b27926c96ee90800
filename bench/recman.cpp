// Record manager benchmark: each workload through BTRCALLID and the same work written directly
// against a plain SQLite table with the same two indexes and prepared statements, in one run.
// Prints one line per workload with both times and the ratio ours/direct, so that later runs can
// be compared. Usage: bench_recman [records] [folder]
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "foundation/text_helpers.h"
#include "recman/btrcallid.h"
#include "recman/file_spec.h"
#include "recman/operations.h"

namespace {

using Clock = std::chrono::steady_clock;
using recman::BTRCALLID;

constexpr uint16_t kRecordLength = 100;
constexpr uint16_t kNameOffset = 4;     // 20-byte name, duplicated, under the collating sequence
constexpr uint16_t kNameLength = 20;
constexpr uint16_t kAmountOffset = 24;  // 4-byte integer the filter tests
const std::array<uint8_t, 16> kClient = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'A', 'B', 1, 0};

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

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

// Record i: id i+1, a name shared by 50 records, an amount, filler.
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

std::vector<uint8_t> CreateSpec() {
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
  seg(1, 4, 0, recman::kTypeInteger);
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
  void Create(const std::string& path) {
    std::vector<uint8_t> spec = CreateSpec();
    uint32_t len = static_cast<uint32_t>(spec.size());
    std::memset(key.data(), 0, key.size());
    std::memcpy(key.data(), path.c_str(), path.size());
    std::array<uint8_t, 129> scratch{};
    if (BTRCALLID(recman::kOpCreate, scratch.data(), spec.data(), &len, key.data(), 255, 0, kClient.data()) != 0)
      std::fprintf(stderr, "create failed\n");
    len = 0;
    block.fill(0);
    if (Call(recman::kOpOpen, nullptr, len, 0) != 0) std::fprintf(stderr, "open failed\n");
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
};

// ---- direct SQLite ---------------------------------------------------------------------------

struct Direct {
  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
  void Open(const std::string& path) {
    std::filesystem::remove(path);
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 // The same read settings as the record manager gives its files.
                 "PRAGMA cache_size=-8192;"
                 "CREATE TABLE t(id INTEGER NOT NULL, name BLOB NOT NULL, amount INTEGER NOT NULL, data BLOB NOT NULL);"
                 "CREATE UNIQUE INDEX t_id ON t(id); CREATE INDEX t_name ON t(name);",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v3(db, "INSERT INTO t(id, name, amount, data) VALUES (?, ?, ?, ?)", -1,
                       SQLITE_PREPARE_PERSISTENT, &insert, nullptr);
  }
  // The name is stored by its collating weights, as a user of plain SQLite would have to.
  void Insert(const uint8_t* r) {
    int32_t id, amount;
    std::memcpy(&id, r, 4);
    std::memcpy(&amount, r + kAmountOffset, 4);
    uint8_t name[kNameLength];
    for (int i = 0; i < kNameLength; ++i) name[i] = zv::kIcelandicWeights[r[kNameOffset + i]];
    sqlite3_bind_int(insert, 1, id);
    sqlite3_bind_blob(insert, 2, name, kNameLength, SQLITE_STATIC);
    sqlite3_bind_int(insert, 3, amount);
    sqlite3_bind_blob(insert, 4, r, kRecordLength, SQLITE_STATIC);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  void Close() {
    sqlite3_finalize(insert);
    sqlite3_close(db);
  }
};

void Report(const char* name, double ours, double direct, uint64_t sink) {
  std::printf("%-40s ours %9.3f s  direct %9.3f s  ratio %5.2f  (check %llu)\n", name, ours, direct,
              direct > 0 ? ours / direct : 0.0, static_cast<unsigned long long>(sink));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const uint32_t n = argc > 1 ? static_cast<uint32_t>(std::stoul(argv[1])) : 1000000;
  const std::string folder = argc > 2 ? argv[2] : (std::filesystem::temp_directory_path() / "bench_recman").string();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::printf("records %u of %u bytes, keys: unique integer, duplicated %u-byte name under the collating sequence\n",
              n, kRecordLength, kNameLength);
  uint8_t record[kRecordLength];

  // Bulk insert in one transaction.
  Ours bulk;
  bulk.Create(folder + "/BULK.DAT");
  Direct directBulk;
  directBulk.Open(folder + "/bulk.db");
  double oursBulk = 0, directBulkTime = 0;
  {
    auto t = Clock::now();
    const bool tx = bulk.Transaction(recman::kOpBeginTransaction + recman::kConcurrentTransactionBias);
    for (uint32_t i = 0; i < n; ++i) {
      MakeRecord(i, record);
      uint32_t len = kRecordLength;
      bulk.Call(recman::kOpInsert, record, len, 0);
    }
    if (tx) bulk.Transaction(recman::kOpEndTransaction);
    oursBulk = Seconds(t);
    if (!tx) std::printf("(transactions not available: bulk insert ran one call per insert)\n");
    t = Clock::now();
    sqlite3_exec(directBulk.db, "BEGIN", nullptr, nullptr, nullptr);
    for (uint32_t i = 0; i < n; ++i) {
      MakeRecord(i, record);
      directBulk.Insert(record);
    }
    sqlite3_exec(directBulk.db, "COMMIT", nullptr, nullptr, nullptr);
    directBulkTime = Seconds(t);
    Report("bulk insert, one transaction", oursBulk, directBulkTime, n);
  }

  // Insert one per call (each its own commit).
  {
    const uint32_t m = n;
    Ours single;
    single.Create(folder + "/SINGLE.DAT");
    Direct directSingle;
    directSingle.Open(folder + "/single.db");
    auto t = Clock::now();
    for (uint32_t i = 0; i < m; ++i) {
      MakeRecord(i, record);
      uint32_t len = kRecordLength;
      single.Call(recman::kOpInsert, record, len, 0);
    }
    const double ours = Seconds(t);
    t = Clock::now();
    for (uint32_t i = 0; i < m; ++i) {
      MakeRecord(i, record);
      directSingle.Insert(record);
    }
    Report("insert, one per call", ours, Seconds(t), m);
    single.Close();
    directSingle.Close();
  }

  // Get Equal at random.
  {
    std::mt19937 rng(1);
    std::vector<int32_t> ids(n);
    for (auto& id : ids) id = static_cast<int32_t>(rng() % n) + 1;
    uint64_t sumOurs = 0, sumDirect = 0;
    auto t = Clock::now();
    for (int32_t id : ids) {
      std::memcpy(bulk.key.data(), &id, 4);
      uint32_t len = 8192;
      if (bulk.Call(recman::kOpGetEqual, bulk.buffer.data(), len, 0) == 0) sumOurs += bulk.buffer[30];
    }
    const double ours = Seconds(t);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v3(directBulk.db, "SELECT data FROM t WHERE id = ?", -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    t = Clock::now();
    for (int32_t id : ids) {
      sqlite3_bind_int(s, 1, id);
      if (sqlite3_step(s) == SQLITE_ROW) {
        std::memcpy(bulk.buffer.data(), sqlite3_column_blob(s, 0), sqlite3_column_bytes(s, 0));
        sumDirect += bulk.buffer[30];
      }
      sqlite3_reset(s);
    }
    Report("get equal at random", ours, Seconds(t), sumOurs == sumDirect ? n : 0);
    sqlite3_finalize(s);
  }

  // Get Next over the whole file on each key.
  const long peakBeforeScans = PeakKilobytes();
  for (int8_t key : {int8_t(0), int8_t(1)}) {
    uint64_t countOurs = 0, countDirect = 0;
    auto t = Clock::now();
    bulk.key.fill(0);
    uint32_t len = 8192;
    int16_t st = bulk.Call(recman::kOpGetGreaterOrEqual, bulk.buffer.data(), len, key);
    while (st == 0) {
      ++countOurs;
      len = 8192;
      st = bulk.Call(recman::kOpGetNext, bulk.buffer.data(), len, key);
    }
    const double ours = Seconds(t);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(directBulk.db, key == 0 ? "SELECT data FROM t ORDER BY id" : "SELECT data FROM t ORDER BY name",
                       -1, &s, nullptr);
    t = Clock::now();
    while (sqlite3_step(s) == SQLITE_ROW) {
      std::memcpy(bulk.buffer.data(), sqlite3_column_blob(s, 0), sqlite3_column_bytes(s, 0));
      ++countDirect;
    }
    sqlite3_finalize(s);
    Report(key == 0 ? "get next, whole file, integer key" : "get next, whole file, name key", ours, Seconds(t),
           countOurs == countDirect ? countOurs : 0);
  }

  // Extended get of all records with one filter term (amount > 499, about half pass).
  {
    uint64_t countOurs = 0, countDirect = 0;
    auto t = Clock::now();
    bulk.key.fill(0);
    uint32_t len = 8192;
    int16_t st = bulk.Call(recman::kOpGetGreaterOrEqual, bulk.buffer.data(), len, 0);
    bool first = true;
    while (st == 0 || st == recman::kStatusRejectCountReached) {
      std::vector<uint8_t>& b = bulk.buffer;
      std::fill(b.begin(), b.end(), 0);
      size_t at = 2;
      auto u16 = [&](uint16_t v) {
        b[at++] = static_cast<uint8_t>(v);
        b[at++] = static_cast<uint8_t>(v >> 8);
      };
      b[at++] = first ? 'U' : 'E';
      b[at++] = first ? 'C' : 'G';
      u16(250);
      u16(1);
      b[at++] = recman::kTypeInteger;
      u16(4);
      u16(kAmountOffset);
      b[at++] = 2;  // greater
      b[at++] = 0;
      const int32_t limit = 499;
      std::memcpy(&b[at], &limit, 4);
      at += 4;
      u16((8192 - 2) / (kRecordLength + 6));
      u16(1);
      u16(kRecordLength);
      u16(0);
      b[0] = static_cast<uint8_t>(at);
      b[1] = static_cast<uint8_t>(at >> 8);
      len = 8192;
      st = bulk.Call(recman::kOpGetNextExtended, b.data(), len, 0);
      countOurs += static_cast<uint32_t>(b[0] | (b[1] << 8));
      first = false;
    }
    const double ours = Seconds(t);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(directBulk.db, "SELECT data FROM t WHERE amount > 499 ORDER BY id", -1, &s, nullptr);
    t = Clock::now();
    while (sqlite3_step(s) == SQLITE_ROW) {
      std::memcpy(bulk.buffer.data(), sqlite3_column_blob(s, 0), sqlite3_column_bytes(s, 0));
      ++countDirect;
    }
    sqlite3_finalize(s);
    Report("extended get, all records, one filter term", ours, Seconds(t), countOurs == countDirect ? countOurs : 0);
  }
  std::printf("peak memory before scans %ld KiB, after scans %ld KiB\n", peakBeforeScans, PeakKilobytes());

  // Transactions over three files: 1,000 inserts spread over the files, committed 1,000 times.
  {
    const uint32_t rounds = std::max<uint32_t>(1, n / 1000);
    Ours files[3];
    Direct direct[3];
    for (int f = 0; f < 3; ++f) {
      files[f].Create(folder + "/TX" + std::to_string(f) + ".DAT");
      direct[f].Open(folder + "/tx" + std::to_string(f) + ".db");
    }
    auto t = Clock::now();
    uint32_t i = 0;
    bool tx = true;
    for (uint32_t r = 0; r < rounds; ++r) {
      tx = files[0].Transaction(recman::kOpBeginTransaction + recman::kConcurrentTransactionBias) && tx;
      for (uint32_t k = 0; k < 1000; ++k, ++i) {
        MakeRecord(i, record);
        uint32_t len = kRecordLength;
        files[k % 3].Call(recman::kOpInsert, record, len, 0);
      }
      tx = files[0].Transaction(recman::kOpEndTransaction) && tx;
    }
    const double ours = Seconds(t);
    t = Clock::now();
    i = 0;
    for (uint32_t r = 0; r < rounds; ++r) {
      for (auto& d : direct) sqlite3_exec(d.db, "BEGIN", nullptr, nullptr, nullptr);
      for (uint32_t k = 0; k < 1000; ++k, ++i) {
        MakeRecord(i, record);
        direct[k % 3].Insert(record);
      }
      for (auto& d : direct) sqlite3_exec(d.db, "COMMIT", nullptr, nullptr, nullptr);
    }
    Report("transactions of 1000 inserts, 3 files", ours, Seconds(t), tx ? rounds : 0);
    for (int f = 0; f < 3; ++f) {
      files[f].Close();
      direct[f].Close();
    }
  }

  // Delete all, one per call, in key order.
  {
    uint64_t deleted = 0;
    auto t = Clock::now();
    bulk.key.fill(0);
    uint32_t len = 8192;
    int16_t st = bulk.Call(recman::kOpGetGreaterOrEqual, bulk.buffer.data(), len, 0);
    while (st == 0) {
      len = 0;
      if (bulk.Call(recman::kOpDelete, nullptr, len, 0) != 0) break;
      ++deleted;
      len = 8192;
      st = bulk.Call(recman::kOpGetNext, bulk.buffer.data(), len, 0);
    }
    const double ours = Seconds(t);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v3(directBulk.db, "DELETE FROM t WHERE id = ?", -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    t = Clock::now();
    for (uint32_t i = 1; i <= n; ++i) {
      sqlite3_bind_int(s, 1, static_cast<int>(i));
      sqlite3_step(s);
      sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    Report("delete all, one per call", ours, Seconds(t), deleted);
  }
  bulk.Close();
  directBulk.Close();
  std::filesystem::remove_all(folder);
  return 0;
}
