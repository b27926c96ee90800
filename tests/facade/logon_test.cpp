// Logon and the company-wide transaction lock.
#include <gtest/gtest.h>

#include <cstring>

#include "facade/database_cache.h"
#include "foundation/exception.h"
#include "tests/facade/facade_fixture.h"

namespace zv {
namespace {

class FacadeLogOn : public FacadeFixture {
protected:
  // Connected without a country, so that the first log-on in "IS" is a new one.
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode(""); }
  void LogOn(TzvDefaultDatabase& db, const std::string& user, const std::string& company) {
    db.LogOn(db_->TableDefPath(), db_->Directory(), user, company, "IS", "IS", nullptr);
  }
  void TearDown() override {
    TransactionLockShower = nullptr;
    FacadeFixture::TearDown();
  }
};

TEST_F(FacadeLogOn, TheSameLogOnKeepsTheConnection) {
  LogOn(*db_, "jon", "VH");
  ASSERT_TRUE(db_->Connected());
  EXPECT_TRUE(db_->UsesTransactionLock());
  TTableClientID before = db_->ClientID();
  // Same folders (without their separators), user, company and country in other letter cases.
  std::string defs = db_->TableDefPath();
  defs.pop_back();
  db_->LogOn(defs, db_->Directory(), "JON", "vh", "is", "EN", nullptr);
  EXPECT_EQ(std::memcmp(&before, &db_->ClientID(), sizeof before), 0);
  EXPECT_EQ(db_->UserLanguage(), "EN");
  // Another company reconnects with a new client id.
  LogOn(*db_, "jon", "FT");
  EXPECT_EQ(db_->Company(), "FT");
}

TEST_F(FacadeLogOn, ACompanyCanRunWithoutTheLock) {
  db_->SetGeCtrlNumber(24949, 1);
  LogOn(*db_, "anna", "VH");
  EXPECT_FALSE(db_->UsesTransactionLock());
  db_->SetGeCtrlNumber(24949, 0);
  LogOn(*db_, "jon", "VH");
  EXPECT_TRUE(db_->UsesTransactionLock());
  // A logon without a company has no lock.
  auto none = db_->Factory("", false);
  LogOn(*none, "jon", "");
  EXPECT_FALSE(none->UsesTransactionLock());
}

TEST_F(FacadeLogOn, OneTransactionAtATimePerCompany) {
  LogOn(*db_, "jon", "VH");
  auto other = db_->Factory("VH", false);
  LogOn(*other, "anna", "VH");

  db_->StartTransaction();
  std::vector<std::string> shown;
  TransactionLockShower = [&](TzvDefaultDatabase* sender, const std::string& text) {
    shown.push_back(text);
    // The holder finishes its work while the other waits.
    if (sender != nullptr && db_->TransactionActive()) db_->Commit();
  };
  other->StartTransaction();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].rfind("Blocking user is ", 0), 0u) << shown[0];
  EXPECT_NE(shown[0].find(" locking records for "), std::string::npos);
  EXPECT_EQ(shown[1], "");
  other->Rollback();

  // Without a display the start waits; with the lock free it takes it at once.
  TransactionLockShower = nullptr;
  db_->StartTransaction();
  db_->Commit();
  // A release without a lock is refused.
  try {
    db_->OnCommitTransaction(*db_);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Wrong call to myOnCommitTransaction Commit");
  }
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

TEST_F(FacadeLogOn, ALogOnToAnotherCompanyForgetsWhatItsGridsRead) {
  LogOn(*db_, "jon", "VH");
  TzvDatabaseCache& cache = db_->DatabaseCache();
  cache.PutCRMCache(1, "100", std::make_unique<TCrmItem>());
  auto member = std::make_unique<TMemberCacheItem>();
  member->MembershipNumber = "F-1";
  member->ActiveMembershipNumber = true;
  cache.PutMemberCache("100", std::move(member));
  cache.SetFieldActiveStatus("MemberAge", true);
  cache.PutMemberWorkplace("k", "a\t");
  EXPECT_EQ(cache.GetMemberCache("100")->MembershipNumber, "F-1");
  EXPECT_EQ(cache.GetMemberWorkplace("other"), "");
  EXPECT_FALSE(cache.MemberFieldActiveStatus("CareerAge"));
  // The same logon keeps everything.
  LogOn(*db_, "jon", "VH");
  EXPECT_NE(cache.GetMemberCache("100"), nullptr);
  EXPECT_EQ(cache.GetMemberWorkplace("k"), "a\t");
  // The clean-up of the member parts leaves the person records to their own clear.
  cache.CleanupAllCache();
  EXPECT_EQ(cache.GetMemberCache("100"), nullptr);
  EXPECT_FALSE(cache.HasMemberWorkplace("k"));
  EXPECT_NE(cache.GetCRMCache(1, "100"), nullptr);
  EXPECT_TRUE(cache.MemberFieldActiveStatus("MemberAge"));
  cache.PutMemberCache("200", std::make_unique<TMemberCacheItem>());
  cache.PutMemberWorkplace("k", "b\t");
  // Another company: the same numbers name other people there.
  LogOn(*db_, "jon", "FT");
  EXPECT_EQ(cache.GetCRMCache(1, "100"), nullptr);
  EXPECT_EQ(cache.GetMemberCache("200"), nullptr);
  EXPECT_FALSE(cache.HasMemberWorkplace("k"));
}

}  // namespace
}  // namespace zv
