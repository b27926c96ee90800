// The general lists' rules: a department's share of deductible input tax per period.
#include "tables/ge/general_lists.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/zv_field.h"
#include "foundation/packed_dates.h"
#include "tables/ge/account_periods.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

class GeneralLists : public GeTableTest {};

TEST_F(GeneralLists, ADepartmentsRatioIsAboveZeroAtMostAHundredAndOncePerPeriod) {
  db_->SetGeCtrlNumber(16657, 0);
  ASSERT_EQ(PostRow<_TTableGeAccountPeriod>(*db_, [&](GeAccountPeriodObject& o) {
              o.FromDate->SetAsDate(PackDate(2026, 1, 1));
              o.ToDate->SetAsDate(PackDate(2026, 12, 31));
              o.PeriodId->SetAsString("2026");
            }),
            "");
  auto add = [&](const char* dim, double ratio) {
    return PostRow<_TTableGeDim1Ratio>(*db_, [&](GeDim1RatioObject& o) {
      o.Dim1->SetAsString(dim);
      o.AccountPeriod->SetAsString("2026");
      o.MixedBuisnessTaxRatio->SetAsFloat(ratio);
    });
  };
  const struct {
    const char* Dim;
    double Ratio;
    bool Taken;
  } cases[] = {{"D1", 0, false}, {"D2", 100.5, false}, {"D3", -1, false}, {"D4", 100, true}, {"D5", 0.01, true}};
  for (const auto& c : cases) {
    const std::string said = add(c.Dim, c.Ratio);
    EXPECT_EQ(said.empty(), c.Taken) << c.Ratio << ": " << said;
    if (!c.Taken) EXPECT_TRUE(Contains(said, "Nýtanlegur innskattur verður að vera stærri en 0")) << said;
  }
  EXPECT_TRUE(Contains(add("D4", 50), "Það er nú þegar til færsla undir deild D4 með bókhaldstímabil 2026."));
  // The row itself is no other row of its department and period.
  _TTableGeDim1Ratio t(db_.get());
  t.Open();
  t.First();
  t.Edit();
  t.Obj().MixedBuisnessTaxRatio->SetAsFloat(40);
  t.Validate(nullptr);
  t.Post();
  EXPECT_EQ(t.Obj().MixedBuisnessTaxRatio->AsFloat(), 40);
}

}  // namespace
}  // namespace zv::testing
