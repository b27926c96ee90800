// The company feature switches: which control-number values switch each feature on.
#include <gtest/gtest.h>

#include <functional>

#include "tables/ge/feature_switches.h"
#include "tests/facade/facade_fixture.h"

namespace zv {
namespace {

class FeatureSwitches : public FacadeFixture {};

TEST_F(FeatureSwitches, EachFeatureFollowsItsControlNumber) {
  using Switch = std::function<bool(TzvDefaultDatabase&)>;
  struct Case {
    const char* What;
    Switch Read;
    std::vector<std::pair<int32_t, int32_t>> Numbers;
    bool Expected;
  };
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
    for (auto [number, value] : c.Numbers) db_->SetGeCtrlNumber(number, value);
    EXPECT_EQ(c.Read(*db_), c.Expected) << c.What;
  }
}

}  // namespace
}  // namespace zv
