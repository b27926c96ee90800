// Transaction size benchmark: updates N records of one file in one transaction, in key order
// and in random order, and prints the time per record for each N, so that a cost growing with
// the transaction's size shows as a growing figure. Usage: bench_recman_tx [--million | --only N]
// [folder] (N = 10,000 and 100,000; --million adds 1,000,000; --only runs N alone, key order only,
// so that the process's peak memory is that of one transaction of N).
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "recman/btrcallid.h"
#include "recman/file_spec.h"
#include "recman/operations.h"
#include "tables/startup/data_layer_startup.h"

namespace {

using Clock = std::chrono::steady_clock;
using recman::BTRCALLID;

constexpr uint16_t kRecordLength = 100;
const std::array<uint8_t, 16> kClient = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'T', 'X', 1, 0};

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

// Updates every record once in one transaction; answers seconds, or -1 when a call failed.
double UpdateAll(File& f, uint32_t n, bool randomOrder) {
  std::vector<int32_t> ids(n);
  for (uint32_t i = 0; i < n; ++i) ids[i] = static_cast<int32_t>(i + 1);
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
  if (!File::Transaction(recman::kOpEndTransaction) || done != n) return -1;
  return Seconds(t);
}

}  // namespace

int main(int argc, char** argv) {
  zv::StartDataLayer();
  bool million = false;
  uint32_t only = 0;
  std::string folder = (std::filesystem::temp_directory_path() / "bench_recman_tx").string();
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--million") == 0) million = true;
    else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) only = static_cast<uint32_t>(std::stoul(argv[++i]));
    else folder = argv[i];
  }
  std::vector<uint32_t> sizes = {10000, 100000};
  if (million) sizes.push_back(1000000);
  if (only != 0) sizes = {only};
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
      if (only != 0 && randomOrder) break;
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
