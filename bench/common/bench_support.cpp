/*
 * Prepares the ground the benchmarks measure on: an installation folder, an opened company and a
 * hotel seeded through the table classes, beside the two gauges of work done. A benchmark picks a
 * folder, makes an installation there, opens the company and fills it before it starts measuring.
 * The gauges are read differently: gCalls is a running count the benchmark resets itself, while
 * CpuSeconds only grows, so a cost is the difference of two readings.
 */
#include "bench/common/bench_support.h"

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>

#include "facade/default_database.h"
#include "engine/zv_field.h"
#include "recman/btrcallid.h"
#include "tables/em/em_booking_types.h"
#include "tables/em/em_resources.h"
#include "tools/install/installation_maker.h"

namespace zvbench {

uint64_t gCalls = 0;

// Counts before forwarding, so a call that returns an error status is counted too; arguments and
// status pass through unchanged.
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
  // Deletes whatever the folder held, including one the caller named, so an earlier run leaves no
  // rows behind.
  fs::remove_all(dir);
  zv::TzvInstallationOptions options;
  options.Folder = dir;
  options.Demo = true;
  options.LedgerRows = ledgerRows;
  zv::MakeInstallation(options);
  return dir;
}

// RUSAGE_SELF covers all threads of the process but no child processes; 2 s and 500,000 µs of user
// time count as 2.5.
double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(u.ru_utime) + seconds(u.ru_stime);
}

// Only puts the name together: creating or emptying the folder is left to the caller.
std::string BenchFolder(int argc, char** argv, const std::string& benchName) {
  namespace fs = std::filesystem;
  return (argc > 2 ? fs::path(argv[2])
                   : fs::temp_directory_path() / ("zv_bench_" + benchName + "_" + std::to_string(::getpid())))
             .string() +
         "/";
}

// The owner is posted first because its record id links the groups and rooms to it. roomTypes must
// hold at least one type, since the rooms take their group from the first.
int32_t MakeBenchHotel(zv::TzvDefaultDatabase& db, const std::string& name,
                       std::initializer_list<TBenchRoomType> roomTypes) {
  zv::_TTableEMResourceGroupOwner owners(&db);
  owners.Open();
  owners.Insert();
  owners.FieldByNameZv("Number")->SetAsString("HOT1");
  if (!name.empty()) owners.FieldByNameZv("Name")->SetAsString(name);
  owners.FieldByNameZv("OwnerType")->SetAsInteger(zv::kEMOwnerTypeHotel);
  owners.Post();
  const int32_t hotel = owners.FieldByNameZv("RecordId")->AsInteger();
  zv::_TTableEMResourceGroup groups(&db);
  groups.Open();
  for (const TBenchRoomType& type : roomTypes) {
    groups.Insert();
    groups.FieldByNameZv("GroupId")->SetAsString(type.Id);
    groups.FieldByNameZv("Description")->SetAsString(type.Description);
    groups.FieldByNameZv("OwnerRecordId")->SetAsInteger(hotel);
    groups.FieldByNameZv("ResourceType")->SetAsInteger(zv::kEMResourceTypeHotelRoom);
    // Matches the ten rooms made below for the first type; further types get the count but no room
    // rows.
    groups.FieldByNameZv("Count")->SetAsInteger(10);
    if (type.MaxLinkCount) groups.FieldByNameZv("MaxLinkCount")->SetAsInteger(type.MaxLinkCount);
    if (type.Accommodation) groups.FieldByNameZv("Accommodation")->SetAsBoolean(true);
    groups.Post();
  }
  zv::_TTableEMResource rooms(&db);
  rooms.Open();
  for (int n = 101; n <= 110; ++n) {
    rooms.Insert();
    rooms.FieldByNameZv("Number")->SetAsString(std::to_string(n));
    rooms.FieldByNameZv("Group")->SetAsString(roomTypes.begin()->Id);
    rooms.FieldByNameZv("OwnerRecordId")->SetAsInteger(hotel);
    rooms.Post();
  }
  return hotel;
}

}  // namespace zvbench
