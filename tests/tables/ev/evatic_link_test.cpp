/*
 * Exercises TEvaticDatabase in both directions: customers, articles and stock go out as rows of
 * the exchange tables, and finished outside orders come in as sales orders and stock journal
 * lines. A SQLite file made for each database test plays the outside server. The link reaches it
 * through the connection stored in the local database, while the tests fill and read the same file
 * directly through outside_. The connection has to be stored before a link can do any work, so the
 * order tests store it in SetUp. The wrapping and date functions are tested last, without a
 * database.
 */
#include "tables/ev/evatic_link.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "facade/default_database.h"
#include "tables/ar/ar_customer.h"
#include "tables/ev/evatic_tables.h"
#include "tables/ge/control_tables.h"
#include "tables/ge/ge_shared_tables.h"
#include "tables/ge/general_records.h"
#include "tables/in/in_items.h"
#include "tables/in/warehouses.h"
#include "tables/in/item_layouts.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/utf8.h"
#include "tables/ij/in_journal_head.h"
#include "tables/ij/in_journal_line.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/odbc_drivers.h"
#include "vocabulary/setting_keys.h"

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
  // The list's type is written out because the six addresses have different types, from which no
  // common one would be deduced.
  for (const TBaseSQLADODataTable* table :
       std::initializer_list<const TBaseSQLADODataTable*>{&customer, &address, &article, &stock, &heading, &line}) {
    // The columns come from the link's own field descriptions, so the tables follow any change to
    // them. NOT NULL is carried over too, which makes SQLite refuse a push that leaves a required
    // column out.
    std::string columns;
    for (const TFieldInfo& f : table->Fields) {
      // A field that is not an integer, float or date becomes text.
      const char* type = f.FieldType == kSqlFieldInteger ? "INTEGER"
                         : f.FieldType == kSqlFieldFloat ? "FLOAT"
                         : f.FieldType == kSqlFieldDateTime ? "TIMESTAMP"
                                                            : "VARCHAR(2000)";
      columns += (columns.empty() ? "" : ", ") + f.FieldName + " " + type + (f.Nullable ? "" : " NOT NULL");
    }
    outside.ExecuteCommand("CREATE TABLE " + table->TableName + " (" + columns + ")");
  }
  // The comparisons look in these two tables, while the pushes write to the EXTERNAL_ ones. A
  // pushed customer therefore does not show up here by itself.
  outside.ExecuteCommand("CREATE TABLE CUSTOMER (customer_no VARCHAR(20), customer_name VARCHAR(80))");
  outside.ExecuteCommand("CREATE TABLE ARTICLE (ARTICLE_NO VARCHAR(20), ARTICLE_DESCRIPTION VARCHAR(80))");
  // The path is returned and not the open database, so the fixture and the link each connect to
  // the file for themselves.
  return outside.fDatabaseName;
}

// Fixture that pairs the local installation with an outside database file and keeps a direct
// connection to that file for preparing and checking rows.
class EvaticLink : public test::InstallationTest {
protected:
  void SetUp() override {
    InstallationTest::SetUp();
    // The running test's name tags the file, which keeps the tests' outside databases apart.
    file_ = MakeOutsideDatabase(::testing::UnitTest::GetInstance()->current_test_info()->name());
    outside_.fDatabaseName = file_;
  }

  // Stores the link's connection with the file as database, no server name and the driver in the
  // connection text. It can be called again within a test; make a new TEvaticDatabase afterwards,
  // as the tests do, so that the change is read.
  void StoreConnection(bool disabled, const std::string& connection = "DRIVER=SQLite3") {
    _TTableGeDBConnections c(db_.get());
    c.Open();
    // When the key is found its row is current and is edited; inserting again would add a second
    // row for the same key.
    if (c.GetConnection(CFEVATICDDBKEY)) {
      c.Edit();
    } else {
      c.Insert();
      c.Obj().KeyId->SetAsString(CFEVATICDDBKEY);
    }
    c.SetServerAndDatabase("", file_, connection);
    c.Obj().Disabled->SetAsBoolean(disabled);
    c.Post();
  }

