// The field-driven lookups on landed tables: a field's view id chooses the row of the view-id
// table, or the registry's class; the generic name and existence lookups; the hooks.
#include "lookups/lookup_dispatch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "lookups/view_id_registry.h"
#include "tables/so/so_payment_authorisations.h"
#include "tables/system/company.h"
#include "tables/system/users.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

class LookupDispatch : public test::InstallationTest {
protected:
  LookupDispatch() : InstallationTest(test::CompaniesVHAndFT()) {}
  void SetUp() override {
    InstallationTest::SetUp();
    users_ = db_->Factory(&k_TTableUsersClass);
  }
  void TearDown() override {
    users_.reset();
    InstallationTest::TearDown();
  }
  // A field of a table of our own, made to point where the case wants.
  TzvField& Field(const char* name, int32_t viewId, int32_t subViewId = 0) {
    TzvField* f = users_->FieldByNameZv(name);
    f->Viewid = viewId;
    f->SubViewid = subViewId;
    return *f;
  }
  std::string Describe(TzvField& f, const std::string& value) {
    return LookupDescription(*db_, users_.get(), &f, value, Variant::Null());
  }
  std::unique_ptr<TzvTable> users_;
};

TEST_F(LookupDispatch, TheViewIdChoosesTheName) {
  struct Case {
    const char* field;
    int32_t viewId;
    const char* value;
    const char* name;
  };
  const Case cases[] = {
      {"LastCompany", 12036, "FT", "Fiskverkun"},            // a row of the view-id table
      {"LastCompany", 4134, "VH", "Vélsmiðja Hafnar hf."},   // a row without a registered class
      {"LastCompany", 12036, "XX", ""},                       // a value that is not there
      {"UserId", IDTABLEUSERS, "admin", "Kerfisstjóri"},      // no row: the registry's class
      {"UserId", IDTABLEUSERS, "nobody", ""},
      {"UserId", 31999, "admin", ""},                         // neither row nor class
      {"UserId", IDTABLEPRYEAR, "2025", "2025"},              // a row naming the value itself
      {"Dim1", 31999, "10", ""},                              // a dimension without its table
  };
  for (const Case& c : cases)
    EXPECT_EQ(Describe(Field(c.field, c.viewId), c.value), c.name) << c.field << " " << c.viewId;
}

TEST_F(LookupDispatch, ANameLookupThatFailsShowsNothing) {
  // A view id whose table cannot be opened: its record file is gone.
  std::filesystem::remove(dir_ / "DATA" / "SYSTEM" /
                          (std::string(kCompanyGroupCodeLayout.PhysicalName) + ".DAT"));
  TzvField& f = Field("UserId", kCompanyGroupCodeLayout.TableId);
  EXPECT_ANY_THROW(xName(*db_, "A", &k_TTableCompanyGroupCodeClass, nullptr));
  EXPECT_EQ(Describe(f, "A"), "");
  EXPECT_EQ(LookupDescription(*db_, nullptr, nullptr, "admin", Variant::Null()), "");
}

TEST_F(LookupDispatch, TheHooksReachTheDispatchers) {
  TzvField& company = Field("LastCompany", 12036);
  ASSERT_TRUE(db_->OnGetLookupValue);
  ASSERT_TRUE(db_->OnViewIdExists);
  EXPECT_EQ(db_->OnGetLookupValue(users_.get(), &company, Variant(std::string("FT")), Variant::Null()),
            "Fiskverkun");
  EXPECT_TRUE(db_->OnViewIdExists(&company, Variant(std::string("VH"))));
  EXPECT_FALSE(db_->OnViewIdExists(&company, Variant(std::string("XX"))));
}

TEST_F(LookupDispatch, AViewIdWithoutAClassExistsForAnyValue) {
  EXPECT_TRUE(ViewIdExists(*db_, &Field("LastCompany", 4134), "no such company"));
  EXPECT_TRUE(ViewIdExists(*db_, &Field("LastCompany", 31999), "anything"));
}

TEST_F(LookupDispatch, ALinkedFieldIsSoughtTogetherWithItsLink) {
  // Group links: (CompanyGroupId, ItemId) on index 1; the item is checked with its group.
  std::unique_ptr<TzvTable> links = db_->Factory(&k_TTableCompanyGroupLinkClass);
  auto& l = static_cast<_TTableCompanyGroupLink&>(*links);
  l.Insert();
  l.Obj().CompanyGroupId->SetAsString("G1");
  l.Obj().ItemId->SetAsString("anna");
  l.Post();

  TzvField& item = *l.FieldByNameZv("ItemId");
  item.Viewid = IDTABLECOMPANYGROUPLINKS;
  item.LinkToField = l.FieldByNameZv("CompanyGroupId");
  item.LinkToFieldRangeIndex = 1;  // the posted link is current: its group is the link value
  EXPECT_TRUE(ViewIdExists(*db_, &item, "anna"));
  EXPECT_FALSE(ViewIdExists(*db_, &item, "jon"));
  item.LinkToFieldRangeIndex = -1;  // without a range index: index 1 by the value alone
  EXPECT_FALSE(ViewIdExists(*db_, &item, "anna"));
}

