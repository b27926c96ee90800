// Logon and the company-wide transaction lock.
#include <gtest/gtest.h>

#include <cstring>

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
