#include "tool/param_manager.h"

#include <gtest/gtest.h>

#include "foundation/exception.h"

namespace zv {
namespace {

TEST(ToolParamManager, KeysValuesAndFreeWords) {
  TParamManager p({"free", "-Changes", "12", "-DueDate", "-Modified", "-From", "-5", "-", "x",
                   "-Company", "Vh Ehf"});
  struct Case {
    const char* Key;
    bool Present;
    const char* Value;
  };
  const Case cases[] = {
      {"changes", true, "12"}, {"CHANGES", true, "12"}, {"duedate", true, ""},
      {"Modified", true, ""},  {"from", true, ""},      {"5", true, ""},
      {"company", true, "Vh Ehf"}, {"free", false, ""}, {"x", false, ""},
      {"", false, ""},         {"help", false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(p.ContainsKey(c.Key), c.Present) << c.Key;
    EXPECT_EQ(p.GetValue(c.Key), c.Value) << c.Key;
  }
}

TEST(ToolParamManager, LoneKeyHasEmptyValueAndDuplicatesFail) {
  EXPECT_EQ(TParamManager({"-changes"}).GetValue("Changes"), "");
  try {
    TParamManager p({"-Company", "A", "-company", "B"});
    FAIL() << "a key given twice must fail";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Duplicates not allowed");
  }
}

}  // namespace
}  // namespace zv
