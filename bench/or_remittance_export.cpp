// Remittance export benchmark: on a demo installation made with the ledger rows asked for (as
// mkinstall --demo --rows makes it), N posted remittance journals of ten members each are turned
// into remittance lines, then 2N. Each line gives the record manager's calls and the time of the
// export: both grow linearly with the journals (every head of the window and its lines are read
// once, each member looked up once), so the calls per journal stay flat.
// Usage: bench_or_remittance_export [N] [rows] [folder]   (N defaults to 500, rows to 2,000)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/common/bench_support.h"
#include "engine/record_manager_call.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/or/or_journal_utils.h"
#include "tables/or/or_tables.h"
#include "tools/install/installation_maker.h"
#include "tables/startup/data_layer_startup.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using zvbench::CountingEntry;
using zvbench::gCalls;
using zvbench::MakeDemoInstallation;
using zvbench::OpenCompany;

namespace {

constexpr int kYear = 2019;  // before the demo's own journals
constexpr int kMembersPerJournal = 10;

// Posted journals `from`..`to`-1 of the demo funds, one employer each month, in batches of one
// transaction.
void AddJournals(zv::TzvDefaultDatabase& db, int from, int to) {
  zv::_TTableORPostedJournalHead heads(&db);
  heads.DoSkipLookupAndCalcFields = true;
  heads.Open();
  zv::_TTableORPostedJournalLine lines(&db);
  lines.DoSkipLookupAndCalcFields = true;
  lines.InFixMode = true;
  lines.Open();
  db.StartTransaction();
  for (int i = from; i < to; ++i) {
    const int month = 1 + i % 12;
    heads.Insert();
    auto& h = heads.Obj();
    h.Customer->SetAsString(std::to_string(5000000 + i % 200));
    h.DateFrom->SetAsInteger(static_cast<int32_t>(zv::PackDate(kYear, month, 1)));
    h.DateTo->SetAsInteger(static_cast<int32_t>(zv::PackDate(kYear, month, 28)));
    heads.GetFundId(1).SetAsString("F1");
    heads.GetFundId(2).SetAsString("S1");
    heads.GetFundId(3).SetAsString("O1");
    h.TotalAmount->SetAsFloat(kMembersPerJournal * 6000.0);
    heads.Post();
    const int32_t id = h.RecordId->AsInteger();
    for (int m = 0; m < kMembersPerJournal; ++m) {
      lines.Insert();
      lines.Obj().HeadId->SetAsInteger(id);
      lines.Obj().SequenceNumber->SetAsInteger(m + 1);
      lines.Obj().Supporter->SetAsString(std::to_string(7000000 + (i * kMembersPerJournal + m) % 5000));
      lines.Obj().DateFrom->SetAsInteger(h.DateFrom->AsInteger());
      lines.Obj().DateTo->SetAsInteger(h.DateTo->AsInteger());
      lines.Obj().JobRatio->SetAsFloat(100);
      lines.GetFunds(1).SetAsFloat(4000);
      lines.GetFunds(2).SetAsFloat(1500);
      lines.GetFunds(3).SetAsFloat(500);
      lines.Post();
    }
    if (i % 100 == 99) {
      db.Commit();
      db.StartTransaction();
    }
  }
  db.Commit();
}

void Run(zv::TzvDefaultDatabase& db, int journals) {
  zv::TOrJournalUtils utils;
  utils.Init(db);
  zv::TORExportRequest request;
  request.DateFrom = static_cast<int32_t>(zv::PackDate(kYear, 1, 1));
  request.DateTo = static_cast<int32_t>(zv::PackDate(kYear, 12, 31));
  request.SALTypes = {1, 4, 5};
  gCalls = 0;
  const auto start = Clock::now();
  const zv::TORExportResult result = utils.ExportJournals(request);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("%6d journals: %7zu lines, %10llu calls (%.1f per journal) %7.2f s\n", journals, result.Lines.size(),
              static_cast<unsigned long long>(gCalls), static_cast<double>(gCalls) / journals, seconds);
}

}  // namespace

int main(int argc, char** argv) {
  zv::StartDataLayer();
  const int n = argc > 1 ? std::atoi(argv[1]) : 500;
  const int rows = argc > 2 ? std::atoi(argv[2]) : 2000;
  const std::string dir = MakeDemoInstallation(argc > 3 ? argv[3] : "", "or_remittance_export", rows);
  const std::string company = zv::DemoCompanies().front().CompanyId;
  auto db = OpenCompany(dir, company);
  zv::SetRecordManagerEntry(&CountingEntry);
  AddJournals(*db, 0, n);
  Run(*db, n);
  AddJournals(*db, n, 2 * n);
  Run(*db, 2 * n);
  db->Close();
  fs::remove_all(dir);
  return 0;
}
