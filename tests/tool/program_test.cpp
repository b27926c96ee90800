// The built program: help, settings file, folder rules and the general error path.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/db_error.h"
#include "tests/tool/tool_run.h"
#include "tool/help.h"
#include "vocabulary/status_texts.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(std::initializer_list<std::string> head,
                               const std::vector<std::string>& tail = {}) {
  std::vector<std::string> v(head);
  v.insert(v.end(), tail.begin(), tail.end());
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
                            "vuDuzarar.ini not found !!!", "Leitað var í möppunni " + dir}));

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
                              std::string("Rofinn -") + key + " er ekki til."}));
  }
  EXPECT_EQ(RunTool(dir, {"-Help", "-DueDates"}).ExitCode, 0);

  // The configured definition folder does not exist: the engine's words, and the settings file
  // it came from; its raw text (status and folder) on the log's line after them.
  const std::string settings = "Sjá " + dir + "vuDuzarar.ini";  // the file as found on disk
  const auto expectFolderRefused = [&](const std::string& folder) {
    r = RunTool(dir, {});
    EXPECT_EQ(r.ExitCode, 1);
    ASSERT_EQ(r.Lines.size(), 5u) << ::testing::PrintToString(r.Lines);
    EXPECT_EQ(std::vector<std::string>(r.Lines.begin(), r.Lines.begin() + 4),
              Lines({"vuDuzarar Running.", "Program terminated due to an exception",
                     status_words::FolderMissing(folder), settings}));
    const std::string body = "Directory \"" + folder + "\" not exists in database \"zvDatabase\".";
    EXPECT_EQ(r.Lines[4], std::string(kLogLineMark) + "Database error number: 10025 - \"DBDir\" " + body + ")");
  };
  WriteText(dir + "vuDuzarar.ini", "[DATAPATHS]\nDEFAULT=%DefaultPath%DATA\n");
  expectFolderRefused(dir + "ViewIni\\");

  // The folder exists but its subfolder Default does not.
  fs::create_directories(dir + "ViewIni");
  expectFolderRefused(dir + "ViewIni/Default");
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
