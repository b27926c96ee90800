// Maintenance tool benchmark: an installation with one company holding N change-log entries of
// three lines each (half older than six months) and two ledger-transaction files (N and 2N rows,
// in two companies), then the built vuDuzarAr against the same work written directly in plain C++
// on the same files, each pair three times in turns and the medians compared:
//  - "-Changes 6" against deleting the same rows and key entries with statements, at the record
//    manager's synchronous setting, by CPU time (user and system) of the process doing the work,
//    and against the same deletes made durable (each commit synced), by elapsed and CPU time;
//  - the export of the 2N table against plain code writing the same JSON text from the stored
//    records (checked byte for byte), by elapsed time;
//  - "-Benchmark" against a scan along the same key, by elapsed time, reading the plain file
//    (-basetable), through the table's class, and through the class with every field (-allfields);
//    the scan is a program of its own (bench_plain_scan, of SQLite alone) timed from its start to
//    its end as the tool is, and is also timed inside this process for comparison.
// Each line also gives the other clock and the tool's peak memory (sampled every few milliseconds
// while it runs; at N and 2N where the action reads a whole table, to show it stays flat).
// Usage: bench_tool [N] [folder] [entries]   (N defaults to 1,000,000; the change log holds
// `entries` entries, N unless given). ZV_BENCH_KEEP keeps the installation, ZV_BENCH_REUSE times
// again on one kept in the same folder, ZV_BENCH_NO_CHANGES leaves out the "-Changes" rounds (the
// longest part at large N, where the reads are what is measured again).
#include <poll.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/field_data_type.h"
#include "engine/table_layout.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/format.h"
#include "foundation/packed_dates.h"
#include "foundation/win1252.h"
#include "tables/ge/change_log.h"
#include "tables/gl/gl_trans.h"
#include "tools/install/installation_maker.h"
#include "tables/startup/data_layer_startup.h"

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

double CpuSeconds(const rusage& u) {
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// User and system time of this process so far.
double OwnCpuSeconds() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return CpuSeconds(u);
}

// Elapsed and CPU time of one piece of work.
struct Timing {
  double Wall = 0;
  double Cpu = 0;
};

double MedianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct Medians {
  std::vector<double> Wall, Cpu;
  void Add(const Timing& t) {
    Wall.push_back(t.Wall);
    Cpu.push_back(t.Cpu);
  }
  Timing Median() const { return {MedianOf(Wall), MedianOf(Cpu)}; }
};

struct ChildRun {
  double Seconds = 0;
  double Cpu = 0;
  long PeakKilobytes = 0;
  std::string Output;
};

// Runs `program` in `folder` with its output captured; time and the child's peak memory.
ChildRun RunProgram(const std::string& folder, const std::string& program, const std::vector<std::string>& args) {
  int pipeFd[2];
  if (::pipe(pipeFd) != 0) return {};
  // Spawned without a copy of this process, so that the child's peak memory is the program's own.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFd[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  auto start = Clock::now();
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ::close(pipeFd[0]);
    ::close(pipeFd[1]);
    return {};
  }
  ::close(pipeFd[1]);
  ChildRun r;
  char buf[65536];
  std::string tail;
  // The kernel's peak for a spawned child starts from this process's own size (the child runs in
  // its memory until it starts the program), so the program's peak is read while it runs.
  const std::string statusFile = "/proc/" + std::to_string(child) + "/status";
  long peak = 0;
  for (;;) {
    pollfd p{pipeFd[0], POLLIN, 0};
    if (::poll(&p, 1, 5) > 0) {
      const ssize_t n = ::read(pipeFd[0], buf, sizeof buf);
      if (n <= 0) break;
      tail.append(buf, static_cast<size_t>(n));
      if (tail.size() > (1 << 20)) tail.erase(0, tail.size() - 4096);
    }
    if (FILE* f = std::fopen(statusFile.c_str(), "r")) {
      char line[256];
      while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0) peak = std::max(peak, std::atol(line + 6));
      std::fclose(f);
    }
  }
  ::close(pipeFd[0]);
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  r.Seconds = Seconds(start);
  r.Cpu = CpuSeconds(usage);
  r.PeakKilobytes = peak;
  r.Output = tail.size() > 4096 ? tail.substr(tail.size() - 4096) : tail;
  return r;
}

// The tool, copied into the installation's folder, run there.
ChildRun RunTool(const std::string& folder, const std::vector<std::string>& args) {
  return RunProgram(folder, "./vuDuzarAr", args);
}

