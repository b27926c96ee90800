// Display names of the record kinds an attribute can be linked to.

#include "vocabulary/attribute_link_tables.h"

#include <gtest/gtest.h>

#include "foundation/user_texts.h"

namespace zv {
namespace {

// The lookup matches an id exactly: 8449, next to the known 8448, and its negative -8448 give an
// empty name, just as 0 does.
TEST(AttributeLinkTables, NameOfEachViewId) {
  struct Case {
    int32_t ViewId;
    const char* Name;
  };
  const Case cases[] = {
      {8448, "Skuldunautar"}, {8704, "Lánardrottnar"}, {9216, "Birgðir"},   {10250, "Starfsmenn"},
      {10251, "Sölumenn"},    {10496, "Félagar"},      {11264, "Viðskiptamenn"},
      {0, ""},                {8449, ""},              {-8448, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(GetTableName(c.ViewId), c.Name) << c.ViewId;
}

TEST(AttributeLinkTables, NamesAreFormattedWithTheirTextNumbers) {
  std::vector<int> numbers;
  OnzvFormatString = [&](std::string_view source, const std::vector<FormatArg>&, int number) {
    numbers.push_back(number);
    return std::string(source);
  };
  GetTableName(8448);
  GetTableName(9216);
  GetTableName(11264);
  OnzvFormatString = nullptr;
  // One number per lookup, in call order; they do not follow the ids, as 8448 has 3021357 and
  // 11264 has 3021356.
  EXPECT_EQ(numbers, (std::vector<int>{3021357, 3021633, 3021356}));
}

TEST(AttributeLinkTables, ListInChoiceOrder) {
  std::unique_ptr<TableNameList> list;
  GetTableNames(list);  // an empty reference gets a new list
  ASSERT_NE(list, nullptr);
  const TableNameList expected = {{"Viðskiptamenn", 11264}, {"Skuldunautar", 8448},
                                  {"Starfsmenn", 10250},    {"Lánardrottnar", 8704},
                                  {"Félagar", 10496},       {"Birgðir", 9216},
                                  {"Sölumenn", 10251}};
  ASSERT_EQ(list->size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ((*list)[i].Name, expected[i].Name);
    EXPECT_EQ((*list)[i].ViewId, expected[i].ViewId);
  }

  // An existing list is cleared first and kept.
  TableNameList* same = list.get();
  // The stale entry makes eight. Refilling without clearing would give fifteen, which the size
  // check catches; the front entry would still look right.
  list->push_back({"stale", 1});
  GetTableNames(list);
  EXPECT_EQ(list.get(), same);
  EXPECT_EQ(list->size(), expected.size());
  EXPECT_EQ(list->front().Name, "Viðskiptamenn");
}

}  // namespace
}  // namespace zv