  // The fixed e-mail and address reappear in the rows the push tests expect. No postal code is
  // set, which is why those rows show it empty.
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

  // Finds a customer by number, leading blanks included, and returns the record object of the
  // caller's table. The reference is good while that table lives and stays on the row. A miss is
  // reported as a failure but does not stop the test.
  ARCustomerObject& Customer(_TTableARCustomer& c, const std::string& number) {
    c.Open();
    c.SetIndexNumber(1);
    EXPECT_TRUE(c.Findkey({Variant(number)})) << number;
    return c.Obj();
  }

  // Rows of one outside table as "COLUMN=value" texts of the named columns, in insertion order.
  std::vector<std::string> Rows(const std::string& table, const std::string& columns) {
    // The table text goes into the query as it is, which lets Statuses append its ORDER BY.
    std::unique_ptr<TSqlResult> rows = outside_.GetDataSetByQuery({"SELECT " + columns + " FROM " + table, {}});
    std::vector<std::string> texts;
    for (; !rows->Eof(); rows->Next()) {
      std::string text;
      // NULL is spelled out so that a column the push left alone can be told from one it wrote as
      // empty: SALESMAN_NAME is empty after a customer insert and NULL after an update.
      for (const std::string& column : rows->Columns)
        text += (text.empty() ? "" : " ") + column + "=" +
                (SqlIsNull(rows->Value(column)) ? std::string("NULL") : rows->Text(column));
      texts.push_back(text);
    }
    return texts;
  }

  // Path of the outside database, which StoreConnection writes into the stored connection.
  std::string file_;
  // The tests' own connection to the outside file, independent of the link's.
  TBaseSQLADODatabase outside_;
};

TEST_F(EvaticLink, WithoutItsStoredConnectionOrDisabledTheLinkDoesNothing) {
  AddCustomer("100", "Jón");
  // Stage 0 has no stored connection, stage 1 has one that is disabled. Both must leave the
  // outside tables empty.
  for (int stage = 0; stage < 2; ++stage) {
    if (stage == 1) StoreConnection(true);
    TEvaticDatabase link(db_.get());
    _TTableARCustomer c(db_.get());
    link.InsertCustomer(Customer(c, "100"));
    link.DeleteArticle("V1");
    // Starting at -1 shows that the method sets the counts to zero even when it has nothing to
    // work on.
    int count = -1, inserts = -1, updates = -1;
    EXPECT_EQ(link.CheckCreatezvCustomers(true, count, inserts, updates), nullptr);
    EXPECT_EQ(count + inserts + updates, 0);
    EXPECT_TRUE(Rows("EXTERNAL_CUSTOMER", "CUSTOMER_NO").empty());
    EXPECT_TRUE(Rows("EXTERNAL_ARTICLE", "ARTICLE_NO").empty());
    // A disabled connection is still read and counts as prepared; a missing one does not.
    EXPECT_EQ(link.fConnectionPrepared, stage == 1);
  }
}

TEST_F(EvaticLink, TheStoredConnectionNamesTheDriverAndTheProtocolVersion) {
  // An empty text gives both defaults, FreeTDS and 7.4. Naming just the driver keeps the default
  // version, and the third case shows that the key may be in lower case.
  struct Case {
    const char* Connection;
    const char* Driver;
    const char* Version;
  };
  for (const Case& c : {Case{"", "FreeTDS", "7.4"}, Case{"DRIVER=SQLite3", "SQLite3", "7.4"},
                        Case{"driver=FreeTDS;TDS_VERSION=7.3", "FreeTDS", "7.3"}}) {
    StoreConnection(false, c.Connection);
    TEvaticDatabase link(db_.get());
    // Has to succeed for FreeTDS as well, although the stored database is a SQLite file. The
    // driver and version are looked at after this call.
    ASSERT_TRUE(link.PrepareConnection());
    EXPECT_EQ(link.Driver(), c.Driver) << c.Connection;
    EXPECT_EQ(link.fTdsVersion, c.Version) << c.Connection;
  }
}

