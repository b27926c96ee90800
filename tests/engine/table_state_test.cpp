// The guard of a table's temporary state: everything changed through it is given back, last
// first, on a normal end and when an error leaves the scope; KeepChanges keeps the changes.
#include "engine/table_state.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/engine/zv_table_fixture.h"

namespace zv::testing {
namespace {

using V = std::vector<Variant>;

class TableStateTest : public TableTest {};

TEST_F(TableStateTest, GivesBackIndexRangeFieldAndSwitchesOnEveryWayOut) {
  TzvTable& t = OpenTable();
  AddLine(t, 1, 10, "a", 1);
  AddLine(t, 2, 20, "b", 2);
  t.SetIndexNumber(2);
  TzvField& amount = F(t, "Amount");
  for (bool fails : {false, true}) {
    bool flag = false;
    int counter = 7;
    auto work = [&] {
      TzvTableState state(t);
      state.Index(1).Range(V{10}, V{10}).FieldActive(amount, false).Switch(flag, true).Switch(counter, 0);
      EXPECT_EQ(t.IndexNumber(), 1);
      EXPECT_EQ(t.GetRealRecordCount(), 1);
      EXPECT_FALSE(amount.Active());
      if (fails) throw std::runtime_error("planted");
    };
    if (fails)
      EXPECT_THROW(work(), std::runtime_error);
    else
      work();
    EXPECT_EQ(t.IndexNumber(), 2) << fails;
    EXPECT_FALSE(t.RangeStartActive()) << fails;
    EXPECT_EQ(t.GetRealRecordCount(), 2) << fails;
    EXPECT_TRUE(amount.Active()) << fails;
    EXPECT_FALSE(flag) << fails;
    EXPECT_EQ(counter, 7) << fails;
  }
}

TEST_F(TableStateTest, GivesBackLastFirstAndKeepsOnRequest) {
  std::string order;
  {
    TzvTableState state;
    state.OnExit([&] { order += "1"; }).OnExit([&] { order += "2"; });
  }
  EXPECT_EQ(order, "21");
  int value = 1;
  {
    TzvTableState state;
    state.Switch(value, 2);
    state.KeepChanges();
  }
  EXPECT_EQ(value, 2);
}

TEST_F(TableStateTest, AnErrorOfGivingBackNeverHidesTheWorksOwn) {
  // On a normal end the error of giving back is raised; while the work's own error leaves the
  // scope, that one stands and every other step is still given back.
  auto givingBackFails = [] {
    TzvTableState state;
    state.OnExit([] { throw std::logic_error("giving back"); });
  };
  EXPECT_THROW(givingBackFails(), std::logic_error);
  bool restored = false;
  try {
    TzvTableState state;
    state.Switch(restored, false);
    restored = true;
    state.OnExit([] { throw std::logic_error("giving back"); });
    throw std::runtime_error("work");
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "work");
  }
  EXPECT_FALSE(restored);
}

}  // namespace
}  // namespace zv::testing
