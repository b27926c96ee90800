// The built program: help, settings file, folder rules and the general error path.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/db_error.h"
#include "tests/tool/tool_run.h"
#include "tool/help.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(std::initializer_list<std::string> head,
                               const std::vector<std::string>& tail = {}) {
  std::vector<std::string> v(head);
  v.insert(v.end(), tail.begin(), tail.end());
  return v;
}

// The error of a multi-line message as the program prints it.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> v;
  size_t start = 0;
  for (;;) {
    size_t nl = text.find('\n', start);
    v.push_back(text.substr(start, nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return v;
}

TEST(ToolProgram, HelpWinsAndReadsNothing) {
  std::string dir = FreshFolder("help");
  PlaceTool(dir);
  for (auto args : {std::vector<std::string>{"-help"}, {"-HELP", "-DueDate", "-Company", "X"}}) {
    ToolResult r = RunTool(dir, args);
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Lines, Lines({"vuDuzarar Running."}, HelpLines()));
  }
}

TEST(ToolProgram, ErrorsEndTheProgramWithExitCodeOne) {
  std::string dir = FreshFolder("errors");
  PlaceTool(dir);
  ToolResult r = RunTool(dir, {"-DueDate"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Lines, Lines({"vuDuzarar Running.", "Program terminated due to an exception",
                            "vuDuzarar.ini not found !!!", "Looked in the folder " + dir}));

  // A key given twice fails before the settings file is looked for.
  r = RunTool(dir, {"-Company", "A", "-COMPANY", "B"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Lines, Lines({"vuDuzarar Running.", "Program terminated due to an exception",
                            "Duplicates not allowed"}));

  // A key no part of the program reads (a misspelt action) fails the same way, naming it; the help
  // still wins.
  for (const auto& [args, key] : {std::pair{std::vector<std::string>{"-DueDates"}, "duedates"},
                                  std::pair{std::vector<std::string>{"-DueDate", "-Comapny", "VH"}, "comapny"}}) {
    r = RunTool(dir, args);
    EXPECT_EQ(r.ExitCode, 1) << key;
    EXPECT_EQ(r.Lines, Lines({"vuDuzarar Running.", "Program terminated due to an exception",
                              std::string("Unknown option -") + key}));
  }
  EXPECT_EQ(RunTool(dir, {"-Help", "-DueDates"}).ExitCode, 0);

  // The configured definition folder does not exist: the engine's message, and the settings file
  // it came from.
  WriteText(dir + "vuDuzarar.ini", "[DATAPATHS]\nDEFAULT=%DefaultPath%DATA\n");
  r = RunTool(dir, {});
  EXPECT_EQ(r.ExitCode, 1);
  std::string body = "Directory \"" + dir + "ViewIni\\\" not exists in database \"zvDatabase\".";
  const std::string settings = "Sjá " + dir + "vuDuzarar.ini";  // the file as found on disk
  EXPECT_EQ(r.Lines, Lines({"vuDuzarar Running.", "Program terminated due to an exception"},
                           SplitLines(DbErrorMessage(body, 10025) + "\n" + settings)));

  // The folder exists but its subfolder Default does not.
  fs::create_directories(dir + "ViewIni");
  r = RunTool(dir, {});
  EXPECT_EQ(r.ExitCode, 1);
  body = "Directory \"" + dir + "ViewIni/Default\" not exists in database \"zvDatabase\".";
  EXPECT_EQ(r.Lines, Lines({"vuDuzarar Running.", "Program terminated due to an exception"},
                           SplitLines(DbErrorMessage(body, 10025) + "\n" + settings)));
}

TEST(ToolProgram, FoldersFromSettingsAndPath) {
  std::string dir = FreshFolder("folders");
  PlaceTool(dir);
  fs::create_directories(dir + "defs/DEFAULT");
  fs::create_directories(dir + "ViewIni/Default");
  struct Case {
    std::string Ini;
    std::vector<std::string> Args;
    std::string Directory, ViewIni;
  };
  const Case cases[] = {
      // No view setting: the program's ViewIni folder and its Default.
      {"[DATAPATHS]\nDEFAULT=%DEFAULTPATH%DATA\n", {}, dir + "DATA/", dir + "ViewIni/Default/"},
      // A configured folder that already ends in "default" (any case) gets no second Default;
      // Windows separators and letter case of existing folders do not matter.
      {"[datapaths]\ndefault=%defaultpath%DATA\\\n[ViewPaths]\nDefault= %DEFAULTPATH%Defs\\Default \n",
       {}, dir + "DATA/", dir + "defs/DEFAULT/"},
      // -Path wins over the settings file, also when empty.
      {"[DATAPATHS]\nDEFAULT=/nowhere\n", {"-PATH", "/other/"}, "/other/", dir + "ViewIni/Default/"},
      {"[DATAPATHS]\nDEFAULT=/nowhere\n", {"-Path"}, "", dir + "ViewIni/Default/"},
      // Saved with a byte-order mark, the file reads the same.
      {"\xEF\xBB\xBF[DATAPATHS]\r\nDEFAULT=%DEFAULTPATH%DATA\r\n", {}, dir + "DATA/", dir + "ViewIni/Default/"},
  };
  for (const Case& c : cases) {
    WriteText(dir + "vuDuzarar.ini", c.Ini);
    ToolResult r = RunTool(dir, c.Args);
    ASSERT_GE(r.Lines.size(), 3u) << c.Ini;
    EXPECT_EQ(r.Lines[1], "Directory : " + c.Directory) << c.Ini;
    EXPECT_EQ(r.Lines[2], "ViewIni : " + c.ViewIni) << c.Ini;
  }
}

}  // namespace
}  // namespace zv::test
