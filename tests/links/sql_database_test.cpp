#include "links/sql_database.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "foundation/exception.h"
#include "tests/support/odbc_drivers.h"
#include "tests/support/silent_server.h"
#include "tests/support/tds_login_server.h"

namespace zv {
namespace {

std::string ValuesText(const TSqlStatement& statement) {
  std::string text;
  for (size_t i = 0; i < statement.Values.size(); ++i)
    text += (i == 0 ? "" : "|") + (SqlIsNull(statement.Values[i]) ? std::string("NULL") : SqlValueText(statement.Values[i]));
  return text;
}

class TSample : public TBaseSQLADODataTable {
public:
  TSample() {
    TableName = "SAMPLE";
    CreateAndAddField("NAME", kSqlFieldString, false);
    CreateAndAddField("NOTE", kSqlFieldString, true);
    CreateAndAddField("COUNT", kSqlFieldInteger, false);
    CreateAndAddField("RATE", kSqlFieldFloat, true);
    CreateAndAddField("PRICE", kSqlFieldFloat, false);
    CreateAndAddField("STAMP", kSqlFieldDateTime, false);
    CreateAndAddField("FLAG", 5, false);  // a column of another kind
  }
};

TEST(SqlTables, StatementsBindEveryValueUnderTheNullRules) {
  TSample table;
  // Nothing assigned: text '' and numbers 0 where NULL is not allowed, NULL elsewhere; a date NULL.
  // A column of another kind not nullable is sent as empty text.
  TSqlStatement insert = table.GetInsertCommandText();
  EXPECT_EQ(insert.Text, "Insert Into SAMPLE (NAME,NOTE,COUNT,RATE,PRICE,STAMP,FLAG) Values(?,?,?,?,?,?,?)");
  EXPECT_EQ(ValuesText(insert), "|NULL|0|NULL|0|NULL|");
  ASSERT_TRUE(std::holds_alternative<std::string>(insert.Values[6]));
  std::vector<std::string> shown;
  for (const TFieldInfo& field : table.Fields) shown.push_back(field.GetFormattedFieldValue());
  EXPECT_EQ(shown, (std::vector<std::string>{"''", "NULL", "0", "NULL", "'0'", "NULL", ""}));

  // A value is kept as given (no doubled quotes) and bound as it is; a number on a text column
  // becomes its text.
  table.SetFieldValue("NAME", std::string("O'Brien"));
  table.SetFieldValue("PRICE", 12345678901234.5);
  table.SetFieldValue("name", std::string("ignored: the name's case differs"));
  EXPECT_EQ(SqlValueText(table.GetFieldValue("NAME")), "O'Brien");
  EXPECT_EQ(table.Fields[0].GetFormattedFieldValue(), "'O''Brien'");
  TSqlStatement update = table.GetUpdateCommandText();
  EXPECT_EQ(update.Text, "Update SAMPLE SET NAME=?,PRICE=?");
  EXPECT_EQ(ValuesText(update), "O'Brien|12345678901234.5");
  EXPECT_EQ(table.GetSelectFields(),
            "SAMPLE.NAME,SAMPLE.NOTE,SAMPLE.COUNT,SAMPLE.RATE,SAMPLE.PRICE,SAMPLE.STAMP,SAMPLE.FLAG");

  table.SetFieldValue("STAMP", TSqlTimestamp{2026, 3, 1, 14, 5, 9});
  table.Fields[5].UseDateStringFormat = true;
  EXPECT_EQ(table.Fields[5].GetFormattedFieldValue(), "'2026-03-01 14:05:09'");

  // Cleared, every column is unassigned again and nothing is modified.
  table.ClearValues();
  EXPECT_EQ(ValuesText(table.GetInsertCommandText()), "|NULL|0|NULL|0|NULL|");
  EXPECT_EQ(table.GetUpdateCommandText().Text, "Update SAMPLE SET ");

  TBaseSQLADODataTable empty;
  EXPECT_TRUE(empty.GetInsertCommandText().Empty());
  EXPECT_TRUE(empty.GetUpdateCommandText().Empty());
  EXPECT_EQ(empty.GetSelectFields(), "");
}

// Without regard to case means the Icelandic letters too: an outside row "ÁRNI" is the record
// "árni", not a missing one pushed again as an insert the outside system already holds.
TEST(SqlTables, LocateFoldsEveryLetterOfTheLanguage) {
  TSqlResult rows;
  rows.Columns = {"Name"};
  for (const char* name : {"ÁRNI", "ÞÓRÐUR ÆGIR", "Öln", "Björk"}) rows.Rows.push_back({std::string(name)});
  struct Case {
    const char* Typed;
    size_t Row;
  };
  const Case cases[] = {{"árni", 0}, {"þórður ægir", 1}, {"ÖLN", 2}, {"BJÖRK", 3}, {"bjÖrk", 3}};
  for (const Case& c : cases) {
    EXPECT_TRUE(rows.Locate("NAME", c.Typed)) << c.Typed;
    EXPECT_EQ(rows.Row, c.Row) << c.Typed;
  }
  EXPECT_FALSE(rows.Locate("name", "arni")) << "a letter and its accented one stay two letters";
  EXPECT_EQ(SqlFoldCase("Ærið"), SqlFoldCase("æRIÐ"));
}

TEST(SqlDatabases, ConnectionStringsKeepEachValueInsideItsAttribute) {
  struct Case {
    const char* driver;
    const char* server;
    const char* password;
    const char* expected;  // nullptr: refused
  };
  const Case cases[] = {
      // The SQLite driver reads every value up to the next ";" and braces as part of the value.
      {"SQLite3", "srv", "", "DRIVER={SQLite3};SERVER=srv;DATABASE=db"},
      {"SQLite3", " srv", "p=w}x{", "DRIVER={SQLite3};SERVER= srv;DATABASE=db;UID=me;PWD=p=w}x{"},
      {"SQLite3", "x;DATABASE=other.db;", "", nullptr},
      {"SQLite3", "srv", "{pw}", nullptr},
      // FreeTDS reads braces, but ends a braced value at its first closing brace.
      {"FreeTDS", "x;DATABASE=y", "", "DRIVER={FreeTDS};SERVER={x;DATABASE=y};DATABASE=db;TDS_Version=7.4;Timeout=60"},
      {"FreeTDS", "host", "sec;ret", "DRIVER={FreeTDS};SERVER=host;DATABASE=db;UID=me;PWD={sec;ret};TDS_Version=7.4;Timeout=60"},
      {"FreeTDS", "host", "a}b=c", "DRIVER={FreeTDS};SERVER=host;DATABASE=db;UID=me;PWD=a}b=c;TDS_Version=7.4;Timeout=60"},
      {"FreeTDS", "host", "p};PORT=1", nullptr},
      {"FreeTDS", " host}", "", nullptr},
      // The driver's name is braced and may not leave its braces.
      {"SQLite3};DRIVER={FreeTDS", "srv", "", nullptr},
      {"Other", "srv", "a;b", nullptr},
  };
  for (const Case& c : cases) {
    TMSSQLADODatabase database;
    database.SetDriver(c.driver);
    database.fServerName = c.server;
    database.fDatabaseName = "db";
    if (*c.password) database.SetLogin("me", c.password);
    if (c.expected) {
      EXPECT_EQ(database.ConnectionString(), c.expected);
      continue;
    }
    try {
      database.ConnectionString();
      ADD_FAILURE() << c.driver << " took " << c.server << " / " << c.password;
    } catch (const Exception& error) {
      const std::string message = error.what();
      EXPECT_EQ(message.find(c.password[0] ? c.password : c.server), std::string::npos) << message;
      EXPECT_NE(message.find("ytri gagnagrunnsins hefur tákn"), std::string::npos) << message;
    }
  }
  // A value with a NUL would end the string the driver reads and drop what follows.
  TBaseSQLADODatabase nul("srv", std::string("a\0b", 3));
  EXPECT_THROW(nul.ConnectionString(), Exception);
  TBaseSQLADODatabase plain("srv", "");
  EXPECT_EQ(plain.ConnectionString(), "DRIVER={SQLite3};SERVER=srv;UID=");
  TMSSQLADODatabase version;
  version.fTdsVersion = "7.3;PORT=1";
  EXPECT_THROW(version.ConnectionString(), Exception);
}

class SqlOnSqlite : public ::testing::Test {
protected:
  void SetUp() override {
    database.fDatabaseName = test::TemporarySqliteFile(::testing::UnitTest::GetInstance()->current_test_info()->name());
    database.ExecuteCommand(
        "CREATE TABLE SAMPLE (NAME VARCHAR(40) NOT NULL, NOTE VARCHAR(40), COUNT INTEGER NOT NULL, RATE FLOAT, "
        "PRICE FLOAT NOT NULL, STAMP TIMESTAMP, FLAG VARCHAR(1) NOT NULL)");
  }
  TBaseSQLADODatabase database;
};

TEST_F(SqlOnSqlite, ValuesArriveAsSentAndComeBackByColumn) {
  TSample table;
  table.SetFieldValue("NAME", std::string("x'); DROP TABLE SAMPLE; --"));
  table.SetFieldValue("COUNT", int64_t{7});
  table.SetFieldValue("RATE", 2.125);
  table.SetFieldValue("PRICE", 12345678901234.5);
  table.SetFieldValue("STAMP", TSqlTimestamp{2019, 1, 1, 8, 30, 0});
  int affected = 0;
  ASSERT_TRUE(database.ExecuteCommand(table.GetInsertCommandText(), affected));
  EXPECT_EQ(affected, 1);
  table.ClearValues();
  table.SetFieldValue("NAME", std::string("O'Brien"));
  database.ExecuteCommand(table.GetInsertCommandText());

  std::unique_ptr<TSqlResult> rows = database.GetDataSetByQuery({"SELECT * FROM SAMPLE ORDER BY COUNT DESC", {}});
  ASSERT_EQ(rows->RecordCount(), 2u);
  EXPECT_EQ(rows->Text("name"), "x'); DROP TABLE SAMPLE; --");
  EXPECT_EQ(std::get<int64_t>(rows->Value("COUNT")), 7);
  EXPECT_EQ(std::get<double>(rows->Value("RATE")), 2.125);
  EXPECT_EQ(std::get<double>(rows->Value("PRICE")), 12345678901234.5);
  EXPECT_EQ(std::get<TSqlTimestamp>(rows->Value("STAMP")), (TSqlTimestamp{2019, 1, 1, 8, 30, 0}));
  rows->Next();
  EXPECT_EQ(rows->Text("NAME"), "O'Brien");
  EXPECT_TRUE(SqlIsNull(rows->Value("NOTE")));
  EXPECT_TRUE(SqlIsNull(rows->Value("STAMP")));
  EXPECT_EQ(std::get<int64_t>(rows->Value("COUNT")), 0);

  EXPECT_TRUE(rows->Locate("NAME", "o'brien"));
  EXPECT_EQ(rows->Row, 1u);
  EXPECT_FALSE(rows->Locate("NAME", "nobody"));
  EXPECT_EQ(rows->Row, 1u);
  EXPECT_THROW(rows->Value("MISSING"), Exception);
  // The driver's refusal of a statement reaches a user in words; its English goes to the log.
  try {
    database.GetDataSetByQuery({"SELECT NOSUCHCOLUMN FROM SAMPLE", {}});
    ADD_FAILURE() << "a column that is not there was read";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message, "Ytri gagnagrunnurinn svaraði með villu; orð hans eru í atvikaskránni.");
  }

