// The shapes every lookup shares, on the landed company register: where a seek leaves the shared
// table, the not-exists sentence, ranges left behind, and lookups in another company.
#include "lookups/lookup_family.h"

#include <gtest/gtest.h>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "lookups/company_lookups.h"
#include "lookups/purchase_lookups.h"
#include "tables/po/po_customs_head.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/raised_message.h"

namespace zv {
namespace {

constexpr TzvLookupCaption kCompany{"Fyrirtæki", 3019345};

class LookupFamily : public test::InstallationTest {
protected:
  LookupFamily() : InstallationTest(test::CompaniesVHAndFT()) {}
  TzvTable& Companies() { return db_->SharedTable(IDTABLECOMPANY); }
};

using zv::test::kNothingRaised;
using zv::test::RaisedMessage;

TEST_F(LookupFamily, AHitLeavesTheSharedTableOnTheRecordWithItsIndex) {
  TzvTable& t = Companies();
  t.SetIndexNumber(0);
  ASSERT_TRUE(LookupExists(t, 1, std::string("FT"), true, kCompany));
  EXPECT_EQ(t.IndexNumber(), 1);
  EXPECT_EQ(LookupText(true, t, "Name"), "Fiskverkun");
}

TEST_F(LookupFamily, AMissRaisesOnlyWhenAsked) {
  struct Case {
    std::function<bool(bool)> lookup;
    const char* message;
  };
  TzvTable& t = Companies();
  const Case cases[] = {
      {[&](bool r) { return LookupExists(t, 1, std::string("XX"), r, kCompany); },
       "Fyrirtæki \"XX\" er ekki til."},
      {[&](bool r) { return LookupExists(t, 0, int32_t{0}, r, kCompany); },
       "Fyrirtæki \"0\" er ekki til."},
      {[&](bool r) { return LookupExists(t, 1, {std::string("XX")}, r, kCompany, "key shown"); },
       "Fyrirtæki \"key shown\" er ekki til."},
      {[&](bool r) { return MissingKey(kCompany, "", r); }, "Fyrirtæki \"\" er ekki til."},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.lookup(false)) << c.message;
    EXPECT_EQ(RaisedMessage([&] { c.lookup(true); }, kNothingRaised), c.message);
  }
  EXPECT_EQ(LookupText(false, t, "Name"), "");
}

TEST_F(LookupFamily, ARangeTestLeavesNoRangeUnlessAskedToKeepIt) {
  TzvTable& t = Companies();
  EXPECT_TRUE(LookupRangeExists(t, 1, {std::string("FT")}, {std::string("FT")}, false));
  EXPECT_FALSE(t.RangeStartActive());
  EXPECT_FALSE(LookupRangeExists(t, 1, {std::string("XA")}, {std::string("XB")}, false));
  EXPECT_FALSE(t.RangeStartActive());
  // A key value the index cannot take raises; the range is gone all the same.
  EXPECT_ANY_THROW(LookupRangeExists(t, 1, {std::string("A"), 1, 2, 3}, {std::string("B"), 1, 2, 3},
                                     false));
  EXPECT_FALSE(t.RangeStartActive());
  EXPECT_TRUE(LookupRangeExists(t, 1, {std::string("FT")}, {std::string("VH")}, true));
  EXPECT_TRUE(t.RangeStartActive());
  t.CancelRange();
}

TEST_F(LookupFamily, ALookupInAnotherCompanyReadsThereAndPassesItsErrorOn) {
  std::string name;
  RunInCompany(*db_, "FT", [&](TzvDefaultDatabase& ft) {
    EXPECT_EQ(ft.GetCompany(), "FT");
    name = CompanyName(ft, "VH");
  });
  EXPECT_EQ(name, "Vélsmiðja Hafnar hf.");
  EXPECT_EQ(RaisedMessage([&] {
              RunInCompany(*db_, "FT", [](TzvDefaultDatabase& ft) { CompanyExists(ft, "QQ", true); });
            }, kNothingRaised),
            "Fyrirtæki \"QQ\" er ekki til.");
  EXPECT_EQ(db_->GetCompany(), "VH");
  EXPECT_EQ(&zv_db(), DefaultDatabaseOrNull());
}

// A key of a number index sought by its text: a text that is no number, or none of 32 bits, names
// no record there (a miss in words), and never the record of its low bits.
TEST_F(LookupFamily, ATextThatIsNoNumberMissesOnANumberIndex) {
  _TTableExportHead heads(db_.get());
  heads.Open();
  heads.Insert();
  heads.Post();
  const int64_t number = heads.FieldByNameZv("ReportFixedNumber")->AsInteger();
  EXPECT_TRUE(ExportHeadExists(*db_, std::to_string(number), false));
  for (const std::string& key : {std::string("abc"), std::to_string(number) + "x", std::to_string(number + (int64_t{1} << 32))}) {
    EXPECT_FALSE(ExportHeadExists(*db_, key, false)) << key;
    EXPECT_EQ(RaisedMessage([&] { ExportHeadExists(*db_, key, true); }, kNothingRaised), "Tollskýrsluhaus \"" + key + "\" er ekki til.");
  }
}

}  // namespace
}  // namespace zv
