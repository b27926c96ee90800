/*
 * Checks the user texts, the hooks that can replace them, the saving of text to files and the
 * decoding of streams. A format that does not fit its arguments yields an "E:" form with the
 * text's number and also leaves a line in LNGErrors.log, which the tests read back with ReadFile.
 * Strings are UTF-8 in memory and Windows-1252 on disk, so expected file contents hold single
 * bytes such as \xF6 for ö.
 */
#include "foundation/user_texts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "foundation/date_time.h"
#include "foundation/exception.h"

namespace zv {
namespace {

// Binary mode shows the line ends as they were written. A missing file reads as an empty string,
// so the checks that something was not logged also hold when there is no log.
std::string ReadFile(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

class UserTexts : public ::testing::Test {
protected:
  void SetUp() override { std::remove(LogName().c_str()); }
  // The hooks are global variables; one left set would change the texts of the tests that follow.
  void TearDown() override {
    OnzvFormatString = nullptr;
    OnLNG_GetViewCaption = nullptr;
    OnLNG_GetComboValuesByKey = nullptr;
    std::remove(LogName().c_str());
  }
  static std::string LogName() { return ProgramFolder() + "LNGErrors.log"; }
};

TEST_F(UserTexts, FormatsOrGivesTheFailureFormAndLogsIt) {
  EXPECT_EQ(notexistsText("Vara", "X1"), "Vara \"X1\" er ekki til.");
  EXPECT_EQ(TransactionExistsText("Lykill", "7"), "Lykill númer 7 á hreyfingar eða tengdur við skrár.");
  // Other test processes share the program folder's log: look only for this test's own lines.
  EXPECT_EQ(ReadFile(LogName()).find("X1"), std::string::npos);

  ScopedClock clock(EncodeDateTime(2024, 12, 24, 13, 5, 9, 0), 60);  // local time must not be used
  // Two placeholders but one argument. The source is given back unformatted between quotes, and
  // its own quotes are not escaped.
  EXPECT_EQ(zvFormatString("%s \"%s\" er ekki til.", {"Vara"}, 3018191), "E:3018191 \"%s \"%s\" er ekki til.\"");
  EXPECT_EQ(zvFormatString("%d", {}, 3018191), "E:3018191 \"%d\"");
  // The log is in Windows-1252, one line per failure, stamped with the universal date and time.
  const std::string log = ReadFile(LogName());
  EXPECT_NE(log.find("24.12.2024 13:05:09   E:3018191 \"%s \"%s\" er ekki til.\"\n"), std::string::npos) << log;
  EXPECT_NE(log.find("24.12.2024 13:05:09   E:3018191 \"%d\"\n"), std::string::npos) << log;
  size_t stamped = 0;
  for (size_t at = log.find("24.12.2024"); at != std::string::npos; at = log.find("24.12.2024", at + 1)) ++stamped;
  // One line per failure and no more; the date set by the clock marks the lines of this test.
  EXPECT_EQ(stamped, 2u) << log;
}

TEST_F(UserTexts, TranslateNeverFailsAndNeverLogs) {
  EXPECT_EQ(LNG_Translate("Nei við %s", {"öllu"}), "Nei við öllu");
  // All or nothing: the argument would fit %d, but the unknown %q makes the whole source come back
  // untouched.
  EXPECT_EQ(LNG_Translate("%d %q", {1}), "%d %q");
  const std::string log = ReadFile(LogName());
  EXPECT_EQ(log.find("Nei við"), std::string::npos) << log;
  EXPECT_EQ(log.find("%q"), std::string::npos) << log;
}

TEST_F(UserTexts, HooksTakeOver) {
  OnzvFormatString = [](std::string_view src, const std::vector<FormatArg>& args, int n) {
    if (n == 1) throw Exception("hook failed");
    return std::string(src) + "#" + std::to_string(args.size()) + "#" + std::to_string(n);
  };
  EXPECT_EQ(zvFormatString("%d", {}, 42), "%d#0#42");
  // An exception in the format hook reaches the caller, whereas one in the caption hook below is
  // swallowed and the default caption is returned.
  EXPECT_THROW(zvFormatString("x", {}, 1), Exception);

  EXPECT_EQ(LNG_GetViewCaption("is", 5, "Sjálfgefið"), "Sjálfgefið");
  OnLNG_GetViewCaption = [](const std::string& lang, int n, const std::string&) {
    if (n == 0) throw Exception("x");
    return lang + std::to_string(n);
  };
  EXPECT_EQ(LNG_GetViewCaption("en", 5, "d"), "en5");
  EXPECT_EQ(LNG_GetViewCaption("en", 0, "d"), "d");

  // Without a hook the value itself comes back, cut to 255 characters.
  std::string longValue(300, 'v');
  EXPECT_EQ(LNG_GetComboValuesByKey("is", longValue, 1, 0, true).size(), 255u);
  OnLNG_GetComboValuesByKey = [](const std::string&, const std::string& v, int key, int index, bool shortForm) {
    return v + std::to_string(key) + std::to_string(index) + (shortForm ? "s" : "l");
  };
  EXPECT_EQ(LNG_GetComboValuesByKey("is", "Já", 3, 1, false), "Já31l");
}

TEST_F(UserTexts, SaveStringToFileAndLogSwallowErrors) {
  std::string name = ::testing::TempDir() + "save_string.txt";
  std::remove(name.c_str());
  SaveStringToFile("fyrsta", name, true);  // append to a missing file creates it
  SaveStringToFile("önnur", name, true);
  EXPECT_EQ(ReadFile(name), "fyrsta\n\xF6nnur\n");
  SaveStringToFile("ný", name, false);
  EXPECT_EQ(ReadFile(name), "n\xFD\n");
  std::remove(name.c_str());
  // Neither call needs an EXPECT: an exception from the missing folder would fail the test.
  SaveStringToFile("x", "/nonexistent-folder/x.txt", true);
  Log("x", "/nonexistent-folder/x.log", true);
  Log("plain", name, false);
  EXPECT_EQ(ReadFile(name), "plain\n");
  std::remove(name.c_str());
}

TEST_F(UserTexts, StreamTexts) {
  EXPECT_EQ(GetString("a"), "a\r\n");
  EXPECT_EQ(GetString(""), "");
  // The three kinds of line end each count as one, so "\r\n" does not give an empty line in
  // between.
  EXPECT_EQ(GetString("a\nb\r\nc\r"), "a\r\nb\r\nc\r\n");
  EXPECT_EQ(GetString("\xEF\xBB\xBFþ"), "þ\r\n");
  // The length is given because the text holds zero bytes. The literal is split before "a", which
  // would otherwise be read as one more hex digit.
  EXPECT_EQ(GetString(std::string("\xFF\xFE\xFE\x00" "a\x00", 6)), "þa\r\n");
  EXPECT_EQ(GetString(std::string("\xFE\xFF\x00\xFE", 4)), "þ\r\n");
  // A lone \xDE is not valid UTF-8, so it is read as Windows-1252.
  EXPECT_EQ(GetString("\xDE"), "Þ\r\n");
  std::string stream(100, 'x');
  // Replaces the old hundred letters instead of writing over their start.
  StringToStream("abð", stream);
  EXPECT_EQ(stream, "ab\xF0");
  EXPECT_EQ(SaveStreamToString(std::string("a\0b", 3)), std::string("a\0b", 3));
}

}  // namespace
}  // namespace zv