  // A condition's value is bound too.
  rows = database.GetDataSetByQuery({"SELECT NAME FROM SAMPLE WHERE NAME=?", {std::string("O'Brien")}});
  EXPECT_EQ(rows->RecordCount(), 1u);
}

TEST_F(SqlOnSqlite, TablesColumnsAndTheirTypes) {
  EXPECT_EQ(database.GetDatabaseTables(), (std::vector<std::string>{"SAMPLE"}));
  EXPECT_EQ(database.GetDatabaseTableFields("SAMPLE"),
            (std::vector<std::string>{"NAME", "NOTE", "COUNT", "RATE", "PRICE", "STAMP", "FLAG"}));
  std::vector<std::string> columns = database.GetDatabaseColumns({"SELECT NAME, COUNT, RATE, STAMP FROM SAMPLE", {}});
  ASSERT_EQ(columns.size(), 4u);
  EXPECT_EQ(columns[0].substr(0, 7), "NAME 1 ");
  EXPECT_EQ(columns[1].substr(0, 8), "COUNT 3 ");
  EXPECT_EQ(columns[2].substr(0, 7), "RATE 6 ");
  EXPECT_EQ(columns[3].substr(0, 9), "STAMP 11 ");
}

TEST_F(SqlOnSqlite, ATransactionKeepsOnlyWhatItCommits) {
  TSample table;
  table.SetFieldValue("NAME", std::string("rolled back"));
  {
    TSqlTransaction transaction(database);
    EXPECT_EQ(transaction.Execute(table.GetInsertCommandText()), 1);
  }  // ended without a commit
  table.SetFieldValue("NAME", std::string("kept"));
  {
    TSqlTransaction transaction(database);
    transaction.Execute(table.GetInsertCommandText());
    transaction.Commit();
  }
  std::unique_ptr<TSqlResult> rows = database.GetDataSetByQuery({"SELECT NAME FROM SAMPLE", {}});
  ASSERT_EQ(rows->RecordCount(), 1u);
  EXPECT_EQ(rows->Text("NAME"), "kept");
  EXPECT_THROW(database.ExecuteCommand("INSERT INTO NOWHERE VALUES (1)"), Exception);
}

TEST(SqlDatabases, AnUnreachableServerFailsInTimeWithoutThePassword) {
  test::UseTestOdbcDrivers();
  TMSSQLADODatabase server;
  server.fServerName = "127.0.0.1,1";
  server.fDatabaseName = "orders";
  server.SetLogin("sa", "TopSecret42");
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(server.CheckConnection(false));
  try {
    server.CheckConnection(true);
    ADD_FAILURE() << "connected to a closed port";
  } catch (const Exception& error) {
    EXPECT_EQ(std::string(error.what()).find("TopSecret42"), std::string::npos) << error.what();
    // Words a user reads; the driver's own words go to the log.
    EXPECT_EQ(std::string(error.what()).rfind("Ekki náðist samband við ytri gagnagrunninn", 0), 0u) << error.what();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4 * kSqlLoginTimeoutSeconds));
}

