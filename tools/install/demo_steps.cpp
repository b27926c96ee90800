#include "tools/install/demo_steps.h"

#include <algorithm>
#include <initializer_list>
#include <memory>

#include "facade/default_database.h"
#include "tools/install/demo/em/bookings.h"
#include "tools/install/demo/or/members_and_groups.h"
#include "tools/install/demo/so/registers.h"
#include "tools/install/demo/so/sales_documents.h"
#include "tools/install/demo_activities.h"
#include "tools/install/demo_bank.h"
#include "tools/install/demo/pj/project_plans.h"
#include "tools/install/demo/pj/projects.h"
#include "tools/install/demo_bills.h"
#include "tools/install/demo_cost_fees.h"
#include "tools/install/demo_crm.h"
#include "tools/install/demo_edocuments.h"
#include "tools/install/demo_general.h"
#include "tools/install/demo_general_ii.h"
#include "tools/install/demo_general_lookups.h"
#include "tools/install/demo_general_tables.h"
#include "tools/install/demo_journals.h"
#include "tools/install/demo_items.h"
#include "tools/install/demo_inventory_journals.h"
#include "tools/install/demo_ledger.h"
#include "tools/install/demo_ledger2.h"
#include "tools/install/demo_ledger4.h"
#include "tools/install/demo_out_processing.h"
#include "tools/install/demo_payables.h"
#include "tools/install/demo_payables2.h"
#include "tools/install/demo_pricing.h"
#include "tools/install/demo_public.h"
#include "tools/install/demo_receivables.h"
#include "tools/install/demo_receivables2.h"
#include "tools/install/demo_receivables3.h"
#include "tools/install/demo_sales_lines.h"
#include "tools/install/demo_statements.h"
#include "tools/install/demo_property_fees.h"
#include "tools/install/demo_stock.h"
#include "tools/install/demo_production.h"
#include "tools/install/demo_stock2.h"
#include "tools/install/demo_system.h"
#include "tools/install/demo_users.h"
#include "tools/install/installation_maker.h"
#include "tools/install/demo/pr/fishing_trips.h"

namespace zv {

namespace {

// One line a module; a step comes after the steps whose records it builds on.
constexpr std::initializer_list<TzvDemoStep> kDemoSteps = {
    {"system", FillSystemInstallation, FillSystemCompany},
    {"public lists", FillPublicListsDemo, FillPublicCompanyDemo},
    {"bank", FillBankSettings, nullptr},
    {"users, staff and rights", nullptr, FillUsersCompany},
    {"general", nullptr, FillGeneralCompany},
    {"currencies and their rates", FillGeneralTablesInstallation, nullptr},
    {"sales budget, tasks and forms", nullptr, FillGeneralTablesCompany},
    {"general lookups", nullptr, FillGeneralLookupsCompany},
    {"ledger", nullptr, FillLedgerCompany},
    {"periods, journal texts and ledger transactions", nullptr, FillLedgerTransactionsCompany},
    {"receivables", FillReceivablesInstallation, FillReceivablesCompany},
    {"customer entries, settlements and contacts", nullptr, FillReceivablesLedgerCompany},
    {"activities and time clock", nullptr, FillActivitiesCompany},
    {"general tables II", nullptr, FillGeneralTablesIICompany},
    {"journals", nullptr, FillJournalsCompany},
    {"ledger IV", nullptr, FillLedgerIVCompany},
    {"vendors and vendor invoices", nullptr, FillPayablesCompany},
    {"vendor entries, interest notes, payments and requests", nullptr, FillPayablesLedgerCompany},
    {"CRM", nullptr, FillCrmCompany},
    {"items, units, barcodes, item vendors and prices", nullptr, FillItemsCompany},
    {"pricing", nullptr, FillPricingCompany},
    {"warehouses, stock and bins", nullptr, FillStockCompany},
    {"sales lines", nullptr, FillSalesLinesCompany},
    {"serials, variations and bin barcodes", nullptr, FillStock2Company},
    {"cost by method and extra fees", FillCostFeesInstallation, FillCostFeesCompany},
    {"out-processing journals", nullptr, FillOutProcessingCompany},
    {"bills of materials", nullptr, FillBillsCompany},
    {"inventory journals", nullptr, FillInventoryJournalsCompany},
    {"production journals and plans", nullptr, FillProductionCompany},
    {"receivables III", nullptr, FillReceivablesIIICompany},
    {"received e-documents", nullptr, FillEdocumentsCompany},
    {"property fees", nullptr, FillPropertyFeesCompany},
    {"collection letters, statements and person columns", nullptr, FillStatementsCompany},
    {"sales invoices, quotes, misc values and margin rules", nullptr, FillSalesDocumentsCompany},
    {"projects", nullptr, FillProjectsCompany},
    {"fishermen's pay and payment codes", FillFishermenInstallation, FillFishermenCompany},
    {"members and groups", nullptr, FillMembersAndGroupsCompany},
    {"bookings", nullptr, FillBookingsCompany},
    {"project plans, stock lines and ledger bookings", nullptr, FillProjectPlansCompany},
    {"cash registers and their workstations", nullptr, FillRegistersCompany},
};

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

std::span<const TzvDemoStep> DemoSteps() {
  return std::span<const TzvDemoStep>(kDemoSteps.begin(), kDemoSteps.size());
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
  if (companies.empty()) return;
  // Each step draws from a generator of its own, kept from one company to the next, so adding,
  // moving or changing a step never changes another step's records (nor the raw demo records,
  // which draw apart from all of them).
  std::vector<std::mt19937> generators;
  for (const TzvDemoStep& step : DemoSteps()) generators.emplace_back(DemoStepSeed(seed, step.Name));
  for (size_t i = 0; i < companies.size(); ++i) {
    std::unique_ptr<TzvDefaultDatabase> db = DemoDatabase(folder, companies[i].CompanyId);
    size_t s = 0;
    for (const TzvDemoStep& step : DemoSteps()) {
      TzvDemoContext context{*db, companies[i], i, folder, generators[s++]};
      context.LedgerRows = (std::max(ledgerRows, 0) + 3) / 4 * 4;
      if (i == 0 && step.FillInstallation) step.FillInstallation(context);
      if (step.FillCompany) step.FillCompany(context);
    }
    db->Close();
  }
}

}  // namespace zv
