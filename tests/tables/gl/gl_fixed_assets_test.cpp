// Fixed assets: the codes an asset names must exist, a posting group's accounts and department,
// a group's code, the delete rule by country, the memo written with the asset, and the RegNumber
// field an older depreciation-line definition gains.
#include "tables/gl/gl_fixed_assets.h"
#include "tables/gl/gl_fixed_asset_journals.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/table_def.h"
#include "engine/zv_field.h"
#include "foundation/locale_manager.h"
#include "tables/gl/gl_account.h"
#include "tests/tables/ar/rule_check.h"
#include "tests/tables/gl/gl_fixture.h"

namespace zv::testing {
namespace {

// Checks the fixed-asset tables on the company that GlTest opens. SetUp posts one account, 1200,
// and one asset group, TÆKI, so a test that needs a code to be known uses these and takes any
// other code as missing. Rule tests fill a pending row, run CheckRules on it and cancel; the
// delete and memo tests post rows and read them back. The country lives outside the fixture and is
// changed by the delete test, so it is saved at construction and put back in TearDown.
class FixedAssets : public GlTest {
protected:
  void SetUp() override {
    GlTest::SetUp();
    ASSERT_EQ(PostRow<_TTableGLAccount>(*db_, [](GLAccountObject& o) {
                o.Number->SetAsString("1200");
                o.Name->SetAsString("Eignir");
              }),
              "");
    ASSERT_EQ(PostRow<_TTableFAGroups>(*db_, [](FAGroupObject& o) { o.GroupId->SetAsString("TÆKI"); }), "");
  }
  void TearDown() override {
    // TearDown also runs after a failed ASSERT, so a test that stops halfway cannot leave its
    // country to the next one.
    _SystemCountry = country_;
    GlTest::TearDown();
  }
  // Read when the fixture object is built, before SetUp, so it holds the value from before any
  // test step.
  std::string country_ = _SystemCountry;
};

TEST_F(FixedAssets, AnAssetsCodesMustExist) {
  struct Case {
    const char* What;
    std::function<void(FAAssetsObject&)> Fill;
    const char* Message;  // empty: accepted
    const char* Marked;
  };
  // The "no number" case also carries an unknown group, which shows that the mark goes to Number
  // ahead of Group.
  const Case cases[] = {
      {"blank group and posting group", [](FAAssetsObject&) {}, "", ""},
      {"a known group", [](FAAssetsObject& o) { o.Group->SetAsString("TÆKI"); }, "", ""},
      {"an unknown group", [](FAAssetsObject& o) { o.Group->SetAsString("BÍLAR"); }, "Innsleginn flokkur er ekki til.",
       "Group"},
      {"no number", [](FAAssetsObject& o) { o.Number->SetAsString(" "), o.Group->SetAsString("BÍLAR"); },
       "Slá verður inn númer eignar.", "Number"},
      {"an unknown posting group", [](FAAssetsObject& o) { o.AssetsLedgerCode->SetAsString("X"); },
       "Innsleginn bókunarflokkur er ekki til.", "AssetsLedgerCode"},
      {"an unknown vendor", [](FAAssetsObject& o) { o.MaintenanceVendor->SetAsString("V9"); },
       "Innsleginn þjónustuaðili er ekki til.", "MaintenanceVendor"},
      {"an unknown supervisor", [](FAAssetsObject& o) { o.Supervisor->SetAsString("E9"); },
       "Innsleginn umsjónarmaður er ekki til.", "Supervisor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    _TTableFAAssets t(db_.get());
    t.Open();
    t.Insert();
    // Set before Fill, so a case breaks only the rule it is about; the "no number" case overwrites
    // it with a blank.
    t.Obj().Number->SetAsString("E-1");
    c.Fill(t.Obj());
    const BrokenRules b = CheckRules(t);
    if (*c.Message == 0) {
      EXPECT_EQ(b.Messages, "");
    } else {
      EXPECT_TRUE(b.Has(c.Message)) << b.Messages;
      EXPECT_EQ(b.Marked, c.Marked);
    }
    // The row is dropped, so E-1 stays free for the next case.
    t.Cancel();
  }
}

TEST_F(FixedAssets, PostingGroupsAndGroupsNameTheirMessages) {
  _TTableFALedgerCodes t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().AssetsLedgerCode->SetAsString("BÓK");
  // 1200 is the account from SetUp; 3999 and 8999 were never posted. One check must report both
  // missing accounts, while the mark stays on the first, SalesAccount.
  t.Obj().AcqCostAccount->SetAsString("1200");
  t.Obj().SalesAccount->SetAsString("3999");
  t.Obj().LossesAccountOnDisposal->SetAsString("8999");
  const BrokenRules b = CheckRules(t);
  EXPECT_TRUE(b.Has("Sala - bókhaldslykill 3999 er ekki til.")) << b.Messages;
  EXPECT_TRUE(b.Has("Sölutap - bókhaldslykill 8999 er ekki til.")) << b.Messages;
  EXPECT_FALSE(b.Has("Stofnkostnaður")) << b.Messages;
  EXPECT_EQ(b.Marked, "SalesAccount");
  // The two account errors are still on the row, so only the presence of the code's message is
  // tested.
  t.Obj().AssetsLedgerCode->SetAsString("");
  EXPECT_TRUE(CheckRules(t).Has("Slá verður inn bókunarflokk.")) << CheckRules(t).Messages;
  t.Cancel();
  _TTableFAGroups g(db_.get());
  g.Open();
  g.Insert();
  EXPECT_TRUE(CheckRules(g).Has("Slá verður inn eignaflokk."));
  g.Cancel();
}

TEST_F(FixedAssets, OutsideIcelandAnAssetWithTransactionsStays) {
  for (const char* number : {"E-1", "E-2"})
    ASSERT_EQ(PostRow<_TTableFAAssets>(*db_, [&](FAAssetsObject& o) { o.Number->SetAsString(number); }), "");
  ASSERT_EQ(PostRow<_TTableGLFATransactions>(*db_, [](FATransObject& o) {
              o.AssetNumber->SetAsString("E-1");
              o.Amount->SetAsFloat(100);
            }),
            "");
  struct Case {
    const char* Country;
    const char* Number;
    bool Allowed;
  };
  // E-1 has a transaction of 100 and E-2 has none. Under DK that blocks E-1 alone; under IS even
  // E-1 may go.
  const Case cases[] = {{"DK", "E-1", false}, {"DK", "E-2", true}, {"IS", "E-1", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Country) + " " + c.Number);
    _SystemCountry = c.Country;
    _TTableFAAssets t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    ASSERT_TRUE(t.Findkey({Variant(c.Number)}));
    std::string reason;
    EXPECT_EQ(t.CanDelete(reason), c.Allowed);
    // The reason starts empty and must stay so when the delete is allowed.
    EXPECT_EQ(reason, c.Allowed ? "" : "Eignin á sér hreyfingar og því má ekki fella hana!");
  }
}

TEST_F(FixedAssets, TheMemoIsWrittenWithTheAsset) {
  _TTableFAAssets t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().Number->SetAsString("E-3");
  t.Post();
  t.First();
  EXPECT_EQ(t.FieldByNameZv("Memo")->AsString(), "") << "never written";
  t.Edit();
  t.FieldByNameZv("Memo")->SetAsString("Keypt notað.");
  t.Post();
  // A second table object reads the stored memo, not what the first one still holds.
  _TTableFAAssets again(db_.get());
  again.Open();
  again.First();
  // rfind with position 0 is a starts-with test, so characters after the text are accepted.
  EXPECT_EQ(again.FieldByNameZv("Memo")->AsString().rfind("Keypt notað.", 0), 0u);
}

TEST_F(FixedAssets, AnOlderDepreciationLineDefinitionGainsRegNumber) {
  // HeadId takes 4 bytes at offset 0 and Lysing 51 at offset 4, so the added field must begin at 4
  // + 51 = 55.
  TTableTabFiler old("", false, 0, nullptr);
  old.Add("HeadId", 0, true, "HeadId", 4, ftInteger, idtLongInt, 0, 0, false, true, 0, 0);
  old.Add("Lysing", 0, true, "Lysing", 51, ftString, idtZString, 4, 0, false, true, 0, 0);
  EXPECT_TRUE(AddRegNumberDefinition(old));
  ASSERT_EQ(old.FieldCount(), 3);
  EXPECT_EQ(old.Items(2).FieldName, "RegNumber");
  EXPECT_EQ(old.Items(2).RecOffset, 55);
  EXPECT_EQ(old.Items(2).FieldSize, 8);
  EXPECT_EQ(old.Items(2).PERType, idtZString);
  TTableTabFiler current("", false, 0, nullptr);
  // The name differs from RegNumber in case only. It must count as present, or the definition
  // would get the field twice.
  current.Add("Regnumber", 0, true, "regnumber", 8, ftString, idtZString, 0, 0, false, true, 0, 0);
  EXPECT_FALSE(AddRegNumberDefinition(current));
  EXPECT_EQ(current.FieldCount(), 1);
  _TTableFAFyrnLines lines(db_.get());
  lines.Open();
  EXPECT_NE(lines.FieldByNameZv("RegNumber"), nullptr);
}

}  // namespace
}  // namespace zv::testing
