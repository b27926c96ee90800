// What the benchmarks share: a company of a made installation opened as the benchmarks' user, and
// a record-manager entry that counts the calls passing through it.
#pragma once

#include <cstdint>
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

}  // namespace zvbench
