// The wage register's amounts of a rank on a ship (one table of rank type by ship), the gathered
// record, and the guaranteed-wage table's rules.
#include "tables/pr/pr_kaupskra_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/pr/pr_fishing_trips.h"
#include "tests/tables/pr/pr_fixture.h"

namespace zv::testing {
namespace {

// Sets up ranks, ships and one wage register row whose amounts all differ, so that comparing an
// amount shows exactly which column the controller read. The row is handed to the controller
// directly and is never posted.
class KaupSkra : public PayrollTest {
protected:
  void SetUp() override {
    PayrollTest::SetUp();
    // Ranks R1..R11 of types 1 to 11; R3 has an extra part of the catch.
    for (int type = 1; type <= 11; ++type) {
      _TTablePRFishermenRanks ranks(db_.get());
      ranks.Open();
      ranks.Insert();
      ranks.Obj().Code->SetAsString("R" + std::to_string(type));
      ranks.Obj().Description->SetAsString("Staða " + std::to_string(type));
      ranks.Obj().RankType->SetAsInteger(type);
      // The extra part of 0.25 is written on all the ranks, but the catch part type is 1 for R3
      // alone. A rank other than R3 must therefore come out with 0, which shows that the type
      // decides and not the stored part.
      ranks.Obj().CatchPartType->SetAsInteger(type == 3 ? 1 : 0);
      ranks.Obj().ExtraPart->SetAsFloat(0.25);
      ranks.Post();
    }
    struct Ship {
      const char* Code;
      double Engine;
      int Oil, RefundFood;
    };
    // The engines surround the limits: 1500 is just too small for a supplement, 2000 falls in the
    // class from 1501, and 3000 is the first of the top class. Oil type 1 brings the black oil
    // supplement and 0 does not. The last number picks the food refund, where 0, 1 and 2 have
    // columns and 3 has none.
    for (const Ship& s : {Ship{"S1500", 1500, 1, 0}, Ship{"S2000", 2000, 0, 1}, Ship{"S3000", 3000, 1, 2},
                          Ship{"S0", 0, 1, 3}}) {
      _TTablePrShips ships(db_.get());
      ships.Open();
      ships.Insert();
      ships.Obj().Code->SetAsString(s.Code);
      ships.Obj().Name->SetAsString(s.Code);
      ships.Obj().EngineSize->SetAsFloat(s.Engine);
      ships.Obj().OilType->SetAsInteger(s.Oil);
      ships.Obj().RefundFoodType->SetAsInteger(s.RefundFood);
      ships.Post();
    }
    register_ = std::make_unique<_TTablePrKaupSkra>(db_.get());
    register_->Open();
    // The row stays in its insert for the whole test, and the tests read and change it there.
    register_->Insert();
    // Every amount column gets its own value: the field's position.
    PRKaupSkraObject& o = register_->Obj();
    // A column at position 12 holds 1012, for example. No amount is 0, so a result of 0 can only
    // mean that no column was used. Slots that are empty or not of the double type are passed
    // over.
    for (int i = 0; i < o.SlotCount(); ++i)
      if (TzvField* f = o.SlotField(i); f != nullptr && f->InternalDataType() == idtDouble) f->SetAsFloat(1000 + i);
    o.Year->SetAsString("2026");
    // Category 0 means food is refunded by ship; the amounts test later switches to 1 for the
    // daily benefit.
    o.FoodPayCategory->SetAsString("0");
  }
  // Finds an amount by its column's name, so the expected values follow the record's layout if its
  // columns move. The name has to be one of the register's columns, as the index is used
  // unchecked.
  double Col(const std::string& name) {
    PRKaupSkraObject& o = register_->Obj();
    return o.SlotField(o.SlotIndex(name))->AsFloat();
  }
  void TearDown() override {
    // The register was opened on the fixture's database and has to be released before the base
    // class tears that down.
    register_.reset();
    PayrollTest::TearDown();
  }
  std::unique_ptr<_TTablePrKaupSkra> register_;
};

TEST_F(KaupSkra, AmountsByRankTypeAndShip) {
  // The order is the rank types' own, starting at type 1: type 3 takes the third entry, which
  // makes its guaranteed wage column KauptryggingYfirvelstjori. A change of order here would pair
  // the ranks with the wrong columns.
  static const char* const kSuffix[] = {"Skipstjori", "Styrimadur1", "Yfirvelstjori", "Matsveinn", "Velstjori1",
                                        "Velstjori2", "Styrimadur2", "Netamadur",    "Batsmadur", "Haseti"};
  struct Case {
    int Type;
    const char* Ship;
    const char* BlackOil;    // "" none
    const char* EngineSize;  // "" none
  };
  // Oil and engine are judged separately. Rank type 3 gets both supplements on S3000, the engine's
  // alone on S2000 and the oil's alone on S1500. Types 1 and 10 get neither, whatever the ship.
  const Case cases[] = {
      {1, "S2000", "", ""},  // a captain: no engineer's supplement
      {3, "S2000", "", "Yfirvelstjori_1501Gr"},
      {3, "S3000", "YfirvelstjoriBlackOil", "Yfirvelstjori_3000Gr"},
      {3, "S1500", "YfirvelstjoriBlackOil", ""},
      {5, "S3000", "Velstjori1BlackOil", "Velstjori1_3000Gr"},
      {6, "S2000", "", "Velstjori2_1501Gr"},
      {6, "S0", "Velstjori2BlackOil", ""},
      {10, "S3000", "", ""},  // a deckhand never
      {11, "S3000", "", ""},  // no such rank type: no per-rank amount
  };
  PRKaupSkraObject& o = register_->Obj();
  for (const Case& c : cases) {
    const std::string rank = "R" + std::to_string(c.Type);
    // Type 11 would index past the ten entries, so it gets an empty suffix, which the lambda below
    // turns into an expected amount of 0.
    const std::string suffix = c.Type <= 10 ? kSuffix[c.Type - 1] : "";
    auto rankCol = [&](const char* family) { return suffix.empty() ? 0 : Col(family + suffix); };
    SCOPED_TRACE(rank + " " + c.Ship);
    // Exact comparison of doubles is fine here, since the amounts are whole numbers passed on
    // without arithmetic.
    EXPECT_EQ(TPrKaupSkraController::GetKaupTryggingAmount(*db_, rank, o), rankCol("Kauptrygging"));
    EXPECT_EQ(TPrKaupSkraController::GetSailorClothesAmount(*db_, rank, o), rankCol("ClothingCost"));
    EXPECT_EQ(TPrKaupSkraController::GetSteadyPayAmount(*db_, rank, o), rankCol("SteadyPay"));
    EXPECT_EQ(TPrKaupSkraController::GetStarfsaldursAlagAmount(*db_, rank, 1, o), 0);
    EXPECT_EQ(TPrKaupSkraController::GetStarfsaldursAlagAmount(*db_, rank, 2, o), rankCol("StarfsaldurAlag2"));
    // Seven years has no column of its own and takes the three-year one.
    EXPECT_EQ(TPrKaupSkraController::GetStarfsaldursAlagAmount(*db_, rank, 7, o), rankCol("StarfsaldurAlag3"));
    EXPECT_EQ(TPrKaupSkraController::GetBlackOilExtraAmount(*db_, rank, c.Ship, o), *c.BlackOil ? Col(c.BlackOil) : 0);
    EXPECT_EQ(TPrKaupSkraController::GetEngineSizeExtraAmount(*db_, rank, c.Ship, o),
              *c.EngineSize ? Col(c.EngineSize) : 0);
    TKaupSkraRec rec;
    // The planted name must be gone after the call, which shows that the record is emptied before
    // it is filled and that nothing of a previous employee lingers.
    rec.Employee = "x";
    TPrKaupSkraController::GetKaupSkraData(*db_, rank, c.Ship, rec, o);
    EXPECT_EQ(rec.Employee, "");
    EXPECT_EQ(rec.RankType, c.Type);
    EXPECT_EQ(rec.KauptryggingAmount, rankCol("Kauptrygging"));
    // These two do not depend on the rank type, so even type 11, which has no columns of its own,
    // receives them.
    EXPECT_EQ(rec.SlysatryggingAmount, Col("YmsarGreidslur5"));  // every rank alike
    EXPECT_EQ(rec.ExtraForDoubleLine, Col("YmsarGreidslur4"));
    EXPECT_EQ(rec.SailorPartUnits, c.Type == 3 ? 0.25 : 0);
  }
  // Refunded food by the ship's kind; a kind of 3 has none.
  const std::pair<const char*, const char*> food[] = {
      {"S1500", "FoodPayments1"}, {"S2000", "FoodPayments2"}, {"S3000", "FoodPayments3"}, {"S0", ""}};
  // The rank stays R10 throughout, so the ship alone moves the refund from one column to the next.
  for (const auto& [ship, column] : food) {
    TKaupSkraRec rec;
    TPrKaupSkraController::GetKaupSkraData(*db_, "R10", ship, rec, o);
    EXPECT_EQ(rec.RefundFoodAmount, *column ? Col(column) : 0) << ship;
    EXPECT_EQ(rec.FoodBenefitsPerDay, 0);
  }
  // The ship is again S1500, which was refunded from FoodPayments1 a moment ago. The category
  // alone now turns the refund to 0 and brings in the daily benefit.
  o.FoodPayCategory->SetAsString("1");
  TKaupSkraRec rec;
  TPrKaupSkraController::GetKaupSkraData(*db_, "R10", "S1500", rec, o);
  EXPECT_EQ(rec.RefundFoodAmount, 0);
  EXPECT_EQ(rec.FoodBenefitsPerDay, Col("FoodBenefitsPerDay"));
  // A rank or ship that does not exist raises.
  EXPECT_ANY_THROW(TPrKaupSkraController::GetKaupTryggingAmount(*db_, "R99", o));
  // R1 exists, so it is the unknown ship S9 that raises.
  EXPECT_ANY_THROW(TPrKaupSkraController::GetKaupSkraData(*db_, "R1", "S9", rec, o));
  // This call takes neither the database nor the register row, and one sum covers its five counts.
  const TDaysRec days = TPrKaupSkraController::GetDaysCountRecord("41", 1);
  EXPECT_EQ(days.RegisteredDays + days.VideoDays + days.OtherDays + days.FoodDays + days.RefundFoodDays, 0);
}

TEST_F(KaupSkra, GuaranteedWageNeedsCodeAndAmount) {
  struct Case {
    const char* Code;
    double Amount;
    const char* Message;
  };
  // Each refused case breaks one rule: K2 has a code but an amount of 0, and the last has an
  // amount but a blank code, which counts as none.
  for (const Case& c : {Case{"K1", 400000, ""}, Case{"K2", 0, "Slá verður upphæð kauptryggingar."},
                        Case{" ", 5, "Slá verður inn númer."}}) {
    const std::string message = PostRow<_TTablePrKauptrygging>(*db_, [&](PrKauptryggingObject& o) {
      o.Code->SetAsString(c.Code);
      o.MonthlyAmount->SetAsFloat(c.Amount);
    });
    // With no message expected the result must be empty; otherwise it has to contain the expected
    // text.
    EXPECT_TRUE(*c.Message == 0 ? message.empty() : Contains(message, c.Message)) << c.Code << ": " << message;
  }
}

// The seniority supplement by whole years (none under two, the two-year one at two, the three-year
// one from three on), and guaranteed wages at the door: less than a ten-thousandth or below
// nothing is no amount, a large one is taken, and a value that is no number is refused in words.
TEST_F(KaupSkra, SeniorityByYearsAndGuaranteedWagesAtTheDoor) {
  PRKaupSkraObject& o = register_->Obj();
  // The first element names std::pair and so settles the list's type; the bare braces after it are
  // converted to it. A negative count of years falls under two and gives nothing.
  for (const auto& [years, column] : {std::pair{0, ""}, {1, ""}, {2, "StarfsaldurAlag2Skipstjori"},
                                      {3, "StarfsaldurAlag3Skipstjori"}, {40, "StarfsaldurAlag3Skipstjori"}, {-1, ""}})
    EXPECT_EQ(TPrKaupSkraController::GetStarfsaldursAlagAmount(*db_, "R1", years, o), *column ? Col(column) : 0)
        << years;
  struct Case {
    const char* Code;
    double Amount;
    bool Taken;
  };
  // The two small amounts lie on either side of 0.0001: 0.00005 is refused with the same text as a
  // 0, while 0.001 is stored.
  for (const Case& c : {Case{"K3", 0.00005, false}, Case{"K4", 0.001, true}, Case{"K6", -50, false},
                        Case{"K7", 1e12, true}}) {
    const std::string message = PostRow<_TTablePrKauptrygging>(*db_, [&](PrKauptryggingObject& k) {
      k.Code->SetAsString(c.Code);
      k.MonthlyAmount->SetAsFloat(c.Amount);
    });
    EXPECT_EQ(message.empty(), c.Taken) << c.Code << ": " << message;
    if (!c.Taken) EXPECT_TRUE(Contains(message, "Slá verður upphæð kauptryggingar.")) << c.Code << ": " << message;
  }
  _TTablePrKauptrygging wages(db_.get());
  wages.Open();
  wages.Insert();
  // The refusal comes from setting the field, before any validation or post. The failure line is
  // reached only if the value was accepted.
  try {
    wages.Obj().MonthlyAmount->SetAsFloat(std::nan(""));
    ADD_FAILURE() << "a guaranteed wage that is no number";
  } catch (const std::exception& e) {
    EXPECT_TRUE(Contains(e.what(), "gildið er engin tala")) << e.what();
  }
  // The row was only inserted, so cancelling leaves nothing stored.
  wages.Cancel();
}

}  // namespace
}  // namespace zv::testing
