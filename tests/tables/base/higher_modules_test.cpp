// How a lower module reaches a higher one: a table by id through the registry, an operation
// through a hook slot. What is missing says so, naming the operation, and never passes quietly.
#include "tables/base/higher_modules.h"

#include <gtest/gtest.h>

#include "engine/table_ids.h"
#include "foundation/exception.h"
#include "tables/modules.h"

namespace zv {
namespace {

int Twice(int value) { return 2 * value; }

TEST(HigherModules, AnUnfilledSlotSaysWhatIsNotBuilt) {
  THookSlot<int(int)> slot{"Doubling a number"};
  EXPECT_FALSE(slot.Filled());
  try {
    slot(2);
    ADD_FAILURE() << "an unfilled slot answered";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Doubling a number: not built yet");
  }
  slot.Fill(&Twice);
  EXPECT_TRUE(slot.Filled());
  EXPECT_EQ(slot(21), 42);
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