TEST_F(SqlOnSqlite, AServerNameCannotReachAnotherDatabaseFile) {
  TBaseSQLADODatabase other;
  other.fDatabaseName = test::TemporarySqliteFile("AServerNameCannotReachAnotherDatabaseFile_other");
  other.ExecuteCommand("CREATE TABLE KEEP (A INTEGER)");
  TMSSQLADODatabase link;  // the outside order system's form: SERVER before DATABASE
  link.SetDriver("SQLite3");
  link.fServerName = "x;DATABASE=" + other.fDatabaseName + ";";
  link.fDatabaseName = database.fDatabaseName;
  EXPECT_THROW(link.ExecuteCommand("DROP TABLE KEEP"), Exception);
  EXPECT_EQ(other.GetDatabaseTables(), (std::vector<std::string>{"KEEP"}));
  link.fServerName = "x";
  link.ExecuteCommand("CREATE TABLE MINE (A INTEGER)");
  EXPECT_EQ(database.GetDatabaseTables(), (std::vector<std::string>{"SAMPLE", "MINE"}));
}

// The SQL Server driver against a server that accepts and never answers: the login fails within its
// time-out instead of waiting for the server, and a value holding a separator stays inside its
// attribute (the connection still goes to the silent server, not to the port the value names). The
// client runs on a thread of its own, so that a client that hangs fails the test.
TEST(SqlDatabases, ASilentServerAnswersWithAnErrorWithinTheTimeOut) {
  test::UseTestOdbcDrivers();
  test::SilentServer silent(std::chrono::seconds(30));
  TMSSQLADODatabase server;
  server.fServerName = "127.0.0.1," + std::to_string(silent.Port());
  server.fDatabaseName = "orders";
  server.fLoginTimeout = 1;
  server.SetLogin("sa", "Top;PORT=1");
  const int code = test::RunWithin(
      [server]() mutable {
        if (server.CheckConnection(false)) return 3;
        try {
          server.GetDataSetByQuery({"SELECT 1", {}});
          return 4;
        } catch (const Exception& error) {
          return std::string(error.what()).find("Top;") == std::string::npos ? 0 : 5;
        }
      },
      std::chrono::seconds(15));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(silent.Accepted(), 2);

  server.SetLogin("sa", "Top};PORT=1");
  EXPECT_THROW(server.CheckConnection(true), Exception);
  EXPECT_EQ(silent.Accepted(), 2);  // refused before any connection was tried
}

