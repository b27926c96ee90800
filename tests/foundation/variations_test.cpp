/*
 * Checks the collection of variation quantities, kept per pair of sub-groups, and the collection
 * of serial numbers. Both compare texts without regard to case. Adding a known pair changes its
 * item instead of making a second one, and sums and texts are worked out from the items. Texts
 * have one decimal after a comma, and the minus sign comes last.
 */
#include "foundation/variations.h"

#include <gtest/gtest.h>

#include "foundation/exception.h"

namespace {

TEST(Variations, AddingTheSamePairSumsItsQuantities) {
  zv::TVariationCollection c;
  // After the pair come the quantity, the delivered quantity, the quantity on hand and a flag that
  // has the on-hand value subtracted instead of set.
  c.AddVariationItem("A", "B", 2, 0, 0, false);
  zv::TVariationItem* item = c.AddVariationItem("a", "b", 3, 1, 0, false);  // same pair, any case
  EXPECT_EQ(c.Count(), 1);
  EXPECT_DOUBLE_EQ(item->Quantity(), 5);
  EXPECT_EQ(item->SubGroup1(), "a");  // the sub-groups as last given
  EXPECT_EQ(c.GetAsString(), "a:b=5,0");
  c.AddVariationItem("Rauður", "", 1.25, 0, 0, false);
  c.AddVariationItem("Blár", "XL", 0, 0, 0, false);  // zero: left out of the text
  // 1.25 is rounded to 1,3 in the text only; the sum below still counts it in full: 5 + 1.25 =
  // 6.25.
  EXPECT_EQ(c.GetAsString(), "a:b=5,0; Rauður=1,3");
  EXPECT_EQ(c.GetVariationItem("RAUÐUR"), c.GetVariationItems(1));
  EXPECT_EQ(c.GetVariationItem("Blár", "xl"), c.GetVariationItems(2));
  // A pair that is not there gives null, while an index out of range throws.
  EXPECT_EQ(c.GetVariationItem("Blár", ""), nullptr);
  EXPECT_DOUBLE_EQ(c.QuantitySum(), 6.25);
  EXPECT_DOUBLE_EQ(c.QuantityDeliverdedSum(), 1);
  EXPECT_THROW(c.GetVariationItems(3), zv::Exception);

  c.ChangeVariationItemsSign();
  EXPECT_EQ(c.GetAsString(), "a:b=5,0-; Rauður=1,3-");
  EXPECT_EQ(c.GetDeliveredAsString(), "a:b=1,0-");
}

TEST(Variations, EmptyFirstSubGroupRaisesAndLeavesABlankItem) {
  zv::TVariationCollection c;
  try {
    c.AddVariationItem("", "B", 2, 0, 0, false);
    ADD_FAILURE() << "no exception";
  } catch (const zv::Exception& e) {
    EXPECT_EQ(e.Message, "Afbrigði 1 má ekki vera tómt. Sjá MiscCons.TVariationCollection.AddVariationItem");
  }
  // The item is added before the sub-group is checked, so it stays behind, blank, when the
  // exception leaves. A caller that catches it has to reckon with the extra item.
  ASSERT_EQ(c.Count(), 1);
  EXPECT_EQ(c.GetVariationItems(0)->SubGroup1(), "");
  EXPECT_DOUBLE_EQ(c.GetVariationItems(0)->Quantity(), 0);
  EXPECT_THROW(c.UpdateVariationItem("", "", 1), zv::Exception);
}

TEST(Variations, CountingAndOnHand) {
  zv::TVariationCollection c;
  c.SetIsCountingVariation(true);
  c.AddVariationItem("A", "", 10, 0, 4, false);  // on hand set
  c.AddVariationItem("A", "", 0, 0, 1, true);    // on hand less 1
  EXPECT_DOUBLE_EQ(c.GetVariationItems(0)->InventOnHand(), 3);
  // While counting, the sum and the text show the difference from the stock: 10 counted less 3 on
  // hand is 7. CountingSum gives the plain 10.
  EXPECT_DOUBLE_EQ(c.QuantitySum(), 7);
  EXPECT_DOUBLE_EQ(c.CountingSum(), 10);
  EXPECT_EQ(c.GetAsString(), "A=7,0");
  // Sets the quantity instead of adding to it: 3, not 13. The difference is then zero and the item
  // drops out of the text.
  c.UpdateVariationItem("A", "", 3);
  EXPECT_DOUBLE_EQ(c.GetVariationItems(0)->Quantity(), 3);
  EXPECT_EQ(c.GetAsString(), "");  // 3 counted, 3 on hand
}

TEST(Variations, DeliveredText) {
  zv::TVariationCollection c;
  c.AddVariationItem("A", "B", 5, 2, 0, false);
  c.AddVariationItem("C", "", 1, 0, 0, false);
  EXPECT_EQ(c.GetVariationItems(0)->GetDeliveredAsString(), "A:B=2,0 - Afhent:A:B=2,0");
  EXPECT_EQ(c.GetVariationItems(1)->GetDeliveredAsString(), "");
  EXPECT_EQ(c.GetDeliveredAsString(), "A:B=2,0");
}

TEST(Variations, AssignAndAddCollections) {
  zv::TVariationCollection from;
  from.AddVariationItem("A", "1", 2, 1, 5, false);
  from.AddVariationItem("B", "", 1, 0, 0, false);
  zv::TVariationCollection to;
  to.AddVariationItem("Z", "", 9, 0, 0, false);
  to.AssignVariationCollection(&from);
  ASSERT_EQ(to.Count(), 2);
  EXPECT_DOUBLE_EQ(to.GetVariationItems(0)->InventOnHand(), 5);
  to.AddVariationCollection(&from);
  EXPECT_EQ(to.Count(), 2);
  EXPECT_DOUBLE_EQ(to.GetVariationItems(0)->Quantity(), 4);
  EXPECT_DOUBLE_EQ(to.GetVariationItems(0)->QuantityDelivered(), 2);
  EXPECT_DOUBLE_EQ(to.GetVariationItems(0)->InventOnHand(), 5);  // set, not summed
  to.AddVariationCollection(&to);  // doubles itself, adds nothing new
  EXPECT_EQ(to.Count(), 2);
  // B had 1, got 1 from the first addition and was then doubled by itself: 4.
  EXPECT_DOUBLE_EQ(to.GetVariationItems(1)->Quantity(), 4);
  auto extra = std::make_unique<zv::TVariationCollection>();
  extra->AddVariationItem("C", "", 1, 0, 0, false);
  to.AddVariationCollection(std::move(extra));  // freed after
  EXPECT_EQ(to.Count(), 3);
  // The cast picks the pointer overload; a bare nullptr would fit the unique_ptr one as well.
  to.AddVariationCollection(static_cast<const zv::TVariationCollection*>(nullptr));
  to.AssignVariationCollection(nullptr);
  EXPECT_EQ(to.Count(), 0);
}

TEST(SerialNumbers, BlankSerialNumbersAreNotAdded) {
  zv::TSerialNumberCollection c;
  EXPECT_EQ(c.AddSerialNumberItem("ITEM", "   ", "x", 0), nullptr);
  EXPECT_EQ(c.AddSerialNumberItem("ITEM", "", "x", 0), nullptr);
  EXPECT_EQ(c.Count(), 0);
  zv::TSerialNumberItem* item = c.AddSerialNumberItem("ITEM", " SN1 ", "Lýsing", 0x07E9010F);
  ASSERT_NE(item, nullptr);
  // Blanks only decide whether a number is taken; the number is stored untrimmed.
  EXPECT_EQ(item->SerialNumber(), " SN1 ");
  EXPECT_EQ(item->WarrantyEnd(), 0x07E9010Fu);
  EXPECT_EQ(c.GetSerialNumberItem(0), item);
  EXPECT_THROW(c.GetSerialNumberItem(1), zv::Exception);
}

TEST(SerialNumbers, IsIdentical) {
  zv::TSerialNumberCollection a, b;
  EXPECT_TRUE(a.IsIdentical(b));
  a.AddSerialNumberItem("I", "S1", "d", 1);
  EXPECT_FALSE(a.IsIdentical(b));
  b.AddSerialNumberItem("i", "s1", "D", 1);
  EXPECT_TRUE(a.IsIdentical(b));
  // The warranty end is compared too, not only the texts.
  b.GetSerialNumberItem(0)->SetWarrantyEnd(2);
  EXPECT_FALSE(a.IsIdentical(b));

  // Each item is looked for on its own, so one item may answer for two.
  zv::TSerialNumberCollection twice, mixed;
  twice.AddSerialNumberItem("I", "S1", "", 0);
  twice.AddSerialNumberItem("I", "S1", "", 0);
  mixed.AddSerialNumberItem("I", "S1", "", 0);
  mixed.AddSerialNumberItem("I", "S2", "", 0);
  // Both S1 items find the single S1 in the other collection. The other way round S2 finds
  // nothing, so the answer depends on which side asks.
  EXPECT_TRUE(twice.IsIdentical(mixed));
  EXPECT_FALSE(mixed.IsIdentical(twice));

  zv::TSerialNumberCollection copy;
  copy.AddSerialNumberItem("X", "Y", "", 0);
  copy.AssignSerialNumberCollection(&mixed);
  EXPECT_TRUE(copy.IsIdentical(mixed));
  copy.AddSerialNumberCollection(std::make_unique<zv::TSerialNumberCollection>());
  EXPECT_EQ(copy.Count(), 2);
}

}  // namespace