std::unique_ptr<zv::TzvDefaultDatabase> OpenCompany(const std::string& dir, const std::string& company) {
  auto db = std::make_unique<zv::TzvDefaultDatabase>();
  db->SetDirectory(dir + "DATA/");
  db->SetTableDefPath(dir + "ViewIni/Default");
  db->SetUserId("bench");
  db->SetCountryDependentCode("IS");  // as the tool does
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

// Opens a record file with plain SQLite: the record manager's own settings for its files (WAL,
// synced at checkpoints, not per commit, and its page cache; SQLite's default is a quarter of it),
// or with `durable` every commit's log synced before the commit returns.
sqlite3* OpenSqlite(const std::string& path, bool durable = false) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  const std::string pragmas = std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=") +
                              (durable ? "FULL" : "NORMAL") + "; PRAGMA cache_size=-8192";
  sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr);
  return db;
}

// The same deletion as "-Changes 6", written directly: the old heads found by their stored
// writing time, their lines by head id, records and key entries deleted, one entry a transaction
// in each file. With `durable` each file's commit is synced (two syncs an entry; the two files'
// commits are still not atomic together, as the tool's are).
Timing DirectDeleteOldEntries(const std::string& folder, zv::TDateTime cutOff, long& linesDeleted, bool durable) {
  auto start = Clock::now();
  const double cpu = OwnCpuSeconds();
  const int createdAt = zv::LayoutFieldOffset(zv::kGeChangeHeadLayout,
                                              zv::LayoutFieldIndex(zv::kGeChangeHeadLayout, "RecordCreated"));
  const zv::TTimeStamp cut = zv::DateTimeToTimeStamp(cutOff);
  sqlite3* heads = OpenSqlite(folder + "GECHAHEA.DAT", durable);
  sqlite3* lines = OpenSqlite(folder + "GECHALIN.DAT", durable);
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
  return {Seconds(start), OwnCpuSeconds() - cpu};
}

// The statement that reads a record file's records in the order of key 0 (the one place of the
// plain side that knows how the record manager keeps its records).
constexpr const char* kRecordsByKey0 =
    "SELECT data FROM records WHERE entry >= x'00' AND entry < x'01' ORDER BY entry";

// A full read along key 0, as the benchmark action reads the table and as bench_plain_scan does:
// each record copied out as a reader of it would. Answers the records read.
long ScanRecords(const std::string& file) {
  sqlite3* db = OpenSqlite(file);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, kRecordsByKey0, -1, &s, nullptr);
  long rows = 0;
  std::vector<uint8_t> record(65536);
  while (sqlite3_step(s) == SQLITE_ROW) {
    const size_t bytes = std::min(record.size(), static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    if (bytes > 0) std::memcpy(record.data(), sqlite3_column_blob(s, 0), bytes);
    ++rows;
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return rows;
}

// The plain scan as a program of its own (bench_plain_scan, of SQLite alone), timed as the tool is,
// from its start to its end: both sides then pay a process's start and the file's first open.
Timing DirectScan(const std::string& folder, const std::string& file, long& rows) {
  const ChildRun r =
      RunProgram(folder, (fs::read_symlink("/proc/self/exe").parent_path() / "bench_plain_scan").string(), {file});
  rows = std::atol(r.Output.c_str());
  return {r.Seconds, r.Cpu};
}

// The same scan inside this process, already running with the file's folder open before: what
// the tool's read alone is up against, without its start.
Timing DirectScanHere(const std::string& file) {
  auto start = Clock::now();
  const double cpu = OwnCpuSeconds();
  ScanRecords(file);
  return {Seconds(start), OwnCpuSeconds() - cpu};
}

// ---- the plain export: the same JSON text written straight from the stored bytes of GLTRANS

// How the plain code writes one field of the ledger table, chosen once from its declared type.
enum class PlainKind { Int32, Byte, Double, Text, RightText, Date, Stamp, Bool };

struct PlainField {
  std::string Key;  // "\"Name\":"
  PlainKind Kind;
  int Offset;
  int Size;
};

std::vector<PlainField> PlainLedgerFields() {
  std::vector<PlainField> fields;
  const zv::TzvTableLayout& layout = zv::kGLTransLayout;
  for (int i = 0; i < static_cast<int>(layout.Fields.size()); ++i) {
    const zv::TzvFieldDecl& d = layout.Fields[i];
    // A filler holds the record's own bookkeeping, not data: the export leaves it out.
    if (d.IsArray) continue;
    const std::string name = d.Name;
    PlainKind kind;
    switch (d.Type) {
      case zv::idtLongInt: case zv::idtInteger: kind = PlainKind::Int32; break;
      case zv::idtCombo: case zv::idtByte: kind = PlainKind::Byte; break;
      case zv::idtDouble: kind = PlainKind::Double; break;
      case zv::idtZString:
        // The ledger keeps vouchers and sub-ledger accounts right-justified.
        kind = name == "Voucher" || name == "SubAccount" ? PlainKind::RightText : PlainKind::Text;
        break;
      case zv::idtDate: kind = PlainKind::Date; break;
      case zv::idtTimeStamp: kind = PlainKind::Stamp; break;
      case zv::idtBoolean: kind = PlainKind::Bool; break;
      default:
        std::fprintf(stderr, "plain export: no form for field %s\n", d.Name);
        std::exit(1);
    }
    fields.push_back({"\"" + name + "\":", kind, zv::LayoutFieldOffset(layout, i), d.Size});
  }
  return fields;
}

void PutDigits(std::string& out, int value, int width) {
  char text[8];
  for (int i = width - 1; i >= 0; --i, value /= 10) text[i] = static_cast<char>('0' + value % 10);
  out.append(text, static_cast<size_t>(width));
}

// "YYYY-MM-DDThh:mm:ss.zzzZ" of a civil day (days since 1 January 1970) and milliseconds.
void PutIso(std::string& out, int64_t days, int ms) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int year = static_cast<int>(yoe + era * 400 + (month <= 2));
  out += '"';
  PutDigits(out, year, 4);
  out += '-';
  PutDigits(out, month, 2);
  out += '-';
  PutDigits(out, day, 2);
  out += 'T';
  PutDigits(out, ms / 3600000, 2);
  out += ':';
  PutDigits(out, ms / 60000 % 60, 2);
  out += ':';
  PutDigits(out, ms / 1000 % 60, 2);
  out += '.';
  PutDigits(out, ms % 1000, 3);
  out += "Z\"";
}

