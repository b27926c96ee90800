// The demo installation's ledger rows: every journal balances, credits are negative and flagged,
// and no amount is out of the range the demo draws from.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/gl/gl_trans.h"
#include "tests/support/installation/test_installation.h"
#include "tests/tools/install/small_demo.h"
#include "tools/install/installation_maker.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

TEST(DemoLedgerRows, JournalsBalanceAndCreditsAreNegative) {
  struct Case {
    int Rows;      // asked for
    int Journals;  // made: whole journals of four lines
  };
  // Both are templates of the build (copies here): the full demo's count, and a demo of few rows,
  // not a whole number of journals.
  for (const Case& c : {Case{2000, 500}, Case{test::kSmallDemoLedgerRows, 3}}) {
    test::InstallationShape shape = c.Rows == test::kSmallDemoLedgerRows
                                        ? test::SmallDemo(8)
                                        : test::FullDemo();
    const test::TestInstallation copy(shape);
    const fs::path dir = copy.Path();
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
  }
}

}  // namespace
}  // namespace zv
