// The demo records that are written through the module tables (so that what the tables derive,
// balances, counters, default records, agrees), after the installation's files exist. Each module
// that has demo records adds its step to the list in demo_steps.cpp, in an order where a step
// finds the records it builds on.
#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class TzvDefaultDatabase;
struct TzvInstallationCompany;

// What a step writes with: an open database logged on as "admin" on one company, and the step's
// own generator (seeded by DemoStepSeed), so the same seed gives the same records.
struct TzvDemoContext {
  TzvDefaultDatabase& Database;
  // The company the database is on, its place in the register (0 for the first), and the folder
  // of the installation (the program folder, ending in "/").
  const TzvInstallationCompany& Company;
  size_t CompanyIndex;
  std::string Folder;
  std::mt19937& Random;
  // Ledger transactions to post per company, whole journals of four lines (a multiple of 4).
  int LedgerRows = 2000;

  uint32_t Draw(uint32_t below) { return static_cast<uint32_t>(Random() % below); }
};

// One module's demo records. FillInstallation runs once, on the first company's database, for the
// tables of SYSTEM and COMMON; FillCompany runs on each company's database. Either may be null.
// A step raises what its tables raise; the installation is then not finished.
struct TzvDemoStep {
  const char* Name;
  void (*FillInstallation)(TzvDemoContext& context);
  void (*FillCompany)(TzvDemoContext& context);
};

// The steps in the order they run.
std::span<const TzvDemoStep> DemoSteps();

// The seed of a step's generator: from the installation's seed and the step's name alone, so that no
// other step's place or draws reach it. Steps that draw need names of their own.
uint32_t DemoStepSeed(uint32_t seed, std::string_view stepName);

// Runs every step on the installation in folder (ending in "/") for its companies, with ledgerRows
// ledger transactions per company (rounded up to whole journals of four lines).
void RunDemoSteps(const std::string& folder, const std::vector<TzvInstallationCompany>& companies,
                  uint32_t seed, int ledgerRows = 2000);

}  // namespace zv
