// A record lost from a demo company's file with its key entries left behind, as a file broken on
// disk or by another program leaves it: the export and the stamp repair read the file on its first
// key, which holds the records themselves and passes the loss unseen, yet the run names the file
// in words and ends with exit code 2. The export writes no file one record short.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/installation/installation_fixture.h"
#include "tests/tool/tool_run.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

class LostRecordDemo : public test::InstallationTest {
protected:
  LostRecordDemo() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
};

std::string OneText(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

TEST_F(LostRecordDemo, ExportAndStampRepairNameTheFileAndEndWithExitCodeTwo) {
  db_.reset();  // the files are changed under it
  const std::string folder = dir_.string() + "/";
  test::PlaceTool(folder);
  struct Case {
    const char* stem;
    const char* words;  // the register the file holds, as the run names it
  };
  const Case cases[] = {{"ARCBAL", "Staða skuldunauta"},
                        {"ARTRANS", "Skuldunautahreyfingar"},
                        {"INITMWH", "Vörur í birgðageymslum"}};
  for (const auto& [stem, words] : cases) {
    SCOPED_TRACE(stem);
    const std::string file = folder + "DATA/COMPANY/VH/" + stem + ".DAT";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // Out of the records and their index by position alike: the count of records agrees with
    // what the first key meets; only the entries of the other keys still lead to it.
    EXPECT_EQ(sqlite3_exec(db, "DELETE FROM records WHERE position = (SELECT max(position) FROM records)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_changes(db), 1);
    sqlite3_close(db);
    const std::vector<std::vector<std::string>> runs = {{"-Table", stem, "-To", "out.json", "-Company", "VH"},
                                                        {"-Modified", "-Table", stem, "-Company", "VH"}};
    for (const std::vector<std::string>& args : runs) {
      SCOPED_TRACE(args[0]);
      const test::ToolResult r = test::RunTool(folder, args);
      const std::string all = OneText(r.Lines);
      EXPECT_EQ(r.ExitCode, 2) << all;
      EXPECT_NE(all.find("Error cleaning up company VH : Villa í gagnagrunni (staða 2). Skrá: " + std::string(words) + "."),
                std::string::npos)
          << all;
      EXPECT_NE(all.find("error 2 in table"), std::string::npos) << all;
      EXPECT_NE(all.find(std::string(stem) + ".DAT\""), std::string::npos) << all;
      EXPECT_NE(all.find("Company VH : a record file is damaged or cannot be read; the action was not completed"),
                std::string::npos)
          << all;
    }
    EXPECT_FALSE(fs::exists(folder + stem + ".DAT_out.json"));
  }
}

}  // namespace
}  // namespace zv
