// The open company's own record, any company's record and the company lookups.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/user_texts.h"
#include "lookups/company_lookups.h"
#include "tables/ge/company_record.h"
#include "engine/table_ids.h"
#include "facade/default_database.h"
#include "tables/system/company.h"
#include "tables/ge/company_services.h"
#include "tables/ge/ge_shared_tables.h"
#include "tables/system/system_shared_tables.h"
#include "tables/system/user_services.h"
#include "tables/system/users.h"
#include "tests/facade/facade_fixture.h"

namespace zv {
namespace {

using FacadeCompany = FacadeFixture;

TEST_F(FacadeCompany, OwnRecordAndName) {
  EXPECT_EQ(db_->CompanyName(), "Vélsmiðja Hafnar hf.");
  GeCompanyObject& first = CurrentGeCompanyObject(*db_);
  EXPECT_EQ(first.CompanyId->AsString(), "VH");
  EXPECT_EQ(CurrentGeCompanyObject(*db_).Name->AsString(), "Vélsmiðja Hafnar hf.");

  // A company without its own record raises the not-exists text.
  auto ft = db_->Factory("FT", true);
  _TTableGeComp* t = GetGeCompTable(*ft);
  t->First();
  t->Delete();
  try {
    CurrentGeCompanyObject(*ft);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, notexistsText("Fyrirtæki", "FT"));
  }
}

TEST_F(FacadeCompany, AnyCompanysRecord) {
  GeCompanyRec rec;
  std::memset(rec.Bytes, 0xAB, sizeof rec.Bytes);
  ASSERT_TRUE(CompanyRecord(*db_, "FT", rec));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec.Bytes + 102)), "FT");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec.Bytes + 111)), "Fiskverkun");
  EXPECT_EQ(rec.Bytes[780], 0);

  std::memset(rec.Bytes, 0xAB, sizeof rec.Bytes);
  EXPECT_FALSE(CompanyRecord(*db_, "XX", rec));
  for (uint8_t b : rec.Bytes) ASSERT_EQ(b, 0);
  // Further databases never become the default.
  EXPECT_EQ(DefaultDatabaseOrNull(), db_.get());
}

TEST_F(FacadeCompany, Lookups) {
  EXPECT_TRUE(CompanyExists(*db_, "FT", true));
  // An empty id is a miss without a seek: raised like any other when asked.
  EXPECT_FALSE(CompanyExists(*db_, "", false));
  EXPECT_THROW(CompanyExists(*db_, "", true), Exception);
  EXPECT_FALSE(CompanyExists(*db_, "XX", false));
  EXPECT_THROW(CompanyExists(*db_, "XX", true), Exception);
  EXPECT_TRUE(GeCompanyExists(*db_, "VH", false));
  EXPECT_FALSE(GeCompanyExists(*db_, "FT", false));  // FT's record is in FT's own folder
}

TEST_F(FacadeCompany, AdministratorRights) {
  // The installation has the administrator's row; other users have none here.
  struct Case {
    const char* User;
    bool Rights;
  };
  for (const Case& c : {Case{"admin", true}, Case{"ADMIN", true}, Case{"jon", false}}) {
    db_->SetUserId(c.User);
    EXPECT_EQ(db_->UserHasAdminRights(), c.Rights) << c.User;
  }
  // A user with service rights has administrator rights; the Users object goes back to the
  // logged-on user after looking at another one.
  _TTableUsers* users = GetUsersTable(*db_);
  users->Insert();
  users->Obj().UserId->SetAsString("anna");
  users->Obj().HasASPServiceRights->SetAsBoolean(true);
  users->Post();
  db_->SetUserId("jon");
  EXPECT_TRUE(db_->UserHasASPServiceRights("anna"));
  EXPECT_EQ(users->Obj().UserId->AsString(), "");  // jon has no row: an empty record
  db_->SetUserId("anna");
  EXPECT_TRUE(db_->UserHasAdminRights());
  EXPECT_FALSE(db_->UserHasASPServiceRights("admin"));  // its row says no
  EXPECT_EQ(users->Obj().UserId->AsString(), "anna");
}

TEST_F(FacadeCompany, TheLoginRowIsWrittenAndHeld) {
  EXPECT_FALSE(UserLoggedInExists(*db_, 1, "jon", "ZV"));
  EXPECT_TRUE(SetUserLoggedIn(*db_, 1, "jon", "ZV"));
  EXPECT_NE(db_->UserLoggedInBookmark(), 0);
  ASSERT_TRUE(UserLoggedInExists(*db_, 1, "jon", "ZV"));
  LoggedInObject& row = getLoggedInTable(*db_)->Obj();
  EXPECT_EQ(row.CompanyId->AsString(), "VH");
  EXPECT_EQ(row.RecordType->AsInteger(), 1);
  EXPECT_GT(row.LoggedInTime->AsFloat(), 45000.0);

  // Another connection sees the row locked; a second login of the same kind edits the row.
  auto other = db_->Factory("VH", true);
  _TTableLoggedIn* theirs = getLoggedInTable(*other);
  theirs->First();
  EXPECT_TRUE(other->RecordLocked(*theirs, true));
  EXPECT_EQ(theirs->RecordCount(), 1);
  getLoggedInTable(*db_)->UnLock(0);
  EXPECT_TRUE(SetUserLoggedIn(*db_, 1, "jon", "ZV"));
  EXPECT_EQ(getLoggedInTable(*db_)->RecordCount(), 1);
}


