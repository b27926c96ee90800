// The public register lookups on an installation with a few rows of each list: names and
// not-exists sentences, the post-code place asked for again without a search, the municipality
// filter left clear, the currency list of a company that keeps its own, and the view-id rows.
#include "lookups/public_lookups.h"

#include <gtest/gtest.h>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "lookups/lookup_dispatch.h"
#include "tables/ge/currency_tables.h"
#include "tables/ge/customs_lists.h"
#include "tables/system/public_lists.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/raised_message.h"

namespace zv {
namespace {

using zv::test::RaisedMessage;

// The rows are chosen so that a near miss exists for several lists: the only municipality has post
// code 101 and not 600, and the only UBL constant is in category 2.
class PublicLookups : public test::InstallationTest {
protected:
  // Every test in this class runs with the country code set to IS.
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    InstallationTest::SetUp();
    Add<_TTablePostCodes>({{"PostCode", "101"}, {"City", "Reykjavík"}});
    Add<_TTablePostCodes>({{"PostCode", "600"}, {"City", "Akureyri"}});
    Add<_TTableCounty>({{"Code", "0000"}, {"Name", "Reykjavíkurborg"}, {"ZipCode", "101"}});
    Add<_TTableIsat95>({{"Code", "01.1"}, {"Description", "Ræktun nytjajurta"}});
    Add<_TTableNation>({{"PersIdNumber", "0101302989"}, {"Name", "Jón Jónsson"}});
    Add<_TTableRSK408>({{"Code", "4080"}, {"Description", "Vaxtagjöld"}});
    Add<_TTableUBLConstant>({{"Key", "ISK"}, {"Text", "Íslensk króna"}, {"ConstantCategory", "2"}});
    Add<_TTableCurrencyHead>({{"CurrencyCode", "EUR"}, {"Description", "Evra"}});
  }
  // Writes to the fixture's database unless another one is passed, which the currency test uses to
  // give a second connection a row of its own.
  template <class T>
  void Add(std::vector<std::pair<const char*, const char*>> values, TzvDefaultDatabase* db = nullptr) {
    T t(db ? db : db_.get());
    t.Open();
    t.Insert();
    for (auto& [field, value] : values) t.FieldByNameZv(field)->SetAsString(value);
    t.Post();
  }
};

TEST_F(PublicLookups, NamesAndNotExistsSentences) {
  EXPECT_EQ(PostCodeName(*db_, "600"), "Akureyri");
  EXPECT_EQ(ZipCodeName(*db_, "101"), "Reykjavík");
  // An empty code and an unknown one both give an empty name, and neither raises.
  EXPECT_EQ(PostCodeName(*db_, ""), "");
  EXPECT_EQ(PostCodeName(*db_, "999"), "");
  EXPECT_EQ(CountyName(*db_, "0000"), "Reykjavíkurborg");
  EXPECT_EQ(NationName(*db_, "0101302989"), "Jón Jónsson");
  // A national id of eleven characters is no national id: never found, not even cut to ten.
  EXPECT_FALSE(NationNumberExists(*db_, "01013029890", false));
  EXPECT_EQ(RSK408Name(*db_, "4080"), "Vaxtagjöld");
  EXPECT_TRUE(UBLConstantExists(*db_, 2, "ISK", false));
  // ISK is stored in category 2, so the same key asked for in category 1 is a miss.
  EXPECT_FALSE(UBLConstantExists(*db_, 1, "ISK", false));

  struct Case {
    std::function<void()> Lookup;
    const char* Expected;
  } cases[] = {
      {[&] { NationNumberExists(*db_, "   ", true); }, "Þjóðskránúmer \"   \" er ekki til."},
      {[&] { Isat95Exists(*db_, "99", true); }, "Atvinnugreinakódi \"99\" er ekki til."},
      {[&] { Isat2008Exists(*db_, "99", true); }, "Atvinnugreinakódi \"99\" er ekki til."},
      {[&] { RSK408Exists(*db_, "1", true); }, "RSK408 \"1\" er ekki til."},
      {[&] { UBLConstantExists(*db_, 3, "EUR", true); }, "UBL fasti \"EUR\" er ekki til."},
      {[&] { PostCodeExists(*db_, "999", true); }, "Póstnúmer \"999\" er ekki til."},
      {[&] { Isat95Exists(*db_, "01.1", true); }, ""},
  };
  // An empty expected text means that nothing may be raised, as for the activity code 01.1, which
  // exists.
  for (const Case& c : cases) EXPECT_EQ(RaisedMessage(c.Lookup), c.Expected);
}

TEST_F(PublicLookups, APostCodeAskedForAgainIsNotSoughtAgain) {
  EXPECT_EQ(PostCodeName(*db_, "600"), "Akureyri");
  // Another user renames the place; the shared table still stands on the row and answers from it.
  auto other = db_->Factory("VH", true);
  _TTablePostCodes t(other.get());
  t.Open();
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant(std::string("600"))}));
  t.Edit();
  t.Obj().City->SetAsString("Akureyrarbær");
  t.Post();
  EXPECT_EQ(PostCodeName(*db_, "600"), "Akureyri");
  // Asking for 101 moves the shared table off the row of 600. Without this step the next call
  // would still answer with the old name.
  EXPECT_EQ(PostCodeName(*db_, "101"), "Reykjavík");
  EXPECT_EQ(PostCodeName(*db_, "600"), "Akureyrarbær");  // sought after another code
}

