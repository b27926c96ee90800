// Salespersons and the services that find who stands behind a new document: the salesperson
// rules, the remembered salesperson of an employee forgotten when the table changes, the
// customer's salesperson, the logged-on user's salesperson and purchase person, purchase persons,
// the employee's dimensions, the employee as a value object, the empty slip set-up and the invoice
// date.
#include "tables/ge/sales_person.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/db_error.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/packed_dates.h"
#include "tables/ge/company_services.h"
#include "tables/ge/employee.h"
#include "tables/ge/employee_value_object.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv {
namespace {

using zv::testing::Contains;

class SalesPersonTest : public test::InstallationTest {
protected:
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    InstallationTest::SetUp();
    for (const char* number : {"1", "2"}) {
      _TTableGeEmpl e(db_.get());
      e.Open();
      e.Insert();
      e.Obj().Number->SetAsString(number);
      e.Obj().Name->SetAsString(std::string("Starfsmaður ") + number);
      e.Obj().Dim1->SetAsString("D1");
      e.Obj().Dim2->SetAsString("D2");
      e.Post();
    }
  }
  std::string Post(const std::string& number, const std::string& employee) {
    _TTableGeSalesPerson t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    if (t.Findkey({number}))
      t.Edit();
    else
      t.Insert();
    t.Obj().Number->SetAsString(number);
    t.Obj().Employee->SetAsString(employee);
    t.Obj().NameOnSalesOrders->SetAsString("Sölumaður " + number);
    try {
      t.Validate(nullptr);
      t.Post();
      return {};
    } catch (const EzvDatabaseError& e) {
      t.Cancel();
      return e.Message;
    }
  }
  void SetUserEmployee(const std::string& employee) {
    TzvTable& users = db_->SharedTable(IDTABLEUSERS);
    users.SetIndexNumber(1);
    if (users.Findkey({db_->UserId()})) {
      users.Edit();
    } else {
      users.Insert();
      users.FieldByNameZv("UserId")->SetAsString(db_->UserId());
    }
    users.FieldByNameZv("Employee")->SetAsString(employee);
    users.Post();
  }
};

TEST_F(SalesPersonTest, TheRulesOfASalesperson) {
  struct Case {
    const char* Number;
    const char* Employee;
    const char* Message;
  };
  const Case cases[] = {
      {"S1", "1", ""},
      {"S1", "1", ""},  // the same salesperson again
      {"", "2", "Númer sölumanns má ekki vera autt."},
      {"S3", "", "Slá verður inn númer starfsmanns."},
      {"S4", "9", "Starfsmaður 9 er ekki til"},
      {"S5", "1", "Starfsmaður 1 er þegar skráður á annan sölumann."},
  };
  for (const Case& c : cases) {
    const std::string message = Post(c.Number, c.Employee);
    if (*c.Message == 0)
      EXPECT_EQ(message, "") << c.Number;
    else
      EXPECT_TRUE(Contains(message, c.Message)) << c.Number << ": " << message;
  }
}

TEST_F(SalesPersonTest, ARememberedEmptyAnswerIsForgottenWhenTheTableChanges) {
  EXPECT_EQ(SalesPersonsNumber(*db_, "2"), "");  // remembered: employee 2 has none
  EXPECT_EQ(Post("S1", "2"), "");
  EXPECT_EQ(SalesPersonsNumber(*db_, "2"), "S1");
  // A second salesperson for the same employee is refused, not let through by the old answer.
  EXPECT_TRUE(Contains(Post("S2", "2"), "er þegar skráður á annan sölumann"));
  _TTableGeSalesPerson t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({"S1"}));
  t.Delete();
  EXPECT_EQ(SalesPersonsNumber(*db_, "2"), "");
}

