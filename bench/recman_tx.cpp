// Transaction size benchmark: updates N records of one file in one transaction, in key order
// and in random order, and prints the time per record for each N, so that a cost growing with
// the transaction's size shows as a growing figure. Usage: bench_recman_tx [--million | --only N |
// --memory N1 N2] [folder] (N = 10,000 and 100,000; --million adds 1,000,000; --only runs N alone,
// key order only; --memory N1 N2 does so for two sizes, N1 below N2, and prints each one's peak
// memory and the growth a record between them). With --only and --memory the file is filled by a process of its own, so
// that the updating process's peak memory is that of one update transaction of N.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "recman/btrcallid.h"
#include "recman/file_spec.h"
#include "recman/operations.h"
#include "tables/startup/data_layer_startup.h"

namespace {

using Clock = std::chrono::steady_clock;
using recman::BTRCALLID;

constexpr uint16_t kRecordLength = 100;
const std::array<uint8_t, 16> kClient = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'T', 'X', 1, 0};

// A field of /proc/self/status in kB (-1 when missing).
long StatusKb(const char* field) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return -1;
  char line[256];
  long kb = -1;
  const size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, field, n) == 0 && line[n] == ':') kb = std::atol(line + n + 1);
  std::fclose(f);
  return kb;
}

// Sets the process's peak resident set back to its present one; false where the kernel does not.
bool ResetPeak() {
  FILE* c = std::fopen("/proc/self/clear_refs", "w");
  if (c == nullptr) return false;
  const bool done = std::fputs("5", c) >= 0;
  return std::fclose(c) == 0 && done;
}

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// One key: a unique 4-byte integer at the start of the record.
std::vector<uint8_t> CreateSpec() {
  std::vector<uint8_t> b(recman::kFileSpecSize, 0);
  b[0] = kRecordLength;
  b[4] = 1;
  uint8_t s[recman::kKeySpecSize] = {};
  const uint16_t flags = recman::kKeyExtendedType;
  s[0] = 1;
  s[2] = 4;
  s[4] = static_cast<uint8_t>(flags);
  s[5] = static_cast<uint8_t>(flags >> 8);
  s[10] = recman::kTypeInteger;
  b.insert(b.end(), s, s + sizeof s);
  return b;
}

struct File {
  std::array<uint8_t, 129> block{};
  std::array<uint8_t, 256> key{};
  std::array<uint8_t, kRecordLength> record{};

  int16_t Call(uint16_t op, int8_t keyNumber = 0) {
    uint32_t len = kRecordLength;
    return BTRCALLID(op, block.data(), record.data(), &len, key.data(), 255, keyNumber, kClient.data());
  }
  bool Create(const std::string& path) {
    std::vector<uint8_t> spec = CreateSpec();
    uint32_t len = static_cast<uint32_t>(spec.size());
    key.fill(0);
    std::memcpy(key.data(), path.c_str(), path.size());
    std::array<uint8_t, 129> scratch{};
    if (BTRCALLID(recman::kOpCreate, scratch.data(), spec.data(), &len, key.data(), 255, 0, kClient.data()) != 0)
      return false;
    len = 0;
    return BTRCALLID(recman::kOpOpen, block.data(), nullptr, &len, key.data(), 255, 0, kClient.data()) == 0;
  }
  static bool Transaction(uint16_t op) {
    std::array<uint8_t, 129> scratch{};
    std::array<uint8_t, 256> k{};
    uint8_t data[4] = {};
    uint32_t len = 4;
    return BTRCALLID(op, scratch.data(), data, &len, k.data(), 255, 0, kClient.data()) == 0;
  }
};

void Fill(File& f, uint32_t n) {
  File::Transaction(recman::kOpBeginTransaction + recman::kConcurrentTransactionBias);
  for (uint32_t i = 0; i < n; ++i) {
    f.record.fill(static_cast<uint8_t>('a' + i % 26));
    const int32_t id = static_cast<int32_t>(i + 1);
    std::memcpy(f.record.data(), &id, 4);
    f.Call(recman::kOpInsert);
  }
  File::Transaction(recman::kOpEndTransaction);
}

// Resident memory in kB at the last update of a transaction, before its End.
struct Resident {
  long anon = -1;
  long file = -1;
};

