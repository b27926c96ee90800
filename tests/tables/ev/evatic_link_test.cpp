#include "tables/ev/evatic_link.h"

#include <gtest/gtest.h>

#include "facade/default_database.h"
#include "tables/ar/ar_customer.h"
#include "tables/ev/evatic_tables.h"
#include "tables/ge/general_records.h"
#include "tables/in/in_items.h"
#include "tables/in/item_layouts.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/odbc_drivers.h"

namespace zv {
namespace {

// The outside database as a SQLite file: the exchange tables as the link describes them, and the
// outside system's own customers and articles.
std::string MakeOutsideDatabase(const std::string& tag) {
  TBaseSQLADODatabase outside;
  outside.fDatabaseName = test::TemporarySqliteFile(tag);
  TEXTERNAL_CUSTOMER_Table customer;
  TEXTERNAL_ADDRESS_Table address;
  TEXTERNAL_ARTICLE_Table article;
  TEXTERNAL_STOCK_QTY_Table stock;
  TEXTERNAL_ORDER_HEADING_Table heading;
  TEXTERNAL_ORDER_LINE_Table line;
  for (const TBaseSQLADODataTable* table :
       std::initializer_list<const TBaseSQLADODataTable*>{&customer, &address, &article, &stock, &heading, &line}) {
    std::string columns;
    for (const TFieldInfo& f : table->Fields) {
      const char* type = f.FieldType == kSqlFieldInteger ? "INTEGER"
                         : f.FieldType == kSqlFieldFloat ? "FLOAT"
                         : f.FieldType == kSqlFieldDateTime ? "TIMESTAMP"
                                                            : "VARCHAR(2000)";
      columns += (columns.empty() ? "" : ", ") + f.FieldName + " " + type + (f.Nullable ? "" : " NOT NULL");
    }
    outside.ExecuteCommand("CREATE TABLE " + table->TableName + " (" + columns + ")");
  }
  outside.ExecuteCommand("CREATE TABLE CUSTOMER (customer_no VARCHAR(20), customer_name VARCHAR(80))");
  outside.ExecuteCommand("CREATE TABLE ARTICLE (ARTICLE_NO VARCHAR(20), ARTICLE_DESCRIPTION VARCHAR(80))");
  return outside.fDatabaseName;
}

class EvaticLink : public test::InstallationTest {
protected:
  void SetUp() override {
    InstallationTest::SetUp();
    file_ = MakeOutsideDatabase(::testing::UnitTest::GetInstance()->current_test_info()->name());
    outside_.fDatabaseName = file_;
  }

  void StoreConnection(bool disabled) {
    _TTableGeDBConnections c(db_.get());
    c.Open();
    if (c.GetConnection(CFEVATICDDBKEY)) {
      c.Edit();
    } else {
      c.Insert();
      c.Obj().KeyId->SetAsString(CFEVATICDDBKEY);
    }
    c.SetServerAndDatabase("", file_, "DRIVER=SQLite3");
    c.Obj().Disabled->SetAsBoolean(disabled);
    c.Post();
  }

  void AddCustomer(const std::string& number, const std::string& name, bool blocked = false) {
    _TTableARCustomer c(db_.get());
    c.Open();
    c.Insert();
    c.Obj().Number->SetAsString(number);
    c.Obj().Name->SetAsString(name);
    c.Obj().Email->SetAsString("post@dæmi.is");
    c.Obj().Address1->SetAsString("Laugavegi 1");
    c.Obj().Blocked->SetAsBoolean(blocked);
    c.Post();
  }

  ARCustomerObject& Customer(_TTableARCustomer& c, const std::string& number) {
    c.Open();
    c.SetIndexNumber(1);
    EXPECT_TRUE(c.Findkey({Variant(number)})) << number;
    return c.Obj();
  }

