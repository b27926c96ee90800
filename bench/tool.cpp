// Maintenance tool benchmark: an installation with one company holding N change-log entries of
// three lines each (half older than six months) and two ledger-transaction files (N and 2N rows,
// in two companies), then, in one run, the built vuDuzarAr against the same work written directly
// against SQLite: "-Changes 6" against deleting the same rows and key entries with statements,
// the export of the large table (records a second, peak memory at N and 2N) and "-Benchmark"
// against a scan along the same key. Usage: bench_tool [N] [folder] [entries]   (N defaults to
// 1,000,000; the change log holds `entries` entries, N unless given)
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/table_layout.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/format.h"
#include "foundation/packed_dates.h"
#include "tables/ge/change_log.h"
#include "tables/gl/gl_trans.h"
#include "tools/install/installation_maker.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using zv::Format;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

void Line(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::string Fixed(double v, int decimals) { return Format("%." + std::to_string(decimals) + "f", {v}); }

struct ChildRun {
  double Seconds = 0;
  long PeakKilobytes = 0;
  std::string Output;
};

// Runs the program in `folder` with its output captured; time and the child's peak memory.
ChildRun RunTool(const std::string& folder, const std::vector<std::string>& args) {
  int pipeFd[2];
  if (::pipe(pipeFd) != 0) return {};
  auto start = Clock::now();
  pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipeFd[1], 1);
    ::close(pipeFd[0]);
    if (::chdir(folder.c_str()) != 0) ::_exit(2);
    std::vector<char*> argv{const_cast<char*>("vuDuzarAr")};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv("./vuDuzarAr", argv.data());
    ::_exit(3);
  }
  ::close(pipeFd[1]);
  ChildRun r;
  char buf[65536];
  ssize_t n;
  std::string tail;
  while ((n = ::read(pipeFd[0], buf, sizeof buf)) > 0) {
    tail.append(buf, static_cast<size_t>(n));
    if (tail.size() > (1 << 20)) tail.erase(0, tail.size() - 4096);
  }
  ::close(pipeFd[0]);
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  r.Seconds = Seconds(start);
  r.PeakKilobytes = usage.ru_maxrss;
  r.Output = tail.size() > 4096 ? tail.substr(tail.size() - 4096) : tail;
  return r;
}

std::unique_ptr<zv::TzvDefaultDatabase> OpenCompany(const std::string& dir, const std::string& company) {
  auto db = std::make_unique<zv::TzvDefaultDatabase>();
  db->SetDirectory(dir + "DATA/");
  db->SetTableDefPath(dir + "ViewIni/Default");
  db->SetUserId("bench");
  db->SetCompany(company);
  db->Open();
  return db;
}

void FillChangeLog(zv::TzvDefaultDatabase& db, int n, zv::TDateTime now) {
  zv::_TTableGeChangeHead head(&db);
  zv::_TTableGeChangeLine line(&db);
  head.Open();
  line.Open();
  head.TakeStampRecordsOff();
  const std::string piece(600, 'x');
  for (int i = 0; i < n; ++i) {
    if (i % 1000 == 0) db.StartTransaction();
    head.Insert();
    head.Obj().TableId->SetAsInteger(8448);
    head.Obj().EntryID->SetAsString(std::to_string(i));
    // Even entries are a year old, odd ones a day old.
    head.Obj().RecordCreated->SetAsDateTime(now - (i % 2 == 0 ? 365.0 : 1.0) + i / 86400000.0);
    head.Post();
    const int32_t id = head.Obj().RecordId->AsInteger();
    for (int k = 0; k < 3; ++k) {
      line.Insert();
      line.Obj().HeadId->SetAsInteger(id);
      line.Obj().TheMemo->SetAsString(piece);
      line.Post();
    }
    if (i % 1000 == 999 || i == n - 1) db.Commit();
  }
}

void FillLedger(zv::TzvDefaultDatabase& db, int n) {
  zv::_TTableGlTGrans t(&db);
  t.Open();
  for (int i = 0; i < n; ++i) {
    if (i % 1000 == 0) db.StartTransaction();
    t.Insert();
    zv::GLTransObject& r = t.Obj();
    r.Account->SetAsString(std::to_string(1000 + i % 500));
    r.JournalDate->SetAsInteger(static_cast<int32_t>((2025u << 16) | ((1u + i % 12) << 8) | (1u + i % 28)));
    r.Voucher->SetAsString(std::to_string(i));
    r.Text->SetAsString("Færsla " + std::to_string(i));
    r.Amount->SetAsFloat((i % 2 ? -1 : 1) * (i % 1000) * 1.25);
    r.PeriodId->SetAsInteger(1);
    t.Post();
    if (i % 1000 == 999 || i == n - 1) db.Commit();
  }
}

sqlite3* OpenSqlite(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  return db;
}

