// The customer ledger under random use: entries booked, their amount, date, customer, dimensions,
// kind and text edited, entries deleted and the balance file rebuilt, each step followed by the
// ledger's invariants: every balance row equals the entries it sums, month by month and by kind,
// and no row is kept with nothing in it. Two stations booking for the same customers at once
// leave the same balance rows. A customer with entries is not deleted from under them.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "tables/ge/feature_switches.h"
#include "tables/ar/ar_balance.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_balance_queries.h"
#include "tables/ar/ar_trans.h"
#include "tables/ge/account_periods.h"
#include "tests/support/random_sequence.h"
#include "tests/support/random_stations.h"
#include "tests/support/station_refusals.h"
#include "tests/tables/ar/ledger_fixture.h"
#include "tests/tables/ar/open_item_invariants.h"

namespace zv::testing {
namespace ar_ledger_random {

constexpr const char* kRandomCustomers[] = {"17", "19", "230"};
constexpr const char* kRandomDims[] = {"", "01", "02"};
constexpr int32_t kDim1Setting = 2;  // dimension 1 in use; 2 and 3 are not kept

template <class T>
const T* PickOne(std::mt19937& random, const std::vector<T>& from) {
  if (from.empty()) return nullptr;
  return &from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
}

// A date of 2024 (the one period) or, now and then, of 2025, which no period holds.
uint32_t RandomDate(std::mt19937& random) {
  return PackDate(random() % 8 == 0 ? 2025 : 2024, 1 + random() % 12, 1 + random() % 28);
}
double RandomAmount(std::mt19937& random) { return 10.0 * std::uniform_int_distribution<int>(-40, 60)(random); }

std::vector<int32_t> EntryIds(_TTableARTrans& t) {
  std::vector<int32_t> ids;
  t.SetIndexNumber(0);
  for (t.First(); !t.Eof(); t.Next()) ids.push_back(t.Obj().RecordId->AsInteger());
  return ids;
}

// On a random entry, out of any edit a refused step left; false when there is none.
bool OnEntry(_TTableARTrans& t, std::mt19937& random) {
  if (t.State() == dsEdit || t.State() == dsInsert) t.Cancel();
  const auto ids = EntryIds(t);
  const int32_t* id = PickOne(random, ids);
  return id != nullptr && t.Findkey({Variant(*id)});
}

std::vector<TRandomOperation> LedgerOperations(TzvDefaultDatabase& db, _TTableARTrans& t) {
  auto date = RandomDate;
  return {
      {"book entry",
       [&t, date](std::mt19937& random) {
         if (t.State() == dsEdit || t.State() == dsInsert) t.Cancel();
         t.Insert();
         ARTransObject& o = t.Obj();
         o.Customer->SetAsString(kRandomCustomers[random() % 3]);
         o.JournalDate->SetAsDate(date(random));
         o.CurAmount->SetAsFloat(RandomAmount(random));
         o.Dim1->SetAsString(kRandomDims[random() % 3]);
         o.Dim2->SetAsString(kRandomDims[random() % 3]);
         o.ARRecordType->SetAsInteger(random() % 6);
         t.Post();
       },
       4},
      {"edit entry",
       [&t, date](std::mt19937& random) {
         if (!OnEntry(t, random)) return;
         t.Edit();
         ARTransObject& o = t.Obj();
         switch (random() % 7) {
           case 0: o.CurAmount->SetAsFloat(RandomAmount(random)); break;
           case 1: o.JournalDate->SetAsDate(date(random)); break;
           case 2: o.Customer->SetAsString(kRandomCustomers[random() % 3]); break;
           case 3: o.Dim1->SetAsString(kRandomDims[random() % 3]); break;
           case 4: o.Dim2->SetAsString(kRandomDims[random() % 3]); break;
           case 5: o.ARRecordType->SetAsInteger(random() % 6); break;
           default: o.Text->SetAsString("Texti " + std::to_string(random() % 100)); break;
         }
         t.Post();
       },
       4},
      {"delete entry",
       [&t](std::mt19937& random) {
         if (!OnEntry(t, random)) return;
         t.Delete();
       },
       2},
      {"rebuild balances",
       [&db, &t](std::mt19937& random) {
         if (t.State() == dsEdit || t.State() == dsInsert) t.Cancel();
         std::vector<std::string> customers;
         if (random() % 2 == 0) customers.push_back(kRandomCustomers[random() % 3]);
         FixCustomerBalanceTable(db, customers);
         // The rebuild closes every table of the database.
         if (!t.Active()) t.Open();
       }},
  };
}

class ArLedgerRandom : public LedgerTest {
protected:
  void SetUp() override {
    LedgerTest::SetUp();
    db_->SetGeCtrlNumber(kDim1Setting, 1);
    _TTableGeAccountPeriod p(db_.get());
    p.Open();
    p.Insert();
    p.Obj().PeriodId->SetAsString("2024");
    p.Obj().FromDate->SetAsDate(PackDate(2024, 1, 1));
    p.Obj().ToDate->SetAsDate(PackDate(2024, 12, 31));
    p.Post();
  }