// Updates every record once in one transaction; answers seconds, or -1 when a call failed.
double UpdateAll(File& f, uint32_t n, bool randomOrder, Resident* atEnd = nullptr) {
  // The random order's list of ids is made only for it: 4 bytes a record of the benchmark's own
  // would show in the key order's peak memory as the transaction's.
  std::vector<int32_t> ids(randomOrder ? n : 0);
  for (uint32_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<int32_t>(i + 1);
  if (randomOrder) std::shuffle(ids.begin(), ids.end(), std::mt19937(7));
  const auto t = Clock::now();
  if (!File::Transaction(recman::kOpBeginTransaction + recman::kConcurrentTransactionBias)) return -1;
  uint32_t done = 0;
  if (randomOrder) {
    for (int32_t id : ids) {
      std::memcpy(f.key.data(), &id, 4);
      if (f.Call(recman::kOpGetEqual) != 0) break;
      f.record[50] ^= 1;
      if (f.Call(recman::kOpUpdate) != 0) break;
      ++done;
    }
  } else {
    const int32_t first = 0;
    std::memcpy(f.key.data(), &first, 4);
    for (int16_t st = f.Call(recman::kOpGetGreaterOrEqual); st == 0; st = f.Call(recman::kOpGetNext)) {
      f.record[50] ^= 1;
      if (f.Call(recman::kOpUpdate) != 0) break;
      ++done;
    }
  }
  if (atEnd != nullptr) *atEnd = {StatusKb("RssAnon"), StatusKb("RssFile") + StatusKb("RssShmem")};
  if (!File::Transaction(recman::kOpEndTransaction) || done != n) return -1;
  return Seconds(t);
}

// Runs `work` in a process of its own; true when it ended with 0.
template <typename F>
bool InChild(F&& work) {
  std::fflush(stdout);
  const pid_t p = fork();
  if (p == 0) {
    const int status = work();
    std::fflush(stdout);
    _exit(status);
  }
  int status = 0;
  return p > 0 && waitpid(p, &status, 0) == p && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string PathFor(const std::string& folder, uint32_t n) { return folder + "/TX" + std::to_string(n) + ".DAT"; }

// Fills the file of n records in a process of its own, then updates them all in key order in
// another, which prints its peak resident set over the transaction (from its Begin) into `peakKb`.
bool MeasureOne(const std::string& folder, uint32_t n, long& peakKb) {
  const bool filled = InChild([&] {
    zv::StartDataLayer();
    File f;
    if (!f.Create(PathFor(folder, n))) return 1;
    Fill(f, n);
    return f.Call(recman::kOpClose) == 0 ? 0 : 1;
  });
  if (!filled) return false;
  int pipeFd[2];
  if (pipe(pipeFd) != 0) return false;
  const bool updated = InChild([&] {
    close(pipeFd[0]);
    zv::StartDataLayer();
    File f;
    std::string path = PathFor(folder, n);
    f.key.fill(0);
    std::memcpy(f.key.data(), path.c_str(), path.size());
    if (f.Call(recman::kOpOpen) != 0) return 1;
    const long before = StatusKb("VmRSS");
    const bool reset = ResetPeak();
    Resident atEnd;
    const double s = UpdateAll(f, n, false, &atEnd);
    if (s < 0) return 1;
    const long peak = StatusKb("VmHWM");
    std::printf("N %8u  key order %9.3f s  resident before Begin %6ld kB, peak %6ld kB%s; at the last update: "
                "anonymous %6ld kB, files mapped %6ld kB\n",
                n, s, before, peak, reset ? "" : " (since start)", atEnd.anon, atEnd.file);
    const bool written = write(pipeFd[1], &peak, sizeof peak) == static_cast<ssize_t>(sizeof peak);
    return written && f.Call(recman::kOpClose) == 0 ? 0 : 1;
  });
  close(pipeFd[1]);
  const bool read = ::read(pipeFd[0], &peakKb, sizeof peakKb) == static_cast<ssize_t>(sizeof peakKb);
  close(pipeFd[0]);
  std::filesystem::remove(PathFor(folder, n));
  return updated && read;
}

// The peak memory of an update transaction at two sizes and its growth a record between them.
int MeasureMemory(const std::string& folder, uint32_t small, uint32_t large) {
  std::printf("peak memory of one transaction updating N records of %u bytes (file filled beforehand)\n",
              kRecordLength);
  long peak[2] = {};
  const uint32_t sizes[2] = {small, large};
  for (int i = 0; i < 2; ++i)
    if (!MeasureOne(folder, sizes[i], peak[i])) {
      std::fprintf(stderr, "N %u failed\n", sizes[i]);
      return 1;
    }
  std::printf("growth from N %u to %u: %.2f bytes a record\n", small, large,
              static_cast<double>(peak[1] - peak[0]) * 1024.0 / (static_cast<double>(large) - small));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool million = false;
  uint32_t only = 0;
  uint32_t memory[2] = {};
  std::string folder = (std::filesystem::temp_directory_path() / "bench_recman_tx").string();
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--million") == 0) million = true;
    else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) only = static_cast<uint32_t>(std::stoul(argv[++i]));
    else if (std::strcmp(argv[i], "--memory") == 0 && i + 2 < argc) {
      memory[0] = static_cast<uint32_t>(std::stoul(argv[++i]));
      memory[1] = static_cast<uint32_t>(std::stoul(argv[++i]));
    } else folder = argv[i];
  }
  if (only != 0 || memory[0] != 0) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    if (memory[0] != 0) {
      if (memory[1] <= memory[0]) {
        std::fprintf(stderr, "--memory N1 N2 needs N1 below N2\n");
        return 2;
      }
      return MeasureMemory(folder, memory[0], memory[1]);
    }
    long peak = 0;
    return MeasureOne(folder, only, peak) ? 0 : 1;
  }
  zv::StartDataLayer();
  std::vector<uint32_t> sizes = {10000, 100000};
  if (million) sizes.push_back(1000000);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::printf("updates of N records of %u bytes in one transaction\n", kRecordLength);
  for (uint32_t n : sizes) {
    File f;
    if (!f.Create(folder + "/TX" + std::to_string(n) + ".DAT")) {
      std::fprintf(stderr, "create failed\n");
      return 1;
    }
    Fill(f, n);
    for (bool randomOrder : {false, true}) {
      const double s = UpdateAll(f, n, randomOrder);
      if (s < 0) {
        std::printf("N %8u  %-10s failed\n", n, randomOrder ? "random" : "key order");
        continue;
      }
      std::printf("N %8u  %-10s %9.3f s  %7.2f us per record\n", n, randomOrder ? "random" : "key order", s,
                  s * 1e6 / n);
      std::fflush(stdout);
    }
    f.Call(recman::kOpClose);
  }
  return 0;
}
