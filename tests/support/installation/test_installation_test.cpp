// The copies tests get of a template installation: each starts as the maker left it whatever an
// earlier copy went through, carries nothing of the process that made the template, and goes
// with its object; a register of other companies is a template of its own.
#include "tests/support/installation/test_installation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "tables/ge/number_series.h"
#include "tables/system/company.h"
#include "tables/system/system_shared_tables.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

// The register's company ids, sorted.
std::vector<std::string> Register(TzvDefaultDatabase& db) {
  std::vector<std::string> ids;
  _TTableCompany* t = GetCompanyTable(db);
  for (t->First(); !t->Eof(); t->Next()) ids.push_back(t->FieldByNameZv("CompanyId")->AsString());
  std::sort(ids.begin(), ids.end());
  return ids;
}

TEST(TestInstallation, EachCopyStartsAsTheMakerLeftIt) {
  auto first = std::make_unique<TestInstallation>();
  {
    auto db = first->Connect();
    EXPECT_EQ(GetNextGeNumbers(*db, 2), 1);
    EXPECT_EQ(GetNextGeNumbers(*db, 2), 2);
  }
  TestInstallation second;
  EXPECT_NE(second.Path(), first->Path());
  // Nothing the process kept beside the template's files came along.
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(second.Path())) {
    const std::string name = e.path().filename().string();
    EXPECT_EQ(name.find("-shm"), std::string::npos) << e.path();
    EXPECT_EQ(name.find("-lock"), std::string::npos) << e.path();
    EXPECT_EQ(name.find(".txlog"), std::string::npos) << e.path();
  }
  {
    auto db = second.Connect();
    EXPECT_EQ(GetGeNumbers(*db, 2), 0);
    EXPECT_EQ(GetNextGeNumbers(*db, 2), 1);
  }
  const fs::path gone = first->Path();
  ASSERT_TRUE(fs::exists(gone / "vuDuzarar.ini"));
  first.reset();
  EXPECT_FALSE(fs::exists(gone));
}

TEST(TestInstallation, ShapesHaveTemplatesOfTheirOwn) {
  struct Case {
    std::vector<TzvInstallationCompany> Companies;
    std::vector<std::string> Register;
  };
  const Case cases[] = {
      {CompanyVH(), {"VH"}},
      {CompaniesVHAndFT(), {"FT", "VH"}},
      {{{"VH", "Vélsmiðja"}, {"BI", "Bókabúð"}}, {"BI", "VH"}},
      {CompanyVH(), {"VH"}},
  };
  for (const Case& c : cases) {
    TestInstallation installation(c.Companies);
    auto db = installation.Connect();
    EXPECT_EQ(Register(*db), c.Register);
    for (const TzvInstallationCompany& company : c.Companies)
      EXPECT_TRUE(fs::is_directory(installation.Path() / "DATA/COMPANY" / company.CompanyId)) << company.CompanyId;
  }
}

}  // namespace
}  // namespace zv::test
