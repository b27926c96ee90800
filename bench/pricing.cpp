// Price search benchmark: a company whose special-price and discount-rule tables each hold N rules
// (for 1,000 customers, 40 customer groups, 5,000 items and their groups, valid to dates spread
// over a year, a quarter of them expired at the sale's date), then searches that try every probe,
// that stop at the first, and that find a quantity step. Each line counts the record manager's
// calls the search made, in total, per probe tried and by kind (reads by key, steps along a key,
// other), and the time of one search. The reads per probe stay flat as N grows: a probe reads
// one key pair from the sale's date on through an index range.
// Usage: bench_pricing [N] [folder]   (N defaults to 100,000)
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/common/bench_support.h"
#include "facade/default_database.h"
#include "foundation/format.h"
#include "foundation/packed_dates.h"
#include "foundation/date_calendar.h"
#include "engine/record_manager_call.h"
#include "engine/zv_field.h"
#include "recman/btrcallid.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/tax_codes.h"
#include "tables/in/in_items.h"
#include "tables/ip/price_rules.h"
#include "tables/ip/price_search.h"
#include "tools/install/installation_maker.h"
#include "vocabulary/combo_types_0100_0199.h"
#include "tables/startup/data_layer_startup.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using zvbench::OpenCompany;

namespace {

constexpr int kCustomers = 1000;
constexpr int kItems = 5000;
constexpr int kCustomerGroups = 40;
constexpr int kItemGroups = 50;
constexpr int kDiscountGroups = 30;

// Calls by operation (lock biases and the transaction offset taken off).
std::array<uint64_t, 100> gCalls{};

int16_t CountingEntry(uint16_t operation, void* block, void* data, uint32_t* length, void* key, uint8_t keyLength,
                      int8_t keyNumber, const void* clientId) {
  ++gCalls[operation % 100];
  return recman::BTRCALLID(operation, block, data, length, key, keyLength, keyNumber, clientId);
}

struct Counts {
  uint64_t Total = 0, ByKey = 0, Steps = 0;
};

Counts Take() {
  Counts c;
  for (size_t op = 0; op < gCalls.size(); ++op) {
    c.Total += gCalls[op];
    if (op == zv::rmop::GetEqual || (op >= zv::rmop::GetGreater && op <= zv::rmop::GetLessOrEqual)) c.ByKey += gCalls[op];
    if (op == zv::rmop::GetNext || op == zv::rmop::GetPrevious || op == zv::rmop::GetNextExtended ||
        op == zv::rmop::GetPreviousExtended)
      c.Steps += gCalls[op];
  }
  gCalls.fill(0);
  return c;
}

std::string Customer(int i) { return std::to_string(1000 + i % kCustomers); }
std::string CustomerGroup(int i) { return "K" + std::to_string(i % kCustomerGroups); }
std::string Item(int i) { return "V" + std::to_string(10000 + i % kItems); }
std::string ItemGroup(int i) { return "G" + std::to_string(i % kItemGroups); }
std::string DiscountGroup(int i) { return "D" + std::to_string(i % kDiscountGroups); }

template <class T, class Fill>
void Write(T& t, Fill fill) {
  t.Insert();
  fill(t.Obj());
  t.Post();
}

// Customer and item kinds of rule i, spread over the probes' key pairs.
template <class O>
void Who(O& o, int i, uint32_t sale) {
  const uint32_t rand = static_cast<uint32_t>(i) * 2654435761u;
  switch (rand % 4) {
    case 0: case 1:
      o.CustomerPriceType->SetAsInteger(0);
      o.Customer->SetAsString(rand % 16 == 0 ? "*" : Customer(static_cast<int>(rand >> 8)));
      break;
    default:
      o.CustomerPriceType->SetAsInteger(1);
      o.CustomerGroup->SetAsString(CustomerGroup(static_cast<int>(rand >> 8)));
      break;
  }
  switch ((rand >> 4) % 3) {
    case 0:
      o.ItemPriceType->SetAsInteger(0);
      o.Item->SetAsString(Item(static_cast<int>(rand >> 12)));
      break;
    case 1:
      o.ItemPriceType->SetAsInteger(1);
      o.ItemGroup->SetAsString(ItemGroup(static_cast<int>(rand >> 12)));
      break;
    default:
      o.ItemPriceType->SetAsInteger(2);
      o.DiscountGroupId->SetAsString(DiscountGroup(static_cast<int>(rand >> 12)));
      break;
  }
  // A year of end dates around the sale, a quarter of them before it.
  o.ToDate->SetAsDate(zv::IncDay(zv::DecDay(sale, 90), static_cast<int>((rand >> 20) % 365)));
}

void Fill(zv::TzvDefaultDatabase& db, int n, uint32_t sale) {
  db.StartTransaction();
  {
    zv::_TTableGETaxCodes tax(&db);
    tax.Open();
    Write(tax, [](zv::GETaxObject& o) {
      o.Number->SetAsString("S");
      o.Percent->SetAsFloat(24);
    });
    zv::_TTableARCustomer customers(&db);
    customers.Open();
    for (int i = 0; i < kCustomers; ++i)
      Write(customers, [&](zv::ARCustomerObject& o) {
        o.Number->SetAsString(Customer(i));
        o.Group->SetAsString(CustomerGroup(i * 7));
      });
    zv::_TTableINItems items(&db);
    items.Open();
    for (int i = 0; i < kItems; ++i)
      Write(items, [&](zv::InItemObject& o) {
        o.ItemCode->SetAsString(Item(i));
        o.Group->SetAsString(ItemGroup(i * 3));
        o.DiscountGroupId->SetAsString(DiscountGroup(i * 5));
        o.SalesTaxCode->SetAsString("S");
        o.AllowDiscount->SetAsBoolean(true);
        o.CostPrice->SetAsFloat(100);
      });
  }
  db.Commit();
  zv::_TTableInSpecialPrice specials(&db);
  specials.Open();
  zv::_TTableInPriceDiscount discounts(&db);
  discounts.Open();
  zv::_TTableInQuantityDiscount steps(&db);
  steps.Open();
  for (int i = 0; i < n; ++i) {
    if (i % 5000 == 0) db.StartTransaction();
    Write(specials, [&](zv::InSpecialPriceObject& o) {
      Who(o, i, sale);
      o.Price->SetAsFloat(50 + i % 50);
    });
    Write(discounts, [&](zv::InPriceDiscountObject& o) {
      Who(o, i + n, sale);
      o.DiscountPercent->SetAsFloat(i % 20);
    });
    if (i % 50 == 0)
      Write(steps, [&](zv::InQuantityDiscountObject& o) {
        o.TypeOfQuantityDiscount->SetAsInteger(zv::_cbInSpecialPrice);
        o.DiscountSpecialPriceId->SetAsInteger(specials.Obj().RecordId->AsInteger());
        o.Quantity->SetAsFloat(10);
        o.Discount->SetAsFloat(40);
      });
    if (i % 5000 == 4999 || i == n - 1) db.Commit();
  }
}

}  // namespace