TEST_F(EvaticLink, CustomerPushesWriteTheirOwnValuesOnly) {
  StoreConnection(false);
  // The leading blanks, the apostrophe and the blocked flag are all deliberate: the number must
  // arrive as 0101, the name unchanged, and the flag as OPEN_FOR_INVOICE=0.
  AddCustomer("  0101", "O'Brien", true);
  // One link makes all three pushes, so a value left over from an earlier push would show in a
  // later row.
  TEvaticDatabase link(db_.get());
  _TTableARCustomer c(db_.get());
  link.InsertCustomer(Customer(c, "  0101"));
  link.UpdateCustomer(Customer(c, "  0101"));
  link.DeleteCustomer("  0101");
  // Each push adds a row and leaves the earlier ones alone, so three pushes of one customer give
  // three rows. The delete carries the number and the fixed codes, and leaves the name and the
  // other customer details NULL.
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
  // 2.125 has an exact binary form, so the price can be compared as text without rounding.
  items.Obj().UnitPrice1->SetAsFloat(2.125);
  items.Obj().Inactive->SetAsBoolean(true);
  items.Post();
  TEvaticDatabase link(db_.get());
  link.InsertArticle(items.Obj());
  // Clearing Inactive between the two pushes turns ARTICLE_STATUS from 0 to 1, since the status is
  // the opposite of the flag.
  items.Edit();
  items.Obj().Inactive->SetAsBoolean(false);
  items.Post();
  link.UpdateArticle(items.Obj());
  // A delete is given the code alone, so the description and price stay NULL and the status is 0.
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
  // One outside number differs from ours in case and the other has "00" after it, which covers
  // both ways a customer is recognised.
  outside_.ExecuteCommand(
      {"INSERT INTO CUSTOMER VALUES (?, 'a'), (?, 'b')", {std::string("c1"), std::string("C200")}});
  for (const char* number : {"C1", "C2", "C3"}) AddCustomer(number, std::string("Viðskiptavinur ") + number);
  TEvaticDatabase link(db_.get());
  int count = 0, inserts = 0, updates = 0;
  // With false the method compares and counts but pushes nothing, as the empty exchange table
  // below confirms.
  std::unique_ptr<TSqlResult> rows = link.CheckCreatezvCustomers(false, count, inserts, updates);
  ASSERT_NE(rows, nullptr);
  // The result holds the outside system's two customers, not our three, and is back on its first
  // row for the caller to read.
  EXPECT_EQ(rows->RecordCount(), 2u);
  EXPECT_EQ(rows->Row, 0u);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(inserts, 1);  // C3; C1 differs in case only, C2 is there with "00"
  EXPECT_EQ(updates, 2);
  EXPECT_TRUE(Rows("EXTERNAL_CUSTOMER", "CUSTOMER_NO").empty());
  // With true just the missing customer is pushed. C1 and C2 count as updates, but no row is
  // written for them.
  link.CheckCreatezvCustomers(true, count, inserts, updates);
  EXPECT_EQ(Rows("EXTERNAL_CUSTOMER", "CUSTOMER_NO"), (std::vector<std::string>{"CUSTOMER_NO=C3"}));

  outside_.ExecuteCommand("INSERT INTO ARTICLE VALUES ('V1', 'x')");
  _TTableINItems items(db_.get());
  items.Open();
  // "v1" matches the outside V1 despite the case and counts as an update, while V100 has no match
  // and is pushed.
  for (const char* code : {"v1", "V100"}) {
    items.Insert();
    items.Obj().ItemCode->SetAsString(code);
    items.Post();
  }
  rows = link.CheckCreatezvItems(true, count, inserts, updates);
  // The counts are set anew by each call and not added to, so the three customers from before are
  // gone.
  EXPECT_EQ(count, 2);
  EXPECT_EQ(inserts, 1);  // items get no "00" retry
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(Rows("EXTERNAL_ARTICLE", "ARTICLE_NO"), (std::vector<std::string>{"ARTICLE_NO=V100"}));
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// Adds what an imported order refers to: a working connection, two customers, a warehouse and two
// items. A test then has to add just the outside orders and their lines.
class EvaticOrders : public EvaticLink {
protected:
  void SetUp() override {
    EvaticLink::SetUp();
    StoreConnection(false);
    // An outside order may name this customer with "00" added, 010130298900, and must still reach
    // this row.
    AddCustomer("0101302989", "Anna");
    AddCustomer("200", "Búðin");
    _TTableInWarehouse warehouses(db_.get());
    warehouses.Open();
    warehouses.Insert();
    warehouses.Obj().Code->SetAsString("BG1");
    warehouses.Post();
    _TTableINItems items(db_.get());
    items.Open();
    for (const char* code : {"V1", "S1"}) {
      items.Insert();
      items.Obj().ItemCode->SetAsString(code);
      items.Obj().Description->SetAsString(std::string("Vara ") + code);
      // V1 gets class 0 and S1 class 1. An uninvoiced line of V1 becomes a stock movement, while
      // the one of S1 leaves nothing behind.
      items.Obj().ItemClass->SetAsInteger(code[0] == 'V' ? 0 : 1);
      // No stock is taken in before the import takes some out, so the items must allow a negative
      // quantity.
      items.Obj().NegativeInventory->SetAsBoolean(true);
      items.Post();
    }
  }

  // Adds an order heading. The date serves as both invoice and due date, and the fixed delivery
  // name comes back as the sales order's IRName.
  void AddOrder(double number, const std::string& status, const std::string& customer, const std::string& date,
                const std::string& type = "I", const std::string& salesman = "") {
    // The values follow the column list and not the order of the arguments: the type goes in
    // before the status.
    outside_.ExecuteCommand(
        {"INSERT INTO EXTERNAL_ORDER_HEADING (COMPANY, ORDER_NO, DEPT, INVOICE_NO, INVOICE_TYPE, STATUS, CUSTOMER_NO, "
         "ORDER_TYPE, INVOICE_DATE, DUE_DATE, SALESMAN_CODE, DELIVERY_NAME) VALUES ('001', ?, '001', 1, ?, ?, ?, 'A', "
         "?, ?, ?, 'Móttaka')",
         {number, type, status, customer, date, date, salesman}});
  }
  // An empty article makes a text line. For an article, "1" in invoiceable leads to a sales order
  // line and "0" to the stock journal.
  void AddLine(double order, double line, const std::string& article, const std::string& description, double quantity,
               const std::string& invoiceable) {
    outside_.ExecuteCommand({"INSERT INTO EXTERNAL_ORDER_LINE (COMPANY, ORDER_NO, LINE_NO, ARTICLE_NO, DESCRIPTION, "
                             "SALES_PRICE, QTY_DELIVERED, INVOICEABLE) VALUES ('001', ?, ?, ?, ?, 30, ?, ?)",
                             {order, line, article, description, quantity, invoiceable}});
  }
  // A text line's memo as written (the memo keeps a line break at its end).
  static std::string Memo(_TTableSoLine& lines) {
    // MemoText has to be made active on the table before its rows are read, as both callers do.
    std::string text = lines.FieldByNameZv("MemoText")->AsString();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
  }
  // Sorted by order number, so a test can pick an order by its position.
  std::vector<std::string> Statuses() { return Rows("EXTERNAL_ORDER_HEADING ORDER BY ORDER_NO", "ORDER_NO, STATUS"); }
};

TEST_F(EvaticOrders, FinishedOrdersBecomeSalesOrdersAndStockJournalLines) {
  // Order 1 has one line of each sort: an invoiced item, an uninvoiced stock item, a text, a
  // starred text and an uninvoiced item of the other class. The first and third reach the sales
  // order, the second reaches the journal, and the last two go nowhere.
  AddOrder(1, "F", "0101302989", "2026-03-02 00:00:00");
  AddLine(1, 1, "V1", "Vara eitt", 2, "1");
  AddLine(1, 2, "V1", "Úr lager", 3, "0");
  AddLine(1, 3, "", "Afhent á mánudag", 0, "");
  AddLine(1, 4, "", "*innri athugasemd", 0, "");
  AddLine(1, 5, "S1", "Þjónusta án reiknings", 1, "0");
  // Covers the other finished status, the customer number with "00", another invoice type and a
  // sales person of its own.
  AddOrder(2, "FP", "010130298900", "2026-03-05 00:00:00", "2", "7");
  AddLine(2, 1, "V1", "Skil", 1, "1");
  // Finished like order 2, but its date in 2018 keeps it out, so its status must not change.
  AddOrder(3, "FP", "200", "2018-12-31 00:00:00");
  AddLine(3, 1, "V1", "Of gömul", 1, "1");
  AddOrder(4, "F", "200", "2026-03-06 00:00:00");  // its lines are not there yet
  // With no invoiced line this order gets no sales order, yet it is marked as done once its stock
  // line is in the journal.
  AddOrder(5, "F", "200", "2026-03-07 00:00:00");
  AddLine(5, 1, "V1", "Úr lager", 4, "0");
  AddLine(5, 2, "", "Texti án reiknings", 0, "");

  TEvaticDatabase link(db_.get());
  int heads = -1, journalLines = -1;
  link.CreateSalesOrders(heads, journalLines);
  // The heads are those of orders 1 and 2. The journal lines are the uninvoiced V1 lines of orders
  // 1 and 5.
  EXPECT_EQ(heads, 2);
  EXPECT_EQ(journalLines, 2);
  // F becomes E and FP becomes EP, so an order keeps its kind of finish. Orders 3 and 4 were
  // passed over and stay as they were.
  EXPECT_EQ(Statuses(), (std::vector<std::string>{"ORDER_NO=1 STATUS=E", "ORDER_NO=2 STATUS=EP",
                                                   "ORDER_NO=3 STATUS=FP", "ORDER_NO=4 STATUS=F",
                                                   "ORDER_NO=5 STATUS=E"}));

  _TTableSoHead soHeads(db_.get());
  soHeads.Open();
  std::vector<std::string> made;
  for (soHeads.First(); !soHeads.Eof(); soHeads.Next()) {
    const SOHeadObject& h = soHeads.Obj();
    made.push_back(h.CustomerOrderNo->AsString() + " " + _BOff(h.Customer->AsString()) + " " + h.SalesPerson->AsString() +
                   " " + h.TypeOfSalesOrder->AsString() + " " + h.IRName->AsString());
  }
  // Order 1 names no sales person and gets 100, while order 2 keeps its 7. Invoice type "I" gives
  // sales order type 0 and "2" gives 1.
  EXPECT_EQ(made, (std::vector<std::string>{"1 0101302989 100 0 Móttaka", "2 0101302989 7 1 Móttaka"}));

  _TTableSoLine soLines(db_.get());
  soLines.Open();
  std::vector<std::string> lines;
  // Done before the loop, because the text lines are read with their memo as it scrolls.
  soLines.FieldByNameZv("MemoText")->SetActive(true);
  for (soLines.First(); !soLines.Eof(); soLines.Next()) {
    lines.push_back(soLines.Obj().ItemCode->AsString() + " " + soLines.Obj().Quantity->AsString());
    if (soLines.Obj().ItemCode->AsString() == "Text") lines.back() += " " + Memo(soLines);
  }
  // The starred text is the outside system's own; order 5's text has no sales order to go on.
  EXPECT_EQ(lines, (std::vector<std::string>{"V1 2", "Text 0 Afhent á mánudag", "V1 1"}));

  _TTableInJournalHead journals(db_.get());
  journals.Open();
  EXPECT_EQ(journals.GetRealRecordCount(), 1);  // both orders' stock lines in one head of the period
  journals.First();
  EXPECT_EQ(journals.Obj().Description->AsString(), "Evatic");
  _TTableInJournalLine journalRows(db_.get());
  journalRows.Open();
  std::vector<std::string> moves;
  for (journalRows.First(); !journalRows.Eof(); journalRows.Next())
    moves.push_back(journalRows.Obj().Reference->AsString() + " " + journalRows.Obj().Qantity->AsString() + " " +
                    journalRows.Obj().TypeOfInTransaction->AsString());
  // Delivered quantities leave the stock with a minus, 3 as -3 and 4 as -4. The reference is the
  // outside order's number, which tells the orders apart within the shared head.
  EXPECT_EQ(moves, (std::vector<std::string>{"1 -3 5", "5 -4 5"}));

  // Run again: nothing finished is left; order 4 once its lines came.
  AddLine(4, 1, "V1", "Seinna", 1, "1");
  // Orders already marked E or EP are not taken again, so this run makes one head and not three.
  link.CreateSalesOrders(heads, journalLines);
  EXPECT_EQ(heads, 1);
  EXPECT_EQ(Statuses()[3], "ORDER_NO=4 STATUS=E");
}

TEST_F(EvaticOrders, LongTextsAreSpreadOverTextLinesAndWrapped) {
  AddOrder(1, "F", "200", "2026-03-02 00:00:00");
  AddLine(1, 1, "V1", "Vara", 1, "1");
  // "orð " is four letters in five bytes, so the loop stops after 300 words. With the ending the
  // text has 1,205 letters in 1,505 bytes, and a limit counted in bytes would give other results
  // than one counted in letters.
  const std::string words = [] {
    std::string text;
    while (Utf8Length(text) < 1200) text += "orð ";  // letters: "ð" is two bytes
    return text + "endir";
  }();
  AddLine(1, 2, "", words, 0, "");
  AddLine(1, 3, "", words, 0, "");
  TEvaticDatabase link(db_.get());
  int heads = 0, journalLines = 0;
  link.CreateSalesOrders(heads, journalLines);
  _TTableSoLine soLines(db_.get());
  soLines.Open();
  soLines.FieldByNameZv("MemoText")->SetActive(true);
  std::vector<std::string> texts;
  for (soLines.First(); !soLines.Eof(); soLines.Next())
    if (soLines.Obj().ItemCode->AsString() == "Text") texts.push_back(Memo(soLines));
  ASSERT_EQ(texts.size(), 2u);  // two texts of 1,200 characters do not fit one line of 2,000
  for (const std::string& text : texts) {
    size_t start = 0;
    // Measures each piece that ends in a line break; the + 2 steps over both characters of the
    // break.
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
      EXPECT_LE(Utf8Length(std::string_view(text).substr(start, end - start)), 110u);  // letters, not bytes
    // "endir" is five bytes long, and finding it last shows that neither text lost its end.
    EXPECT_EQ(text.substr(text.size() - 5), "endir");
  }
}

TEST_F(EvaticOrders, AnOrderThatFailsStaysFinishedWithNothingOfItKept) {
  AddOrder(1, "F", "200", "2026-03-02 00:00:00");
  AddLine(1, 1, "V1", "Góð lína", 1, "1");
  // The unknown item comes after a good line, so the import has already handled part of the order
  // when it fails.
  AddLine(1, 2, "NOPE", "Vara sem er ekki til", 1, "1");
  TEvaticDatabase link(db_.get());
  int heads = 0, journalLines = 0;
  EXPECT_ANY_THROW(link.CreateSalesOrders(heads, journalLines));
  // The order keeps its F and will be tried again by the next run, which is why nothing of it may
  // remain locally: a kept head or line would then be doubled.
  EXPECT_EQ(Statuses(), (std::vector<std::string>{"ORDER_NO=1 STATUS=F"}));
  _TTableSoHead soHeads(db_.get());
  soHeads.Open();
  EXPECT_EQ(soHeads.GetRealRecordCount(), 0);
  _TTableSoLine soLines(db_.get());
  soLines.Open();
  EXPECT_EQ(soLines.GetRealRecordCount(), 0);
}

// The outside server is slow (another writer holds its database while the import marks the order):
// meanwhile no one holds the company-wide lock, so the other users of the company work on.
TEST_F(EvaticOrders, ASlowOutsideServerHoldsNoLocalLock) {
  db_->SetTransactionLockHooks();
  // Without the lock in use the other user could not see it held, and the test would pass without
  // proving anything.
  ASSERT_TRUE(db_->UsesTransactionLock());
  AddOrder(1, "F", "200", "2026-03-02 00:00:00");
  AddLine(1, 1, "V1", "Góð lína", 1, "1");

  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &writer), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once. In SQLite's default journal mode others can
  // still read, so the import can load the order but must wait when it comes to mark it.
  ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // Both flags are shared between the two threads, hence atomic.
  std::atomic<bool> lockSeen{false};
  std::atomic<bool> checked{false};
  // Another user looks at the company's lock row while the outside database stays busy, then lets
  // the outside database go.
  std::thread other([&] {
    // The second user has a connection of its own, so a lock held by the import would be another
    // user's lock to it.
    std::unique_ptr<TzvDefaultDatabase> asker = Connect("anna");
    _TTableGeControlNumbers* rows = GetGeControlNumbersTable(*asker);
    // Looks every 50 milliseconds for up to four seconds, about 80 times, and stops early once a
    // lock is seen. The import has to bear waiting that long for the outside database.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    while (std::chrono::steady_clock::now() < until && !lockSeen) {
      rows->SetIndexNumber(1);
      if (rows->Findkey({GetControlNumberKey(1)}) && asker->isRecordLocked(*rows, false, false)) lockSeen = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    checked = true;
    // Ends the write lock, after which the waiting import can mark the order and finish.
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
  });
  TEvaticDatabase link(db_.get());
  int heads = 0, journalLines = 0;
  // An exception is recorded here and not let through, because leaving the test before join would
  // destroy a running thread and end the whole program.
  try {
    link.CreateSalesOrders(heads, journalLines);
  } catch (const std::exception& error) {
    ADD_FAILURE() << error.what();
  }
  // The thread still uses writer for its rollback, so the join has to come before the close.
  other.join();
  sqlite3_close(writer);
  EXPECT_TRUE(checked);
  EXPECT_FALSE(lockSeen);
  EXPECT_EQ(heads, 1);
  EXPECT_EQ(Statuses(), (std::vector<std::string>{"ORDER_NO=1 STATUS=E"}));
}

