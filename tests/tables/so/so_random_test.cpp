// Sales invoices under random use: invoices made, lines added, edited (item, quantity, unit price,
// discount) and priced as the entry prices them, with the fee lines an item brings, deleted,
// invoices moved between currencies and deleted whole, each step
// followed by the invariants: a head's line counter and totals equal its lines and no line is
// left without its invoice. Two stations adding, editing and deleting lines of the same invoices at
// once, and moving them between currencies, leave the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "tables/ge/currency_tables.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/warehouses.h"
#include "tables/so/sales_line_calc.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tests/support/random_sequence.h"
#include "tests/support/random_heads.h"
#include "tests/support/random_stations.h"
#include "tests/support/station_refusals.h"
#include "tests/tables/ip/pricing_fixture.h"

namespace zv::testing {
namespace {

// The tables one user works on invoices with: the heads with their lines, and a head table of its
// own that lists the invoices stored.
struct TSalesDesk {
  explicit TSalesDesk(TzvDefaultDatabase* db) : Db(*db), Heads(db), Lines(db), Stored(db) {
    Heads.SetWorkingSalesType(0);
    Heads.Open();
    Lines.Open();
    Heads.ActiveDetail(&Lines);
    Stored.SetWorkingSalesType(0);
    Stored.Open();
  }
  TzvDefaultDatabase& Db;
  _TTableSoHead Heads;
  _TTableSoLine Lines;
  _TTableSoHead Stored;
};

// Out of any edit a refused step left, on a random invoice; false when there is none.
bool OnHead(TSalesDesk& desk, std::mt19937& random) {
  return OnRandomHead(random, desk.Heads, desk.Lines, desk.Stored);
}
bool OnLine(TSalesDesk& desk, std::mt19937& random) {
  return OnHead(desk, random) && OnRandomLine(random, desk.Heads, desk.Lines);
}
// A field typed on the line, priced as the entry prices it.
void Type(TSalesDesk& desk, TzvField* field, const Variant& value, bool itemChanged) {
  field->SetAsVariant(value);
  CalculateSalesLine(desk.Db, desk.Heads.Obj(), desk.Lines.Obj(), desk.Lines.GetInitemsobj(), field, itemChanged,
                     _cltBasic, true);
}
const char* OneItem(std::mt19937& random) {
  static constexpr const char* kItems[] = {"A1", "B2", "GIST"};
  return kItems[random() % 3];
}
void TypeSome(TSalesDesk& desk, std::mt19937& random) {
  SOLineObject& o = desk.Lines.Obj();
  switch (random() % 4) {
    case 0: Type(desk, o.ItemCode, Variant(std::string(OneItem(random))), true); break;
    case 1: Type(desk, o.UnitPrice, Variant(static_cast<double>(random() % 20000) / 100), false); break;
    case 2: Type(desk, o.DiscountPercent, Variant(static_cast<double>(random() % 30)), false); break;
    default: break;
  }
  Type(desk, o.Quantity, Variant(static_cast<double>(std::uniform_int_distribution<int>(-2, 9)(random))), false);
}

// A head whose net amount passed `switchUpTo` gets no new currency (see "edit invoice").
std::vector<TRandomOperation> SalesOperations(TSalesDesk& desk, double switchUpTo = HUGE_VAL) {
  return {
      {"new invoice",
       [&desk](std::mt19937& random) {
         OnHead(desk, random);
         desk.Heads.Insert();
         desk.Heads.Obj().Customer->SetAsString("100");
         desk.Heads.Post();
       }},
      {"add line",
       [&desk](std::mt19937& random) {
         if (!OnHead(desk, random)) return;
         desk.Lines.Insert();
         Type(desk, desk.Lines.Obj().ItemCode, Variant(std::string(OneItem(random))), true);
         TypeSome(desk, random);
         desk.Lines.Post();
       },
       4},
      {"edit line",
       [&desk](std::mt19937& random) {
         if (!OnLine(desk, random)) return;
         desk.Lines.Edit();
         TypeSome(desk, random);
         desk.Lines.Post();
       },
       3},
      {"edit invoice",
       [&desk, switchUpTo](std::mt19937& random) {
         if (!OnHead(desk, random)) return;
         // A new currency reaches the lines when the head is posted, and prices them again.
         const bool local = random() % 2 == 0;
         // Each round trip to euros multiplies the lines' amounts by the rate (the price in the
         // document's currency is kept). The head's sums, kept a line at a time, carry the rounding
         // of the largest amounts they ever held, also after those lines are gone (long runs at
         // two stations reached 10^24, their sums 10^-10 apart, and sums of 10^5 a ten-thousandth
         // off after amounts of 10^12 had come and gone): where the sums are compared at the end
         // only (two stations), a head past a million is switched no more.
         if (std::fabs(desk.Heads.Obj().NetAmount->AsFloat()) > switchUpTo) return;
         desk.Heads.Edit();
         desk.Heads.Obj().CurrencyCode->SetAsString(local ? LocalCurrency(desk.Db) : std::string("EUR"));
         desk.Heads.Obj().Exchange->SetAsFloat(local ? 1 : 150);
         desk.Heads.Post();
       }},
      {"delete line",
       [&desk](std::mt19937& random) {
         if (!OnLine(desk, random)) return;
         desk.Lines.Delete();
       },
       2},
      {"delete invoice",
       [&desk](std::mt19937& random) {
         if (!OnHead(desk, random)) return;
         desk.Heads.Delete();
       }},
  };
}

class SoRandom : public PricingTest {
protected:
  void SetUp() override {
    PricingTest::SetUp();
    Rate("EUR", 150);
    db_->SetGeCtrlNumber(5, 1);  // currencies in use
    db_->ClearStoreValue();
    {
      _TTableInWarehouse w(db_.get());
      w.Open();
      w.Insert();
      w.Obj().Code->SetAsString("BG1");
      w.Post();
    }
    VatCode("S", 24);
    Customer("100", "", 0);
    Item("A1", [](InItemObject& o) {
      o.CostPrice->SetAsFloat(40);
      o.UnitPrice1->SetAsFloat(100);
      o.UnitPrice1WithTax->SetAsFloat(124);
    });
    Item("B2", [](InItemObject& o) {
      o.CostPrice->SetAsFloat(10);
      o.UnitPrice1->SetAsFloat(30.55);
      o.UnitPrice1WithTax->SetAsFloat(37.88);
    });
    // A line of GIST brings its fee line GJALD right behind it.
    Item("GJALD", [](InItemObject& o) {
      o.ItemClass->SetAsInteger(7);  // an overnight-stay fee
      o.UnitPrice1->SetAsFloat(300);
    });
    Item("GIST", [](InItemObject& o) {
      o.UnitPrice1->SetAsFloat(1000);
      o.ExtraFeeItemCode->SetAsString("GJALD");
    });
    desk_ = std::make_unique<TSalesDesk>(db_.get());
    readHeads_ = std::make_unique<_TTableSoHead>(db_.get());
    readLines_ = std::make_unique<_TTableSoLine>(db_.get());
    readHeads_->SetWorkingSalesType(0);
    readHeads_->Open();
    readLines_->Open();
  }
  void TearDown() override {
    readLines_.reset();
    readHeads_.reset();
    desk_.reset();
    PricingTest::TearDown();
  }