  // What is broken in the ledger and its balances as stored; empty when everything holds.
  std::string LedgerInvariants() {
    if (!readLedger_) {
      readLedger_ = std::make_unique<_TTableARTrans>(db_.get());
      readBalance_ = std::make_unique<_TTableARCustomerBalance>(db_.get());
    }
    // A rebuild closes every table of the database.
    if (!readLedger_->Active()) readLedger_->Open();
    if (!readBalance_->Active()) readBalance_->Open();
    _TTableARTrans& ledger = *readLedger_;
    _TTableARCustomerBalance& balance = *readBalance_;
    TzvDefaultDatabase& db = *db_;
    auto keeps = [&db](int32_t level) {
      return (level == 1 && Dim1Visible(db)) || (level == 2 && Dim2Visible(db)) || (level == 3 && Dim3Visible(db));
    };
    return OpenItemBalanceBroken(*db_, ledger, balance, "Customer", "ARRecordType", keeps, true);
  }

  static bool Refused(const std::exception& e) { return dynamic_cast<const Exception*>(&e) != nullptr; }

  void TearDown() override {
    readBalance_.reset();
    readLedger_.reset();
    LedgerTest::TearDown();
  }

  std::unique_ptr<_TTableARTrans> readLedger_;
  std::unique_ptr<_TTableARCustomerBalance> readBalance_;
};

TEST_F(ArLedgerRandom, TheBalanceFileEqualsTheEntriesItSums) {
  const int steps = RandomSteps(50);
  _TTableARTrans t(db_.get());
  t.Open();
  const TRandomFailure failure =
      RunRandomSeeds({1u, 2u}, steps, LedgerOperations(*db_, t), [this] { return LedgerInvariants(); }, Refused);
  EXPECT_FALSE(failure.Failed()) << failure.Report();
}

// The stations make the balance rows themselves, in the period and in no period (2025): two users
// booking the first entry of one row at once both count.
TEST_F(ArLedgerRandom, TwoStationsBookingForTheSameCustomersKeepTheBalanceFile) {
  const std::vector<std::string> reports = RunRandomStations(
      dir_, 21, RandomSteps(25),
      [this](int station) {
        struct TStation {
          std::unique_ptr<TzvDefaultDatabase> Db;
          std::unique_ptr<_TTableARTrans> Ledger;
        };
        auto own = std::make_shared<TStation>();
        own->Db = Connect(station == 0 ? "anna" : "bjorn");
        own->Ledger = std::make_unique<_TTableARTrans>(own->Db.get());
        own->Ledger->Open();
        std::vector<TRandomOperation> ops;
        // No rebuild: it closes the other station's view of nothing, but empties the file under it.
        for (TRandomOperation& op : LedgerOperations(*own->Db, *own->Ledger))
          if (op.Name != "rebuild balances") ops.push_back(std::move(op));
        return TStationOperations{std::move(ops), own};
      },
      RefusedWithoutCollision);
  for (const std::string& report : reports) EXPECT_EQ(report, "");
  EXPECT_EQ(LedgerInvariants(), "");
}

// Seed 21 of the two-station run: two users booking for one customer and month met on its
// balance row, and the second booking failed with the record manager's CONFLICT.
TEST_F(ArLedgerRandom, TwoStationsBookingForOneCustomerAndMonthBothLandInItsBalanceRows) {
  constexpr int kEach = 4;
  const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int station, const auto& together) {
    auto db = Connect(station == 0 ? "anna" : "bjorn");
    _TTableARTrans t(db.get());
    t.Open();
    together();
    for (int i = 0; i < kEach; ++i) {
      t.Insert();
      t.Obj().Customer->SetAsString("17");
      t.Obj().JournalDate->SetAsDate(PackDate(2024, 3, 10 + i));
      t.Obj().CurAmount->SetAsFloat(station == 0 ? 100 : -1000);
      t.Obj().Dim1->SetAsString("01");
      t.Obj().ARRecordType->SetAsInteger(2);
      t.Post();
    }
    return 0;
  });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(LedgerInvariants(), "");
  _TTableARTrans t(db_.get());
  t.Open();
  EXPECT_EQ(t.RecordCount(), 2 * kEach);
}

TEST_F(ArLedgerRandom, ACustomerWithEntriesIsNotDeletedFromUnderThem) {
  for (const char* number : {"17", "19"}) {
    _TTableARCustomer c(db_.get());
    c.Open();
    c.Insert();
    c.Obj().Number->SetAsString(number);
    c.Obj().Name->SetAsString(std::string("Viðskiptavinur ") + number);
    c.Post();
  }
  Post({"17", PackDate(2024, 3, 1), 300});
  _TTableARCustomer customers(db_.get());
  customers.Open();
  customers.SetIndexNumber(1);
  // The engine's delete does not ask CanDelete: the table's own delete refuses.
  for (const char* number : {"17", "19"}) {
    ASSERT_TRUE(customers.Findkey({Variant(number)})) << number;
    try {
      customers.Delete();
      EXPECT_STREQ(number, "19") << "a customer with entries was deleted";
    } catch (const Exception& e) {
      EXPECT_STREQ(number, "17");
      EXPECT_STREQ(e.what(), "Skuldunautur á sér hreyfingar og því má ekki fella hann!");
    }
  }
  customers.SetIndexNumber(1);
  EXPECT_TRUE(customers.Findkey({Variant("17")}));
  EXPECT_FALSE(customers.Findkey({Variant("19")}));
}

}  // namespace ar_ledger_random
}  // namespace zv::testing
