#include "foundation/abstract_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/exception.h"

namespace {

using zv::AbstractList;
using zv::AbstractListItem;

AbstractListItem* NewItem(const char* number, double amount = 0, const char* description = "",
                          std::int32_t recordId = 0) {
  auto* item = new AbstractListItem;
  item->SetNumber(number);
  item->SetAmount(amount);
  item->SetDescription(description);
  item->SetRecordId(recordId);
  return item;
}

// A subclass with a field of its own, to show that list copies keep the item's class.
class PayCodeItem : public AbstractListItem {
public:
  int Rank = 0;
  void Assign(const AbstractListItem& source) override {
    AbstractListItem::Assign(source);
    if (auto* p = dynamic_cast<const PayCodeItem*>(&source)) Rank = p->Rank;
  }
  std::unique_ptr<AbstractListItem> NewInstance() const override { return std::make_unique<PayCodeItem>(); }
};

TEST(AbstractList, NumberMapKeepsTheFirstItemOfANumber) {
  AbstractList list;
  AbstractListItem* a1 = NewItem("a1");
  AbstractListItem* A1 = NewItem("A1");
  list.Add(a1);
  list.Add(A1);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetItemByNumber("a1"), a1);
  EXPECT_EQ(list.GetItemByNumber("A1"), a1);
  EXPECT_TRUE(list.ContainsNumber("A1"));
  EXPECT_FALSE(list.ContainsNumber(" A1"));  // the map is exact: blanks count
  EXPECT_EQ(A1->Parent(), &list);

  // Icelandic letters upper-case too.
  AbstractListItem* th = NewItem("þór");
  list.Add(th);
  EXPECT_EQ(list.GetItemByNumber("ÞÓR"), th);

  // Removing the second of two items with one number takes the number out of the map.
  EXPECT_EQ(list.Remove(A1), 1);
  EXPECT_EQ(list.GetItemByNumber("a1"), nullptr);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetItems(0), a1);
  delete A1;  // Remove leaves the item alive; the caller frees it
  EXPECT_EQ(list.Remove(A1), -1);  // no longer held: nothing changes
}

TEST(AbstractList, TotalsFollowAddDeleteAndNotClear) {
  AbstractList list;
  AbstractListItem* first = NewItem("1", 10);
  first->SetQuantity(2);
  first->SetAmount2(1);
  list.Add(first);
  list.Insert(0, NewItem("2", 5.5));
  EXPECT_DOUBLE_EQ(list.Amount(), 15.5);
  EXPECT_DOUBLE_EQ(list.Quantity(), 2);
  EXPECT_DOUBLE_EQ(list.Amount2(), 1);

  list.Delete(1);  // the first one added, now at position 1
  EXPECT_DOUBLE_EQ(list.Amount(), 5.5);
  EXPECT_DOUBLE_EQ(list.Quantity(), 0);
  EXPECT_FALSE(list.ContainsNumber("1"));
  delete first;

  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_DOUBLE_EQ(list.Amount(), 5.5);
  EXPECT_FALSE(list.ContainsNumber("2"));

  list.SetCalcTotal(false);
  list.Add(NewItem("3", 100));
  EXPECT_DOUBLE_EQ(list.Amount(), 5.5);

  EXPECT_THROW(list.Delete(1), zv::Exception);
  EXPECT_THROW(list.Insert(3, nullptr), zv::Exception);
  EXPECT_THROW(list.GetItems(-1), zv::Exception);
}

TEST(AbstractList, EventsSeeTheItemInTheList) {
  AbstractList list;
  std::vector<std::string> seen;
  list.OnAddItem = [&](AbstractListItem* i) { seen.push_back("add " + i->Number()); };
  list.OnDeleteItem = [&](AbstractListItem* i) {
    seen.push_back("delete " + i->Number() + " count " + std::to_string(list.Count()));
  };
  AbstractListItem* x = NewItem("x");
  list.Add(x);
  AbstractListItem* y = NewItem("y");
  list.Add(y);
  list.Delete(0);  // called while x is still in the list
  list.Remove(y);  // called after y left
  EXPECT_EQ(seen, (std::vector<std::string>{"add x", "add y", "delete x count 2", "delete y count 0"}));
  delete x;
  delete y;
}

