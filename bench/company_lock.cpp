// Company lock fairness benchmark: three poster processes share one company's transaction lock
// (a waiting single lock on one control record, as a logged-on company's transactions take it),
// each posting as fast as it can: lock, Begin, a few ledger rows, End, unlock, and again at once.
// Prints each poster's commits in every one-second window and the smallest share any poster had
// of a window; the goal is a quarter at least in every window. Usage:
// bench_company_lock [seconds] [folder] [rows per posting]
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "recman/btrcallid.h"
#include "recman/file_spec.h"
#include "recman/operations.h"
#include "tables/startup/data_layer_startup.h"

namespace {

using Clock = std::chrono::steady_clock;
using recman::BTRCALLID;

// The results table has three fixed columns, so another number of posters needs its headings and
// rows changed too.
constexpr int kPosters = 3;
constexpr int kMaxSeconds = 600;
constexpr uint16_t kRecordLength = 64;
// An even split would give each poster a third.
constexpr double kGoalShare = 0.25;

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return a + " " + b + " " + c;
}

// One key: a unique 4-byte integer at the start of the record.
std::vector<uint8_t> CreateSpec() {
  // The spec is laid out byte by byte with low bytes first. The record length of 64 fits in byte 0
  // alone; a length above 255 would need byte 1 as well. In the key part, position 1 means the
  // first byte of the record, and no flag for duplicates is set.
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

// The id tells the record manager whose locks and transaction a call belongs to, so each poster
// needs its own. Byte 14 is 1 to 3 for the posters and 4 for the setup in main, which passes
// kPosters.
struct Client {
  std::array<uint8_t, 16> id{};
  explicit Client(int poster) {
    id[12] = 'C';
    id[13] = 'L';
    id[14] = static_cast<uint8_t>(poster + 1);
  }
  // For operations on the client's transaction, which concern no particular file: block, key and
  // data are throwaway buffers.
  int16_t Plain(uint16_t op) const {
    std::array<uint8_t, 129> scratch{};
    std::array<uint8_t, 256> k{};
    uint8_t data[4] = {};
    uint32_t len = 4;
    return BTRCALLID(op, scratch.data(), data, &len, k.data(), 255, 0, id.data());
  }
};

// An open file's state lives in block between calls, so the same File must be used from Open
// onwards.
struct File {
  std::array<uint8_t, 129> block{};
  std::array<uint8_t, 256> key{};
  std::array<uint8_t, kRecordLength> record{};

  int16_t Call(const Client& c, uint16_t op) {
    uint32_t len = kRecordLength;
    return BTRCALLID(op, block.data(), record.data(), &len, key.data(), 255, 0, c.id.data());
  }
  int16_t Open(const Client& c, const std::string& path) {
    // Open takes the path in the key buffer. Clearing it first ends the path with a zero, so a
    // path must be shorter than 256 bytes.
    key.fill(0);
    std::memcpy(key.data(), path.c_str(), path.size());
    return Call(c, recman::kOpOpen);
  }
  int16_t Create(const Client& c, const std::string& path) {
    std::vector<uint8_t> spec = CreateSpec();
    uint32_t len = static_cast<uint32_t>(spec.size());
    key.fill(0);
    std::memcpy(key.data(), path.c_str(), path.size());
    // A scratch block, because Create does not leave this File open; Open has to follow.
    std::array<uint8_t, 129> scratch{};
    return BTRCALLID(recman::kOpCreate, scratch.data(), spec.data(), &len, key.data(), 255, 0, c.id.data());
  }
  int16_t Insert(const Client& c, int32_t id) {
    record.fill(static_cast<uint8_t>('a' + id % 26));
    std::memcpy(record.data(), &id, 4);
    return Call(c, recman::kOpInsert);
  }
};

// Commits per poster per one-second window, shared with the posters.
struct Tally {
  // Each poster adds only to its own row, and main reads the table once all of them have ended.
  std::atomic<uint32_t> commits[kPosters][kMaxSeconds];
  std::atomic<uint32_t> failures[kPosters];
};

// Runs in the forked child and leaves through _exit, so the child neither returns into main's loop
// nor flushes output buffers copied from the parent. It opens its files itself, after the fork.
[[noreturn]] void Poster(int index, const std::string& folder, int seconds, int rows, Tally& tally,
                         Clock::time_point start) {
  const Client c(index);
  File control, ledger;
  if (control.Open(c, folder + "/CONTROL.DAT") != 0 || ledger.Open(c, folder + "/LEDGER.DAT") != 0) _exit(3);
  // Posters start at 100,000,000, 200,000,000 and 300,000,000, so their unique keys stay apart for
  // 100 million rows each.
  int32_t next = (index + 1) * 100000000;
  for (;;) {
    const double at = std::chrono::duration<double>(Clock::now() - start).count();
    if (at >= seconds) break;
    const int32_t one = 1;
    // Set again each round, since the buffer still holds the path after Open; record 1 is the one
    // main inserted.
    std::memcpy(control.key.data(), &one, 4);
    // The lock is taken before Begin, so the wait for other posters happens outside the
    // transaction.
    int16_t st = control.Call(c, recman::kOpGetEqual + recman::kSingleWaitLock);
    if (st == 0) st = c.Plain(recman::kOpBeginTransaction + recman::kConcurrentTransactionBias);
    // Stops at the first failing insert. st then keeps that status, which leads to the abort and
    // to the failure count.
    for (int r = 0; st == 0 && r < rows; ++r) st = ledger.Insert(c, next++);
    if (st == 0) st = c.Plain(recman::kOpEndTransaction);
    else c.Plain(recman::kOpAbortTransaction);
    // Released after the commit or abort, so the whole posting lies under the lock, and a failed
    // one lets the others go on too.
    control.Call(c, recman::kOpUnlock);
    // A posting counts in the window where it ended: one finished at 4.2 s goes to index 4,
    // printed as window 5. One that ends after the run is left out, which also keeps the index
    // inside the table.
    const int window = static_cast<int>(std::chrono::duration<double>(Clock::now() - start).count());
    if (st != 0) tally.failures[index].fetch_add(1);
    else if (window < seconds) tally.commits[index][window].fetch_add(1);
  }
  _exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  zv::StartDataLayer();
  const int seconds = std::clamp(argc > 1 ? std::stoi(argv[1]) : 30, 1, kMaxSeconds);
  const std::string folder =
      argc > 2 ? argv[2] : (std::filesystem::temp_directory_path() / "bench_company_lock").string();
  const int rows = std::max(1, argc > 3 ? std::stoi(argv[3]) : 5);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  {
    const Client c(kPosters);
    File control, ledger;
    if (control.Create(c, folder + "/CONTROL.DAT") != 0 || ledger.Create(c, folder + "/LEDGER.DAT") != 0 ||
        control.Open(c, folder + "/CONTROL.DAT") != 0 || control.Insert(c, 1) != 0) {
      std::fprintf(stderr, "the files could not be made\n");
      return 1;
    }
    // Closed before the fork, so the posters inherit no open file.
    control.Call(c, recman::kOpClose);
  }
  // A shared mapping stays common to parent and children after fork, whereas ordinary memory would
  // be copied and the counts lost with each child.
  void* shared = ::mmap(nullptr, sizeof(Tally), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) return 1;
  Tally& tally = *new (shared) Tally();
  std::printf("%d posters for %d s, %d ledger rows a posting, each under the company lock\n", kPosters, seconds,
              rows);
  std::printf("load average at start: %s\n", LoadAverage().c_str());
  std::fflush(stdout);
  // Taken once before the forks, so all posters' windows begin and end together.
  const Clock::time_point start = Clock::now();
  std::vector<pid_t> posters;
  for (int i = 0; i < kPosters; ++i) {
    const pid_t p = fork();
    if (p == 0) Poster(i, folder, seconds, rows, tally, start);
    posters.push_back(p);
  }
  bool clean = true;
  for (pid_t p : posters) {
    int status = 0;
    waitpid(p, &status, 0);
    clean = clean && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  std::printf("load average at end: %s\n", LoadAverage().c_str());
  std::printf("window  poster 1  poster 2  poster 3  smallest share\n");
  double smallest = 1;
  uint64_t total[kPosters] = {};
  for (int w = 0; w < seconds; ++w) {
    uint32_t n[kPosters], sum = 0;
    for (int i = 0; i < kPosters; ++i) {
      n[i] = tally.commits[i][w].load();
      sum += n[i];
      total[i] += n[i];
    }
    // With 30, 40 and 50 commits the share is 30 / 120 = 0.25, which just meets the goal. A window
    // without commits scores 0, so a standstill fails the run.
    const double share = sum ? double(*std::min_element(n, n + kPosters)) / sum : 0;
    smallest = std::min(smallest, share);
    std::printf("%6d  %8u  %8u  %8u  %13.2f\n", w + 1, n[0], n[1], n[2], share);
  }
  std::printf("total   %8llu  %8llu  %8llu\n", static_cast<unsigned long long>(total[0]),
              static_cast<unsigned long long>(total[1]), static_cast<unsigned long long>(total[2]));
  uint32_t failures = 0;
  for (auto& f : tally.failures) failures += f.load();
  std::printf("postings that failed: %u%s\n", failures, clean ? "" : ", a poster ended abnormally");
  // The comparison uses the unrounded share: 0.248 prints as 0.25 and is still NOT met.
  std::printf("smallest share of a window %.2f, goal %.2f %s\n", smallest, kGoalShare,
              smallest >= kGoalShare ? "met" : "NOT met");
  std::filesystem::remove_all(folder);
  return smallest >= kGoalShare && clean && failures == 0 ? 0 : 1;
}
