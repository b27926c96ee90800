// How a lower module reaches a higher one: a table by id through the registry, an operation
// through a hook slot. What is missing says so, naming the operation, and never passes quietly.
#include "tables/base/higher_modules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/table_ids.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "tables/modules.h"
#include "tables/so/so_head.h"
#include "tables/so/so_ports.h"

namespace zv {
namespace {

int Twice(int value) { return 2 * value; }

TEST(HigherModules, AnUnfilledSlotSaysWhatIsNotBuilt) {
  THookSlot<int(int)> slot{"Doubling a number"};
  EXPECT_FALSE(slot.Holds());
  try {
    slot(2);
    ADD_FAILURE() << "an unfilled slot answered";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Doubling a number: not built yet");
  }
  slot.Fill(&Twice);
  EXPECT_TRUE(slot.Holds());
  EXPECT_EQ(slot(21), 42);
}

// The program's start-up (the test main's) filled every port and closed filling: a module that
// tries to fill one later is refused in words, and a test's stand-in goes back when it ends.
TEST(HigherModules, StartUpFilledEveryPortAndClosedFilling) {
  EXPECT_TRUE(PortFillingClosed());
  EXPECT_EQ(EmptyPortSlots(), std::vector<std::string>{});
  try {
    gSOReleaseBookingSaleLines.Fill([](TzvDefaultDatabase&, int32_t) {});
    ADD_FAILURE() << "a port was filled again after start-up";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message.find("eftir ræsingu"), std::string::npos) << e.Message;
  }
  int calls = 0;
  static int* seen = nullptr;
  seen = &calls;
  {
    const TPortOverride standIn(gSOReleaseBookingSaleLines, [](TzvDefaultDatabase&, int32_t) { ++*seen; });
    TzvDefaultDatabase db;
    gSOReleaseBookingSaleLines(db, 7);
  }
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(gSOReleaseBookingSaleLines.Holds());
}

// Modules add their rows in the order they start; a rule that stops at the first row found must
// still meet them in the order the rows give.
TEST(HigherModules, RowsAddedByModulesKeepTheirOrderAndNoneSaysNotBuilt) {
  struct Row {
    int Order;
    char Name;
  };
  THigherRows<Row> rows{"The rows of a test"};
  try {
    rows.Rows();
    ADD_FAILURE() << "an empty list answered";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "The rows of a test: not built yet");
  }
  const Row lower[] = {{3, 'c'}, {1, 'a'}};
  const Row higher[] = {{4, 'd'}, {2, 'b'}, {3, 'C'}};
  rows.Add(lower);
  rows.Add(higher);
  std::string names;
  for (const Row& r : rows.Rows()) names += r.Name;
  EXPECT_EQ(names, "abcCd");
}

TEST(HigherModules, ATableByIdComesFromTheRegistryOrSaysItIsNotBuilt) {
  // The membership's posted payment heads are registered with every declared layout.
  RegisterDataLayerTableClasses();
  EXPECT_NE(HigherTableClass(IDTABLEMEPOSTEDPAYMENTHEAD, "Posted payment heads"), nullptr);
  try {
    HigherTableClass(-12345, "A table of no module");
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "A table of no module: not built yet");
  }
}

}  // namespace
}  // namespace zv
