// Comparison of our customers with the outside order system's: N customers here, the outside
// database holding every other one (half of them with "00" added to the number), then the same at
// 2N. Each customer is looked up in a set of the outside numbers, so the time per customer stays
// flat and the time at 2N is about twice that at N. The outside database is a SQLite file through
// the SQLite ODBC driver as the packages register it.
// Usage: bench_outside_customers [N] [folder]   (N defaults to 5,000)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/common/bench_support.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/ar/ar_customer.h"
#include "tables/ev/evatic_link.h"
#include "tables/ge/general_records.h"
#include "tools/install/installation_maker.h"
#include "tables/startup/data_layer_startup.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using zvbench::OpenCompany;

namespace {

void Fill(zv::TzvDefaultDatabase& db, const std::string& outsideFile, int count) {
  zv::_TTableARCustomer customers(&db);
  customers.Open();
  db.StartTransaction();
  for (int i = 0; i < count; ++i) {
    customers.Insert();
    customers.Obj().Number->SetAsString("K" + std::to_string(100000 + i));
    customers.Obj().Name->SetAsString("Viðskiptavinur " + std::to_string(i));
    customers.Post();
  }
  zv::_TTableGeDBConnections connections(&db);
  connections.Open();
  connections.Insert();
  connections.Obj().KeyId->SetAsString(zv::CFEVATICDDBKEY);
  connections.SetServerAndDatabase("", outsideFile, "DRIVER=SQLite3");
  connections.Post();
  db.Commit();

  zv::TBaseSQLADODatabase outside;
  outside.fDatabaseName = outsideFile;
  outside.ExecuteCommand("CREATE TABLE CUSTOMER (customer_no VARCHAR(20), customer_name VARCHAR(80))");
  zv::TSqlTransaction transaction(outside);
  for (int i = 0; i < count; i += 2)
    transaction.Execute({"INSERT INTO CUSTOMER VALUES (?, 'x')",
                         {"K" + std::to_string(100000 + i) + (i % 4 == 0 ? "00" : "")}});
  transaction.Commit();
}

}  // namespace

int main(int argc, char** argv) {
  zv::StartDataLayer();
  const int n = argc > 1 ? std::atoi(argv[1]) : 5000;
  const std::string base =
      (argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / ("zv_bench_outside_customers_" + std::to_string(::getpid())))
          .string() + "/";
  double first = 0;
  for (int size : {n, 2 * n}) {
    const std::string dir = base + std::to_string(size) + "/";
    fs::remove_all(dir);
    zv::MakeInstallation({dir, {{"VH", "Vélsmiðja Hafnar hf."}}, false, 1});
    auto db = OpenCompany(dir);
    Fill(*db, dir + "outside.db", size);
    zv::TEvaticDatabase link(db.get());
    int count = 0, inserts = 0, updates = 0;
    const auto start = Clock::now();
    link.CheckCreatezvCustomers(false, count, inserts, updates);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%7d customers: %d present, %d missing, %.3f s, %.1f us per customer", count, updates, inserts,
                seconds, seconds * 1e6 / count);
    if (size == n) {
      first = seconds;
      std::printf("\n");
    } else {
      std::printf("; ratio to N %.2f\n", seconds / first);
    }
    db.reset();
    if (argc <= 2) fs::remove_all(dir);
  }
  if (argc <= 2) fs::remove_all(base);
  return 0;
}
