// Voucher series and their rules, and the bank-transaction mapping's dimension fields.
#include "tables/gl/gl_voucher_tables.h"

#include <gtest/gtest.h>

#include "engine/zv_field.h"
#include "foundation/packed_dates.h"
#include "tables/ge/account_periods.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

// Checks which voucher series rows are stored and which are refused with what message, then which
// dimension fields of the bank mapping table are visible. The first test posts an account period,
// then tries rows that each depend on it or on its absence. The second writes two control numbers
// before opening a new table object and reads visibility from its fields.
class VoucherSeries : public GeTableTest {};

TEST_F(VoucherSeries, SeriesNeedCodePeriodUserAndANumberedPattern) {
  {
    // Rows naming 2026 need this period to exist, so that C, D and F can fail only on their
    // pattern or user.
    _TTableGeAccountPeriod p(db_.get());
    p.Open();
    p.Insert();
    p.Obj().PeriodId->SetAsString("2026");
    p.Obj().FromDate->SetAsDate(PackDate(2026, 1, 1));
    p.Obj().ToDate->SetAsDate(PackDate(2026, 12, 31));
    p.Post();
  }
  struct Case {
    const char* Series;
    const char* Period;
    const char* User;
    const char* Pattern;
    const char* Message;  // empty: stored
  };
  const Case cases[] = {
      {"A", "2026", "", "XX-0000001", ""},
      {"B", "2026", "", "FS17", ""},
      {"C", "2026", "", "XX-ABC", "Fylgiskjalasería þarf að hafa númer í endann, t.d. XX-0000001"},
      {"D", "2026", "", "", "Fylla þarf út fylgiskjalaseríu."},
      {"E", "2019", "", "1", "Bókhaldstímabil 2019 er ekki til."},
      {" ", "2019", "", "1", "Slá verður inn seríu."},
      {"F", "2026", "enginn", "1", "Notandi enginn er ekki til."},
  };
  for (const Case& c : cases) {
    const std::string message = PostRow<_TTableGLVoucherSeries>(*db_, [&](GLVoucherSeriesObject& o) {
      o.Series->SetAsString(c.Series);
      o.AccountPeriod->SetAsString(c.Period);
      o.User->SetAsString(c.User);
      o.VoucherSerie->SetAsString(c.Pattern);
    });
    if (*c.Message == 0) {
      EXPECT_EQ(message, "") << c.Series;
    } else {
      // A substring match, since the returned message may hold more than the expected sentence.
      EXPECT_TRUE(Contains(message, c.Message)) << c.Series << ": " << message;
    }
    // An empty code is refused without a word about its period.
    if (std::string(c.Series) == " ") {
      // The blank code comes with period 2019, which alone gets row E refused, so silence about
      // the period here shows that the missing code is reported without it.
      EXPECT_FALSE(Contains(message, "Bókhaldstímabil")) << message;
    }
  }
}

TEST_F(VoucherSeries, MappingRulesShowOnlyTheDimensionsInUse) {
  struct Case {
    int32_t Dim1, Dim2;
    bool Dim1Shown, Dim2Shown;
  };
  // Both numbers at 0 hide the first two dimensions and both at 1 show them; the remaining three
  // fields must read the same in either pass.
  for (const Case& c : {Case{0, 0, false, false}, Case{1, 1, true, true}}) {
    db_->SetGeCtrlNumber(2, c.Dim1);
    db_->SetGeCtrlNumber(3, c.Dim2);
    _TTableGLBankTransMapping t(db_.get());
    t.Open();
    EXPECT_EQ(t.Obj().MapToDim1->VisibleSystemState(), c.Dim1Shown);
    EXPECT_EQ(t.Obj().MapToDim2->VisibleSystemState(), c.Dim2Shown);
    EXPECT_TRUE(t.Obj().MapToDim3->VisibleSystemState()) << "the fund code is always there";
    EXPECT_FALSE(t.Obj().MapFromSlipNumber->VisibleSystemState());
    EXPECT_FALSE(t.Obj().MapFromBankCode->VisibleSystemState());
  }
}

}  // namespace
}  // namespace zv::testing
