// Demo installation benchmark: makes the demo installation (mkinstall --demo) twice in one run,
// the old way, with a disk sync per commit of the record manager, and the new way, as mkinstall
// does it, without syncs and synced once at the end; then prints each one's wall time, its user
// and system time and the machine's load average, so the two are timed under the same load.
// Usage: bench_demo_installation [folder] [seed]   (folder defaults to a new one under /tmp)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/common/bench_support.h"
#include "recman/sync_setting.h"
#include "tools/install/fresh_installation.h"
#include "tools/install/installation_maker.h"
#include "tables/startup/data_layer_startup.h"

namespace fs = std::filesystem;

using zvbench::CpuSeconds;

namespace {

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

template <class Make>
void Time(const char* name, const fs::path& folder, uint32_t seed, Make make) {
  fs::remove_all(folder);
  zv::TzvInstallationOptions options;
  options.Folder = folder.string() + "/";
  options.Demo = true;
  options.Seed = seed;
  const std::string load = LoadAverage();
  const double cpu = CpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  make(options);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%-36s %7.1f s wall %7.1f s user and system   load before %s, after %s\n", name, wall,
              CpuSeconds() - cpu, load.c_str(), LoadAverage().c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  zv::StartDataLayer();
  const fs::path root = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "zv_bench_demo_installation";
  const uint32_t seed = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 1;
  fs::create_directories(root);
  Time("old way (a sync per commit)", root / "old", seed, [](const zv::TzvInstallationOptions& o) {
    recman::SetRecordManagerSyncs(true);
    zv::MakeInstallation(o);
  });
  Time("new way (synced once at the end)", root / "new", seed,
       [](const zv::TzvInstallationOptions& o) { zv::MakeInstallationSyncedOnce(o); });
  return 0;
}