TEST_F(EvaticOrders, TheTestOrderWaitsUntilTheOutsideSystemFinishesIt) {
  TEvaticDatabase link(db_.get());
  // Adds order 82 with a single line and the status "new", which the import does not treat as
  // finished.
  link.InsertTestExternalOrderHead();
  EXPECT_EQ(Statuses(), (std::vector<std::string>{"ORDER_NO=82 STATUS=new"}));
  EXPECT_EQ(Rows("EXTERNAL_ORDER_LINE", "ORDER_NO, LINE_NO, DESCRIPTION, QTY_DELIVERED, INVOICEABLE"),
            (std::vector<std::string>{
                "ORDER_NO=82 LINE_NO=1 DESCRIPTION=Test Item QTY_DELIVERED=250 INVOICEABLE=1"}));
  int heads = -1, journalLines = -1;
  link.CreateSalesOrders(heads, journalLines);
  // Nothing is taken over, and the order stays as it was until its status changes.
  EXPECT_EQ(heads + journalLines, 0);
  EXPECT_EQ(Statuses(), (std::vector<std::string>{"ORDER_NO=82 STATUS=new"}));
}

TEST(EvaticTexts, WrapAndDates) {
  // "abc def" is exactly seven letters and fits, and the break takes the place of the blank after
  // it.
  EXPECT_EQ(EvaticWrapText("abc def ghi", 7), "abc def\r\nghi");
  // A hyphen is also a place to break, but unlike a blank it is kept at the end of its line.
  EXPECT_EQ(EvaticWrapText("abc-defghij", 7), "abc-\r\ndefghij");
  // With neither a blank nor a hyphen the word is cut at the full width.
  EXPECT_EQ(EvaticWrapText("abcdefgh", 4), "abcd\r\nefgh");
  // The width counts letters, and a word longer than it is cut between letters, never inside one.
  EXPECT_EQ(EvaticWrapText("þórður ævar", 6), "þórður\r\nævar");
  EXPECT_EQ(EvaticWrapText("þþþþþ", 3), "þþþ\r\nþþ");
  EXPECT_EQ(EvaticFMD(PackDate(2026, 3, 1)), "2026-03-01");
  // An empty date gives 1900-01-01 and not an empty text.
  EXPECT_EQ(EvaticFMD(0), "1900-01-01");
}

}  // namespace
}  // namespace zv
