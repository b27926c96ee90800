// The demo's shared lists, printer choices and consolidation list, used as a new user would:
// a post code shows its place, an over-long national id is not found, withholding-tax rows are
// checked by year, a renamed list carries its companies, and a printer choice of one company
// falls back to the terminal's choice in the other.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "lookups/public_lookups.h"
#include "tables/ge/consolidation.h"
#include "tables/system/public_lists.h"
#include "tables/system/system_printers.h"
#include "tools/install/demo/ge/public_lists.h"
#include "tests/support/installation/test_installation.h"

namespace zv {
namespace {

// The printer table as the demo terminal sees it, without a printers file.
class DemoTerminalPrinters : public _TTableSystemPrinters {
public:
  using _TTableSystemPrinters::_TTableSystemPrinters;

protected:
  std::string TerminalName() const override { return kDemoTerminal; }
  std::string PrintersIniFile() const override { return {}; }
};

class DemoPublicLists : public ::testing::Test {
protected:
  void SetUp() override { installation_ = std::make_unique<test::TestInstallation>(test::FullDemo()); }
  void TearDown() override { installation_.reset(); }

  std::unique_ptr<TzvDefaultDatabase> Open(const std::string& company) const {
    const std::string dir = installation_->Path().string();
    auto db = std::make_unique<TzvDefaultDatabase>();
    db->SetDirectory(dir + "/DATA/");
    db->SetTableDefPath(dir + "/ViewIni/Default/");
    db->SetCompany(company);
    db->SetCountryDependentCode("IS");
    db->Open();
    return db;
  }

  std::unique_ptr<test::TestInstallation> installation_;
};

TEST_F(DemoPublicLists, AUserFindsPlacesAndPeopleAndEntersTaxYears) {
  auto db = Open("VH");
  EXPECT_EQ(PostCodeName(*db, "101"), "Reykjavík");
  EXPECT_EQ(PostCodeName(*db, "105"), "Reykjavík");
  EXPECT_EQ(CountryName(*db, "DK"), "Danmörk");
  EXPECT_TRUE(NationNumberExists(*db, "0101302989", false));
  EXPECT_FALSE(NationNumberExists(*db, "0101302989-", false));  // eleven characters: not sought

  _TTableStadgreidsluforsendur years(db.get());
  years.Open();
  for (const auto& [year, accepted] : {std::pair{"2009", false}, std::pair{"2012", true}}) {
    years.Insert();
    StadgreidsluforsendurObject& o = years.Obj();
    o.Ar->SetAsString(year);
    o.Skattprosenta->SetAsFloat(0);
    for (TzvField* f : {o.SkattprosentaBarna, o.Personuafslattur0106, o.Personuafslattur0712, o.FritekjumarkBarna,
                        o.Nytingarhlutfall, o.HamarksLifeyrissjodsAfslattur})
      f->SetAsFloat(1000);
    bool posted = true;
    try {
      years.ValidatePost();
    } catch (const std::exception&) {
      posted = false;
      years.Cancel();
    }
    EXPECT_EQ(posted, accepted) << year;
  }
}

TEST_F(DemoPublicLists, ARenamedConsolidationListCarriesItsCompanies) {
  auto db = Open("VH");
  _TTableConsolidationCompanyList lists(db.get());
  _TTableConsolidationCompanies companies(db.get());
  lists.Open();
  companies.Open();
  companies.SetMasterTable(&lists);
  lists.SetIndexNumber(1);
  ASSERT_TRUE(lists.Findkey({Variant(std::string("SAM"))}));
  lists.Edit();
  lists.Obj().Number->SetAsString("SAM2");
  lists.Post();
  // The linked companies follow the list to its new number.
  int rows = 0;
  for (companies.First(); !companies.Eof(); companies.Next()) {
    EXPECT_EQ(companies.Obj().ConsolidationCompanyListNumber->AsString(), "SAM2");
    ++rows;
  }
  EXPECT_EQ(rows, 2);
  companies.SetMasterTable(nullptr);

  _TTableGEConsolidationSetup setups(db.get());
  setups.Open();
  setups.First();
  std::string text;
  setups.GetJournalRecText(text);
  EXPECT_EQ(text, "Samstæða <fyrirtæki>");
  EXPECT_EQ(setups.Obj().JournalText->AsString(), "Samstæða <compId>");
}

TEST_F(DemoPublicLists, APrinterChoiceOfOneCompanyFallsBackToTheTerminalsInAnother) {
  TPrinterSelectionRec p;
  auto vh = Open("VH");
  DemoTerminalPrinters inVH(vh.get());
  inVH.Open();
  inVH.LoadPrinter(_fptSalesOrders, 0, p);
  EXPECT_EQ(p.ThePrinterName, "Reikningaprentari");
  EXPECT_EQ(p.Copies, 2);

  auto ft = Open("FT");
  DemoTerminalPrinters inFT(ft.get());
  inFT.Open();
  inFT.LoadPrinter(_fptSalesOrders, 0, p);
  EXPECT_EQ(p.ThePrinterName, "Skrifstofuprentari");
}

}  // namespace
}  // namespace zv