// A server that logs the client in and then falls silent: every call after the login, a transaction's
// begin and commit included, ends with an error within its time-out (not twice it, as the driver's
// own cancel-and-wait gives a statement), and a transaction whose call timed out is given up. Each
// case runs on a thread of its own, so that a call that hangs fails the test instead of hanging it.
TEST(SqlDatabases, AServerSilentAfterTheLoginEndsEveryCallWithinItsTimeOut) {
  test::UseTestOdbcDrivers();
  constexpr int kTimeout = 2;
  struct Case {
    const char* Name;
    int Answered;  // requests the server answers after the login before it falls silent
    std::function<void(TMSSQLADODatabase&)> Call;
  };
  const Case cases[] = {
      {"statement", 0, [](TMSSQLADODatabase& db) { db.ExecuteCommand("UPDATE ORDERS SET STATUS=1"); }},
      {"query", 0, [](TMSSQLADODatabase& db) { db.GetDataSetByQuery({"SELECT 1", {}}); }},
      {"begin", 0, [](TMSSQLADODatabase& db) { TSqlTransaction transaction(db); }},
      {"commit", 1, [](TMSSQLADODatabase& db) {
         TSqlTransaction transaction(db);
         transaction.Commit();
       }},
      {"statement in a transaction", 1, [](TMSSQLADODatabase& db) {
         TSqlTransaction transaction(db);
         try {
           transaction.Execute({"UPDATE ORDERS SET STATUS=?", {int64_t{1}}});
         } catch (const Exception&) {
           // Given up: the commit raises at once instead of waiting again.
           const auto start = std::chrono::steady_clock::now();
           EXPECT_THROW(transaction.Commit(), Exception);
           EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
           throw;
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    test::TdsLoginThenSilentServer fake(std::chrono::seconds(30), c.Answered);
    TMSSQLADODatabase server;
    server.fServerName = "127.0.0.1," + std::to_string(fake.Port());
    server.fDatabaseName = "orders";
    server.fLoginTimeout = kTimeout;
    server.fQueryTimeout = kTimeout;
    server.SetLogin("sa", "TopSecret42");
    const auto start = std::chrono::steady_clock::now();
    const int code = test::RunWithin(
        [server, call = c.Call]() mutable {
          try {
            call(server);
            return 3;
          } catch (const Exception& error) {
            return std::string(error.what()).find("TopSecret42") == std::string::npos ? 0 : 4;
          }
        },
        std::chrono::seconds(20));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(code, 0);
    EXPECT_EQ(fake.LoggedIn(), 1);
    EXPECT_EQ(fake.Unanswered(), 1);
    EXPECT_GE(elapsed, std::chrono::seconds(kTimeout) - std::chrono::milliseconds(100));
    EXPECT_LT(elapsed, std::chrono::seconds(2 * kTimeout));
  }
}

}  // namespace
}  // namespace zv
