// The demo's outside order link: stored for each company, switched off and without a password;
// switched on and pointed at an outside database, the demo's customers go over.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/zv_field.h"
#include "tables/ar/ar_customer.h"
#include "tables/ev/evatic_link.h"
#include "tables/ev/evatic_tables.h"
#include "tables/ge/general_records.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/odbc_drivers.h"
#include "tools/install/demo/ev/outside_order_link.h"

namespace zv {
namespace {

class DemoOutsideOrderLink : public test::InstallationTest {
protected:
  DemoOutsideOrderLink() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
};

TEST_F(DemoOutsideOrderLink, StoredSwitchedOffAndOnceOnTheCustomersGoOver) {
  // This one table object stays on the link's record from here on: the edit further down changes
  // the record found by GetConnection, so nothing may move it in between.
  _TTableGeDBConnections connections(db_.get());
  connections.Open();
  ASSERT_TRUE(connections.GetConnection(CFEVATICDDBKEY));
  EXPECT_TRUE(connections.Obj().Disabled->AsBoolean());
  EXPECT_EQ(connections.Obj().Psw->AsString(), "");
  std::string server, database, third;
  connections.GetServerAndDatabase(server, database, third);
  EXPECT_EQ(server, kDemoOutsideOrderServer);
  EXPECT_EQ(database, kDemoOutsideOrderDatabase);

  TEvaticDatabase off(db_.get());
  // Starting at -1 makes untouched counters visible: they would add up to -3, not the 0 expected
  // from a switched-off link.
  int count = -1, inserts = -1, updates = -1;
  EXPECT_EQ(off.CheckCreatezvCustomers(true, count, inserts, updates), nullptr);
  EXPECT_EQ(count + inserts + updates, 0);

  // Pointed at an outside database that knows none of the demo's customers.
  TBaseSQLADODatabase outside;
  outside.fDatabaseName = test::TemporarySqliteFile("demo_outside_orders");
  // These two objects only lend their table name and field list, so the outside tables get the
  // columns the program itself defines.
  TEXTERNAL_CUSTOMER_Table customerRows;
  TEXTERNAL_ADDRESS_Table addressRows;
  for (const TBaseSQLADODataTable* table : std::initializer_list<const TBaseSQLADODataTable*>{&customerRows, &addressRows}) {
    std::string columns;
    // The separator goes before every name but the first, giving "A, B, C". SQLite accepts columns
    // without a type, so names are enough.
    for (const TFieldInfo& f : table->Fields) columns += (columns.empty() ? "" : ", ") + f.FieldName;
    outside.ExecuteCommand("CREATE TABLE " + table->TableName + " (" + columns + ")");
  }
  // Left empty for the first run, which is why every customer counts as an insert there.
  outside.ExecuteCommand("CREATE TABLE CUSTOMER (customer_no, customer_name)");
  connections.Edit();
  // For SQLite the database name is the file's path; the server stays empty and the third part
  // names the driver.
  connections.SetServerAndDatabase("", outside.fDatabaseName, "DRIVER=SQLite3");
  connections.Obj().Disabled->SetAsBoolean(false);
  connections.Post();

  TEvaticDatabase on(db_.get());
  on.CheckCreatezvCustomers(true, count, inserts, updates);
  _TTableARCustomer customers(db_.get());
  customers.Open();
  // Without this check, an empty customer table would pass the equalities below as 0 = 0.
  EXPECT_GT(count, 0);
  EXPECT_EQ(count, customers.GetRealRecordCount());
  EXPECT_EQ(inserts, count);
  EXPECT_EQ(updates, 0);
  // Counts the rows in the outside file itself, so the reported inserts are checked against what
  // was really written.
  EXPECT_EQ(outside.GetDataSetByQuery({"SELECT * FROM EXTERNAL_CUSTOMER", {}})->RecordCount(),
            static_cast<size_t>(count));
  // Now all there: a second comparison finds every one.
  outside.ExecuteCommand("INSERT INTO CUSTOMER SELECT CUSTOMER_NO, CUSTOMER_NAME FROM EXTERNAL_CUSTOMER");
  on.CheckCreatezvCustomers(false, count, inserts, updates);
  EXPECT_EQ(inserts, 0);
  EXPECT_EQ(updates, count);
}

}  // namespace
}  // namespace zv
