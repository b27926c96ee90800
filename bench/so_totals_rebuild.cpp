// Sales totals rebuild benchmark: a company with N posted sales lines (and a pharmacy sale per
// ten lines in the stock transactions), the totals rebuilt; then with 2N. Each line gives the
// record manager's calls and the time: both grow linearly with the lines, so the calls per line
// stay flat.
// Usage: bench_so_totals_rebuild [N] [folder]   (N defaults to 20,000)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/common/bench_support.h"
#include "engine/record_manager_call.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "recman/btrcallid.h"
#include "tables/in/in_trans.h"
#include "tables/so/so_line.h"
#include "tables/so/so_totals_rebuild.h"
#include "tools/install/installation_maker.h"
#include "tables/startup/data_layer_startup.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using zvbench::CountingEntry;
using zvbench::gCalls;
using zvbench::OpenCompany;

namespace {

// Posted lines from..to-1 over 200 items, 50 customers and 24 months, written as stored (the
// posting rules are not what is timed), in batches of one transaction.
void AddPostedLines(zv::TzvDefaultDatabase& db, int from, int to) {
  zv::TzvTable lines(&db);
  lines.UseLayout(zv::kSOPostedLineLayout);
  lines.Open();
  zv::TzvTable stock(&db);
  stock.UseLayout(zv::kInTransLayout);
  stock.Open();
  auto set = [](zv::TzvTable& t, const char* name, const auto& value) {
    zv::TzvField* f = t.FieldByNameZv(name);
    if constexpr (std::is_arithmetic_v<std::decay_t<decltype(value)>>)
      f->SetAsFloat(static_cast<double>(value));
    else
      f->SetAsString(value);
  };
  db.StartTransaction();
  for (int i = from; i < to; ++i) {
    const uint32_t date = zv::PackDayMounthYear(1 + i % 28, 1 + (i / 28) % 12, 2023 + (i / 336) % 2);
    const std::string item = "V" + std::to_string(i % 200), customer = std::to_string(1000 + i % 50);
    lines.Insert();
    lines.FieldByNameZv("HeadId")->SetAsInteger(1 + i / 10);
    lines.FieldByNameZv("SequenceNumber")->SetAsInteger(1 + i % 10);
    lines.FieldByNameZv("InvoiceDate")->SetAsDate(date);
    set(lines, "ItemCode", item);
    set(lines, "Warehouse", std::string("AD"));
    set(lines, "Customer", customer);
    set(lines, "SalesPerson", std::string("JON"));
    set(lines, "Quantity", 1 + i % 5);
    set(lines, "UnitPrice", 100 + i % 7);
    set(lines, "NetAmount", (1 + i % 5) * (100 + i % 7));
    set(lines, "CostPrice", 60);
    lines.Post();
    if (i % 10 == 0) {
      stock.Insert();
      stock.FieldByNameZv("JournalDate")->SetAsDate(date);
      set(stock, "ItemCode", item);
      set(stock, "Warehouse", std::string("AD"));
      set(stock, "Customer", customer);
      set(stock, "Quantity", -2);
      set(stock, "SalesAmount", 500);
      set(stock, "CostPrice", 40);
      set(stock, "Text", std::string("Medicor"));
      stock.Post();
    }
    if (i % 2000 == 1999) {
      db.Commit();
      db.StartTransaction();
    }
  }
  db.Commit();
}

void Run(zv::TzvDefaultDatabase& db, int lines) {
  gCalls = 0;
  const auto start = Clock::now();
  zv::CreateSoTotals(db);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("%8d posted lines: rebuild %10llu calls (%.1f per line) %7.2f s (%.1f us per line)\n", lines,
              static_cast<unsigned long long>(gCalls), static_cast<double>(gCalls) / lines, seconds,
              seconds * 1e6 / lines);
}

}  // namespace

int main(int argc, char** argv) {
  zv::StartDataLayer();
  const int n = argc > 1 ? std::atoi(argv[1]) : 20000;
  const std::string dir = (argc > 2 ? fs::path(argv[2])
                                    : fs::temp_directory_path() / ("zv_bench_so_totals_" + std::to_string(::getpid())))
                              .string() +
                          "/";
  fs::remove_all(dir);
  zv::MakeInstallation({dir, {{"VH", "Vélsmiðja Hafnar hf."}}, false, 1});
  auto db = OpenCompany(dir);
  zv::SetRecordManagerEntry(&CountingEntry);
  AddPostedLines(*db, 0, n);
  Run(*db, n);
  AddPostedLines(*db, n, 2 * n);
  Run(*db, 2 * n);
  db->Close();
  fs::remove_all(dir);
  return 0;
}