int64_t DaysFromCivil(int year, int month, int day) {
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yoe = year - era * 400;
  const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

// Stored single-byte text as a JSON string; `skipBlanks` drops leading blanks.
void PutText(std::string& out, const uint8_t* p, int size, bool skipBlanks) {
  int n = 0;
  while (n < size && p[n] != 0) ++n;
  int i = 0;
  if (skipBlanks)
    while (i < n && p[i] == ' ') ++i;
  out += '"';
  for (; i < n; ++i) {
    const uint8_t b = p[i];
    if (b < 0x80) {
      if (b == '"' || b == '\\') {
        out += '\\';
        out += static_cast<char>(b);
      } else if (b < 0x20) {
        static const char kHex[] = "0123456789abcdef";
        switch (b) {
          case '\b': out += "\\b"; break;
          case '\f': out += "\\f"; break;
          case '\n': out += "\\n"; break;
          case '\r': out += "\\r"; break;
          case '\t': out += "\\t"; break;
          default: out += "\\u00"; out += kHex[b >> 4]; out += kHex[b & 15];
        }
      } else {
        out += static_cast<char>(b);
      }
      continue;
    }
    const char32_t cp = zv::Win1252ToCodePoint(b);
    if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  out += '"';
}

// Appends the JSON object of one stored ledger record; fields holding nothing are left out as the
// export leaves them out.
void PutLedgerRecord(std::string& out, const std::vector<PlainField>& fields, const uint8_t* r) {
  out += '{';
  bool first = true;
  auto key = [&](const PlainField& f) {
    if (!first) out += ',';
    first = false;
    out += f.Key;
  };
  char number[32];
  for (const PlainField& f : fields) {
    const uint8_t* p = r + f.Offset;
    switch (f.Kind) {
      case PlainKind::Int32:
      case PlainKind::Byte: {
        int32_t v = 0;
        if (f.Kind == PlainKind::Byte) v = p[0]; else std::memcpy(&v, p, 4);
        if (v == 0) break;
        key(f);
        out.append(number, std::to_chars(number, number + sizeof number, v).ptr);
        break;
      }
      case PlainKind::Double: {
        double v;
        std::memcpy(&v, p, 8);
        if (v == 0) break;
        key(f);
        if (std::isfinite(v))
          out.append(number, std::to_chars(number, number + sizeof number, v).ptr);
        else
          out += "null";
        break;
      }
      case PlainKind::Text:
      case PlainKind::RightText:
        if (p[0] == 0) break;
        key(f);
        PutText(out, p, f.Size, f.Kind == PlainKind::RightText);
        break;
      case PlainKind::Date: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        if (v == 0) break;
        key(f);
        PutIso(out, DaysFromCivil(zv::DateYear(v), zv::DateMonth(v), zv::DateDay(v)), 0);
        break;
      }
      case PlainKind::Stamp: {
        int32_t ms, day;
        std::memcpy(&ms, p, 4);
        std::memcpy(&day, p + 4, 4);
        if (ms == 0 && day == 0) break;
        key(f);
        PutIso(out, day - 719163, ms);  // day 1 is 1 January of year 1
        break;
      }
      case PlainKind::Bool:
        key(f);
        out += p[0] != 0 ? "true" : "false";
        break;
    }
  }
  out += '}';
}

// Writes the ledger file's records, in the order of key 0, to `target` as the export writes them:
// one JSON array, through a temporary file that is synced and renamed over the target.
Timing PlainExport(const std::string& file, const std::string& target) {
  auto start = Clock::now();
  const double cpu = OwnCpuSeconds();
  const std::vector<PlainField> fields = PlainLedgerFields();
  const std::string temp = target + ".plain";
  FILE* outFile = std::fopen(temp.c_str(), "wb");
  sqlite3* db = OpenSqlite(file);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, kRecordsByKey0, -1, &s, nullptr);
  std::string out = "[";
  bool first = true;
  while (sqlite3_step(s) == SQLITE_ROW) {
    if (!first) out += ',';
    first = false;
    PutLedgerRecord(out, fields, static_cast<const uint8_t*>(sqlite3_column_blob(s, 0)));
    if (out.size() >= 1 << 16) {
      std::fwrite(out.data(), 1, out.size(), outFile);
      out.clear();
    }
  }
  out += ']';
  std::fwrite(out.data(), 1, out.size(), outFile);
  sqlite3_finalize(s);
  sqlite3_close(db);
  std::fflush(outFile);
  ::fsync(::fileno(outFile));
  std::fclose(outFile);
  std::rename(temp.c_str(), target.c_str());
  return {Seconds(start), OwnCpuSeconds() - cpu};
}