TEST_F(LookupDispatch, xNameOnANumericIndexNeedsANumberText) {
  // Index 1 of the group lines leads with the head's record id.
  EXPECT_EQ(xName(*db_, "A1", &k_TTableCompanyGroupLineClass, nullptr), "");
  EXPECT_EQ(xName(*db_, "FT", &k_TTableCompanyClass, nullptr), "Fiskverkun");
  EXPECT_EQ(xName(*db_, "F", &k_TTableCompanyClass, nullptr), "");
}

// A field's text names a record by its number only when the whole text is that number: a text
// beyond 32 bits or with letters after the digits names nothing, not the record of its low bits or
// of its leading digits.
TEST_F(LookupDispatch, ANumberKeyIsNamedOnlyByItsWholeNumber) {
  _TTableSORUPaymentMode modes(db_.get());
  modes.Open();
  modes.Insert();
  modes.Obj().Description->SetAsString("Peningar");
  modes.Post();
  const int64_t id = modes.Obj().PaymentTypeId->AsInteger();
  TzvField& f = Field("UserId", IDTABLESORUPAYMENTMODE);
  EXPECT_EQ(Describe(f, std::to_string(id)), "Peningar");
  for (const std::string& text : {std::to_string(id + (int64_t{1} << 32)), std::to_string(id) + "abc"})
    EXPECT_EQ(Describe(f, text), "") << text;
}

TEST_F(LookupDispatch, xExistsBySeekAndByRange) {
  EXPECT_TRUE(xExists(*db_, {std::string("VH")}, &k_TTableCompanyClass, 1));
  EXPECT_EQ(db_->SharedTable(&k_TTableCompanyClass).zvFieldList().FieldByName("Name")->AsString(),
            "Vélsmiðja Hafnar hf.");
  EXPECT_FALSE(xExists(*db_, {std::string("XX")}, &k_TTableCompanyClass, 1));
  EXPECT_TRUE(xExists(*db_, {std::string("A")}, {std::string("G")}, &k_TTableCompanyClass, 1));
  EXPECT_FALSE(xExists(*db_, {std::string("W")}, {std::string("Z")}, &k_TTableCompanyClass, 1));
  EXPECT_FALSE(db_->SharedTable(&k_TTableCompanyClass).RangeStartActive());
}

TEST_F(LookupDispatch, OnlyGroupsOfColouredTypesHaveAColour) {
  EXPECT_EQ(LookupColor(*db_, users_.get(), &Field("LastCompany", 12036), "VH", Variant::Null()), kNoColor);
  for (int type : {11, 14, 15, 21, 24})
    EXPECT_EQ(LookupColor(*db_, users_.get(), &Field("Name", 10336, type), "A", Variant::Null()), kNoColor);
}

TEST(ViewIdRegistry, RowsAreFoundByViewIdAndNoViewIdTwice) {
  ASSERT_NE(FindViewIdLookup(12036), nullptr);  // indexing raises on a view id listed twice
  EXPECT_EQ(FindViewIdLookup(12036)->ViewId, 12036);
  EXPECT_EQ(FindViewIdLookup(31999), nullptr);
  for (const TzvViewIdLookupList* list : ViewIdLookupLists())
    for (const TzvViewIdLookup& row : list->Rows) EXPECT_EQ(FindViewIdLookup(row.ViewId), &row);
}

// Every view id the system's fields point with has its row: none is left to the plain name of its class.
TEST(ViewIdRegistry, EveryViewIdOfTheTableHasItsRow) {
  const int32_t viewIds[] = {
      4134,  8192,  8194,  8198,  8201,  8204,  8253,  8255,  8448,  10569, 10377, 8449,  8450,  8451,  8452,
      8453,  8454,  8455,  8456,  8457,  8461,  8484,  8485,  8502,  8505,  8506,  8507,  8704,  8705,  8969,
      9015,  9016,  9216,  9217,  9218,  9219,  9263,  9220,  9221,  9225,  9255,  9495,  9728,  9737,  9738,
      9745,  9987,  9995,  9996,  10022, 10049, 10051, 10067, 10241, 10242, 10243, 10244, 10248, 10250, 10251,
      10270, 10284, 10289, 10306, 10311, 10324, 10327, 10336, 10345, 10388, 10577, 10587, 10592, 10608, 10609,
      10610, 10614, 10624, 11008, 11012, 11016, 11019, 11030, 11271, 11272, 11274, 11345, 11347, 11349, 11352,
      11355, 11356, 11357, 11358, 11359, 11362, 11375, 12032, 12033, 12036, 12038, 12039, 12042, 12043, 12046,
      12052, 12053, 12054, 12055, 12063, 12069, 12085, 12090, 12091, 12100, 12102, 12112, 12118, 12119, 12120,
      12121, 12127, 13568, 13569, 21761, 21763};
  for (int32_t viewId : viewIds) EXPECT_NE(FindViewIdLookup(viewId), nullptr) << viewId;
}

}  // namespace
}  // namespace zv
