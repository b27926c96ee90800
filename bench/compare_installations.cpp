// Compares two installation folders record for record: every record file of the first (and any
// the second has alone) is opened in both, and its records are paired in the order they were
// written; other files are compared byte for byte. Prints each record file that differs with its
// counts, then the totals; exits 0 when every record and file is the same, 1 when not, 2 on a
// usage or read error. Made to show that two ways of making the demo installation give the same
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
#include <vector>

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

std::set<fs::path> Files(const fs::path& root) {
  std::set<fs::path> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files.insert(fs::relative(e.path(), root));
  return files;
}

}  // namespace

int main(int argc, char** argv) {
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
