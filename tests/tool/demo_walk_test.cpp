// Every record file of the demo installation walked through its table class with the calculated
// fields worked out comes back row for row as a plain walk of the same class: a lookup made while a
// row is read never ranges or moves the table being walked. The first rows of each file are
// enough to show it (a walk re-ranged by its first row's lookups loses or repeats rows at once),
// and keep the cases cheap under the sanitizers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

constexpr size_t kRowsWalked = 25;

class DemoWalk : public test::InstallationTest {
protected:
  DemoWalk() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }

  // The record positions of the first rows of a walk from the first row.
  static std::vector<int32_t> Walk(TzvTable& table, bool calculated) {
    table.DoNotCalcFields = !calculated;
    std::vector<int32_t> positions;
    for (table.First(); !table.Eof() && positions.size() < kRowsWalked; table.Next()) {
      positions.push_back(table.ActiveRecordPosition());
      // Some values are looked up only when shown: show them all.
      if (calculated)
        for (int i = 0; i < table.zvFieldCount(); ++i) (void)table.zvFieldList().Fields(i)->GetDisplayText();
    }
    return positions;
  }

  // Walks every record file of the folders both ways; answers one line for each file whose walks
  // differ or that cannot be walked.
  std::vector<std::string> WalkAll(TzvDefaultDatabase& db, const std::vector<fs::path>& folders) {
    std::vector<std::string> faults;
    int files = 0, withRows = 0;
    for (const fs::path& folder : folders)
      for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        if (e.path().extension() != ".DAT") continue;
        const std::string stem = e.path().stem().string();
        ++files;
        try {
          std::unique_ptr<TzvTable> table = ReturnzvTableClass(stem)->Create();
          table->SetDatabase(&db);
          table->Open();
          const std::vector<int32_t> plain = Walk(*table, false);
          const std::vector<int32_t> calculated = Walk(*table, true);
          if (!plain.empty()) ++withRows;
          if (calculated != plain)
            faults.push_back(stem + ": " + std::to_string(calculated.size()) + " rows walked with calculated fields, " +
                             std::to_string(plain.size()) + " plain" +
                             (calculated.size() == plain.size() ? ", in another order" : ""));
        } catch (const std::exception& ex) {
          faults.push_back(stem + ": " + ex.what());
        }
      }
    EXPECT_GT(files, 20);
    EXPECT_GT(withRows, 10);
    return faults;
  }
};

std::string FaultLines(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

// One case a company, so that the shards of the tool's tests share them out.
TEST_F(DemoWalk, EveryRecordFileOfCompanyVHWalksAsPlainWithItsCalculatedFields) {
  const std::vector<std::string> faults = WalkAll(*db_, {dir_ / "DATA" / "COMPANY" / "VH"});
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults\n" << FaultLines(faults);
}

TEST_F(DemoWalk, EveryRecordFileOfCompanyFTWalksAsPlainWithItsCalculatedFields) {
  auto db = Connect("admin", "FT");
  const std::vector<std::string> faults = WalkAll(*db, {dir_ / "DATA" / "COMPANY" / "FT"});
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults\n" << FaultLines(faults);
}

TEST_F(DemoWalk, EveryRecordFileOfTheSharedFoldersWalksAsPlainWithItsCalculatedFields) {
  const std::vector<std::string> faults =
      WalkAll(*db_, {dir_ / "DATA" / "SYSTEM", dir_ / "DATA" / "COMMON" / "IS"});
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults\n" << FaultLines(faults);
}

}  // namespace
}  // namespace zv