int main(int argc, char** argv) {
  zv::StartDataLayer();
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  const std::string dir =
      (argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / ("zv_bench_pricing_" + std::to_string(::getpid())))
          .string() + "/";
  fs::remove_all(dir);
  zv::MakeInstallation({dir, {{"VH", "Vélsmiðja Hafnar hf."}}, false, 1});
  const uint32_t sale = zv::PackDate(2026, 6, 15);
  auto db = OpenCompany(dir);
  auto start = Clock::now();
  Fill(*db, n, sale);
  std::printf("special prices and discount rules: %d rules each, %d customers, %d items; fill %.1f s\n", n,
              kCustomers, kItems, std::chrono::duration<double>(Clock::now() - start).count());

  // A customer and item no rule names (every probe runs), and pairs that rules do name.
  struct Case {
    const char* What;
    std::string Customer, Item;
    double Quantity;
    int Probes;  // probes tried when nothing is found
  };
  zv::_TTableINItems extra(db.get());
  extra.Open();
  Write(extra, [](zv::InItemObject& o) {
    o.ItemCode->SetAsString("NORULES");
    o.Group->SetAsString("NG");
    o.DiscountGroupId->SetAsString("ND");
    o.SalesTaxCode->SetAsString("S");
    o.AllowDiscount->SetAsBoolean(true);
  });
  zv::_TTableARCustomer extraCustomer(db.get());
  extraCustomer.Open();
  Write(extraCustomer, [](zv::ARCustomerObject& o) {
    o.Number->SetAsString("9999");
    o.Group->SetAsString("NK");
  });
  const Case cases[] = {
      {"no rule applies (12 + 14 probes)", "9999", "NORULES", 1, 26},
      {"first customer and item", Customer(0), Item(0), 1, 0},
      {"first customer and item, quantity 11", Customer(0), Item(0), 11, 0},
      {"another customer and item", Customer(517), Item(2345), 1, 0},
  };
  for (const Case& c : cases) {
    // Once to open the shared tables, then counted.
    zv::TzvPriceQuery warm{c.Customer, c.Item, 1, 0, sale, c.Quantity, 500, 620, 0, 0, false};
    zv::SOGetPricesOrDiscount(*db, warm);
    zv::TzvPriceQuery q = warm;
    q.UnitPrice = 500;
    q.DiscountPerCent = 0;
    Take();
    zv::SetRecordManagerEntry(&CountingEntry);
    const auto t0 = Clock::now();
    const zv::TComboBox_PriceFromType result = zv::SOGetPricesOrDiscount(*db, q);
    const double micros = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    zv::SetRecordManagerEntry(nullptr);
    const Counts k = Take();
    std::printf("%-40s result %2d price %7.2f discount %5.2f | calls %3llu, by key %3llu, steps %3llu",
                c.What, static_cast<int>(result), q.UnitPrice, q.DiscountPerCent,
                static_cast<unsigned long long>(k.Total), static_cast<unsigned long long>(k.ByKey),
                static_cast<unsigned long long>(k.Steps));
    if (c.Probes > 0) std::printf(", %.1f calls per probe", static_cast<double>(k.Total) / c.Probes);
    std::printf(" | %.0f us\n", micros);
  }
  db.reset();
  if (std::getenv("ZV_BENCH_KEEP") == nullptr) fs::remove_all(dir);
  return 0;
}
