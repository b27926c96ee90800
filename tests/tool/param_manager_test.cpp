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

// What reaches the door is kept as given: an empty argument, a NUL, a huge value, letters beyond
// a-z; keys fold the letters of the Icelandic alphabet, so a key repeated in another case of
// them is a duplicate too.
TEST(ToolParamManager, ValuesAtTheDoorAreKeptAndIcelandicKeysFold) {
  const std::string nul("12\0" "34", 5);
  const std::string huge(1 << 20, '7');
  TParamManager p({"-Company", "", "-SSNumber", nul, "-Account", huge, "-Þýðing", "Łódź ÆÐ",
                   "--To", "x", "-From=1", "-Group", "-", "-Code"});
  struct Case {
    const char* Key;
    bool Present;
    std::string Value;
  };
  const Case cases[] = {
      {"company", true, ""},       {"ssnumber", true, nul},   {"account", true, huge},
      {"ÞÝÐING", true, "Łódź ÆÐ"}, {"þýðing", true, "Łódź ÆÐ"}, {"-to", true, "x"},
      {"to", false, ""},           {"from=1", true, ""},      {"from", false, ""},
      {"group", true, ""},         {"code", true, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(p.ContainsKey(c.Key), c.Present) << c.Key;
    EXPECT_EQ(p.GetValue(c.Key), c.Value) << c.Key;
  }
  EXPECT_THROW(TParamManager({"-Þýðing", "1", "-þÝÐING", "2"}), Exception);
}

}  // namespace
}  // namespace zv