bool SameBytes(const std::string& a, const std::string& b) {
  FILE* fa = std::fopen(a.c_str(), "rb");
  FILE* fb = std::fopen(b.c_str(), "rb");
  bool same = fa != nullptr && fb != nullptr;
  std::vector<char> ba(1 << 16), bb(1 << 16);
  while (same) {
    const size_t na = std::fread(ba.data(), 1, ba.size(), fa);
    const size_t nb = std::fread(bb.data(), 1, bb.size(), fb);
    same = na == nb && std::memcmp(ba.data(), bb.data(), na) == 0;
    if (na == 0) break;
  }
  if (fa) std::fclose(fa);
  if (fb) std::fclose(fb);
  return same;
}

Timing Of(const ChildRun& r) { return {r.Seconds, r.Cpu}; }

std::string Peaks(const std::vector<long>& kilobytes) {
  std::string s;
  for (long k : kilobytes) s += (s.empty() ? "" : " / ") + std::to_string(k);
  return s + " kB";
}

std::string Load() {
  std::string text;
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    char line[128] = {};
    if (std::fgets(line, sizeof line, f)) text = line;
    std::fclose(f);
  }
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// Puts the change log as it was filled back into `folder`.
void RestoreChangeLog(const std::string& pristine, const std::string& folder) {
  for (const char* f : {"GECHAHEA.DAT", "GECHALIN.DAT"}) {
    for (const char* suffix : {"-wal", "-shm"}) fs::remove(folder + f + suffix);
    fs::copy_file(pristine + f, folder + f, fs::copy_options::overwrite_existing);
  }
}

constexpr int kRounds = 3;

}  // namespace

