// The demo records that are written through the module tables (so that what the tables derive,
// balances, counters, default records, agrees), after the installation's files exist. A module's
// demo steps live in tools/install/demo/<module>/ and are listed in its list unit there
// (<module>_demo.cpp); tools/install/demo/demo_modules.cpp names the modules in module order. The
// steps run in module order, each module's in its list's order, but for the steps that name
// others they must run after (DemoStepOrder).
#pragma once

#include <cstdint>
#include <initializer_list>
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

// One step of a module's demo records. FillInstallation runs once, on the first company's
// database, for the tables of SYSTEM and COMMON; FillCompany runs on each company's database.
// Either may be null. A step raises what its tables raise; the installation is then not finished.
struct TzvDemoStep {
  const char* Name;
  void (*FillInstallation)(TzvDemoContext& context);
  void (*FillCompany)(TzvDemoContext& context);
  // The steps (of any module) this one must run after, by name: those whose records it reads or
  // changes, or whose record numbers, memos and change-log rows come before its own.
  std::initializer_list<const char*> After = {};
};

// One module's demo steps, in the order they run.
struct TzvDemoModule {
  const char* Name;  // the module's folder under tables/
  std::span<const TzvDemoStep> Steps;
};

// The modules that have demo steps, in module order.
std::span<const TzvDemoModule* const> DemoModules();

// The steps of modules in the order they run: module order, each module's in its list's order,
// except that a step waits until every step of its After list has run, and the steps after it in
// its list wait with it (each time the first step in module order whose list predecessor and After
// steps have all run goes next). Raises zv::Exception naming the
// steps when two steps share a name, when an After list names no step, or when steps wait for
// each other in a circle.
std::vector<const TzvDemoStep*> DemoStepOrder(std::span<const TzvDemoModule* const> modules);

// The seed of a step's generator: from the installation's seed and the step's name alone, so that no
// other step's place or draws reach it. Steps that draw need names of their own.
uint32_t DemoStepSeed(uint32_t seed, std::string_view stepName);

// Runs every step of DemoModules, in DemoStepOrder, on the installation in folder (ending in "/")
// for its companies (every step on the first company, then on the next), with ledgerRows
// ledger transactions per company (rounded up to whole journals of four lines).
void RunDemoSteps(const std::string& folder, const std::vector<TzvInstallationCompany>& companies,
                  uint32_t seed, int ledgerRows = 2000);

}  // namespace zv
