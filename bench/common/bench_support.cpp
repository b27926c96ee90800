#include "bench/common/bench_support.h"

#include "facade/default_database.h"
#include "recman/btrcallid.h"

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

}  // namespace zvbench
