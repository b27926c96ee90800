#include "bench/common/bench_support.h"

#include <unistd.h>

#include <filesystem>

#include "facade/default_database.h"
#include "recman/btrcallid.h"
#include "tools/install/installation_maker.h"

namespace zvbench {

uint64_t gCalls = 0;

int16_t CountingEntry(uint16_t operation, void* block, void* data, uint32_t* length, void* key, uint8_t keyLength,
                      int8_t keyNumber, const void* clientId) {
  ++gCalls;
  return recman::BTRCALLID(operation, block, data, length, key, keyLength, keyNumber, clientId);
}

std::unique_ptr<zv::TzvDefaultDatabase> OpenCompany(const std::string& dir, const std::string& company) {
  auto db = std::make_unique<zv::TzvDefaultDatabase>();
  db->SetDirectory(dir + "DATA/");
  db->SetTableDefPath(dir + "ViewIni/Default");
  db->SetUserId("bench");
  db->SetCountryDependentCode("IS");
  db->SetCompany(company);
  db->Open();
  return db;
}

std::string MakeDemoInstallation(const std::string& folder, const std::string& benchName, int ledgerRows) {
  namespace fs = std::filesystem;
  const std::string dir =
      (folder.empty() ? fs::temp_directory_path() / ("zv_bench_" + benchName + "_" + std::to_string(::getpid()))
                      : fs::path(folder))
          .string() +
      "/";
  fs::remove_all(dir);
  zv::TzvInstallationOptions options;
  options.Folder = dir;
  options.Demo = true;
  options.LedgerRows = ledgerRows;
  zv::MakeInstallation(options);
  return dir;
}

}  // namespace zvbench