  void Rate(const std::string& code, double rate) {
    _TTableCurrencyHead h(db_.get());
    _TTableCurrencyLine l(db_.get());
    h.Open();
    l.Open();
    h.Insert();
    h.Obj().CurrencyCode->SetAsString(code);
    h.Obj().NumberOfDecimals->SetAsInteger(2);
    h.Post();
    h.ActiveDetail(&l);
    h.SetDetailRange(true);
    l.Insert();
    CurLineObject& o = l.Obj();
    o.CurrencyDate->SetAsDate(PackDate(2020, 1, 1));
    for (TzvField* f : {o.RateSell, o.RateBuy, o.RateCust, o.RateAverage}) f->SetAsFloat(rate);
    l.Post();
  }


  // What broke, '' when every invariant holds.
  std::string Invariants() {
    struct Sums {
      double Net = 0, Discount = 0, Tax = 0, CurNet = 0, CurTax = 0;
      int Count = 0;
      std::set<std::pair<std::string, double>> Currencies;  // the lines' currencies and rates
    };
    std::map<int32_t, Sums> sums;
    for (readLines_->First(); !readLines_->Eof(); readLines_->Next()) {
      const SOLineObject& o = readLines_->Obj();
      Sums& s = sums[o.HeadId->AsInteger()];
      s.Net += o.NetAmount->AsFloat();
      s.Discount += o.Discount->AsFloat();
      s.Tax += o.Tax->AsFloat();
      s.CurNet += o.NetCurAmount->AsFloat();
      s.CurTax += o.CurTaxAmount->AsFloat();
      s.Currencies.insert({o.CurrencyCode->AsString(), o.Exchange->AsFloat()});
      ++s.Count;
    }
    // A head's sums are kept a line at a time, the lines summed here in another order: apart from
    // the rounding allowed, they may differ in the last bits of a double. A head's currency changed
    // to and fro prices its lines again in the new currency each time (the price in the document's
    // currency is kept), so that a long run reaches amounts of 10^10 and more.
    auto near = [](double a, double b, double by) {
      return std::fabs(a - b) <= by + 1e-12 * std::max(std::fabs(a), std::fabs(b));
    };
    for (readHeads_->First(); !readHeads_->Eof(); readHeads_->Next()) {
      const SOHeadObject& h = readHeads_->Obj();
      const int32_t id = h.RecordId->AsInteger();
      const Sums s = sums[id];
      sums.erase(id);
      const std::string head = "invoice " + std::to_string(id);
      struct Check {
        const char* Name;
        double Have, Want, By;
      };
      // The totals with VAT carry the head's rounding of the VAT: less than a unit. The sums kept
      // a line at a time may be off by the rounding of the amounts they held: less than half a
      // hundredth of a unit at the sizes this test reaches, where a line gone astray is whole.
      const Check checks[] = {
          {"NetAmount", h.NetAmount->AsFloat(), s.Net, 0.005},
          {"TotalDiscount", h.TotalDiscount->AsFloat(), s.Discount, 0.005},
          {"NetCurAmount", h.NetCurAmount->AsFloat(), s.CurNet, 0.005},
          {"TotalAmount", h.TotalAmount->AsFloat(), s.Net + s.Tax, 1.0},
          {"TotalCurAmount", h.TotalCurAmount->AsFloat(), s.CurNet + s.CurTax, 1.0},
          {"LineCounter", static_cast<double>(h.LineCounter->AsInteger()), static_cast<double>(s.Count), 0},
      };
      for (const Check& c : checks)
        if (!near(c.Have, c.Want, c.By))
          return head + " " + c.Name + " " + std::to_string(c.Have) + ", its lines " + std::to_string(c.Want);
      // A line is priced in its invoice's currency at its rate: never in one the invoice left.
      for (const auto& [currency, rate] : s.Currencies)
        if (currency != h.CurrencyCode->AsString() || rate != h.Exchange->AsFloat())
          return head + " in " + h.CurrencyCode->AsString() + " has a line in " + currency + " at " +
                 std::to_string(rate);
    }
    for (const auto& [id, s] : sums)
      if (s.Count > 0) return std::to_string(s.Count) + " lines of invoice " + std::to_string(id) + ", which is gone";
    return {};
  }

