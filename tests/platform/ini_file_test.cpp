#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <system_error>

#include "tests/platform/temp_folder.h"

namespace zv {
namespace {

using testing::TempFolder;

TEST(IniFile, ReadsByPrivateProfileRules) {
  TempFolder dir;
  dir.Write("setup.ini",
            "; comment=not a key\n"
            "[DataPaths]\n"
            "  Default =  C:\\Data\\  \n"
            "TERM1=D:\\T1\\\n"
            "term1=second wins nothing\n"
            "Empty=\n"
            "[Other]\n"
            "Default=other\n"
            "[DATAPATHS]\n"
            "Default=from the duplicate section\n"
            "Late=only in the duplicate\n"
            "[Þjónn]\n"
            "Ás=Íslenska\n");
  IniFile ini(dir / "setup.ini");
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"datapaths", "DEFAULT", "C:\\Data\\"},           // names without regard to case, trimmed
      {"DATAPATHS", "Term1", "D:\\T1\\"},               // first key of a name wins
      {"DATAPATHS", "Late", "<none>"},                  // the duplicate section is never read
      {"DATAPATHS", "Empty", ""},                       // an empty value is not the default
      {"Other", "default", "other"},
      {"Missing", "Default", "<none>"},
      {"þJÓNN", "ás", "Íslenska"},                      // Icelandic letters fold too
      {"DATAPATHS", "; comment", "<none>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<none>"), c.expected) << c.section << "/" << c.key;
  }
  EXPECT_TRUE(ini.SectionExists("other"));
  EXPECT_FALSE(ini.ValueExists("other", "late"));
}

TEST(IniFile, WritesInPlaceAndKeepsEveryOtherLine) {
  TempFolder dir;
  dir.Write("a.ini",
            "[One]\r\n"
            "Key = old\r\n"
            "Other=x\r\n"
            "\r\n"
            "[Two]\r\n"
            "Z=1\r\n"
            "[ONE]\r\n"
            "Key=duplicate\r\n");
  IniFile ini(dir / "a.ini");
  ini.WriteString("one", "KEY", "new");         // in place, the file's spelling of the key kept
  ini.WriteString("ONE", "Added", "a");         // after the section's last entry, before the blank
  ini.WriteString("Three", "Default", "t");     // a new section at the end
  EXPECT_EQ(dir.Read("a.ini"),
            "[One]\r\n"
            "Key = new\r\n"
            "Other=x\r\n"
            "Added=a\r\n"
            "\r\n"
            "[Two]\r\n"
            "Z=1\r\n"
            "[ONE]\r\n"
            "Key=duplicate\r\n"
            "[Three]\r\n"
            "Default=t\r\n");
  IniFile again(dir / "a.ini");
  EXPECT_EQ(again.ReadString("one", "key", ""), "new");
  EXPECT_EQ(again.ReadString("three", "default", ""), "t");
}

TEST(IniFile, CreatesMissingFileAndFindsNameInAnyCase) {
  TempFolder dir;
  {
    IniFile ini(dir / "New.ini");
    EXPECT_EQ(ini.ReadString("S", "K", "d"), "d");
    ini.WriteString("S", "K", "v");
  }
  EXPECT_EQ(dir.Read("New.ini"), "[S]\nK=v\n");
  IniFile byOtherCase(dir.Path() + "\\NEW.INI");  // backslash and other case find the same file
  EXPECT_EQ(byOtherCase.ReadString("s", "k", ""), "v");
  byOtherCase.WriteString("s", "k", "w");
  EXPECT_EQ(dir.Read("New.ini"), "[S]\nK=w\n");
}

TEST(IniFile, AByteOrderMarkIsSkippedAndKept) {
  TempFolder dir;
  dir.Write("bom.ini", "\xEF\xBB\xBF[DATAPATHS]\r\nDEFAULT=/gogn/\r\n");
  IniFile ini(dir / "bom.ini");
  EXPECT_TRUE(ini.SectionExists("DataPaths"));
  EXPECT_EQ(ini.ReadString("DATAPATHS", "Default", "<none>"), "/gogn/");
  ini.WriteString("DATAPATHS", "Default", "/annad/");
  EXPECT_EQ(dir.Read("bom.ini"), "\xEF\xBB\xBF[DATAPATHS]\r\nDEFAULT=/annad/\r\n");
  // Further in, the bytes are the line's own text.
  dir.Write("inner.ini", "[A]\n\xEF\xBB\xBF[B]\nK=v\n");
  EXPECT_FALSE(IniFile(dir / "inner.ini").SectionExists("B"));
}

TEST(IniFile, RefusesWritesThatWouldBreakTheFile) {
  TempFolder dir;
  IniFile ini(dir / "b.ini");
  EXPECT_THROW(ini.WriteString("S", "K", "v\n[Injected]"), std::invalid_argument);
  EXPECT_THROW(ini.WriteString("S]x", "K", "v"), std::invalid_argument);
  EXPECT_THROW(ini.WriteString("S", "K=1", "v"), std::invalid_argument);
  IniFile unwritable(dir / "no-such-folder/c.ini");
  EXPECT_THROW(unwritable.WriteString("S", "K", "v"), std::system_error);
}

}  // namespace
}  // namespace zv
