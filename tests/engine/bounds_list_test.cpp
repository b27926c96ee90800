#include "engine/bounds_list.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/exception.h"
#include "foundation/packed_dates.h"

namespace zv {
namespace {

bool Inside(const char* selection, int32_t type, const char* value) {
  TItemBoundsList list;
  MakeItemsBoundsList(list, selection, type, false, 0);
  return ItemInsideBounds(std::string_view(value), &list);
}

TEST(BoundsList, TextAndIntegerSelections) {
  struct Case {
    const char* selection;
    int32_t type;
    const char* value;
    bool inside;
  };
  const Case cases[] = {
      {"", 1020, "x", true},        {"B..D", 1020, "C", true},     {"B..D", 1020, "d", true},
      {"B..D", 1020, "E", false},   {"B..", 1020, "ZZZ", true},    {"AB*", 1020, "ABC", true},
      {"AB*", 1020, "ab", true},    {"AB*", 1020, "AC", false},    {"!X", 1020, "x", false},
      {"!X", 1020, "Y", true},      {"A..C,!B", 1020, "A", true},  {"A..C,!B", 1020, "C", true},
      {"A..C,!B", 1020, "B", false}, {"A?C", 1020, "ABC", true},   {"!A?C", 1020, "AXC", false},
      {"10..20,!15", 1000, "10", true}, {"10..20,!15", 1000, "14", true},
      {"10..20,!15", 1000, "20", true}, {"10..20,!15", 1000, "15", false},
      {"10..20,!15", 1000, "21", false}, {"..5", 1000, "-100", true}, {"..5", 1000, "6", false},
      {"1,,2", 1000, "99", true},   {"1,", 1000, "1", true},       {"1,", 1000, "2", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Inside(c.selection, c.type, c.value), c.inside) << c.selection << " / " << c.value;
}

TEST(BoundsList, ParseErrorsAndOrder) {
  TItemBoundsList list;
  EXPECT_THROW(MakeItemsBoundsList(list, "1..x", 1000, false, 0), EConvertError);
  MakeItemsBoundsList(list, "!170,250,100..199", 1000, false, 0);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->IntFrom, 100);
  EXPECT_EQ(list[0]->IntTo, 199);
  EXPECT_EQ(list[1]->IntFrom, 250);
  EXPECT_TRUE(list[2]->SkipItem);
  EXPECT_EQ(SortItemsList(*list[2], *list[0]), 1);
  EXPECT_EQ(SortItemsList(*list[0], *list[1]), -1);
  EXPECT_THROW(ItemInsideBounds(std::string_view("x"), &list), EConvertError);

  // A new text empties the old items first.
  MakeItemsBoundsList(list, "5", 1000, false, 0);
  EXPECT_EQ(list.size(), 1u);
  ClearItemsBoundsList(&list);
  EXPECT_TRUE(list.empty());
  ClearItemsBoundsList(nullptr);
  EXPECT_TRUE(ItemInsideBounds(std::string_view("x"), nullptr));

  auto owned = std::make_unique<TItemBoundsList>();
  MakeItemsBoundsList(*owned, "a", 1020, false, 0);
  FreeItemsBoundsList(owned);
  EXPECT_EQ(owned, nullptr);
  FreeItemsBoundsList(owned);
}

TEST(BoundsList, RightJustifiedTextBounds) {
  TItemBoundsList list;
  MakeItemsBoundsList(list, "12..345", 1020, true, 6);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->StrFrom, "    12");
  EXPECT_EQ(list[0]->StrTo, "   345");
  EXPECT_TRUE(ItemInsideBounds(std::string_view("   100"), &list));
  MakeItemsBoundsList(list, "7*", 1020, false, 0);
  EXPECT_EQ(list[0]->StrTo, std::string("7") + kBoundsHighValue);
  EXPECT_TRUE(list[0]->LastIsWildchar);
}

TEST(BoundsList, DateSelections) {
  TItemBoundsList list;
  MakeItemsBoundsList(list, "1.2.2024..29.2.2024,!15.2.2024", 1022, false, 0);
  auto inside = [&](uint32_t date) {
    int32_t v = static_cast<int32_t>(date);
    return ItemInsideBounds(static_cast<const void*>(&v), &list);
  };
  EXPECT_TRUE(inside(PackDate(2024, 2, 1)));
  EXPECT_TRUE(inside(PackDate(2024, 2, 29)));
  EXPECT_FALSE(inside(PackDate(2024, 2, 15)));
  EXPECT_FALSE(inside(PackDate(2024, 3, 1)));
  // A bound that is no date becomes 0, below every real date.
  MakeItemsBoundsList(list, "40.13.2000..1.1.2000", 1046, false, 0);
  EXPECT_EQ(list[0]->IntFrom, 0);
  EXPECT_TRUE(inside(PackDate(1999, 5, 5)));
  // Other data types parse as dates but never match.
  MakeItemsBoundsList(list, "1.1.2000", 1011, false, 0);
  EXPECT_FALSE(inside(PackDate(2000, 1, 1)));
}

}  // namespace
}  // namespace zv
