// Finds, nearest reads and ranges of TzvTable at the edges of a key: an empty key, a key longer
// than its field, the last record, a range whose ends are equal or reversed; and counts after
// filter changes.
#include <gtest/gtest.h>

#include <limits>

#include "engine/db_error.h"
#include "tests/engine/zv_table_fixture.h"

namespace zv::testing {
namespace {

using V = std::vector<Variant>;

class KeyEdgeTest : public TableTest {
protected:
  // Lines 1-4 under heads 10, 20, 20, 30 with names "", "Anna", "Þóra", a name of the field's
  // full 20 characters.
  TzvTable& Filled() {
    TzvTable& t = OpenTable();
    AddLine(t, 1, 10, "", 1);
    AddLine(t, 2, 20, "Anna", 2);
    AddLine(t, 3, 20, "Þóra", 3);
    AddLine(t, 4, 30, kFull, 4);
    return t;
  }
  static constexpr const char* kFull = "Ábcdefghijklmnopqrsð";  // 20 characters, 22 bytes
};

TEST_F(KeyEdgeTest, FindsOnANameKey) {
  TzvTable& t = Filled();
  t.SetIndexNumber(2);
  struct Case {
    std::string name;
    bool found;
    int id;
    bool located = found;  // Locate compares the whole text with the field's
  };
  const Case cases[] = {
      {"", true, 1},
      {"anna", true, 2},  // the key ignores case
      {"ÞÓRA", true, 3},
      {kFull, true, 4},
      // A name longer than its field is refused when stored, so no record holds it: sought, it
      // finds nothing (cut to the field, it found the record of its first letters).
      {std::string(kFull) + "x", false, 0},
      {std::string(kFull) + "xyzxyz", false, 0},
      // No record holds a letter the code page cannot (nor a "?" for it).
      {"Anną", false, 0},
      {"Ann", false, 0},
      {std::string("Anna\0x", 6), false, 0},
      {"", true, 1},  // after a value that did not fit its field
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(t.Findkey(V{c.name}), c.found);
    EXPECT_EQ(F(t, "RecordId").AsInteger(), c.id) << "a miss shows a record of nothing";
    EXPECT_EQ(t.Locate("Name", V{c.name}), c.located);
  }
  // The same through key values set one by one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.SetKeyValue(0, Variant(c.name), true);
    EXPECT_EQ(t.FindkeyValue(), c.found);
  }
}

// A number an integer key cannot hold finds no record: past 32 bits it is no record's (kept by its
// low bits it found record 1 or 2), nor is a fraction or a number that is no number; a nearest read
// and a range take it at the end of the key's range.
TEST_F(KeyEdgeTest, ANumberTheKeyCannotHoldFindsNothing) {
  TzvTable& t = Filled();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Variant> misses = {Variant(int64_t{4294967297}), Variant(int64_t{4294967298}),
                                       Variant(int64_t{-4294967295}), Variant(1.7), Variant(2.5)};
  for (const Variant& v : misses) {
    SCOPED_TRACE(v.ToString());
    EXPECT_FALSE(t.Findkey(V{v}));
    EXPECT_FALSE(t.Locate("RecordId", V{v}));
    t.SetKeyValue(0, v, true);
    EXPECT_FALSE(t.FindkeyValue());
  }
  EXPECT_FALSE(t.Locate("RecordId", V{Variant(nan)}));
  EXPECT_FALSE(t.Locate("HeadId", V{Variant(nan)}));
  EXPECT_TRUE(t.Findkey(V{Variant(2.0)}));
  EXPECT_EQ(F(t, "RecordId").AsInteger(), 2);
  EXPECT_TRUE(t.Locate("RecordId", V{Variant(int64_t{3})}));
  EXPECT_EQ(F(t, "RecordId").AsInteger(), 3);
  t.FindNearest(V{Variant(int64_t{4294967297})}, false);
  EXPECT_EQ(F(t, "RecordId").AsInteger(), 4);
  t.SetRange(V{Variant(int64_t{-4294967295})}, V{Variant(int64_t{4294967297})});
  t.First();
  EXPECT_EQ(IdsToEnd(t), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(KeyEdgeTest, NearestReadsAtTheLastRecord) {
  TzvTable& t = Filled();
  t.FindNearest(V{99}, false);
  EXPECT_EQ(F(t, "RecordId").AsInteger(), 4);
  t.Next();
  EXPECT_TRUE(t.Eof());
  t.FindNearest(V{4}, true);
  EXPECT_EQ(F(t, "RecordId").AsInteger(), 4);
  t.Next();
  EXPECT_TRUE(t.Eof());
}

TEST_F(KeyEdgeTest, RangesWithEqualAndReversedEnds) {
  TzvTable& t = Filled();
  t.SetIndexNumber(1);
  struct Case {
    V start, end;
    std::vector<int> ids;
  };
  const std::vector<Case> cases = {
      {V{30}, V{30}, {4}},  // the last record alone
      {V{10}, V{10}, {1}},  // the first alone
      {V{20}, V{20}, {2, 3}},
      {V{30}, V{10}, {}},  // reversed
      {V{20, "Þóra"}, V{20, "Anna"}, {}},
      {V{31}, V{99}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.ids));
    t.SetRange(c.start, c.end);
    t.First();
    EXPECT_EQ(IdsToEnd(t), c.ids);
    t.Last();
    std::vector<int> back(c.ids.rbegin(), c.ids.rend());
    EXPECT_EQ(IdsToStart(t), back);
    EXPECT_EQ(t.GetRealRecordCount(), static_cast<int>(c.ids.size()));
  }
}

TEST_F(KeyEdgeTest, CountsFollowFilterChangesWithoutARefresh) {
  TzvTable& t = Filled();
  t.Filter(&F(t, "Amount"), 2.0, _GeEq, false);
  t.SetFiltered(true);
  EXPECT_EQ(t.RecordCount(), 3);
  t.ChangeFilterValue(0, Variant(4.0));
  EXPECT_EQ(t.RecordCount(), 1);
  t.SetFiltered(false);
  EXPECT_EQ(t.RecordCount(), 4);
  t.ClearFilter();
  t.SetFilterText("(Amount < 3)");
  t.SetFiltered(true);
  EXPECT_EQ(t.RecordCount(), 2);
  t.SetFilterText("(Amount < 2)");
  EXPECT_EQ(t.RecordCount(), 1);
}

// A condition on a name longer than its field compares the whole name, which no record holds (it
// lies just above the full name kept); one holding a NUL matches no record.
TEST_F(KeyEdgeTest, AConditionOnAValueLongerThanItsField) {
  TzvTable& t = Filled();
  struct Case {
    std::string name;
    TCompareType compare;
    int count;
  };
  const Case cases[] = {
      {kFull, _Eq, 1},
      {std::string(kFull) + "x", _Eq, 0},
      {std::string(kFull) + "x", _NotEq, 4},
      {std::string(kFull) + "x", _GeEq, 1},  // Þóra
      {std::string(kFull) + "x", _Gr, 1},
      {std::string(kFull) + "x", _Less, 3},  // "", Anna and the full name
      {std::string(kFull) + "x", _LeEq, 3},
      {std::string("Anna\0x", 6), _Eq, 0},  // no stored text holds a NUL
      {std::string("Anna\0x", 6), _NotEq, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.ClearFilter();
    t.Filter(&F(t, "Name"), Variant(c.name), c.compare, false);
    t.SetFiltered(true);
    EXPECT_EQ(t.RecordCount(), c.count);
  }
}

// Another user deletes the record a screen shows: refreshing finds it lost and moves on.
TEST_F(KeyEdgeTest, TheRecordOnScreenDeletedByAnotherUser) {
  TzvTable& t = Filled();
  t.First();
  t.Next();  // on 2
  TzvTable& other = OpenTable();
  ASSERT_TRUE(other.Findkey(V{2}));
  other.Delete();
  EXPECT_TRUE(t.RefreshPosIfRecordLost(false));
  EXPECT_EQ(F(t, "RecordId").AsInteger(), 3);
  EXPECT_FALSE(t.RefreshPosIfRecordLost(false));
  // The last record deleted under it: the table ends on the record before.
  t.Last();
  ASSERT_TRUE(other.Findkey(V{4}));
  other.Delete();
  EXPECT_TRUE(t.RefreshPosIfRecordLost(false));
  EXPECT_EQ(F(t, "RecordId").AsInteger(), 3);
  EXPECT_EQ(t.GetRealRecordCount(), 3 - 1);
}

}  // namespace
}  // namespace zv::testing
