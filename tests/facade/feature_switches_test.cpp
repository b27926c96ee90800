// The company feature switches: which control-number values switch each feature on.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "tables/ge/feature_switches.h"
#include "tests/facade/facade_fixture.h"

namespace zv {
namespace {

// Writes control numbers with SetGeCtrlNumber on the fixture's open company and reads them back
// through the switch functions. A number stays as written until the next write, so a case has to
// set each number its answer depends on. Most switches are on when their number is "not 0" or only
// when it "is 1", and price columns also take a column index. The last tests cover numbers without
// a row, values outside the usual choices and the price hook that the engine calls.
class FeatureSwitches : public FacadeFixture {};

TEST_F(FeatureSwitches, EachFeatureFollowsItsControlNumber) {
  using Switch = std::function<bool(TzvDefaultDatabase&)>;
  struct Case {
    const char* What;
    Switch Read;
    // Control number and value pairs, all written before Read is called. The several-groups switch
    // needs two of them, because 16408 counts only while 16400 is 1.
    std::vector<std::pair<int32_t, int32_t>> Numbers;
    bool Expected;
  };
  // GetPriceVisible also takes the column index, so the lambda binds it to fit the one-argument
  // Switch type.
  const Switch price2 = [](TzvDefaultDatabase& d) { return GetPriceVisible(d, 2); };
  const Switch price3 = [](TzvDefaultDatabase& d) { return GetPriceVisible(d, 3); };
  const Switch ubl = [](TzvDefaultDatabase& d) { return UBLSendInvoiceVisible(d); };
  const Switch multi = [](TzvDefaultDatabase& d) { return GLSveitMultiCustLedgerCodes(d); };
  const Switch warehouses = [](TzvDefaultDatabase& d) { return InWarehouseVisible(d); };
  const Case cases[] = {
      {"price 2 off", price2, {{9, 0}}, false},
      {"price 2 by 1", price2, {{9, 1}}, true},
      {"price 2 by 2", price2, {{9, 2}}, true},
      {"price 2 off at 3", price2, {{9, 3}}, false},
      {"price 3 by 1", price3, {{9, 1}}, false},
      {"price 3 by 2", price3, {{9, 2}}, true},
      {"price 1 always", [](TzvDefaultDatabase& d) { return GetPriceVisible(d, 1); }, {{9, 0}}, true},
      {"price 4 never", [](TzvDefaultDatabase& d) { return GetPriceVisible(d, 4); }, {{9, 2}}, false},
      // A switch "is 1" is off at 2; a switch "not 0" is on at 2.
      {"ubl at 1", ubl, {{25732, 1}}, true},
      {"ubl at 2", ubl, {{25732, 2}}, false},
      {"warehouses at 2", warehouses, {{10, 2}}, true},
      {"warehouses at 0", warehouses, {{10, 0}}, false},
      {"several groups without the municipal mode", multi, {{16400, 0}, {16408, 1}}, false},
      {"several groups in the municipal mode", multi, {{16400, 1}, {16408, 1}}, true},
      {"one group in the municipal mode", multi, {{16400, 1}, {16408, 0}}, false},
      {"dimension 1", [](TzvDefaultDatabase& d) { return Dim1Visible(d); }, {{2, 1}}, true},
      {"dimension 2 off", [](TzvDefaultDatabase& d) { return Dim2Visible(d); }, {{3, 0}}, false},
      {"currencies", [](TzvDefaultDatabase& d) { return CurrencyVisible(d); }, {{5, 3}}, true},
      {"extra fees off", [](TzvDefaultDatabase& d) { return InItemExtraFeeVisible(d); }, {{25736, 0}}, false},
  };
  for (const Case& c : cases) {
    // Nothing resets the numbers between cases. The three cases on 16400 and 16408 therefore write
    // both, or they would read what the case before left there.
    for (auto [number, value] : c.Numbers) db_->SetGeCtrlNumber(number, value);
    EXPECT_EQ(c.Read(*db_), c.Expected) << c.What;
  }
}

// Each switch at 0, 1 and 2: "not 0" switches are on at 1 and 2, "is 1" switches only at 1.
TEST_F(FeatureSwitches, NotZeroAndIsOneRulesDifferAtTwo) {
  struct Case {
    const char* What;
    // A plain function pointer is enough here, since each switch in this table takes the database
    // alone.
    bool (*Read)(TzvDefaultDatabase&);
    int32_t Number;
    // The two rules agree at 0 (off) and at 1 (on), so the answer at 2 tells them apart: true for
    // "not 0", false for "is 1".
    bool OnAtTwo;
  };
  const Case cases[] = {
      {"batches", InUseBatch, 24805, true},
      {"unit codes", InItemUnitCodesVisible, 25738, true},
      {"alcohol fees", InItemAcloholFeeVisible, 25737, true},
      {"extra fees", InItemExtraFeeVisible, 25736, true},
      {"warehouses", InWarehouseVisible, 10, true},
      {"retail units", SORetailUnitVisible, 13, true},
      {"sql data access", SQLDataAccessVisible, 24806, true},
      {"appeals", UseDoAppeal, 17184, false},
      {"events", UseDoEvent, 17185, false},
      {"ubl send invoice", UBLSendInvoiceVisible, 25732, false},
      {"ubl receive invoice", UBLReceiveInvoiceVisible, 25776, false},
      {"ubl send order", UBLSendPurchaseOrderVisible, 25777, false},
      {"ubl receive order", UBLReceiveSalesOrderVisible, 25778, false},
  };
  for (const Case& c : cases) {
    db_->SetGeCtrlNumber(c.Number, 0);
    EXPECT_FALSE(c.Read(*db_)) << c.What << " at 0";
    db_->SetGeCtrlNumber(c.Number, 1);
    EXPECT_TRUE(c.Read(*db_)) << c.What << " at 1";
    // Batches (24805) at 2 must read on, while events (17185) at 2 must read off.
    db_->SetGeCtrlNumber(c.Number, 2);
    EXPECT_EQ(c.Read(*db_), c.OnAtTwo) << c.What << " at 2";
  }
  // Expected on although this test writes no number for it, so it stands outside the table of
  // cases.
  EXPECT_TRUE(InHotelStayFeeVisible(*db_));
}

// The engine's price-visibility hook is in place on every database and follows the setting.
TEST_F(FeatureSwitches, TheEnginesPriceHookReadsTheSetting) {
  // An ASSERT, because the loop below calls the hook and needs it to be set.
  ASSERT_TRUE(static_cast<bool>(db_->OnPriceVisible));
  const struct {
    // Selection is the value written to control number 9 and Index is the price column. Column 1
    // shows at 0, column 2 shows at 2, and column 3 is hidden at 1 but shows at 2.
    int32_t Selection, Index;
    bool Expected;
  } cases[] = {{0, 1, true}, {0, 2, false}, {2, 2, true}, {1, 3, false}, {2, 3, true}, {2, 4, false}};
  for (const auto& c : cases) {
    db_->SetGeCtrlNumber(9, c.Selection);
    EXPECT_EQ(db_->OnPriceVisible(c.Index), c.Expected) << c.Selection << "/" << c.Index;
    // The free function must give the same answer as the hook for the same column.
    EXPECT_EQ(OnGetPriceVisible(*db_, c.Index), c.Expected);
  }
}

TEST_F(FeatureSwitches, AMissingRowReadsTheDefault) {
  // No row for these numbers in the fixture's company: events default to 0, batches to 1.
  ASSERT_FALSE(db_->GetGeCtrlNumberExists(17185));
  // These two checks are the precondition: with a stored row, the switches below would read its
  // value and the default would go untested.
  ASSERT_FALSE(db_->GetGeCtrlNumberExists(24805));
  // The default 0 fails the "is 1" rule, so events are off; the default 1 passes "not 0", so
  // batches are on.
  EXPECT_FALSE(UseDoEvent(*db_));
  EXPECT_TRUE(InUseBatch(*db_));
}


// Numbers no screen offers (a negative one, the 32-bit ends) follow the same two rules, and a price
// column the selection does not know is never shown.
TEST_F(FeatureSwitches, NumbersOutsideTheChoicesFollowTheRulesToo) {
  // None of these values is 0, so warehouses are on, and none is 1, so events are off. Price
  // column 2 needs exactly 1 or 2 and column 3 needs 2, so a negative or huge selection shows
  // neither.
  for (int32_t value : {-1, INT32_MAX, INT32_MIN}) {
    db_->SetGeCtrlNumber(10, value);
    db_->SetGeCtrlNumber(17185, value);
    db_->SetGeCtrlNumber(9, value);
    EXPECT_TRUE(InWarehouseVisible(*db_)) << value;
    EXPECT_FALSE(UseDoEvent(*db_)) << value;
    EXPECT_FALSE(GetPriceVisible(*db_, 2)) << value;
    EXPECT_FALSE(GetPriceVisible(*db_, 3)) << value;
  }
  // At selection 2 columns 2 and 3 both show, so a hidden column below is hidden because of its
  // index and not because of the setting.
  db_->SetGeCtrlNumber(9, 2);
  for (int32_t index : {0, -1, 4, INT32_MAX, INT32_MIN}) EXPECT_FALSE(GetPriceVisible(*db_, index)) << index;
  EXPECT_TRUE(GetPriceVisible(*db_, 1));
}

}  // namespace
}  // namespace zv
