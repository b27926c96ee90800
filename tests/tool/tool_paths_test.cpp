/*
 * Checks the text rules for the tool's folder settings and the layout of its help. Each path
 * function is fed literal strings and compared with the exact answer, so a change in trimming,
 * letter case or length shows up here; the help lines are checked by position, so adding an action
 * or option moves the indexes.
 */
#include "tool/tool_paths.h"

#include <gtest/gtest.h>

#include "tool/help.h"

namespace zv {
namespace {

TEST(ToolPaths, PlaceholderDefaultSuffixAndSeparators) {
  // The placeholder is found in any case and as often as it occurs, and it needs its closing
  // percent sign: without one the text comes back unchanged.
  EXPECT_EQ(ExpandDefaultPath("%DEFAULTPATH%DATA", "/opt/zv/"), "/opt/zv/DATA");
  EXPECT_EQ(ExpandDefaultPath("%defaultPath%a;%DEFAULTPATH%", "/x/"), "/x/a;/x/");
  EXPECT_EQ(ExpandDefaultPath("%DEFAULTPATH", "/x/"), "%DEFAULTPATH");

  struct Case {
    const char* Path;
    bool EndsInDefault;
  };
  // One trailing separator of either kind is skipped, two are not, and the test looks at the
  // ending only, so "mydefault" counts too.
  const Case cases[] = {{"/a/ViewIni\\", false}, {"/a/default\\", true}, {"/a/Default/", true},
                        {"C:\\zv\\DEFAULT", true}, {"/a/Default\\\\", false}, {"", false},
                        {"/a/mydefault", true}};
  for (const Case& c : cases) EXPECT_EQ(EndsInDefault(c.Path), c.EndsInDefault) << c.Path;

  EXPECT_EQ(ViewFolderWithSeparator("  /a/ViewIni  "), "/a/ViewIni\\");
  EXPECT_EQ(ViewFolderWithSeparator("/a/ViewIni/"), "/a/ViewIni\\");
  EXPECT_EQ(ViewFolderWithSeparator("C:\\zv\\"), "C:\\zv\\");
  EXPECT_EQ(ViewFolderWithSeparator("   "), "");
  // The result is cut to 255 characters.
  EXPECT_EQ(ViewFolderWithSeparator(std::string(300, 'a')).size(), 255u);
}

TEST(ToolHelp, LinesAndColumns) {
  std::vector<std::string> lines = HelpLines();
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[0], "Assistance");
  EXPECT_EQ(lines[1], "   -Help          Display Help System");
  EXPECT_EQ(lines[2], std::string(56, '-'));
  EXPECT_EQ(lines[3], "Actions");
  EXPECT_EQ(lines[4], "   -DueDate                Correct Invalid DueDate Values");
  EXPECT_EQ(lines[10], "   -VendorInvoiceDelete    Delete invoices -From \"20.12.2018 14:00\" -To "
                       "\"20.12.2018 18:00\"");
  EXPECT_EQ(lines[12], "   -Export                 Export Data");
  EXPECT_EQ(lines[13], std::string(56, '-'));
  EXPECT_EQ(lines[14], "Options");
  EXPECT_EQ(lines[19], "   -Company ID    Select single company, default all");
  // The text starts in column 28 on the action lines and column 19 on the option lines.
  for (int i = 4; i <= 12; ++i) EXPECT_TRUE(lines[i][26] == ' ' && lines[i][27] != ' ') << lines[i];
  for (int i = 15; i <= 19; ++i) EXPECT_TRUE(lines[i][17] == ' ' && lines[i][18] != ' ') << lines[i];
}

}  // namespace
}  // namespace zv
