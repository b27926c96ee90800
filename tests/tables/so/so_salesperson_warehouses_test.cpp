// The warehouses a salesperson sells from: both must exist, and their names show.
#include "tables/so/so_salesperson_warehouses.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/ge/sales_person.h"
#include "tables/in/warehouses.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/raised_message.h"

namespace zv {
namespace {

// Checks that a row linking a salesperson to a warehouse is refused when either code is empty or
// unknown, and that a stored row shows both names. One salesperson and one warehouse are posted
// first, then each case goes through insert, Validate and either Post or Cancel on the same table.
class SoSalesPersonWarehousesTest : public test::InstallationTest {};

using zv::test::RaisedMessage;

TEST_F(SoSalesPersonWarehousesTest, BothMustExistAndTheirNamesShow) {
  {
    _TTableGeSalesPerson people(db_.get());
    people.Open();
    people.Insert();
    people.Obj().Number->SetAsString("S1");
    people.Obj().NameOnSalesOrders->SetAsString("Sigga sölukona");
    people.Post();
    _TTableInWarehouse warehouses(db_.get());
    warehouses.Open();
    warehouses.Insert();
    warehouses.Obj().Code->SetAsString("AD");
    warehouses.Obj().Name->SetAsString("Aðallager");
    warehouses.Post();
  }
  _TTableSOSalesPersonWarehouse t(db_.get());
  t.Open();
  struct Case {
    const char* salesPerson;
    const char* warehouse;
    const char* message;
  };
  // Each refused case has one fault, so the message can come from one rule alone. The last case is
  // the valid one, and its row is read back below.
  const Case cases[] = {
      {"", "AD", "Það verður að fylla út sölumann."},
      {"S9", "AD", "Sölumaður \"S9\" ekki til."},
      {"S1", "", "Það verður að fylla út birgðageymslu."},
      {"S1", "XX", "Birgðageymsla \"XX\" ekki til."},
      {"S1", "AD", ""},
  };
  for (const Case& c : cases) {
    t.Insert();
    t.Obj().SalesPerson->SetAsString(c.salesPerson);
    t.Obj().Warehouse->SetAsString(c.warehouse);
    const std::string raised = RaisedMessage([&] { t.Validate(nullptr); });
    if (*c.message == '\0')
      EXPECT_EQ(raised, "");
    else
      EXPECT_NE(raised.find(c.message), std::string::npos) << raised;
    // Cancel drops the refused row, so the next Insert starts afresh and a single row is stored in
    // the end.
    if (*c.message == '\0') t.Post(); else t.Cancel();
  }
  t.First();
  // The test never set these names on this table; they come from the salesperson and warehouse
  // rows posted above.
  EXPECT_EQ(t.FieldByNameZv("SalesPersonName")->AsString(), "Sigga sölukona");
  EXPECT_EQ(t.FieldByNameZv("WarehouseName")->AsString(), "Aðallager");
}

}  // namespace
}  // namespace zv