  std::unique_ptr<TSalesDesk> desk_;
  std::unique_ptr<_TTableSoHead> readHeads_;
  std::unique_ptr<_TTableSoLine> readLines_;
};

TEST_F(SoRandom, TotalsAndCountersFollowTheLines) {
  const int steps = RandomSteps(60);
  auto refusals = [](const std::exception& e) { return dynamic_cast<const Exception*>(&e) != nullptr; };
  const TRandomFailure failure =
      RunRandomSeeds({1u, 2u}, steps, SalesOperations(*desk_), [this] { return Invariants(); }, refusals);
  EXPECT_FALSE(failure.Failed()) << failure.Report();
}

// Seed 116 of the long run: an invoice switched between the local currency and euros many times
// reached sums of 2 * 10^10, where its head's NetAmount and the sum of its lines differed in the
// last bits of a double (3 * 10^-6): the sums held, the check allowed no rounding at that size.
TEST_F(SoRandom, SumsOfAnInvoiceSwitchedBetweenCurrenciesHoldAtAnySize) {
  auto refusals = [](const std::exception& e) { return dynamic_cast<const Exception*>(&e) != nullptr; };
  const TRandomFailure failure = RunRandomSequence(116, 86, SalesOperations(*desk_), [this] { return Invariants(); }, refusals);
  EXPECT_FALSE(failure.Failed()) << failure.Report();
}

// Two users on the same invoices: each station adds, edits and deletes lines and moves the
// invoices between currencies (none made or deleted, so that both work on the same ones). A step
// may be refused only for the record it writes itself, never for the head whose totals a line moves.
TEST_F(SoRandom, TwoStationsOnTheSameDocumentsKeepTotalsAndCounters) {
  for (int i = 0; i < 2; ++i) {
    desk_->Heads.Insert();
    desk_->Heads.Obj().Customer->SetAsString("100");
    desk_->Heads.Post();
  }
  const std::vector<std::string> reports = RunRandomStations(
      dir_, 17, RandomSteps(25),
      [this](int station) {
        struct TStation {
          std::unique_ptr<TzvDefaultDatabase> Db;
          std::unique_ptr<TSalesDesk> Desk;
        };
        auto own = std::make_shared<TStation>();
        own->Db = Connect(station == 0 ? "anna" : "bjorn");
        own->Desk = std::make_unique<TSalesDesk>(own->Db.get());
        std::vector<TRandomOperation> ops;
        for (TRandomOperation& op : SalesOperations(*own->Desk, 1e6))
          if (op.Name != "new invoice" && op.Name != "delete invoice") ops.push_back(std::move(op));
        return TStationOperations{std::move(ops), own};
      },
      RefusedWithoutCollision);
  for (const std::string& report : reports) EXPECT_EQ(report, "");
  EXPECT_EQ(Invariants(), "");
}

// A line begun on an invoice that another user then moved to euros is priced in euros when it is
// posted: before, it kept the currency its screen showed and added amounts of the local currency
// to the euro invoice's totals (found by the two stations above at 300 steps).
TEST_F(SoRandom, ALineBegunBeforeAnotherUserChangedTheCurrencyIsPricedInTheNewOne) {
  desk_->Heads.Insert();
  desk_->Heads.Obj().Customer->SetAsString("100");
  desk_->Heads.Post();
  const int32_t id = desk_->Heads.Obj().RecordId->AsInteger();
  desk_->Lines.Insert();
  Type(*desk_, desk_->Lines.Obj().ItemCode, Variant(std::string("A1")), true);
  Type(*desk_, desk_->Lines.Obj().Quantity, Variant(2.0), false);
  {
    const std::unique_ptr<TzvDefaultDatabase> other = Connect("anna");
    TSalesDesk theirs(other.get());
    theirs.Heads.SetIndexNumber(_TTableSoHead::kByRecordId);
    ASSERT_TRUE(theirs.Heads.Findkey({Variant(id)}));
    theirs.Heads.Edit();
    theirs.Heads.Obj().CurrencyCode->SetAsString("EUR");
    theirs.Heads.Obj().Exchange->SetAsFloat(150);
    theirs.Heads.Post();
  }
  desk_->Lines.Post();
  EXPECT_EQ(desk_->Lines.Obj().CurrencyCode->AsString(), "EUR");
  EXPECT_EQ(Invariants(), "");
}

}  // namespace
}  // namespace zv::testing
