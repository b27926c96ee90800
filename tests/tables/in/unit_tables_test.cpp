// Units of measure and item unit-code links: the unit's rule, a new link's defaults and its post,
// the calculated columns of a link row, and the conversions between an item's units, which only
// convert while the company uses unit codes.
#include "tables/in/unit_tables.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "lookups/item_lookups.h"
#include "tables/in/unit_queries.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/in/item_fixture.h"

namespace zv::testing {
namespace {

class Units : public ItemTest {
protected:
  void SetUp() override {
    ItemTest::SetUp();
    // 1001 is counted in pieces and sold in boxes of 12 and half-boxes of 6.
    AddItem("1001", "Skrúfa", [](InItemObject& o) {
      o.NetWeight->SetAsFloat(6);
      o.NetWeightUnitCode->SetAsString("ks");
      o.UnitPrice1->SetAsFloat(10);
      o.UnitPrice1WithTax->SetAsFloat(12.4);
      o.CostPrice->SetAsFloat(4);
    });
    AddItem("1002", "Ró");
    AddLink("1001", "ks", 12, [](INItemUnitCodeObject& o) {
      o.DefaultSaleQuantity->SetAsFloat(2);
      o.NetWeight->SetAsFloat(6.5);
    });
    AddLink("1001", "hks", 6);
    AddLink("1001", "tiny", 0.00005);
    AddLink("1002", "ks", 10);
  }
  void AddLink(const std::string& item, const std::string& unit, double quantity,
               const std::function<void(INItemUnitCodeObject&)>& more = {}) {
    ASSERT_EQ(PostRowOn<_TTableInItemUnitCodeLink>(*db_, [&](INItemUnitCodeObject& o) {
                o.ItemCode->SetAsString(item);
                o.UnitCode->SetAsString(unit);
                o.UnitQuantity->SetAsFloat(quantity);
                if (more) more(o);
              }),
              "");
  }
  void UseUnitCodes(bool on) { db_->SetGeCtrlNumber(25738, on ? 1 : 0); }
};

TEST_F(Units, AUnitNeedsACode) {
  EXPECT_TRUE(Has(PostRowOn<_TTableInUnits>(*db_, [](InUnitsObject&) {}), "Slá verður inn einingu."));
  EXPECT_EQ(PostRowOn<_TTableInUnits>(*db_, [](InUnitsObject& o) { o.Code->SetAsString("stk"); }), "");
}

TEST_F(Units, ANewLinkHoldsOneBaseUnitAndANoughtBecomesOne) {
  _TTableInItemUnitCodeLink t(db_.get());
  t.Open();
  t.Insert();
  EXPECT_EQ(t.Obj().UnitQuantity->AsFloat(), 1);
  EXPECT_EQ(t.Obj().UnitPriceRatio->AsFloat(), 1);
  t.Cancel();
  AddLink("1002", "pal", 0);
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant("1002"), Variant("pal")}));
  EXPECT_EQ(t.Obj().UnitQuantity->AsFloat(), 1);
}

TEST_F(Units, ConversionsAnswerTheirInputWhileUnitCodesAreOff) {
  struct Case {
    bool On;
    const char* Unit;
    double Quantity, Expected;
  };
  const Case cases[] = {
      {false, "ks", 5, 5}, {true, "ks", 5, 60},
      {true, "STK", 5, 5},   // the base unit in other letters is still the base unit
      {true, "tiny", 5, 5},  // a ratio not above 0.0001 converts nothing
      {true, "pal", 5, 5},   // no link
  };
  for (const Case& c : cases) {
    UseUnitCodes(c.On);
    EXPECT_EQ(GetInItemUnitCodeQuantity(*db_, "1001", c.Unit, c.Quantity), c.Expected) << c.On << c.Unit;
  }
  UseUnitCodes(false);
  EXPECT_EQ(GetInItemUnitCodeUnitPriceRatio(*db_, "1001", "ks"), 1);
  EXPECT_EQ(GetInItemUnitCodeDefaultSaleQuantity(*db_, "1001", "ks"), 0);
  EXPECT_EQ(MapItemUnitFromTo(*db_, "1001", "stk", "ks", 10, "UnitCode"), 10);
}