int main(int argc, char** argv) {
  zv::StartDataLayer();
  const int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const int entries = argc > 3 ? std::atoi(argv[3]) : n;
  const std::string dir =
      (argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / ("zv_bench_tool_" + std::to_string(::getpid())))
          .string() + "/";
  const std::string vhFolder = dir + "DATA/COMPANY/VH/";
  const std::string ftFolder = dir + "DATA/COMPANY/FT/";
  const std::string pristine = dir + "pristine/";
  const zv::TDateTime now = zv::LocalNow();
  // ZV_BENCH_REUSE times again on an installation a run kept (ZV_BENCH_KEEP) in the same folder.
  const bool reuse = std::getenv("ZV_BENCH_REUSE") != nullptr && fs::exists(pristine + "GECHALIN.DAT");
  if (!reuse) {
    fs::remove_all(dir);
    zv::MakeInstallation({dir, {{"VH", "Vélsmiðja Hafnar hf."}, {"FT", "Fiskverkun"}}, false, 1});
    fs::create_directories(dir + "out");
  }
  fs::copy_file(fs::read_symlink("/proc/self/exe").parent_path() / "vuDuzarAr", dir + "vuDuzarAr",
                fs::copy_options::overwrite_existing);
  Line(Format("N = %d: %d change-log entries of 3 lines, GLTRANS of %d (VH) and %d (FT) rows",
              {n, entries, n, 2 * n}));
  Line("load before: " + Load());

  if (!reuse) {
    auto start = Clock::now();
    {
      auto vh = OpenCompany(dir, "VH");
      FillChangeLog(*vh, entries, now);
      FillLedger(*vh, n);
      auto ft = OpenCompany(dir, "FT");
      FillLedger(*ft, 2 * n);
    }
    Line(Format("fill                        %s s", {Fixed(Seconds(start), 1)}));
    fs::create_directories(pristine);
    for (const char* f : {"GECHAHEA.DAT", "GECHALIN.DAT"}) fs::copy_file(vhFolder + f, pristine + f);
  }

  // -Changes: each round on the change log as filled, the tool in its company folder and the
  // direct statements on a copy.
  const std::string copy = dir + "direct/";
  fs::create_directories(copy);
  Medians ours, direct, durable;
  long linesDeleted = 0;
  long changesPeak = 0;
  // The cut-off the tool computes (six calendar months back) lies between the entries of a day
  // and of a year ago, as does this one.
  const zv::TDateTime cutOff = now - 182.0;
  const bool changes = std::getenv("ZV_BENCH_NO_CHANGES") == nullptr;
  for (int round = 0; changes && round < kRounds; ++round) {
    RestoreChangeLog(pristine, vhFolder);
    ChildRun r = RunTool(dir, {"-Changes", "6", "-Company", "VH"});
    if (r.Output.find("Changes cleaned up : " + std::to_string(entries / 2 + entries % 2)) == std::string::npos)
      Line("-Changes did not delete every old entry: " + r.Output.substr(r.Output.size() > 300 ? r.Output.size() - 300 : 0));
    ours.Add(Of(r));
    changesPeak = std::max(changesPeak, r.PeakKilobytes);
    RestoreChangeLog(pristine, copy);
    linesDeleted = 0;
    direct.Add(DirectDeleteOldEntries(copy, cutOff, linesDeleted, false));
    RestoreChangeLog(pristine, copy);
    linesDeleted = 0;
    durable.Add(DirectDeleteOldEntries(copy, cutOff, linesDeleted, true));
  }
  if (changes) {
    const Timing o = ours.Median(), d = direct.Median(), f = durable.Median();
    Line(Format("-Changes 6 (%d entries, %d lines)  CPU ours %s s  direct %s s  ratio %s  (goal <= 3);  "
                "elapsed ours %s s  direct %s s;  peak %d kB",
                {entries / 2 + entries % 2, static_cast<int>(linesDeleted), Fixed(o.Cpu, 2), Fixed(d.Cpu, 2),
                 Fixed(o.Cpu / d.Cpu, 2), Fixed(o.Wall, 2), Fixed(d.Wall, 2), static_cast<int>(changesPeak)}));
    Line(Format("-Changes 6 against durable direct deletes (each file's commit synced)  elapsed ours %s s  "
                "direct %s s  ratio %s;  CPU ours %s s  direct %s s  ratio %s",
                {Fixed(o.Wall, 2), Fixed(f.Wall, 2), Fixed(o.Wall / f.Wall, 2), Fixed(o.Cpu, 2), Fixed(f.Cpu, 2),
                 Fixed(o.Cpu / f.Cpu, 2)}));
  }

  // The export: the 2N table against the plain code, and the N table for the memory at N.
  {
    const ChildRun atN = RunTool(dir, {"-Table", "GLTRANS", "-To", "out\\x.json", "-Company", "VH"});
    Medians ours2, plain;
    long peak2 = 0;
    const std::string ourFile = dir + "out/GLTRANS.DAT_x.json", plainFile = dir + "out/plain.json";
    for (int round = 0; round < kRounds; ++round) {
      ChildRun r = RunTool(dir, {"-Table", "GLTRANS", "-To", "out\\x.json", "-Company", "FT"});
      ours2.Add(Of(r));
      peak2 = std::max(peak2, r.PeakKilobytes);
      plain.Add(PlainExport(ftFolder + "GLTRANS.DAT", plainFile));
    }
    const Timing o = ours2.Median(), p = plain.Median();
    Line(Format("export GLTRANS %d rows  ours %s s  plain %s s  ratio %s  (goal <= 2);  CPU ours %s s  plain %s s;  "
                "%s records/s;  same text: %s;  peak at N / 2N %s",
                {2 * n, Fixed(o.Wall, 2), Fixed(p.Wall, 2), Fixed(o.Wall / p.Wall, 2), Fixed(o.Cpu, 2),
                 Fixed(p.Cpu, 2), Fixed(2 * n / o.Wall, 0), SameBytes(ourFile, plainFile) ? "yes" : "NO",
                 Peaks({atN.PeakKilobytes, peak2})}));
  }

  // -Benchmark on the N table against the scan; the 2N table once for the memory at 2N. Read as
  // the plain file (-basetable), through the table's class and through the class with -allfields
  // (every field of the definition active). A class works out a record's looked-up fields
  // (account, dimension and reference names) when one of its calculated fields is read; the
  // action reads none, so neither read looks anything up in other files.
  {
    Medians ours1, ofClass, allFields, scans, scansHere;
    long peak1 = 0, classPeak = 0;
    long scanned = 0;
    for (int round = 0; round < kRounds; ++round) {
      ChildRun r = RunTool(dir, {"-Benchmark", "-Table", "GLTRANS", "-Company", "VH", "-basetable"});
      ours1.Add(Of(r));
      peak1 = std::max(peak1, r.PeakKilobytes);
      ChildRun c = RunTool(dir, {"-Benchmark", "-Table", "GLTRANS", "-Company", "VH"});
      ofClass.Add(Of(c));
      classPeak = std::max(classPeak, c.PeakKilobytes);
      allFields.Add(Of(RunTool(dir, {"-Benchmark", "-Table", "GLTRANS", "-Company", "VH", "-allfields"})));
      scans.Add(DirectScan(dir, vhFolder + "GLTRANS.DAT", scanned));
      scansHere.Add(DirectScanHere(vhFolder + "GLTRANS.DAT"));
    }
    const ChildRun at2N = RunTool(dir, {"-Benchmark", "-Table", "GLTRANS", "-Company", "FT", "-basetable"});
    const Timing d = scans.Median(), here = scansHere.Median();
    // Against the scan as a program of its own (the goal's measure, elapsed), by CPU, and against
    // the scan inside this running process (which pays no start).
    auto versus = [&](const Timing& t) {
      return Format("ours %s s  direct %s s  ratio %s;  CPU ours %s s  direct %s s  ratio %s;  "
                    "against the scan inside a running process (%s s, CPU %s s) %s",
                    {Fixed(t.Wall, 2), Fixed(d.Wall, 2), Fixed(t.Wall / d.Wall, 2), Fixed(t.Cpu, 2), Fixed(d.Cpu, 2),
                     Fixed(t.Cpu / d.Cpu, 2), Fixed(here.Wall, 2), Fixed(here.Cpu, 2), Fixed(t.Wall / here.Wall, 2)});
    };
    Line(Format("-Benchmark GLTRANS %d rows  %s  (goal <= 1.5);  peak at N / 2N %s",
                {static_cast<int>(scanned), versus(ours1.Median()), Peaks({peak1, at2N.PeakKilobytes})}));
    Line(Format("-Benchmark GLTRANS %d rows by its class  %s  (goal <= 1.5);  peak %d kB",
                {static_cast<int>(scanned), versus(ofClass.Median()), static_cast<int>(classPeak)}));
    Line(Format("-Benchmark GLTRANS %d rows by its class, -allfields  %s  (every field active)",
                {static_cast<int>(scanned), versus(allFields.Median())}));
  }
  Line("load after: " + Load() + "   (medians of " + std::to_string(kRounds) + " rounds)");
  // ZV_BENCH_KEEP keeps the installation for profiling the tool on it.
  if (std::getenv("ZV_BENCH_KEEP") == nullptr) fs::remove_all(dir);
  return 0;
}
