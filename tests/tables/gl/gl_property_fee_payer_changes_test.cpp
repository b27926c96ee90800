// The review of payer changes and the re-allocation of a change assessment: in/out pairs, shares
// of incoming payers, unbalanced shares, and changes on fully debited properties.
#include <gtest/gtest.h>

#include "tables/gl/gl_property_fee_journals.h"
#include "tests/tables/gl/property_fee_fixture.h"

namespace zv::testing {
namespace {

class PropertyFeePayerChanges : public PropertyFeeTest {
protected:
  void SetUp() override {
    PropertyFeeTest::SetUp();
    // February is debited, March and April are open.
    SetSlots("2025001", {{D(1, 2, 2025), 0, true}, {D(1, 3, 2025), 0, false}, {D(1, 4, 2025), 0, false}});
    AddAllocation("F1", "0101302989", D(1, 2, 2025), 100);
    AddAllocation("F1", "0101302989", D(1, 3, 2025), 101);
    AddAllocation("F1", "0101302989", D(1, 4, 2025), 100);
  }
  std::vector<std::string> Actions() {
    std::vector<std::string> out;
    for (const TAllocItem& a : c_->AllocList)
      out.push_back(std::string(a.ChangeAction == _Insert ? "+" : a.ChangeAction == _Delete ? "-" : "~") + " " +
                    a.CustomerNumber + " " + FormattedDate(a.DueDate) + " " +
                    std::to_string(static_cast<int>(a.Amount)));
    return out;
  }
};

TEST_F(PropertyFeePayerChanges, APayerLeavingAndComingBackWithTheSameShareChangesNothing) {
  auto& c = Load({.gbr = {"2025002;F1;E1;0101302989;100;-1;100;;", "2025002;F1;E1;0101302989;100;1;100;;"}});
  c.AnnotateRawGbr("2025001");
  ASSERT_TRUE(c.RawGbrIsAnnotated());
  EXPECT_TRUE(c.RawGbrIsErrorFree());
  for (const TgbrItem& g : c.gbrList) {
    EXPECT_TRUE(g.LineHasPairLine && g.SkipThisSpecialLine);
    EXPECT_EQ(g.SkipReason, _InOutLineDetected);
  }
  ASSERT_TRUE(c.MakeAllocChangesListFromRawData());
  EXPECT_TRUE(c.AllocList.empty());
}

// A payer of 50 % leaves and two of 25 % come in: each takes half of every open instalment, in
// whole units; the debited one stays with the leaving payer.
TEST_F(PropertyFeePayerChanges, IncomingPayersShareTheOpenInstalmentsOfTheLeavingOne) {
  auto& c = Load({.gbr = {"2025002;F1;E1;0101302989;50;-1;50;;", "2025002;F1;E1;1212121219;25;1;25;;",
                          "2025002;F1;E1;3003003009;25;1;25;;"}});
  c.AnnotateRawGbr("2025001");
  EXPECT_TRUE(c.RawGbrIsErrorFree());
  EXPECT_TRUE(c.RawGbrIsWarningFree());
  for (const TgbrItem& g : c.gbrList) EXPECT_EQ(g.HeildarSkattHlutfallBreytingar, 50);
  ASSERT_TRUE(c.MakeAllocChangesListFromRawData()) << (boxes_.empty() ? "" : boxes_.back());
  EXPECT_EQ(Actions(), (std::vector<std::string>{"- 0101302989 01.03.2025 101", "- 0101302989 01.04.2025 100",
                                                 "+ 1212121219 01.03.2025 51", "+ 1212121219 01.04.2025 50",
                                                 "+ 3003003009 01.03.2025 51", "+ 3003003009 01.04.2025 50"}));
  // The instalments' amounts differ by 1 from the cancelled ones, within the check; their totals
  // (SumAmount) are checked to half a unit and shown.
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_TRUE(boxes_[0].starts_with("Afrúningsskekkja: Mismunur á nýjum og felldum færslum er: 1 ")) << boxes_[0];
  c.SaveAllocChangesListToGLFastGD();
  ASSERT_TRUE(c.fAllocationChangesSavePerformed) << (boxes_.empty() ? "" : boxes_.back());
  EXPECT_EQ(Allocations(), (std::vector<Stored>{{"F1", "0101302989", D(1, 2, 2025), 100, false},
                                                {"F1", "1212121219", D(1, 3, 2025), 51, false},
                                                {"F1", "1212121219", D(1, 4, 2025), 50, false},
                                                {"F1", "3003003009", D(1, 3, 2025), 51, false},
                                                {"F1", "3003003009", D(1, 4, 2025), 50, false}}));
}

// The list is made before it is saved: an instalment debited in between (here by the late
// allocations) may not be cancelled and moved to the incoming payer, who would be debited for it
// a second time. The save writes nothing and says why.
TEST_F(PropertyFeePayerChanges, AnInstalmentDebitedSinceTheListIsNeitherCancelledNorMoved) {
  AddCustomer("0101302989", "Jón");
  auto& c = Load({.gbr = {"2025002;F1;E1;0101302989;100;-1;100;;", "2025002;F1;E1;1212121219;100;1;100;;"}});
  c.AnnotateRawGbr("2025001");
  ASSERT_TRUE(c.MakeAllocChangesListFromRawData()) << (boxes_.empty() ? "" : boxes_.back());
  TFastegjGLJournalBuilder builder(*db_);
  builder.BuildLateAllocationsGLJournal("2025001", D(31, 3, 2025),
                                        builder.NumberOfLateAllocationsDetected("2025001", D(31, 3, 2025)), "SB1");
  const std::vector<Stored> before = Allocations();
  ASSERT_TRUE(before.back().Prepaid);
  c.SaveAllocChangesListToGLFastGD();
  EXPECT_FALSE(c.fAllocationChangesSavePerformed);
  EXPECT_EQ(Allocations(), before);
  EXPECT_EQ(boxes_.back(), "Gjaldendabreytingar voru ekki vistaðar: gjalddagi 01.04.2025 hjá 0101302989 hefur verið "
                           "skuldfærður síðan listinn var gerður. Gera þarf listann aftur.");
}

// Shares that do not balance mark every line of the property; such a list is not saved.
TEST_F(PropertyFeePayerChanges, UnbalancedSharesAreAnErrorOnEveryLineOfTheProperty) {
  auto& c = Load({.gbr = {"2025002;F1;E1;0101302989;50;-1;50;;", "2025002;F1;E1;1212121219;40;1;40;;"}});
  c.AnnotateRawGbr("2025001");
  for (const TgbrItem& g : c.gbrList) EXPECT_EQ(g.ErrorReason, _ChangesBalanceNotZero);
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_TRUE(Contains(boxes_[0], "eign F1. Mínus breyting er 50")) << boxes_[0];
  EXPECT_TRUE(Contains(boxes_[0], "Mismunur -10")) << boxes_[0];
  EXPECT_TRUE(boxes_[1].starts_with("Villur í gjaldendabreytingum")) << boxes_[1];
  ASSERT_TRUE(c.MakeAllocChangesListFromRawData());
  c.SaveAllocChangesListToGLFastGD();
  EXPECT_FALSE(c.fAllocationChangesSavePerformed);
  EXPECT_EQ(Allocations().size(), 3u);
}

TEST_F(PropertyFeePayerChanges, AChangeOnAFullyDebitedPropertyBecomesANewInstalment) {
  SetSlots("2025001", {{D(1, 2, 2025), 0, true}, {D(1, 3, 2025), 0, true}, {D(1, 4, 2025), 0, true}});
  auto& c = Load({.gbr = {"2025002;F1;E1;0101302989;100;0;100;;", "2025002;F2;E1;5005005009;100;-1;100;;",
                          "2025002;F2;E1;5005005009;100;1;100;;"},
                  .d = {"2025002;F1;E1;0101302989;60;R;1;1;01.05.2025;15.05.2025;60"}});
  c.AnnotateRawGbr("2025001");
  ASSERT_TRUE(c.MakeAllocChangesListFromRawData());
  ASSERT_EQ(c.AllocList.size(), 1u);
  EXPECT_EQ(c.AllocList[0].ChangeAction, _Insert);
  EXPECT_EQ(c.AllocList[0].ChangeComment, "Viðbótar álagning á fullskuldfærða eign");
  c.SaveAllocChangesListToGLFastGD();
  ASSERT_TRUE(c.fAllocationChangesSavePerformed) << (boxes_.empty() ? "" : boxes_.back());
  EXPECT_EQ(Allocations().size(), 4u);
}

}  // namespace
}  // namespace zv::testing