// The same deletion as "-Changes 6", written directly: the old heads found by their stored
// writing time, their lines by head id, records and key entries deleted, one entry a transaction.
double DirectDeleteOldEntries(const std::string& folder, zv::TDateTime cutOff, long& linesDeleted) {
  auto start = Clock::now();
  const int createdAt = zv::LayoutFieldOffset(zv::kGeChangeHeadLayout,
                                              zv::LayoutFieldIndex(zv::kGeChangeHeadLayout, "RecordCreated"));
  const zv::TTimeStamp cut = zv::DateTimeToTimeStamp(cutOff);
  sqlite3* heads = OpenSqlite(folder + "GECHAHEA.DAT");
  sqlite3* lines = OpenSqlite(folder + "GECHALIN.DAT");
  auto blob = [](sqlite3_stmt* s, int column) {
    return std::string(static_cast<const char*>(sqlite3_column_blob(s, column)),
                       static_cast<size_t>(sqlite3_column_bytes(s, column)));
  };
  // A record's row is stored under its key-0 entry (its primary entry); the entries of the other
  // keys lead to that primary entry.
  std::vector<std::pair<std::string, int32_t>> old;  // primary entry, record id
  sqlite3_stmt* scan = nullptr;
  sqlite3_prepare_v2(heads, "SELECT entry, data FROM records", -1, &scan, nullptr);
  while (sqlite3_step(scan) == SQLITE_ROW) {
    const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(scan, 1));
    int32_t time, date, id;
    std::memcpy(&time, data + createdAt, 4);
    std::memcpy(&date, data + createdAt + 4, 4);
    std::memcpy(&id, data, 4);
    if (date < cut.Date || (date == cut.Date && time <= cut.Time)) old.emplace_back(blob(scan, 0), id);
  }
  sqlite3_finalize(scan);
  // Lines by head id: the first four bytes of a line are its head id, and so is the start of its
  // key 0.
  sqlite3_stmt* findLines = nullptr;
  sqlite3_prepare_v2(lines, "SELECT entry FROM records WHERE entry >= ?1 AND entry < ?2", -1, &findLines, nullptr);
  sqlite3_stmt* delLineRec = nullptr;
  sqlite3_stmt* delLineKeys = nullptr;
  sqlite3_stmt* delHeadRec = nullptr;
  sqlite3_stmt* delHeadKeys = nullptr;
  sqlite3_prepare_v2(lines, "DELETE FROM records WHERE entry = ?1", -1, &delLineRec, nullptr);
  sqlite3_prepare_v2(lines, "DELETE FROM key_entries WHERE entry = ?1", -1, &delLineKeys, nullptr);
  sqlite3_prepare_v2(heads, "DELETE FROM records WHERE entry = ?1", -1, &delHeadRec, nullptr);
  sqlite3_prepare_v2(heads, "DELETE FROM key_entries WHERE entry = ?1", -1, &delHeadKeys, nullptr);
  std::vector<std::vector<std::string>> headLines(old.size());
  for (size_t i = 0; i < old.size(); ++i) {
    // A stored entry begins with its key number byte (0 here); the line key then begins with the
    // head id as a 4-byte big-endian-ordered integer segment; the range of one head is every
    // entry from its id to the next.
    uint8_t from[5] = {}, to[5] = {};
    uint32_t a = static_cast<uint32_t>(old[i].second) ^ 0x80000000u, b = a + 1;
    for (int k = 0; k < 4; ++k) {
      from[k + 1] = static_cast<uint8_t>(a >> (24 - 8 * k));
      to[k + 1] = static_cast<uint8_t>(b >> (24 - 8 * k));
    }
    sqlite3_bind_blob(findLines, 1, from, 5, SQLITE_STATIC);
    sqlite3_bind_blob(findLines, 2, to, 5, SQLITE_STATIC);
    while (sqlite3_step(findLines) == SQLITE_ROW) headLines[i].push_back(blob(findLines, 0));
    sqlite3_reset(findLines);
  }
  // The other keys' entries of both files by the primary entry they lead to, read in one pass a
  // file (they are ordered by their own entry only).
  auto otherKeys = [&](sqlite3* db, const std::set<std::string>& wanted) {
    std::map<std::string, std::vector<std::string>> byPrimary;
    sqlite3_stmt* keys = nullptr;
    sqlite3_prepare_v2(db, "SELECT entry, record FROM key_entries", -1, &keys, nullptr);
    while (sqlite3_step(keys) == SQLITE_ROW) {
      std::string primary = blob(keys, 1);
      if (wanted.count(primary)) byPrimary[std::move(primary)].push_back(blob(keys, 0));
    }
    sqlite3_finalize(keys);
    return byPrimary;
  };
  std::set<std::string> wantedHeads, wantedLines;
  for (size_t i = 0; i < old.size(); ++i) {
    wantedHeads.insert(old[i].first);
    wantedLines.insert(headLines[i].begin(), headLines[i].end());
  }
  auto headKeys = otherKeys(heads, wantedHeads);
  auto lineKeys = otherKeys(lines, wantedLines);
  auto remove = [](sqlite3_stmt* s, const std::string& entry) {
    sqlite3_bind_blob(s, 1, entry.data(), static_cast<int>(entry.size()), SQLITE_STATIC);
    sqlite3_step(s);
    sqlite3_reset(s);
  };
  for (size_t i = 0; i < old.size(); ++i) {
    sqlite3_exec(lines, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(heads, "BEGIN", nullptr, nullptr, nullptr);
    linesDeleted += static_cast<long>(headLines[i].size());
    for (const std::string& line : headLines[i]) {
      remove(delLineRec, line);
      for (const std::string& entry : lineKeys[line]) remove(delLineKeys, entry);
    }
    remove(delHeadRec, old[i].first);
    for (const std::string& entry : headKeys[old[i].first]) remove(delHeadKeys, entry);
    sqlite3_exec(heads, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_exec(lines, "COMMIT", nullptr, nullptr, nullptr);
  }
  for (sqlite3_stmt* s : {findLines, delLineRec, delLineKeys, delHeadRec, delHeadKeys}) sqlite3_finalize(s);
  sqlite3_close(heads);
  sqlite3_close(lines);
  return Seconds(start);
}

// A full read along key 0, as the benchmark action reads the table.
double DirectScan(const std::string& file, long& rows) {
  auto start = Clock::now();
  sqlite3* db = OpenSqlite(file);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT data FROM records WHERE entry >= x'00' AND entry < x'01' ORDER BY entry",
                     -1, &s, nullptr);
  rows = 0;
  size_t bytes = 0;
  while (sqlite3_step(s) == SQLITE_ROW) {
    bytes += static_cast<size_t>(sqlite3_column_bytes(s, 0));
    ++rows;
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  (void)bytes;
  return Seconds(start);
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const int entries = argc > 3 ? std::atoi(argv[3]) : n;
  const std::string dir =
      (argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / ("zv_bench_tool_" + std::to_string(::getpid())))
          .string() + "/";
  fs::remove_all(dir);
  zv::MakeInstallation({dir, {{"VH", "Vélsmiðja Hafnar hf."}, {"FT", "Fiskverkun"}}, false, 1});
  fs::copy_file(fs::read_symlink("/proc/self/exe").parent_path() / "vuDuzarAr", dir + "vuDuzarAr");
  fs::create_directories(dir + "out");
  Line(Format("N = %d: %d change-log entries of 3 lines, GLTRANS of %d (VH) and %d (FT) rows",
              {n, entries, n, 2 * n}));

  auto start = Clock::now();
  const zv::TDateTime now = zv::LocalNow();
  {
    auto vh = OpenCompany(dir, "VH");
    FillChangeLog(*vh, entries, now);
    FillLedger(*vh, n);
    auto ft = OpenCompany(dir, "FT");
    FillLedger(*ft, 2 * n);
  }
  Line(Format("fill                        %s s", {Fixed(Seconds(start), 1)}));

  // The same change log twice: one copy for the tool, one for the direct statements.
  const std::string vhFolder = dir + "DATA/COMPANY/VH/";
  const std::string copy = dir + "direct/";
  fs::create_directories(copy);
  for (const char* f : {"GECHAHEA.DAT", "GECHALIN.DAT"}) fs::copy_file(vhFolder + f, copy + f);

  ChildRun changes = RunTool(dir, {"-Changes", "6", "-Company", "VH"});
  long linesDeleted = 0;
  const double direct = DirectDeleteOldEntries(copy, now - 182.0, linesDeleted);
  Line(Format("-Changes 6 (%d entries, %d lines)  ours %s s  direct %s s  ratio %s  (goal <= 3)",
              {entries / 2 + entries % 2, static_cast<int>(linesDeleted), Fixed(changes.Seconds, 2), Fixed(direct, 2), Fixed(changes.Seconds / direct, 2)}));

  for (const char* company : {"VH", "FT"}) {
    const int rows = std::string(company) == "VH" ? n : 2 * n;
    ChildRun e = RunTool(dir, {"-Table", "GLTRANS", "-To", "out\\x.json", "-Company", company});
    Line(Format("export GLTRANS %d rows      %s s  %s records/s  peak %d kB",
                {rows, Fixed(e.Seconds, 2), Fixed(rows / e.Seconds, 0), static_cast<int>(e.PeakKilobytes)}));
  }

  ChildRun bench = RunTool(dir, {"-Benchmark", "-Table", "GLTRANS", "-Company", "VH", "-basetable"});
  long scanned = 0;
  const double scan = DirectScan(vhFolder + "GLTRANS.DAT", scanned);
  Line(Format("-Benchmark GLTRANS %d rows  ours %s s  direct %s s  ratio %s  (goal <= 1.5)",
              {static_cast<int>(scanned), Fixed(bench.Seconds, 2), Fixed(scan, 2), Fixed(bench.Seconds / scan, 2)}));
  // ZV_BENCH_KEEP keeps the installation for profiling the tool on it.
  if (std::getenv("ZV_BENCH_KEEP") == nullptr) fs::remove_all(dir);
  return 0;
}
