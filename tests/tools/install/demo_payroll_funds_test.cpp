// The demo's pension funds, unions, collectors and payment-code accounts, used as a payroll user
// meets them: the fund code search, a union of special receivers, a collectors' export without
// its password, and one account row per code and employee.
#include <gtest/gtest.h>

#include <string>

#include "engine/json_record_writer.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "lookups/payroll_lookups.h"
#include "tables/pr/pr_collectors.h"
#include "tables/pr/pr_funds_and_unions.h"
#include "tables/pr/pr_pay_slip_lines.h"
#include "tables/pr/pr_payment_code_accounts.h"
#include "tables/pr/pr_payment_codes.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

class DemoPayrollFunds : public test::InstallationTest {
protected:
  DemoPayrollFunds() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
};

TEST_F(DemoPayrollFunds, FundsUnionsCollectorsAndAccounts) {
  TzvDefaultDatabase& db = *db_;
  // Each of the first three employees pays the employee's pension code of his fund.
  for (const char* employee : {"1", "2", "3"}) {
    EXPECT_EQ(PrFindEmployeePenLabCodeWithSettings(db, employee, 1, 0), "145") << employee;
    EXPECT_EQ(PrFindEmployeePenLabCodeWithSettings(db, employee, 1, 1), "146") << employee;
    EXPECT_TRUE(PrEmployeeLabourUnionsExists(db, employee, "1")) << employee;
  }
  EXPECT_EQ(PrFindEmployeePenLabCodeWithSettings(db, "4", 1, 0), "");
  // A second link of one employee to one fund is refused.
  _TTablePrEmployeePensionFunds links(db_.get());
  links.Open();
  links.Insert();
  links.Obj().Employee->SetAsString("1");
  links.Obj().PensionFund->SetAsString("1");
  EXPECT_THROW(links.Validate(nullptr), std::exception);
  links.Cancel();

  _TTablePrLabourUnionHead unions(db_.get());
  unions.Open();
  unions.SetIndexNumber(kPrFundHeadByNumber);
  ASSERT_TRUE(unions.Findkey({Variant("2")}));
  EXPECT_TRUE(PrLabourUnionHeadContainsOnlySpecialReceiverLines(db, unions.Obj().RecordId->AsInteger()));
  ASSERT_TRUE(unions.Findkey({Variant("1")}));
  EXPECT_FALSE(PrLabourUnionHeadContainsOnlySpecialReceiverLines(db, unions.Obj().RecordId->AsInteger()));

  // The collectors' export shows their logins but no password.
  _TTablePrCollectorEntity collectors(db_.get());
  collectors.Open();
  std::string json;
  int count = 0;
  for (collectors.First(); !collectors.Eof(); collectors.Next()) {
    ++count;
    EXPECT_FALSE(collectors.Obj().WebServicePassword->AsString().empty());
    TzvJsonRecordWriter writer(collectors);
    writer.AppendRecord(json);
  }
  EXPECT_EQ(count, 2);
  EXPECT_NE(json.find("demo1"), std::string::npos) << json;
  EXPECT_EQ(json.find("WebServicePassword"), std::string::npos) << json;

  // One account row per code and employee; the same code number in another code table is another
  // code.
  _TTablePrGeneralPaymentCode general(db_.get());
  general.Open();
  general.SetIndexNumber(kPrPaymentCodeByCode);
  ASSERT_TRUE(general.Findkey({Variant("300")}));
  const int32_t dayWork = general.Obj().RecordId->AsInteger();
  EXPECT_TRUE(PrPaymentCodeAccountExists(db, kPrGeneralPaymentCode, dayWork));
  _TTablePrPaymentCodeAccount accounts(db_.get());
  accounts.Open();
  for (const int32_t type : {int32_t{kPrGeneralPaymentCode}, int32_t{kPrPenLabPaymentCode}}) {
    accounts.Insert();
    accounts.Obj().TypeOfPaymentCode->SetAsInteger(type);
    accounts.Obj().PaymentCodeId->SetAsInteger(dayWork);
    accounts.Obj().DebetAccount->SetAsString("3000");
    accounts.Obj().EmployeeNumber->SetAsString("1");
    std::string message;
    try {
      accounts.Validate(nullptr);
      accounts.Post();
    } catch (const std::exception& e) {
      message = e.what();
      accounts.Cancel();
    }
    if (type == kPrGeneralPaymentCode)
      EXPECT_NE(message.find("Til er önnur færsla fyrir launalið 300 og starfsmann 1."), std::string::npos) << message;
    else
      EXPECT_EQ(message, "");
  }
}

}  // namespace
}  // namespace zv