TEST(AbstractList, SetItemsKeepsTheNumberMapInStep) {
  AbstractList list;
  list.Add(NewItem("A"));
  list.Add(NewItem("B"));
  list.Add(NewItem("a"));
  list.SetItems(0, NewItem("C"));  // the old "A" is freed here
  // The number A now answers with the remaining item of that number, never the freed one.
  ASSERT_NE(list.GetItemByNumber("A"), nullptr);
  EXPECT_EQ(list.GetItemByNumber("A"), list.GetItems(2));
  EXPECT_EQ(list.GetItemByNumber("c"), list.GetItems(0));
  EXPECT_EQ(list.GetItems(0)->Parent(), &list);

  list.SetItems(1, NewItem("D"));
  EXPECT_FALSE(list.ContainsNumber("B"));
  EXPECT_TRUE(list.ContainsNumber("D"));

  list.SetItems(1, list.GetItems(1));  // the same item again: nothing freed
  EXPECT_EQ(list.GetItems(1)->Number(), "D");
}

TEST(AbstractList, LinearFindersTrimAndIgnoreCase) {
  AbstractList list;
  AbstractListItem* a = NewItem("a1");
  a->SetStatus("OPEN");
  a->SetHeadId(4);
  a->SetItemType(2);
  a->SetItemType2(3);
  a->SetDateFrom(0x07E80101);
  a->SetDateTo(0x07E8011F);
  AbstractListItem* b = NewItem("A1");
  b->SetStatus("closed");
  list.Add(b);
  list.Add(a);
  EXPECT_EQ(list.GetItemByNumberAndStatus(" A1 ", "open"), a);
  EXPECT_EQ(list.GetItemByNumberAndStatus("a1", "CLOSED"), b);
  EXPECT_EQ(list.GetItemByStatus("Open "), a);
  EXPECT_EQ(list.GetItemByNumberAndHeadID("A1", 4), a);
  EXPECT_EQ(list.GetItemByNumberAndHeadID("A1", 5), nullptr);
  EXPECT_EQ(list.GetItemByNumberAndType("a1", 2), a);
  EXPECT_EQ(list.GetItemByNumberAndTypeAndType2("a1", 2, 3), a);
  EXPECT_EQ(list.GetItemByNumberAndTypeAndType2("a1", 2, 4), nullptr);
  EXPECT_EQ(list.GetItemByNumberAndDate("a1", 0), b);
  EXPECT_EQ(list.GetItemByNumberAndStatusAndDateFromAndDateTo("A1", "open", 0x07E80101, 0x07E8011F), a);
  EXPECT_EQ(list.GetItemByNumberAndStatusAndDateFromAndDateTo("A1", "open", 0x07E80101, 0), nullptr);
  list.Add(nullptr);  // empty positions are skipped
  EXPECT_EQ(list.GetItemByStatus("none"), nullptr);
}

TEST(AbstractList, SortsByNumberOrDescription) {
  AbstractList list;
  list.Add(NewItem("B", 0, "y", 1));
  list.Add(NewItem("A", 0, "z", 2));
  list.Add(NewItem("A", 0, "y", 3));
  list.Add(NewItem("a", 0, "y", 0));
  list.Add(NewItem("Á", 0, "x", 9));  // Icelandic order: Á after A, before B
  auto order = [&] {
    std::string s;
    for (int i = 0; i < list.Count(); ++i)
      s += list.GetItems(i)->Number() + "/" + list.GetItems(i)->Description() + std::to_string(list.GetItems(i)->RecordId()) + " ";
    return s;
  };
  const AbstractListItem* mapped = list.GetItemByNumber("A");
  list.NumberSort();
  EXPECT_EQ(order(), "a/y0 A/y3 A/z2 Á/x9 B/y1 ");
  EXPECT_EQ(list.GetItemByNumber("A"), mapped);  // sorting leaves the map alone
  list.DescriptionSort();
  EXPECT_EQ(order(), "Á/x9 a/y0 A/y3 B/y1 A/z2 ");
}

