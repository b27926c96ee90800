// Compares two installation folders record for record: every record file of the first (and any
// the second has alone) is opened in both, and its records are paired in the order they were
// written, leaving out the stamps of when a record was made and last changed (the fields
// RecordCreated and RecordModified of its layout, in ViewIni/Default/<name>.TAB), which differ
// from run to run; other files are compared byte for byte, but for the record manager's lock and
// commit files. Prints each record file that differs with its counts, then the totals; exits 0
// when every record and file is the same, 1 when not, 2 on a usage or read error. Made to show that two ways of making the demo installation give the same
// records: bench_compare_installations FOLDER_A FOLDER_B
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include "tables/startup/data_layer_startup.h"

namespace fs = std::filesystem;

namespace {

bool IsRecordFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char head[16] = {};
  in.read(head, sizeof head);
  return in.gcount() == 16 && std::memcmp(head, "SQLite format 3", 16) == 0;
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The records of a record file in the order they were written (their positions).
bool Records(const fs::path& file, std::vector<std::string>& out) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  sqlite3_stmt* st = nullptr;
  bool ok = sqlite3_prepare_v2(db, "SELECT data FROM records ORDER BY position", -1, &st, nullptr) == SQLITE_OK;
  while (ok) {
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) {
      ok = false;
      break;
    }
    const char* data = static_cast<const char*>(sqlite3_column_blob(st, 0));
    out.emplace_back(data ? data : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return ok;
}

// The byte ranges of a record's stamps, from the layout's field list: each field's name in 30
// bytes, then its offset and length as two-byte numbers from the name's byte 32.
std::vector<std::pair<size_t, size_t>> Stamps(const fs::path& root, const fs::path& recordFile) {
  const std::string tab = Bytes(root / "ViewIni" / "Default" / (recordFile.stem().string() + ".TAB"));
  std::vector<std::pair<size_t, size_t>> stamps;
  for (const std::string name : {"RecordCreated", "RecordModified"}) {
    const size_t at = tab.find(name + '\0');
    if (at == std::string::npos || at + 36 > tab.size()) continue;
    auto number = [&](size_t i) {
      return static_cast<size_t>(static_cast<unsigned char>(tab[at + i])) |
             static_cast<size_t>(static_cast<unsigned char>(tab[at + i + 1])) << 8;
    };
    stamps.emplace_back(number(32), number(34));
  }
  return stamps;
}

void Blank(std::vector<std::string>& records, const std::vector<std::pair<size_t, size_t>>& stamps) {
  for (std::string& r : records)
    for (auto [offset, length] : stamps)
      if (offset < r.size()) r.replace(offset, std::min(length, r.size() - offset), std::min(length, r.size() - offset), '\0');
}

std::set<fs::path> Files(const fs::path& root) {
  std::set<fs::path> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    const std::string name = e.path().filename().string();
    const bool managers = name == ".recman-commit" || (name.size() > 5 && name.compare(name.size() - 5, 5, "-lock") == 0);
    if (e.is_regular_file() && !managers) files.insert(fs::relative(e.path(), root));
  }
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  zv::StartDataLayer();
  if (argc != 3) {
    std::fputs("usage: bench_compare_installations FOLDER_A FOLDER_B\n", stderr);
    return 2;
  }
  const fs::path a = argv[1], b = argv[2];
  std::set<fs::path> names = Files(a);
  names.merge(Files(b));
  long recordFiles = 0, recordFilesDiffering = 0, records = 0, recordsEqual = 0;
  long otherFiles = 0, otherFilesDiffering = 0, alone = 0;
  for (const fs::path& name : names) {
    const fs::path fa = a / name, fb = b / name;
    if (!fs::exists(fa) || !fs::exists(fb)) {
      ++alone;
      std::printf("only in %s: %s\n", fs::exists(fa) ? "A" : "B", name.c_str());
      continue;
    }
    if (IsRecordFile(fa) && IsRecordFile(fb)) {
      std::vector<std::string> ra, rb;
      if (!Records(fa, ra) || !Records(fb, rb)) {
        std::fprintf(stderr, "cannot read the records of %s\n", name.c_str());
        return 2;
      }
      const auto stamps = Stamps(a, name);
      Blank(ra, stamps);
      Blank(rb, stamps);
      ++recordFiles;
      records += static_cast<long>(std::max(ra.size(), rb.size()));
      long equal = 0;
      for (size_t i = 0; i < std::min(ra.size(), rb.size()); ++i) equal += ra[i] == rb[i];
      recordsEqual += equal;
      if (equal != static_cast<long>(ra.size()) || ra.size() != rb.size()) {
        ++recordFilesDiffering;
        std::printf("records differ: %s (A %zu, B %zu, %ld equal)\n", name.c_str(), ra.size(), rb.size(), equal);
      }
    } else {
      ++otherFiles;
      if (Bytes(fa) != Bytes(fb)) {
        ++otherFilesDiffering;
        std::printf("bytes differ: %s\n", name.c_str());
      }
    }
  }
  std::printf("record files %ld (%ld differ), records %ld (%ld equal); other files %ld (%ld differ); "
              "in one folder only %ld\n",
              recordFiles, recordFilesDiffering, records, recordsEqual, otherFiles, otherFilesDiffering, alone);
  return recordFilesDiffering == 0 && otherFilesDiffering == 0 && alone == 0 ? 0 : 1;
}