TEST_F(FacadeCompany, RecordsPlacesReferencesAndMemberAssociationsOfCompanies) {
  // A company in the register whose folder has lost its own record: false and zero bytes.
  {
    auto ft = db_->Factory("FT", true);
    GetGeCompTable(*ft)->First();
    GetGeCompTable(*ft)->Delete();
  }
  GeCompanyRec rec;
  std::memset(rec.Bytes, 0xAB, sizeof rec.Bytes);
  EXPECT_FALSE(CompanyRecord(*db_, "FT", rec));
  for (uint8_t b : rec.Bytes) ASSERT_EQ(b, 0);
  EXPECT_EQ(DefaultDatabaseOrNull(), db_.get());

  // The place is the post code's, whatever the record says.
  TzvTable& codes = db_->SharedTable(IDTABLEPOSTCODES);
  codes.Insert();
  codes.FieldByNameZv("PostCode")->SetAsString("900");
  codes.FieldByNameZv("City")->SetAsString("Vestmannaeyjar");
  codes.Post();
  {
    _TTableGeComp* own = GetGeCompTable(*db_);
    own->First();
    own->Edit();
    own->Obj().ZipCode->SetAsString("900");
    own->Obj().City->SetAsString("Eyjar");
    own->Post();
  }
  EXPECT_EQ(CompanyRecordData(*db_).City, "Vestmannaeyjar");
  EXPECT_EQ(CompanyRecordData(*db_).ZipCode, "900");

  // A company's reference in a consolidation list.
  TzvTable& listed = db_->SharedTable(ITABLEGECONSOLIDATIONCOMPANIES);
  for (auto [company, reference] : {std::pair{"VH", "R1"}, std::pair{"FT", "R2"}}) {
    listed.Insert();
    listed.FieldByNameZv("ConsolidationCompanyListNumber")->SetAsString("L1");
    listed.FieldByNameZv("CompanyNumber")->SetAsString(company);
    listed.FieldByNameZv("ImportReference")->SetAsString(reference);
    listed.Post();
  }
  EXPECT_EQ(GetGEConsolidationCompanyReference(*db_, "L1", "VH"), "R1");
  EXPECT_EQ(GetGEConsolidationCompanyReference(*db_, "L1", "VH"), "R1");
  EXPECT_EQ(GetGEConsolidationCompanyReference(*db_, "L1", "FT"), "R2");
  EXPECT_EQ(GetGEConsolidationCompanyReference(*db_, "L2", "FT"), "");
  EXPECT_EQ(GetGEConsolidationCompanyReference(*db_, "L1", ""), "");

  // Member associations: one of VH, one of a company the register does not hold.
  {
    _TTableMembershipCompany members(db_.get());
    members.Open();
    for (auto [number, company, labourUnion] : {std::tuple{"M1", "VH", "55"}, std::tuple{"M2", "XX", ""}}) {
      members.Insert();
      members.Obj().Number->SetAsString(number);
      members.Obj().MainCompanyId->SetAsString(company);
      members.Obj().LaborUnionNumber->SetAsString(labourUnion);
      members.Post();
    }
  }
  EXPECT_EQ(MembershipCompanyCompanyID(*db_, "M1"), "VH");
  EXPECT_EQ(MembershipCompanyCompanyID(*db_, "M9"), "");
  std::string member = "óbreytt";
  EXPECT_FALSE(MembershipCompanyExistsForCompany(*db_, "FT", member));
  EXPECT_EQ(member, "óbreytt");
  EXPECT_TRUE(MembershipCompanyExistsForCompany(*db_, "VH", member));
  EXPECT_EQ(member, "M1");
  EXPECT_EQ(GetMembershipCompanyForCompany(*db_, "FT"), "");
  EXPECT_EQ(MembershipCompanyLabourUnionNumber(*db_, "VH"), 55);
  EXPECT_EQ(MembershipCompanyLabourUnionNumber(*db_, "FT"), 0);
  EXPECT_EQ(MembershipCompanyLabourUnionNumberByNumber(*db_, "M1"), 55);
  EXPECT_EQ(MembershipCompanyLabourUnionNumberByNumber(*db_, "M2"), 0);
  EXPECT_EQ(GetDatabaseForMembershipCompany(*db_, "M2"), nullptr);
  EXPECT_EQ(GetDatabaseForMembershipCompany(*db_, "M9"), nullptr);
  std::unique_ptr<TzvDefaultDatabase> vh = GetDatabaseForMembershipCompany(*db_, "M1");
  ASSERT_NE(vh, nullptr);
  EXPECT_EQ(vh->GetCompany(), "VH");
  EXPECT_EQ(CurrentGeCompanyObject(*vh).Name->AsString(), "Vélsmiðja Hafnar hf.");
  EXPECT_EQ(DefaultDatabaseOrNull(), db_.get());
}

}  // namespace
}  // namespace zv