TEST(AbstractList, TemporaryItemJoinsOnlyOnCommit) {
  AbstractList list;
  auto owned = std::make_unique<AbstractListItem>();
  owned->SetNumber("T");
  owned->SetAmount(3);
  AbstractListItem* temp = owned.get();
  list.AddTemp(std::move(owned));
  EXPECT_EQ(list.TempAbstractItem(), temp);
  EXPECT_TRUE(temp->IsTemp());
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(list.ContainsNumber("T"));
  EXPECT_DOUBLE_EQ(list.Amount(), 0);

  AbstractListItem other;  // not the list's temporary item
  other.SetIsTemp(true);
  other.SetParent(&list);
  EXPECT_FALSE(other.CommitTempItemToList());
  EXPECT_EQ(list.Count(), 0);

  EXPECT_TRUE(temp->CommitTempItemToList());
  EXPECT_EQ(list.TempAbstractItem(), nullptr);
  EXPECT_FALSE(temp->IsTemp());
  EXPECT_EQ(list.GetItemByNumber("t"), temp);
  EXPECT_DOUBLE_EQ(list.Amount(), 3);
  EXPECT_FALSE(temp->CommitTempItemToList());

  // A second temporary item replaces (and frees) the first; the same one again is kept.
  list.AddTemp(std::make_unique<AbstractListItem>());
  list.AddTemp(std::make_unique<AbstractListItem>());
  AbstractListItem* kept = list.TempAbstractItem();
  list.AddTemp(std::unique_ptr<AbstractListItem>(kept));
  EXPECT_EQ(list.TempAbstractItem(), kept);
}

TEST(AbstractList, AssignCopiesItemsByTheirOwnClassAndKeepsTotals) {
  AbstractList source;
  auto* p = new PayCodeItem;
  p->SetNumber("P1");
  p->SetAmount(7);
  p->Rank = 3;
  p->SetDescription2("not copied");
  p->SetVarible1(std::string("free"));
  p->EnsureMessages().push_back("athugið");
  source.Add(p);
  source.Add(NewItem("P2", 2));
  source.SetCalcTotal(true);
  int added = 0;
  source.OnAddItem = [&](AbstractListItem*) { ++added; };

  AbstractList target;
  target.Add(NewItem("OWN", 100));
  target.AddTemp(std::make_unique<AbstractListItem>());
  AbstractListItem* targetTemp = target.TempAbstractItem();
  target.Assign(source);

  ASSERT_EQ(target.Count(), 3);
  EXPECT_EQ(target.GetItems(0)->Number(), "OWN");  // own items stay in front
  auto* copy = dynamic_cast<PayCodeItem*>(target.GetItems(1));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, p);
  EXPECT_EQ(copy->Rank, 3);
  EXPECT_EQ(copy->Description2(), "");
  EXPECT_EQ(std::any_cast<std::string>(copy->Varible1()), "free");
  ASSERT_NE(copy->Messages(), nullptr);
  EXPECT_EQ(copy->Messages()->at(0), "athugið");
  EXPECT_EQ(copy->Parent(), &target);
  EXPECT_DOUBLE_EQ(target.Amount(), 9);  // the source's totals, not counted twice
  EXPECT_EQ(added, 2);                   // the copied event ran for each copy
  EXPECT_EQ(target.TempAbstractItem(), targetTemp);
  EXPECT_EQ(target.GetItemByNumber("p2"), target.GetItems(2));

  // A list copied from itself copies each item once.
  source.OnAddItem = nullptr;
  source.Assign(source);
  EXPECT_EQ(source.Count(), 4);
}

TEST(AbstractList, ItemAssignLeavesSomeTextsAndKeepsMessagesWithoutSource) {
  AbstractListItem from, to;
  from.SetNumber("N");
  from.SetVoucher("V");
  from.SetComment("C");
  from.SetBankAccount("0101-26-1234");
  to.EnsureMessages().push_back("keep");
  to.SetVoucher("mine");
  to.Assign(from);
  EXPECT_EQ(to.Number(), "N");
  EXPECT_EQ(to.BankAccount(), "0101-26-1234");
  EXPECT_EQ(to.Voucher(), "mine");
  EXPECT_EQ(to.Comment(), "");
  ASSERT_NE(to.Messages(), nullptr);
  EXPECT_EQ(to.Messages()->size(), 1u);
}

TEST(AbstractList, ListThatDoesNotOwnItsItemsLeavesThemAlone) {
  AbstractListItem a, b;
  a.SetNumber("a");
  b.SetNumber("b");
  {
    AbstractList list;
    list.SetClearItems(false);
    list.Add(&a);
    list.Add(&b);
    list.Clear();  // stack items: freeing them would crash the sanitizer build
    list.Add(&a);
    list.SetItems(0, &b);
  }
  EXPECT_EQ(a.Number(), "a");
}

}  // namespace