TEST_F(Units, AValuePerUnitIsRestatedPerAnotherUnit) {
  UseUnitCodes(true);
  struct Case {
    const char* From;
    const char* To;
    double Expected;
  };
  const Case cases[] = {
      {"stk", "ks", 120}, {"", "ks", 120},  // an empty from-unit is the item's base unit
      {"ks", "stk", 10.0 / 12}, {"ks", "hks", 5},
      {"tiny", "stk", 10 / 0.00005},       // only ratios below 10^-8 count as zero here
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(MapItemUnitFromTo(*db_, "1001", c.From, c.To, 10, "UnitCode"), c.Expected)
        << c.From << "->" << c.To;
}

TEST_F(Units, PackagesWeightsAndPriceRatios) {
  UseUnitCodes(true);
  EXPECT_EQ(UnitQuantity(*db_, "1001", "ks", 2), 24);
  EXPECT_EQ(UnitNumberOfPackages(*db_, "1001", "ks", 24), 2);
  EXPECT_EQ(UnitNumberOfPackages(*db_, "1001", "pal", 24), 24);
  EXPECT_EQ(GetInItemUnitCodeDefaultSaleQuantity(*db_, "1001", "ks"), 2);
  EXPECT_EQ(GetInItemUnitCodeNetWeight(*db_, "1001", "ks", 99), 6.5);
  EXPECT_EQ(GetInItemUnitCodeNetWeight(*db_, "1001", "stk", 99), 6);
  EXPECT_EQ(GetInItemUnitCodeNetWeight(*db_, "1001", "pal", 99), 99);
  // The card states 6 per box of 12.
  EXPECT_EQ(GetNetWeightPerBaseUnit(*db_, "1001"), 0.5);
  EXPECT_EQ(GetNetWeightPerBaseUnit(*db_, "9999"), 0);
  _TTableInItemUnitCodeLink t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant("1001"), Variant("hks")}));
  for (double stored : {0.0, 0.00001, 0.8}) {
    t.Edit();
    t.Obj().UnitPriceRatio->SetAsFloat(stored);
    // The post keeps a zero ratio at one; the query treats a stored zero the same way.
    t.Post();
    const double expected = stored == 0.0 ? 1 : stored;
    EXPECT_DOUBLE_EQ(GetInItemUnitCodeUnitPriceRatio(*db_, "1001", "hks"), expected) << stored;
    EXPECT_DOUBLE_EQ(UnitUnitPrice(*db_, "1001", "hks", 100), 100 * expected) << stored;
  }
}

TEST_F(Units, ALinkRowShowsTheItemsPricesPerUnit) {
  _TTableInItemUnitCodeLink t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant("1001"), Variant("ks")}));
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("UnitPrice")->AsFloat(), 120);
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("UnitPriceWithTax")->AsFloat(), 148.8);
  EXPECT_DOUBLE_EQ(t.FieldByNameZv("CostPrice")->AsFloat(), 48);
  EXPECT_EQ(t.FieldByNameZv("UnitPrice")->DisplayLabel(), "Verð");
}

TEST_F(Units, CreatingAndDeletingLinks) {
  UseUnitCodes(true);
  CreateInItemUnitCodeLink(*db_, "1002", "pal", 100, false);
  EXPECT_EQ(UnitCodeRatio(*db_, "1002", "pal"), 100);
  CreateInItemUnitCodeLink(*db_, "1002", "pal", 50, false);
  EXPECT_EQ(UnitCodeRatio(*db_, "1002", "pal"), 100);
  CreateInItemUnitCodeLink(*db_, "1002", "pal", 50, true);
  EXPECT_EQ(UnitCodeRatio(*db_, "1002", "pal"), 50);
  CreateInItemUnitCodeLink(*db_, " ", "pal", 50, true);
  DeleteInItemUnitCodeLink(*db_, "1001", "ks");
  EXPECT_FALSE(InItemUnitCodeLinkExists(*db_, "1001", "ks", false));
  EXPECT_TRUE(InItemUnitCodeLinkExists(*db_, "1001", "hks", false));
  // An empty unit takes every link of the item and no other item's.
  DeleteInItemUnitCodeLink(*db_, "1001", "");
  EXPECT_FALSE(InItemUnitCodeLinkExists(*db_, "1001", "hks", false));
  EXPECT_TRUE(InItemUnitCodeLinkExists(*db_, "1002", "ks", false));
  EXPECT_TRUE(InItemUnitCodeLinkExists(*db_, "1002", "pal", false));
}

// Two users creating one item's unit link at once: one link, and the later call does nothing, as
// it does one after the other.
TEST_F(Units, TwoUsersCreatingOneLinkAtOnceMakeItOnce) {
  UseUnitCodes(true);
  auto unit = [](int round) { return "ks" + std::to_string(round); };
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "links", TwoUserRounds(),
      {.Prepare = nullptr,
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             try {
               InItemUnitCodeLinkExists(*db, "1002", unit(round), false);  // the link table open
               together();
               CreateInItemUnitCodeLink(*db, "1002", unit(round), 10 + station, false);
               return 0;
             } catch (const std::exception& e) {
               return StationRefusal(*db, e, "", station, round);
             }
           },
       .Check =
           [&](int round, int first, int second) -> std::string {
             _TTableInItemUnitCodeLink links(db_.get());
             const int made = CountStored(links, [&](auto& t) {
               return t.Obj().ItemCode->AsString() == "1002" && t.Obj().UnitCode->AsString() == unit(round);
             });
             if (first == 0 && second == 0 && made == 1) return "";
             return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                    std::to_string(made) + " links";
           }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

TEST_F(Units, TheItemsUnitCodesAndSpecialListFlag) {
  EXPECT_EQ(GetInItemUnitCode(*db_, "1001"), "stk");
  EXPECT_EQ(GetInItemUnitCode(*db_, "9999"), "");
  EXPECT_FALSE(IsInItemOnMedSpecialList(*db_, ""));
  EXPECT_FALSE(IsInItemOnMedSpecialList(*db_, "1001"));
}

}  // namespace
}  // namespace zv::testing
