// The registry answers the table-file enumeration once the engine's hooks are installed.

#include <gtest/gtest.h>

#include "engine/table_registry.h"
#include "vocabulary/combo_values.h"

namespace zv {
namespace {

TEST(ComboTableFileHook, EnumerationNamesTablesThroughTheRegistry) {
  InstallTableRegistryHooks();
  EXPECT_EQ(GetComboValuesByKey(9999, 8448), "ARCUST");
  EXPECT_EQ(GetComboValuesByKey(9999, 8448, true, false), "ARCUST");
  EXPECT_EQ(GetComboValuesByKey(9999, 0x7FFF), IdTableConsToFileName(0x7FFF));
  EXPECT_EQ(GetComboValuesByKey(9999, 0), "");
}

}  // namespace
}  // namespace zv
