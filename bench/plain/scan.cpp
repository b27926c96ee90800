// The plain side of bench_tool's "-Benchmark" lines: a program of SQLite alone that reads a record
// file's records along key 0 as plain code would, each copied out as a reader of it would, and
// prints how many it read. Its start is a small program's, as the plain code's would be.
// Usage: bench_plain_scan FILE
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_plain_scan FILE\n");
    return 2;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open(argv[1], &db) != SQLITE_OK) return 1;
  // The record manager's settings for its files: write-ahead log, synced at checkpoints, its page
  // cache (SQLite's default is a quarter of it).
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA cache_size=-8192", nullptr, nullptr,
               nullptr);
  sqlite3_stmt* s = nullptr;
  // The one place of the plain side that knows how the record manager keeps its records.
  sqlite3_prepare_v2(db, "SELECT data FROM records WHERE entry >= x'00' AND entry < x'01' ORDER BY entry", -1, &s,
                     nullptr);
  long rows = 0;
  std::vector<unsigned char> record(65536);
  while (sqlite3_step(s) == SQLITE_ROW) {
    const size_t bytes = std::min(record.size(), static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    if (bytes > 0) std::memcpy(record.data(), sqlite3_column_blob(s, 0), bytes);
    ++rows;
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  std::printf("%ld\n", rows);
  return 0;
}
