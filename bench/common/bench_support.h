// What the benchmarks share: a company of a made installation opened as the benchmarks' user, a
// record-manager entry that counts the calls passing through it, the process's processor time and
// the small hotel the booking benchmarks fill.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

namespace zv {
class TzvDefaultDatabase;
}

namespace zvbench {

// Calls counted by CountingEntry since the benchmark last set it to 0.
extern uint64_t gCalls;

// The record manager's entry with a count: install it with zv::SetRecordManagerEntry.
int16_t CountingEntry(uint16_t operation, void* block, void* data, uint32_t* length, void* key, uint8_t keyLength,
                      int8_t keyNumber, const void* clientId);

// The company of the installation in dir (ending in "/"), opened as user "bench" with the
// Icelandic lists.
std::unique_ptr<zv::TzvDefaultDatabase> OpenCompany(const std::string& dir, const std::string& company = "VH");

// A demo installation with ledgerRows ledger rows, made afresh in folder (or, when it is empty, in
// a temporary folder named after the benchmark and the process); answers the folder ending in "/".
std::string MakeDemoInstallation(const std::string& folder, const std::string& benchName, int ledgerRows);

// The process's processor time so far, user and system together, in seconds.
double CpuSeconds();

// The folder a benchmark of sizes works in, ending in "/": argv[2] when given, else a new one under
// the temporary folder named after the benchmark and the process.
std::string BenchFolder(int argc, char** argv, const std::string& benchName);

// A room type of the bench hotel.
struct TBenchRoomType {
  const char* Id;
  const char* Description;
  int32_t MaxLinkCount = 0;
  bool Accommodation = false;
};

// Hotel HOT1 (named name when it is not empty) with the room types given, each of ten rooms, and
// rooms 101 to 110 of the first type; answers the hotel's record id.
int32_t MakeBenchHotel(zv::TzvDefaultDatabase& db, const std::string& name,
                       std::initializer_list<TBenchRoomType> roomTypes);

}  // namespace zvbench
