/*
 * Checks that items joined with a separator split back into the same list, even when they hold
 * separators or backslashes.
 */
#include "foundation/separated_items.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(SeparatedItems, ItemsHoldingTheSeparatorComeBackWhole) {
  const std::vector<std::vector<std::string>> cases = {
      {"a", "b", "c"},
      {"Verk\tstjóri", "1", "", "C:\\skjöl\\", "\\", "\t", "\\\t"},
      {""},
      {},
  };
  for (const auto& items : cases) {
    const std::string text = JoinEscapedItems(items, '\t');
    EXPECT_EQ(SplitEscapedItems(text, '\t'), items) << text;
  }
  // The last item is closed by a separator too, which tells a list of one empty item from an empty
  // list.
  EXPECT_EQ(JoinEscapedItems({"a", "b"}, '\t'), "a\tb\t");
  EXPECT_EQ(SplitEscapedItems("a;b", ';'), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace zv
