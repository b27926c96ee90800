// The demo installation's ledger rows: every journal balances, credits are negative and flagged,
// and no amount is out of the range the demo draws from.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/gl/gl_trans.h"
#include "tests/support/installation/test_installation.h"
#include "tools/install/installation_maker.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

TEST(DemoLedgerRows, JournalsBalanceAndCreditsAreNegative) {
  struct Case {
    int Rows;      // asked for
    int Journals;  // made: whole journals of four lines
  };
  test::NoDiskSyncs noSyncs;
  for (const Case& c : {Case{2000, 500}, Case{10, 3}}) {
    // The default count is the shared demo installation's (a copy); another is made here.
    std::unique_ptr<test::TestInstallation> copy;
    fs::path dir;
    if (c.Rows == TzvInstallationOptions{}.LedgerRows) {
      copy = std::make_unique<test::TestInstallation>(test::InstallationShape{test::CompanyVH(), true, 1, {}});
      dir = copy->Path();
    } else {
      dir = fs::temp_directory_path() / ("zv_demo_ledger_rows_" + std::to_string(::getpid()) + "_" + std::to_string(c.Rows));
      fs::remove_all(dir);
      TzvInstallationOptions options{dir.string(), {{"VH", "Vélsmiðja Hafnar hf."}}, true, 11};
      options.LedgerRows = c.Rows;
      MakeInstallation(options);
    }
    {
      TzvDefaultDatabase db;
      db.SetDirectory(dir.string() + "/DATA/");
      db.SetTableDefPath(dir.string() + "/ViewIni/Default/");
      db.SetCountryDependentCode("IS");
      db.SetCompany("VH");
      db.Open();
      _TTableGlTGrans t(&db);
      t.Open();
      std::map<int64_t, long double> journals;
      int rows = 0, credits = 0;
      for (t.First(); !t.Eof(); t.Next()) {
        const GLTransObject& r = t.Obj();
        const double amount = r.Amount->AsFloat();
        ++rows;
        EXPECT_NE(amount, 0.0);
        EXPECT_LT(std::fabs(amount), 2e6) << "row " << rows;
        EXPECT_EQ(r.DebCred->AsInteger(), amount < 0 ? 1 : 0) << "row " << rows;
        EXPECT_EQ(r.ABSAmount->AsFloat(), std::fabs(amount));
        EXPECT_EQ(r.InputAmount->AsFloat(), amount);
        EXPECT_EQ(r.CurAmount->AsFloat(), amount);
        if (amount < 0) ++credits;
        journals[r.HeadId->AsInteger()] += amount;
      }
      // Beside the journals asked for, the year's five VAT settlements of two lines each.
      EXPECT_EQ(rows, 4 * c.Journals + 10) << c.Rows;
      EXPECT_EQ(credits, 2 * c.Journals + 5) << c.Rows;
      ASSERT_EQ(journals.size(), static_cast<size_t>(c.Journals + 5)) << c.Rows;
      for (const auto& [head, sum] : journals) EXPECT_EQ(sum, 0.0L) << "journal " << head;
    }
    if (!copy) fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace zv
