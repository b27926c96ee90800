// The open company's own record, any company's record and the company lookups.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/user_texts.h"
#include "lookups/company_lookups.h"
#include "tables/ge/company_record.h"
#include "tests/facade/facade_fixture.h"

namespace zv {
namespace {

using FacadeCompany = FacadeFixture;

TEST_F(FacadeCompany, OwnRecordAndName) {
  EXPECT_EQ(db_->CompanyName(), "Vélsmiðja Hafnar hf.");
  GeCompanyObject& first = db_->CurrentGeCompanyObject();
  EXPECT_EQ(first.CompanyId->AsString(), "VH");
  EXPECT_EQ(db_->CurrentGeCompanyObject().Name->AsString(), "Vélsmiðja Hafnar hf.");

  // A company without its own record raises the not-exists text.
  auto ft = db_->Factory("FT", true);
  _TTableGeComp* t = ft->GetGeCompTable();
  t->First();
  t->Delete();
  try {
    ft->CurrentGeCompanyObject();
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, notexistsText("Fyrirtæki", "FT"));
  }
}

TEST_F(FacadeCompany, AnyCompanysRecord) {
  GeCompanyRec rec;
  std::memset(rec.Bytes, 0xAB, sizeof rec.Bytes);
  ASSERT_TRUE(db_->CompanyRecord("FT", rec));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec.Bytes + 102)), "FT");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec.Bytes + 111)), "Fiskverkun");
  EXPECT_EQ(rec.Bytes[780], 0);

  std::memset(rec.Bytes, 0xAB, sizeof rec.Bytes);
  EXPECT_FALSE(db_->CompanyRecord("XX", rec));
  for (uint8_t b : rec.Bytes) ASSERT_EQ(b, 0);
  // Further databases never become the default.
  EXPECT_EQ(DefaultDatabaseOrNull(), db_.get());
}

TEST_F(FacadeCompany, Lookups) {
  EXPECT_TRUE(CompanyExists(*db_, "FT", true));
  EXPECT_FALSE(CompanyExists(*db_, "", true));
  EXPECT_FALSE(CompanyExists(*db_, "XX", false));
  EXPECT_THROW(CompanyExists(*db_, "XX", true), Exception);
  EXPECT_TRUE(GeCompanyExists(*db_, "VH", false));
  EXPECT_FALSE(GeCompanyExists(*db_, "FT", false));  // FT's record is in FT's own folder
}

}  // namespace
}  // namespace zv