TEST_F(SalesPersonTest, TheSalespersonOfANewSale) {
  SetUserEmployee("1");
  EXPECT_EQ(Post("S1", "1"), "");
  TzvTable& customers = db_->SharedTable(IDTABLEARCUSTOMERS);
  customers.Insert();
  customers.FieldByNameZv("Number")->SetAsString("100");
  customers.FieldByNameZv("SalesPerson")->SetAsString("S9");
  customers.Post();
  EXPECT_EQ(SalesPerson(*db_, "100"), "S1");
  db_->SetGeCtrlNumber(24589, 1);  // the customer's own goes first
  EXPECT_EQ(SalesPerson(*db_, "100"), "S9");
  EXPECT_EQ(SalesPerson(*db_, "404"), "");
}

TEST_F(SalesPersonTest, TheLoggedOnUsersSalesAndPurchasePerson) {
  EXPECT_EQ(Post("S1", "1"), "");
  EXPECT_EQ(Post("S2", "2"), "");
  TzvTable& buyers = db_->SharedTable(IDTABLEGEPURCHASEPERSONS);
  for (const char* employee : {"1", "2"}) {
    buyers.Insert();
    buyers.FieldByNameZv("Number")->SetAsString(std::string("K") + employee);
    buyers.FieldByNameZv("Employee")->SetAsString(employee);
    buyers.Post();
  }
  SetUserEmployee("2");
  EXPECT_EQ(UserSalesPersonNumber(*db_), "S2");
  EXPECT_EQ(UserPurchasePersonNumber(*db_), "K2");
  // The user's employee changes: the answers follow, not the remembered salesperson.
  SetUserEmployee("1");
  EXPECT_EQ(UserSalesPersonNumber(*db_), "S1");
  EXPECT_EQ(UserPurchasePersonNumber(*db_), "K1");
}

TEST_F(SalesPersonTest, AnEmployeeAsAValueObjectAndTheEmptySlipSetup) {
  std::unique_ptr<GeEmployeeValueObject> employee = GetEmployee(*db_, "2");
  ASSERT_NE(employee, nullptr);
  EXPECT_EQ(employee->Number, "         2");  // as stored: employee numbers are right-justified
  EXPECT_EQ(employee->Name, "Starfsmaður 2");
  EXPECT_EQ(employee->Dim2, "D2");
  EXPECT_TRUE(employee->ReadFromDB());
  EXPECT_EQ(GetEmployee(*db_, "9"), nullptr);
  const TSlipSetupRecord slip = SlipSetupRecordData(*db_);
  EXPECT_EQ(slip.SlipFootNote, "");
  EXPECT_EQ(slip.AmountDecimals, 0);
  EXPECT_FALSE(slip.CardReceiptOnTillReceipt);
}

TEST_F(SalesPersonTest, PurchasePersonsDimensionsAndTheInvoiceDate) {
  TzvTable& buyers = db_->SharedTable(IDTABLEGEPURCHASEPERSONS);
  buyers.Insert();
  buyers.FieldByNameZv("Number")->SetAsString("K0");
  buyers.Post();  // a purchase person of no employee
  EXPECT_EQ(PurchasePersonNumber(*db_, ""), "K0");
  // A user without an employee has no purchase person of his own: not the one of no employee,
  // so that a new purchase takes the vendor's.
  SetUserEmployee("");
  EXPECT_EQ(UserPurchasePersonNumber(*db_), "");
  EXPECT_EQ(PurchasePerson(*db_, ""), "");
  SetUserEmployee("1");
  EXPECT_EQ(EmployeeDim(*db_, _cbDim2, ""), "");  // the company does not use dimension 2
  db_->SetGeCtrlNumber(3, 1);
  EXPECT_EQ(EmployeeDim(*db_, _cbDim2, ""), "D2");
  EXPECT_EQ(EmployeeDim(*db_, _cbNoDimensions, ""), "");
  EXPECT_EQ(EmployeeDim1(*db_, "1"), "D1");
  EXPECT_EQ(UserInvoiceDate(*db_, false), 0u);
  EXPECT_EQ(UserInvoiceDate(*db_, true), MachineDate());
}

}  // namespace
}  // namespace zv
