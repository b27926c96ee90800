#include "tools/install/demo_steps.h"

#include <algorithm>
#include <map>
#include <memory>

#include "facade/default_database.h"
#include "foundation/exception.h"
#include "tools/install/installation_maker.h"

namespace zv {

// The steps are listed by module, each module's in tools/install/demo/<module>/<module>_demo.cpp,
// the modules in tools/install/demo/demo_modules.cpp. A step line written for the single list
// this file once held moves there as it is, to the end of its module's list, with the names of
// the steps of other modules it must follow when it reads their records.

namespace {

std::unique_ptr<TzvDefaultDatabase> DemoDatabase(const std::string& folder, const std::string& company) {
  auto db = std::make_unique<TzvDefaultDatabase>();
  db->SetDirectory(folder + "DATA/");
  db->SetTableDefPath(folder + "ViewIni/Default");
  db->SetUserId("admin");
  db->SetCountryDependentCode("IS");  // the country folder of the shared lists, as the tool's
  db->SetCompany(company);
  db->Open();
  return db;
}

}  // namespace

std::vector<const TzvDemoStep*> DemoStepOrder(std::span<const TzvDemoModule* const> modules) {
  // Every step in module order, and its place in that order by name.
  std::vector<const TzvDemoStep*> steps;
  std::map<std::string_view, size_t> place;
  for (const TzvDemoModule* module : modules)
    for (const TzvDemoStep& step : module->Steps) {
      if (!place.emplace(step.Name, steps.size()).second)
        throw Exception("Tvö skref sýnigagnanna heita \"" + std::string(step.Name) + "\".");
      steps.push_back(&step);
    }
  // A step waits for the one before it in its module's list, and for its After steps.
  std::vector<std::vector<size_t>> waitsFor(steps.size());
  size_t first = 0;
  for (const TzvDemoModule* module : modules) {
    for (size_t i = first + 1; i < first + module->Steps.size(); ++i) waitsFor[i].push_back(i - 1);
    first += module->Steps.size();
  }
  for (size_t i = 0; i < steps.size(); ++i)
    for (const char* name : steps[i]->After) {
      auto it = place.find(name);
      if (it == place.end())
        throw Exception("Skref sýnigagnanna \"" + std::string(steps[i]->Name) + "\" á að koma á eftir \"" + name +
                        "\", sem er ekkert skref sýnigagnanna.");
      waitsFor[i].push_back(it->second);
    }
  // Each time, the first step in module order whose After steps have all run: a few dozen steps,
  // so a plain scan does.
  std::vector<bool> ran(steps.size(), false);
  std::vector<const TzvDemoStep*> order;
  while (order.size() < steps.size()) {
    size_t next = steps.size();
    for (size_t i = 0; i < steps.size() && next == steps.size(); ++i)
      if (!ran[i] && std::all_of(waitsFor[i].begin(), waitsFor[i].end(), [&](size_t w) { return ran[w]; }))
        next = i;
    if (next == steps.size()) {
      std::string waiting;
      for (size_t i = 0; i < steps.size(); ++i)
        if (!ran[i]) waiting += std::string(waiting.empty() ? "\"" : ", \"") + steps[i]->Name + "\"";
      throw Exception("Skref sýnigagnanna " + waiting + " bíða hvert eftir öðru.");
    }
    ran[next] = true;
    order.push_back(steps[next]);
  }
  return order;
}

uint32_t DemoStepSeed(uint32_t seed, std::string_view stepName) {
  // 32-bit FNV-1a of the name: the same on every compiler and library, as std::hash is not.
  uint32_t hash = 2166136261u;
  for (unsigned char c : stepName) hash = (hash ^ c) * 16777619u;
  // Mixed through the generator's own seeding, so seeds that differ by a bit give unrelated draws.
  std::seed_seq sequence{seed, hash};
  uint32_t mixed = 0;
  sequence.generate(&mixed, &mixed + 1);
  return mixed;
}

void RunDemoSteps(const std::string& folder, const std::vector<TzvInstallationCompany>& companies,
                  uint32_t seed, int ledgerRows) {
  const std::vector<const TzvDemoStep*> order = DemoStepOrder(DemoModules());
  if (companies.empty()) return;
  // Each step draws from a generator of its own, kept from one company to the next, so adding,
  // moving or changing a step never changes another step's draws (nor the raw demo records',
  // which draw apart from all of them).
  std::vector<std::mt19937> generators;
  for (const TzvDemoStep* step : order) generators.emplace_back(DemoStepSeed(seed, step->Name));
  for (size_t i = 0; i < companies.size(); ++i) {
    std::unique_ptr<TzvDefaultDatabase> db = DemoDatabase(folder, companies[i].CompanyId);
    for (size_t s = 0; s < order.size(); ++s) {
      TzvDemoContext context{*db, companies[i], i, folder, generators[s]};
      context.LedgerRows = (std::max(ledgerRows, 0) + 3) / 4 * 4;
      if (i == 0 && order[s]->FillInstallation) order[s]->FillInstallation(context);
      if (order[s]->FillCompany) order[s]->FillCompany(context);
    }
    db->Close();
  }
}

}  // namespace zv
