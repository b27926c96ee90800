// The copies tests get of a template installation: each starts as the maker left it whatever an
// earlier copy went through, carries nothing of the process that made the template, and goes
// with its object; a register of other companies is a template of its own.
#include "tests/support/installation/test_installation.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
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

// Every file of an installation by its path below it: its mode and its bytes.
std::map<std::string, std::string> Files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
    const std::string relative = e.path().lexically_relative(folder).string();
    struct stat st {};
    ::lstat(e.path().c_str(), &st);
    std::ostringstream bytes;
    if (S_ISREG(st.st_mode)) bytes << std::ifstream(e.path(), std::ios::binary).rdbuf();
    files[relative] = std::to_string(st.st_mode) + ":" + bytes.str();
  }
  return files;
}

// The register of the tests of copies given back: a template of their own.
std::vector<TzvInstallationCompany> Reused() { return {{"RC", "Endurnýting"}}; }

// A copy a test gives back goes to the next test of its template, as the maker left it whatever
// the test did to it.
TEST(TestInstallation, AGivenBackCopyStartsAsTheMakerLeftIt) {
  struct Case {
    const char* What;
    std::function<void(const TestInstallation&, const fs::path&)> Do;
  };
  const Case cases[] = {
      {"numbers drawn", [](const TestInstallation& i, const fs::path&) {
         auto db = i.Connect("RC");
         GetNextGeNumbers(*db, 2);
         GetNextGeNumbers(*db, 2);
       }},
      {"a file added",
       [](const TestInstallation&, const fs::path& p) { std::ofstream(p / "DATA/COMPANY/RC/NEW.DAT") << "x"; }},
      {"a link added",
       [](const TestInstallation&, const fs::path& p) { fs::create_symlink("/proc/self/exe", p / "vuDuzarAr"); }},
      {"a company's record files removed",
       [](const TestInstallation&, const fs::path& p) {
         for (const fs::directory_entry& e : fs::directory_iterator(p / "DATA/COMPANY/RC")) fs::remove(e.path());
       }},
      {"a definition file appended to",
       [](const TestInstallation&, const fs::path& p) {
         for (const fs::directory_entry& e : fs::directory_iterator(p / "ViewIni/Default")) {
           std::ofstream(e.path(), std::ios::app) << "x";
           break;
         }
       }},
      {"the settings file replaced",
       [](const TestInstallation&, const fs::path& p) {
         std::ofstream(p / "other.ini") << "[x]\n";
         fs::rename(p / "other.ini", p / "vuDuzarar.ini");
       }},
      {"a record file made read-only",
       [](const TestInstallation&, const fs::path& p) {
         for (const fs::directory_entry& e : fs::directory_iterator(p / "DATA/COMPANY/RC")) {
           fs::permissions(e.path(), fs::perms::owner_read);
           break;
         }
       }},
      {"a folder added",
       [](const TestInstallation&, const fs::path& p) { fs::create_directories(p / "DATA/COMPANY/XX"); }},
      {"a folder removed", [](const TestInstallation&, const fs::path& p) { fs::remove_all(p / "DATA/COMPANY/RC"); }},
  };
  // A register of its own: the first copy of it is the template's, which no test gave back yet.
  const std::vector<TzvInstallationCompany> companies = Reused();
  std::map<std::string, std::string> made;
  {
    TestInstallation first(companies);
    made = Files(first.Path());
  }
  for (const Case& c : cases) {
    fs::path used;
    {
      TestInstallation installation(companies);
      used = installation.Path();
      c.Do(installation, installation.Path());
    }
    TestInstallation next(companies);
    EXPECT_NE(next.Path(), used) << c.What;
    EXPECT_FALSE(fs::exists(used)) << c.What;
    EXPECT_TRUE(Files(next.Path()) == made) << c.What;
    auto db = next.Connect("RC");
    EXPECT_EQ(GetGeNumbers(*db, 2), 0) << c.What;
  }
}

// A copy a test only read is taken by the next test as it is, not copied anew: the files of a
// demo are hundreds of megabytes.
TEST(TestInstallation, ACopyOnlyReadIsTakenAgain) {
  const std::vector<TzvInstallationCompany> companies = Reused();
  // Held open, the first copy's file keeps its inode: a new copy's file cannot have its number.
  int held = -1;
  {
    TestInstallation installation(companies);
    auto db = installation.Connect("RC");
    EXPECT_EQ(GetGeNumbers(*db, 2), 0);
    db.reset();
    held = ::open((installation.Path() / "vuDuzarar.ini").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
  }
  TestInstallation next(companies);
  struct stat before {}, after {};
  EXPECT_EQ(::fstat(held, &before), 0);
  ::close(held);
  ASSERT_EQ(::stat((next.Path() / "vuDuzarar.ini").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
}

}  // namespace
}  // namespace zv::test
