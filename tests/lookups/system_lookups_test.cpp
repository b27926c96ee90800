// The system lookups on an installation: empty keys that are misses, composite keys and their
// messages, names, and the view-id rows of companies, menus and languages.
#include "lookups/system_lookups.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "lookups/company_lookups.h"
#include "lookups/lookup_dispatch.h"
#include "tables/system/languages.h"
#include "tables/system/user_groups.h"
#include "tables/system/users.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/raised_message.h"

namespace zv {
namespace {

class SystemLookups : public test::InstallationTest {
protected:
  // The language list lies in the COMMON folder of the country.
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
};

using zv::test::kNothingRaised;
using zv::test::RaisedMessage;

TEST_F(SystemLookups, MissesRaiseTheirCaptionWithTheMessageKey) {
  struct Case {
    std::function<bool(bool)> lookup;
    const char* message;
  };
  TzvDefaultDatabase& db = *db_;
  const Case cases[] = {
      {[&](bool r) { return CompanyExists(db, "", r); }, "Fyrirtæki \"\" er ekki til."},
      {[&](bool r) { return GeCompanyExtraExists(db, "", r); }, "Fyrirtæki-aukaupplýsingar \"\" er ekki til."},
      {[&](bool r) { return CompanyGroupHeadExists(db, "G9", r); }, "Fyrirtækjahópur \"G9\" er ekki til."},
      {[&](bool r) { return CompanyGroupLineExists(db, 1, 0, "ABC", r); }, "Fyrirtæki í hóp \"ABC\" er ekki til."},
      {[&](bool r) { return CompanyGroupLineExists(db, 1, 0, "", r); }, "Fyrirtæki í hóp \"\" er ekki til."},
      {[&](bool r) { return CompanyGroupLinkExists(db, "G1", "", r); }, "Fyrirtækjahópur \"G1\" er ekki til."},
      {[&](bool r) { return UserExists(db, 0, r); }, "Notandi \"0\" er ekki til."},
      {[&](bool r) { return CompanyBySSNumberExists(db, "", r); }, "Fyrirtæki \"\" er ekki til."},
      {[&](bool r) { return CompanyBySSNumberExists(db, "5501692829", r); }, "Fyrirtæki \"5501692829\" er ekki til."},
      {[&](bool r) { return UserByExternalIdExists(db, "", r); }, "Notandi \"\" er ekki til."},
      {[&](bool r) { return UserByExternalIdExists(db, "ext-7", r); }, "Notandi \"ext-7\" er ekki til."},
      {[&](bool r) { return UserGroupHeadExists(db, "HOPUR", r); }, "Notandahópur \"HOPUR\" er ekki til."},
      {[&](bool r) { return UserGroupHeadExists(db, 7, r); }, "Notandahópur \"7\" er ekki til."},
      {[&](bool r) { return UserGroupLineExists(db, "1", "jon", r); }, "Notandi \"jon\" er ekki til."},
      {[&](bool r) { return ZvMenuExists(db, "Laun", r); }, "Valmynd \"Laun\" er ekki til."},
      {[&](bool r) { return LanguageExists(db, "FO", r); }, "Tungumál \"FO\" er ekki til."},
      {[&](bool r) { return SupportedLanguageExists(db, "FO", r); }, "Tungumál \"FO\" er ekki til."},
      {[&](bool r) { return SupportedCountryExists(db, "FO", r); }, "Land \"FO\" er ekki til."},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.lookup(false)) << c.message;
    EXPECT_EQ(RaisedMessage([&] { c.lookup(true); }, kNothingRaised), c.message);
  }
}

TEST_F(SystemLookups, HitsLeaveTheSharedTableOnTheRow) {
  _TTableUserGroupHead heads(db_.get());
  heads.Open();
  heads.Insert();
  heads.Obj().UserGroupId->SetAsString("BOKARAR");
  heads.Obj().Name->SetAsString("Bókarar");
  heads.Post();
  const int32_t head = heads.Obj().RecordId->AsInteger();
  _TTableUserGroupLine lines(db_.get());
  lines.Open();
  lines.Insert();
  lines.Obj().HeadId->SetAsInteger(head);
  lines.Obj().UserId->SetAsString("admin");
  lines.Post();

  EXPECT_TRUE(UserGroupHeadExists(*db_, head, true));
  EXPECT_EQ(UserGroupHeadName(*db_, "bokarar"), "Bókarar");
  EXPECT_EQ(UserGroupHeadName(*db_, "X"), "");
  EXPECT_TRUE(UserGroupLineExists(*db_, std::to_string(head), "ADMIN", true));
  ASSERT_TRUE(CompanyExists(*db_, "VH", false));
  const int32_t vh = db_->SharedTable(IDTABLECOMPANY).zvFieldList().FieldByName("RecordId")->AsInteger();
  EXPECT_TRUE(CompanyExists(*db_, vh));
  EXPECT_FALSE(CompanyExists(*db_, vh + 100));
  ASSERT_TRUE(UserExists(*db_, "admin", false));
  const int32_t admin = db_->SharedTable(IDTABLEUSERS).zvFieldList().FieldByName("RecordId")->AsInteger();
  EXPECT_TRUE(UserExists(*db_, admin, true));
  EXPECT_EQ(db_->SharedTable(IDTABLEUSERS).IndexNumber(), 0);
}

TEST_F(SystemLookups, CompaniesByIdentityNumberAndUsersByExternalId) {
  TzvTable& companies = db_->SharedTable(IDTABLECOMPANY);
  ASSERT_TRUE(CompanyExists(*db_, "VH", false));
  companies.Edit();
  companies.zvFieldList().FieldByName("SSNumber")->SetAsString("5501692829");
  companies.Post();
  TzvTable& users = db_->SharedTable(IDTABLEUSERS);
  ASSERT_TRUE(UserExists(*db_, "admin", false));
  users.Edit();
  users.zvFieldList().FieldByName("UserExternalId")->SetAsString("ext-7");
  users.Post();

  ASSERT_TRUE(CompanyBySSNumberExists(*db_, "5501692829", true));
  EXPECT_EQ(companies.IndexNumber(), 4);
  EXPECT_EQ(companies.zvFieldList().FieldByName("CompanyId")->AsString(), "VH");
  ASSERT_TRUE(UserByExternalIdExists(*db_, "ext-7", true));
  EXPECT_EQ(users.zvFieldList().FieldByName("UserId")->AsString(), "admin");
}

TEST_F(SystemLookups, LanguageNamesAndTheViewIdRows) {
  _TTableLanguage languages(db_.get());
  languages.Open();
  languages.Insert();
  languages.Obj().Code->SetAsString("DA");
  languages.Obj().LocalName->SetAsString("Dansk");
  languages.Obj().EnglishName->SetAsString("Danish");
  languages.Post();
  EXPECT_EQ(LanguageName(*db_, "DA", true), "Danish");
  EXPECT_EQ(LanguageName(*db_, "DA", false), "Dansk");
  EXPECT_EQ(LanguageName(*db_, "FO", true), "");
  EXPECT_EQ(LanguageName(*db_, "FO", false), "");

  // A field that points at the menus, and one at the supported languages (named by the list).
  std::unique_ptr<TzvTable> users = db_->Factory(&k_TTableUsersClass);
  TzvField& menu = *users->FieldByNameZv("SystemMenuId");
  menu.Viewid = IDTABLEZVMENUS;
  TzvField& language = *users->FieldByNameZv("LanguageCode");
  language.Viewid = IDTABLESUPPORTEDLANGUAGES;
  EXPECT_EQ(LookupDescription(*db_, users.get(), &menu, "zvMain", Variant::Null()), "zv - aðalvalmynd");
  EXPECT_EQ(ZvMenuDescription(*db_, "zvMain"), "zv - aðalvalmynd");
  EXPECT_EQ(LookupDescription(*db_, users.get(), &language, "DA", Variant::Null()), "Dansk");
}

}  // namespace
}  // namespace zv