  // Rows of one outside table as "COLUMN=value" texts of the named columns, in insertion order.
  std::vector<std::string> Rows(const std::string& table, const std::string& columns) {
    std::unique_ptr<TSqlResult> rows = outside_.GetDataSetByQuery({"SELECT " + columns + " FROM " + table, {}});
    std::vector<std::string> texts;
    for (; !rows->Eof(); rows->Next()) {
      std::string text;
      for (const std::string& column : rows->Columns)
        text += (text.empty() ? "" : " ") + column + "=" +
                (SqlIsNull(rows->Value(column)) ? std::string("NULL") : rows->Text(column));
      texts.push_back(text);
    }
    return texts;
  }

  std::string file_;
  TBaseSQLADODatabase outside_;
};

TEST_F(EvaticLink, WithoutItsStoredConnectionOrDisabledTheLinkDoesNothing) {
  AddCustomer("100", "Jón");
  for (int stage = 0; stage < 2; ++stage) {
    if (stage == 1) StoreConnection(true);
    TEvaticDatabase link(db_.get());
    _TTableARCustomer c(db_.get());
    link.InsertCustomer(Customer(c, "100"));
    link.DeleteArticle("V1");
    int count = -1, inserts = -1, updates = -1;
    EXPECT_EQ(link.CheckCreatezvCustomers(true, count, inserts, updates), nullptr);
    EXPECT_EQ(count + inserts + updates, 0);
    EXPECT_TRUE(Rows("EXTERNAL_CUSTOMER", "CUSTOMER_NO").empty());
    EXPECT_TRUE(Rows("EXTERNAL_ARTICLE", "ARTICLE_NO").empty());
    EXPECT_EQ(link.fConnectionPrepared, stage == 1);
  }
}

TEST_F(EvaticLink, CustomerPushesWriteTheirOwnValuesOnly) {
  StoreConnection(false);
  AddCustomer("  0101", "O'Brien", true);
  TEvaticDatabase link(db_.get());
  _TTableARCustomer c(db_.get());
  link.InsertCustomer(Customer(c, "  0101"));
  link.UpdateCustomer(Customer(c, "  0101"));
  link.DeleteCustomer("  0101");
  EXPECT_EQ(Rows("EXTERNAL_CUSTOMER",
                 "EXTERNAL_STATUS, STATUS, COMPANY, DEPT, CUSTOMER_NO, ORGANIZATION_NO, CUSTOMER_NAME, "
                 "OPEN_FOR_INVOICE, SALESMAN_NAME, E_MAIL"),
            (std::vector<std::string>{
                "EXTERNAL_STATUS=OA_Insert STATUS=C COMPANY=001 DEPT=001 CUSTOMER_NO=0101 ORGANIZATION_NO=0101 "
                "CUSTOMER_NAME=O'Brien OPEN_FOR_INVOICE=0 SALESMAN_NAME= E_MAIL=post@dæmi.is",
                // The update names no sales person: the insert's is not carried over.
                "EXTERNAL_STATUS=OA_Update STATUS=C COMPANY=001 DEPT=001 CUSTOMER_NO=0101 ORGANIZATION_NO=0101 "
                "CUSTOMER_NAME=O'Brien OPEN_FOR_INVOICE=0 SALESMAN_NAME=NULL E_MAIL=post@dæmi.is",
                "EXTERNAL_STATUS=OA_Delete STATUS=0 COMPANY=001 DEPT=001 CUSTOMER_NO=0101 ORGANIZATION_NO=0101 "
                "CUSTOMER_NAME=NULL OPEN_FOR_INVOICE=NULL SALESMAN_NAME=NULL E_MAIL=NULL"}));
  // An address row for the insert and the update (both as inserts), none for the delete.
  EXPECT_EQ(Rows("EXTERNAL_ADDRESS", "EXTERNAL_STATUS, CUSTOMER_NO, ROW_NO, ADDRESS_CODE, ADDRESS_NAME, "
                                     "ADDRESS_1, POSTAL_CODE, INVOICE, VISIT"),
            (std::vector<std::string>{
                "EXTERNAL_STATUS=OA_Insert CUSTOMER_NO=0101 ROW_NO=0 ADDRESS_CODE=M ADDRESS_NAME=O'Brien "
                "ADDRESS_1=Laugavegi 1 POSTAL_CODE= INVOICE=1 VISIT=1",
                "EXTERNAL_STATUS=OA_Insert CUSTOMER_NO=0101 ROW_NO=0 ADDRESS_CODE=M ADDRESS_NAME=O'Brien "
                "ADDRESS_1=Laugavegi 1 POSTAL_CODE= INVOICE=NULL VISIT=NULL"}));
}

TEST_F(EvaticLink, ArticleAndStockPushes) {
  StoreConnection(false);
  _TTableINItems items(db_.get());
  items.Open();
  items.Insert();
  items.Obj().ItemCode->SetAsString("V1");
  items.Obj().Description->SetAsString("Skrúfa");
  items.Obj().UnitPrice1->SetAsFloat(2.125);
  items.Obj().Inactive->SetAsBoolean(true);
  items.Post();
  TEvaticDatabase link(db_.get());
  link.InsertArticle(items.Obj());
  items.Edit();
  items.Obj().Inactive->SetAsBoolean(false);
  items.Post();
  link.UpdateArticle(items.Obj());
  link.DeleteArticle("V1");
  link.UpdateItemWarehouseQuantity("V1", "BG1", 12.5);
  EXPECT_EQ(Rows("EXTERNAL_ARTICLE", "EXTERNAL_STATUS, ARTICLE_STATUS, ARTICLE_NO, ARTICLE_DESCRIPTION, SALES_PRICE_1"),
            (std::vector<std::string>{
                "EXTERNAL_STATUS=OA_Insert ARTICLE_STATUS=0 ARTICLE_NO=V1 ARTICLE_DESCRIPTION=Skrúfa SALES_PRICE_1=2.125",
                "EXTERNAL_STATUS=OA_Update ARTICLE_STATUS=1 ARTICLE_NO=V1 ARTICLE_DESCRIPTION=Skrúfa SALES_PRICE_1=2.125",
                "EXTERNAL_STATUS=OA_Delete ARTICLE_STATUS=0 ARTICLE_NO=V1 ARTICLE_DESCRIPTION=NULL SALES_PRICE_1=NULL"}));
  EXPECT_EQ(Rows("EXTERNAL_STOCK_QTY", "ARTICLE_NO, STOCK_NO, QTY"),
            (std::vector<std::string>{"ARTICLE_NO=V1 STOCK_NO=BG1 QTY=12.5"}));
}

TEST_F(EvaticLink, ComparisonsFindOursAmongTheOutsideRowsAndPushTheMissing) {
  StoreConnection(false);
  outside_.ExecuteCommand(
      {"INSERT INTO CUSTOMER VALUES (?, 'a'), (?, 'b')", {std::string("c1"), std::string("C200")}});
  for (const char* number : {"C1", "C2", "C3"}) AddCustomer(number, std::string("Viðskiptavinur ") + number);
  TEvaticDatabase link(db_.get());
  int count = 0, inserts = 0, updates = 0;
  std::unique_ptr<TSqlResult> rows = link.CheckCreatezvCustomers(false, count, inserts, updates);
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->RecordCount(), 2u);
  EXPECT_EQ(rows->Row, 0u);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(inserts, 1);  // C3; C1 differs in case only, C2 is there with "00"
  EXPECT_EQ(updates, 2);
  EXPECT_TRUE(Rows("EXTERNAL_CUSTOMER", "CUSTOMER_NO").empty());
  link.CheckCreatezvCustomers(true, count, inserts, updates);
  EXPECT_EQ(Rows("EXTERNAL_CUSTOMER", "CUSTOMER_NO"), (std::vector<std::string>{"CUSTOMER_NO=C3"}));

  outside_.ExecuteCommand("INSERT INTO ARTICLE VALUES ('V1', 'x')");
  _TTableINItems items(db_.get());
  items.Open();
  for (const char* code : {"v1", "V100"}) {
    items.Insert();
    items.Obj().ItemCode->SetAsString(code);
    items.Post();
  }
  rows = link.CheckCreatezvItems(true, count, inserts, updates);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(inserts, 1);  // items get no "00" retry
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(Rows("EXTERNAL_ARTICLE", "ARTICLE_NO"), (std::vector<std::string>{"ARTICLE_NO=V100"}));
}

}  // namespace
}  // namespace zv
