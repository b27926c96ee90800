// mkinstall: makes an installation of the system in a folder, from the layouts declared in code.
//   mkinstall [--demo] [--seed N] [--rows N] [--company ID=NAME]... FOLDER
// With --demo the installation gets demo companies (unless --company names its own) and demo
// records; the same seed gives the same data. --rows sets the demo ledger rows per company
// (2,000 unless given), to make an installation large enough to time the tool on. The folder is
// written without a disk sync per commit and synced once at the end; a run stopped half-way
// leaves a folder that the next run replaces.
#include <cstdio>
#include <exception>
#include <string>

#include "tables/startup/data_layer_startup.h"
#include "tools/install/fresh_installation.h"

namespace {

int Usage() {
  std::fputs("usage: mkinstall [--demo] [--seed N] [--rows N] [--company ID=NAME]... FOLDER\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    zv::StartDataLayer();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mkinstall: %s\n", e.what());
    return 1;
  }
  zv::TzvInstallationOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--demo") {
      options.Demo = true;
    } else if (a == "--seed" && i + 1 < argc) {
      try {
        options.Seed = static_cast<uint32_t>(std::stoul(argv[++i]));
      } catch (const std::exception&) {
        return Usage();
      }
    } else if (a == "--rows" && i + 1 < argc) {
      try {
        const unsigned long rows = std::stoul(argv[++i]);
        if (rows > 100000000) return Usage();
        options.LedgerRows = static_cast<int>(rows);
      } catch (const std::exception&) {
        return Usage();
      }
    } else if (a == "--company" && i + 1 < argc) {
      std::string v = argv[++i];
      size_t eq = v.find('=');
      options.Companies.push_back({v.substr(0, eq), eq == std::string::npos ? v : v.substr(eq + 1)});
    } else if (!a.empty() && a[0] != '-' && options.Folder.empty()) {
      options.Folder = a;
    } else {
      return Usage();
    }
  }
  if (options.Folder.empty()) return Usage();
  try {
    zv::MakeInstallationSyncedOnce(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mkinstall: %s\n", e.what());
    return 1;
  }
  std::printf("Installation made in %s\n", options.Folder.c_str());
  return 0;
}
