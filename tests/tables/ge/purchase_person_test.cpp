// Purchasers: the rules a row must meet, the field a refusal points at, and the warehouse shown
// only to a company that uses warehouses.
#include "tables/ge/purchase_person.h"

#include <gtest/gtest.h>

#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/ge/employee.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

class PurchasePersonTest : public test::InstallationTest {
protected:
  // The employee register reads the national register of the country's folder.
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    InstallationTest::SetUp();
    _TTableGeEmpl e(db_.get());
    e.Open();
    e.Insert();
    e.Obj().Number->SetAsString("3");
    e.Obj().Name->SetAsString("Sigríður");
    e.Post();
  }
};

TEST_F(PurchasePersonTest, TheRulesOfARow) {
  struct Case {
    const char* number;
    const char* employee;
    const char* message;  // "" when the row is stored
    const char* field;    // the field the refusal points at
  };
  const Case cases[] = {
      {"K1", "3", "", ""},
      {"  ", "3", "Slá verður inn númer innkaupastjóra.", "Number"},
      {"K2", "   ", "Slá verður inn númer starfsmanns.", "Employee"},
      {"K3", "9", "Starfsmaður er ekki til.", "Employee"},
      {"", "9", "Slá verður inn númer innkaupastjóra.", "Number"},  // both, the first field named
  };
  for (const Case& c : cases) {
    _TTableGePurchasePerson t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString(c.number);
    t.Obj().Employee->SetAsString(c.employee);
    t.Obj().NameOnPurchaseOrders->SetAsString("Innkaup");
    try {
      t.Validate(nullptr);
      t.Post();
      EXPECT_STREQ(c.message, "") << c.number;
    } catch (const EzvDatabaseError& e) {
      EXPECT_NE(std::string(c.message), "") << e.Message;
      EXPECT_NE(e.Message.find(c.message), std::string::npos) << e.Message;
      ASSERT_NE(e.Field(), nullptr);
      EXPECT_EQ(e.Field()->FieldName(), c.field) << c.number;
      t.Cancel();
    }
  }
}

TEST_F(PurchasePersonTest, BlanksAloneAreAMissingNumberNotAMissingEmployee) {
  _TTableGePurchasePerson t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().Number->SetAsString("K5");
  t.Obj().Employee->SetAsString("    ");
  try {
    t.Validate(nullptr);
    FAIL() << "stored";
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.Message.find("Starfsmaður er ekki til."), std::string::npos) << e.Message;
  }
  t.Cancel();
}

TEST_F(PurchasePersonTest, TheWarehouseIsShownOnlyWhereWarehousesAreUsed) {
  for (int32_t used : {0, 1}) {
    db_->SetGeCtrlNumber(10, used);
    _TTableGePurchasePerson t(db_.get());
    t.Open();
    EXPECT_EQ(t.Obj().Warehouse->VisibleSystemState(), used != 0) << used;
  }
}

}  // namespace
}  // namespace zv
