// An employee's list of fishing pay entries: by code, by position, and the share sums.
#include "tables/pr/pr_fishing_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/exception.h"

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

}  // namespace
}  // namespace zv::testing
