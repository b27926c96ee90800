// Sales invoices under random use: invoices made, lines added, edited (item, quantity, unit price,
// discount) and priced as the entry prices them, with the fee lines an item brings, deleted,
// invoices moved between currencies and deleted whole, each step
// followed by the invariants: a head's line counter and totals equal its lines and no line is
// left without its invoice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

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
#include "tests/tables/ip/pricing_fixture.h"

namespace zv::testing {
namespace {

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
    head_ = std::make_unique<_TTableSoHead>(db_.get());
    lines_ = std::make_unique<_TTableSoLine>(db_.get());
    head_->SetWorkingSalesType(0);
    head_->Open();
    lines_->Open();
    head_->ActiveDetail(lines_.get());
    readHeads_ = std::make_unique<_TTableSoHead>(db_.get());
    readLines_ = std::make_unique<_TTableSoLine>(db_.get());
    readHeads_->SetWorkingSalesType(0);
    readHeads_->Open();
    readLines_->Open();
  }
  void TearDown() override {
    readLines_.reset();
    readHeads_.reset();
    lines_.reset();
    head_.reset();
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


  // Out of any edit a refused step left, on a random invoice; false when there is none.
  bool OnHead(std::mt19937& random) { return OnRandomHead(random, *head_, *lines_, *readHeads_); }
  bool OnLine(std::mt19937& random) { return OnHead(random) && OnRandomLine(random, *head_, *lines_); }
  // A field typed on the line, priced as the entry prices it.
  void Type(TzvField* field, const Variant& value, bool itemChanged) {
    field->SetAsVariant(value);
    CalculateSalesLine(*db_, head_->Obj(), lines_->Obj(), lines_->GetInitemsobj(), field, itemChanged, _cltBasic,
                       true);
  }
  static const char* OneItem(std::mt19937& random) {
    static constexpr const char* kItems[] = {"A1", "B2", "GIST"};
    return kItems[random() % 3];
  }
  void TypeSome(std::mt19937& random) {
    SOLineObject& o = lines_->Obj();
    switch (random() % 4) {
      case 0: Type(o.ItemCode, Variant(std::string(OneItem(random))), true); break;
      case 1: Type(o.UnitPrice, Variant(static_cast<double>(random() % 20000) / 100), false); break;
      case 2: Type(o.DiscountPercent, Variant(static_cast<double>(random() % 30)), false); break;
      default: break;
    }
    Type(o.Quantity, Variant(static_cast<double>(std::uniform_int_distribution<int>(-2, 9)(random))), false);
  }

  std::vector<TRandomOperation> Operations() {
    return {
        {"new invoice",
         [this](std::mt19937& random) {
           OnHead(random);
           head_->Insert();
           head_->Obj().Customer->SetAsString("100");
           head_->Post();
         }},
        {"add line",
         [this](std::mt19937& random) {
           if (!OnHead(random)) return;
           lines_->Insert();
           Type(lines_->Obj().ItemCode, Variant(std::string(OneItem(random))), true);
           TypeSome(random);
           lines_->Post();
         },
         4},
        {"edit line",
         [this](std::mt19937& random) {
           if (!OnLine(random)) return;
           lines_->Edit();
           TypeSome(random);
           lines_->Post();
         },
         3},
        {"edit invoice",
         [this](std::mt19937& random) {
           if (!OnHead(random)) return;
           // A new currency reaches the lines when the head is posted, and prices them again.
           const bool local = random() % 2 == 0;
           head_->Edit();
           head_->Obj().CurrencyCode->SetAsString(local ? LocalCurrency(*db_) : std::string("EUR"));
           head_->Obj().Exchange->SetAsFloat(local ? 1 : 150);
           head_->Post();
         }},
        {"delete line",
         [this](std::mt19937& random) {
           if (!OnLine(random)) return;
           lines_->Delete();
         },
         2},
        {"delete invoice",
         [this](std::mt19937& random) {
           if (!OnHead(random)) return;
           head_->Delete();
         }},
    };
  }

  // What broke, '' when every invariant holds.
  std::string Invariants() {
    struct Sums {
      double Net = 0, Discount = 0, Tax = 0, CurNet = 0, CurTax = 0;
      int Count = 0;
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
      // The totals with VAT carry the head's rounding of the VAT: less than a unit.
      const Check checks[] = {
          {"NetAmount", h.NetAmount->AsFloat(), s.Net, 1e-6},
          {"TotalDiscount", h.TotalDiscount->AsFloat(), s.Discount, 1e-6},
          {"NetCurAmount", h.NetCurAmount->AsFloat(), s.CurNet, 1e-6},
          {"TotalAmount", h.TotalAmount->AsFloat(), s.Net + s.Tax, 1.0},
          {"TotalCurAmount", h.TotalCurAmount->AsFloat(), s.CurNet + s.CurTax, 1.0},
          {"LineCounter", static_cast<double>(h.LineCounter->AsInteger()), static_cast<double>(s.Count), 0},
      };
      for (const Check& c : checks)
        if (!near(c.Have, c.Want, c.By))
          return head + " " + c.Name + " " + std::to_string(c.Have) + ", its lines " + std::to_string(c.Want);
    }
    for (const auto& [id, s] : sums)
      if (s.Count > 0) return std::to_string(s.Count) + " lines of invoice " + std::to_string(id) + ", which is gone";
    return {};
  }

  std::unique_ptr<_TTableSoHead> head_, readHeads_;
  std::unique_ptr<_TTableSoLine> lines_, readLines_;
};

TEST_F(SoRandom, TotalsAndCountersFollowTheLines) {
  const int steps = RandomSteps(60);
  auto refusals = [](const std::exception& e) { return dynamic_cast<const Exception*>(&e) != nullptr; };
  const TRandomFailure failure =
      RunRandomSeeds({1u, 2u}, steps, Operations(), [this] { return Invariants(); }, refusals);
  EXPECT_FALSE(failure.Failed()) << failure.Report();
}

// Seed 116 of the long run: an invoice switched between the local currency and euros many times
// reached sums of 2 * 10^10, where its head's NetAmount and the sum of its lines differed in the
// last bits of a double (3 * 10^-6): the sums held, the check allowed no rounding at that size.
TEST_F(SoRandom, SumsOfAnInvoiceSwitchedBetweenCurrenciesHoldAtAnySize) {
  auto refusals = [](const std::exception& e) { return dynamic_cast<const Exception*>(&e) != nullptr; };
  const TRandomFailure failure = RunRandomSequence(116, 86, Operations(), [this] { return Invariants(); }, refusals);
  EXPECT_FALSE(failure.Failed()) << failure.Report();
}

}  // namespace
}  // namespace zv::testing