TEST_F(PublicLookups, TheMunicipalityFilterIsLeftClear) {
  EXPECT_TRUE(CountyPostCodeExists(*db_, "101", false));
  // The raise flag is set, yet the miss must come back as a plain false; a raise here would fail
  // the test.
  EXPECT_FALSE(CountyPostCodeExists(*db_, "600", true));  // never raises
  TzvTable& t = db_->SharedTable(IDTABLECOUNTYS);
  EXPECT_EQ(t.FilterCount(), 0);
  // A filter left over from the search for post code 600 would hide municipality 0000, whose post
  // code is 101.
  EXPECT_TRUE(CountyExists(*db_, "0000", false));
}

TEST_F(PublicLookups, ACompanyWithItsOwnCurrenciesReadsThem) {
  EXPECT_EQ(CurrencyName(*db_, "EUR"), "Evra");
  db_->SetGeCtrlNumber(83, 1);
  // Created after the setting was changed, so it reads the company's own currency list, which is
  // still empty: EUR has no name there until the next row is added.
  auto own = db_->Factory("VH", true);
  EXPECT_EQ(CurrencyName(*own, "EUR"), "");
  Add<_TTableCurrencyHead>({{"CurrencyCode", "EUR"}, {"Description", "Evra félagsins"}}, own.get());
  EXPECT_EQ(CurrencyName(*own, "EUR"), "Evra félagsins");
  EXPECT_EQ(CurrencyName(*db_, "EUR"), "Evra");  // opened before the setting changed
}

TEST_F(PublicLookups, FieldsShowTheNamesOfTheirPublicCodes) {
  _TTableCounty counties(db_.get());
  counties.Open();
  // One field serves for all cases, as the list to search is chosen by the view id set on it and
  // the code is passed separately. That is why a post code field can show a currency name.
  TzvField& zip = *counties.Obj().ZipCode;
  struct Case {
    int32_t ViewId;
    const char* Value;
    const char* Expected;
  } cases[] = {{12032, "101", "Reykjavík"}, {12053, "01.1", "Ræktun nytjajurta"}, {12090, "4080", "Vaxtagjöld"},
               {12043, "0000", "Reykjavíkurborg"}, {12046, "EUR", "Evra"}, {12042, "0101", ""}};
  for (const Case& c : cases) {
    zip.Viewid = c.ViewId;
    // The view id is printed on failure, because the cases share this one line.
    EXPECT_EQ(LookupDescription(*db_, &counties, &zip, c.Value, Variant::Null()), c.Expected) << c.ViewId;
  }
}

}  // namespace
}  // namespace zv
