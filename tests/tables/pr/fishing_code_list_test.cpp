// An employee's list of fishing pay entries: by code, by position, and the share sums; the system's
// payment codes a settlement makes on first use.
#include "tables/pr/pr_fishing_controller.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/pr/pr_payment_codes.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

TEST(FishingPaymentCodeList, EntriesByPositionAndByCode) {
  TPaymentCodeList list;
  list.AddPaymentCode("203", "", 1000, 1);
  list.AddPaymentCode("206", "", 500, 1);
  TPaymentCode share;
  share.Code = "204";
  share.Amount = 300;
  list.InsertPaymentCode(1, share);  // between the two
  list.InsertPaymentCode(3, TPaymentCode{.Amount = 20, .Code = "219"});  // at the end
  ASSERT_EQ(list.Count(), 4u);
  const char* order[] = {"203", "204", "206", "219"};
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(list.GetPaymentCode(i).Code, order[i]) << i;
  EXPECT_DOUBLE_EQ(list.GetTotalSailorPart(), 1320);
  list.SetPaymentCode(0, TPaymentCode{.Amount = 1500, .Code = "203"});
  EXPECT_DOUBLE_EQ(list.GetSailorPart(), 1500);
  EXPECT_DOUBLE_EQ(list.GetKauptrygging(), 500);
  EXPECT_EQ(list.GetPaymentCode("204", "", "")->Amount, 300);
  struct Bad {
    int32_t Index;
    bool Insert;
  };
  for (const Bad& b : {Bad{-1, false}, Bad{4, false}, Bad{-1, true}, Bad{5, true}}) {
    try {
      if (b.Insert)
        list.InsertPaymentCode(b.Index, TPaymentCode{});
      else
        list.GetPaymentCode(b.Index);
      ADD_FAILURE() << "index " << b.Index << " taken";
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), "List index out of bounds (" + std::to_string(b.Index) + ")");
    }
  }
  EXPECT_EQ(list.Count(), 4u);
}

class FishingPaymentCodes : public GeTableTest {};

// Two stations starting a fishing settlement at once both miss the system's payment codes: each
// code is made once, and both stations go on, neither meeting the other's code as a duplicate.
TEST_F(FishingPaymentCodes, TwoStationsStartingASettlementAtOnceBothGoOnAndEachCodeIsMadeOnce) {
  const char* const made[] = {"203", "204", "220"};
  auto stored = [&](const std::string& code) {
    _TTablePrGeneralPaymentCode codes(db_.get());
    codes.Open();
    int n = 0;
    for (codes.First(); !codes.Eof(); codes.Next()) n += BOff(codes.Obj().Code->AsString()) == code;
    return n;
  };
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "settlements", TwoUserRounds(),
      {.Prepare =
           [&](int) {
             // The codes a settlement makes: none there when the round starts (taken out under
             // the class's rule that keeps a system code).
             _TTablePrGeneralPaymentCode probe(db_.get());
             TzvTable codes(db_.get());
             codes.UseLayout(*probe.Layout());
             codes.Open();
             for (codes.First(); !codes.Eof();)
               if (codes.FieldByNameZv("SystemCode")->AsBoolean())
                 codes.Delete();
               else
                 codes.Next();
           },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             TFishingTripController controller(db.get());
             together();
             try {
               controller.SetFishingTripDate(PackDate(2026, 6, 1));
               return 0;
             } catch (const std::exception& e) {
               std::fprintf(stderr, "station %d, round %d: %s\n", station, round, e.what());
               return 3;
             }
           },
       .Check =
           [&](int, int first, int second) -> std::string {
             if (first != 0 || second != 0)
               return "stations answered " + std::to_string(first) + " and " + std::to_string(second);
             for (const char* code : made)
               if (stored(code) != 1) return std::string(code) + " stored " + std::to_string(stored(code)) + " times";
             return "";
           }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing
