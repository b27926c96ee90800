// The ledger on the demo installation, the way a bookkeeper meets it: every account the ledger
// rows name has a name, a missing account is reported by number, an account with an unknown VAT
// code is refused, a used account stays while an unused one goes with its department links, the
// first company books by department and the second keeps municipal accounts.
#include <gtest/gtest.h>

#include <set>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "lookups/ledger_lookups.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_account.h"
#include "tables/gl/gl_balances.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_municipal.h"
#include "tables/gl/gl_municipal_tables.h"
#include "tables/gl/gl_trans.h"
#include "tables/gl/gl_voucher_tables.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/gl/chart_of_accounts.h"

namespace zv {
namespace {

class DemoLedger : public test::InstallationTest {
protected:
  DemoLedger() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }

  static int Count(TzvTable&& t) {
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }
};

TEST_F(DemoLedger, EveryLedgerRowsAccountHasAName) {
  for (const char* company : {"VH", "FT"}) {
    std::unique_ptr<TzvDefaultDatabase> db = Connect("jon", company);
    _TTableGlTGrans rows(db.get());
    rows.Open();
    std::set<std::string> accounts;
    for (rows.First(); !rows.Eof(); rows.Next()) accounts.insert(rows.Obj().Account->AsString());
    ASSERT_FALSE(accounts.empty()) << company;
    for (const std::string& account : accounts) EXPECT_NE(AccountName(*db, account), "") << company << " " << account;
  }
  try {
    AccountExists(*db_, kDemoMissingAccount, true);
    FAIL() << "a missing account raises";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Bókhaldslykill \"4010\" er ekki til.");
  }
}

TEST_F(DemoLedger, AccountsAreCheckedAndGuarded) {
  _TTableGLAccount t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().Number->SetAsString("4020");
  t.Obj().Name->SetAsString("Ný sala");
  t.Obj().TaxCode->SetAsString("X9");
  try {
    t.Validate(nullptr);
    ADD_FAILURE() << "an unknown VAT code is refused";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("VSK flokkurinn X9 er ekki til."), std::string::npos) << e.what();
  }
  t.Cancel();
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant("1000")}));
  std::string error;
  EXPECT_FALSE(t.CanDelete(error));
  EXPECT_EQ(error, "Bókhaldslykill á sér hreyfingar og því má ekki fella hann!");
  ASSERT_TRUE(t.Findkey({Variant(kDemoUnusedAccount)}));
  EXPECT_TRUE(t.CanDelete(error)) << error;
  const int links = Count(_TTableGLDimAccount(db_.get()));
  t.Delete();
  EXPECT_FALSE(AccountExists(*db_, kDemoUnusedAccount, false));
  EXPECT_EQ(Count(_TTableGLDimAccount(db_.get())), links - 2) << "its two department links went with it";
}

TEST_F(DemoLedger, TheCompaniesLedgerSettings) {
  // VH: departments tied to accounts, an account bound to the euro, rates to convert with.
  EXPECT_TRUE(Dim1Visible(*db_));
  EXPECT_EQ(GLDimAccount(*db_, "3000", ""), "01");
  EXPECT_EQ(GLDimAccount(*db_, "7000", "X"), "X");
  ASSERT_TRUE(AccountExists(*db_, kDemoCurrencyAccount, false));
  TzvTable& accounts = db_->SharedTable(IDTABLEGLCHARTOFACCOUNTS);
  EXPECT_TRUE(accounts.FieldByNameZv("CurrencyFixed")->AsBoolean());
  EXPECT_EQ(accounts.FieldByNameZv("CurrencyCode")->AsString(), "EUR");
  EXPECT_GT(CurrencyRateSell(*db_, "EUR", MachineDate()), 1);
  EXPECT_EQ(CurrencyDecimals(*db_, ""), 0);
  EXPECT_EQ(Count(_TTableGLVoucherSeries(db_.get())), 1);
  // FT: municipal, its departments under institution 00.
  std::unique_ptr<TzvDefaultDatabase> ft = Connect("jon", "FT");
  EXPECT_TRUE(GLSveitVisible(*ft));
  EXPECT_EQ(Count(_TTableGLStofnun(ft.get())), 2);
  EXPECT_EQ(Count(_TTableGLMalafl(ft.get())), 3);
  std::string closing;
  EXPECT_TRUE(GetDimenisionForGLSveit(*ft, "02", closing));
  EXPECT_EQ(closing, "02");
  EXPECT_FALSE(GLSveitVisible(*db_));
}

}  // namespace
}  // namespace zv
