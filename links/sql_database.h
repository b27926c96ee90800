// Outside SQL databases reached through ODBC: connection strings, commands and queries with bound
// values, lists of tables and columns, and descriptions of remote tables from which insert, update
// and select statements are built. Every call opens its own connection and closes it on every way
// out; nothing stays connected between calls but an explicit TSqlTransaction. Values are always
// bound to "?" marks, never written into the statement text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace zv {

// Field types of a column, in the numbering stored table descriptions use.
inline constexpr int kSqlFieldString = 1;
inline constexpr int kSqlFieldInteger = 3;
inline constexpr int kSqlFieldFloat = 6;
inline constexpr int kSqlFieldDateTime = 11;

// Seconds a login may take before the call fails.
inline constexpr int kSqlLoginTimeoutSeconds = 5;
// Seconds a statement, and a transaction's begin, commit or rollback, may wait for the server's
// answer before it fails.
inline constexpr int kSqlQueryTimeoutSeconds = 60;
// The protocol version named to the SQL Server driver: left to itself the driver probes for it,
// and a server that accepts the connection and never answers then holds the login past every
// time-out. 7.4 is understood by every server version still in use; an older one answers with its own.
inline constexpr const char* kSqlTdsVersion = "7.4";

struct TSqlTimestamp {
  int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
  bool operator==(const TSqlTimestamp&) const = default;
};

// A value sent to or read from an outside database. Empty (monostate) is SQL NULL.
using TSqlValue = std::variant<std::monostate, std::string, int64_t, double, TSqlTimestamp>;

bool SqlIsNull(const TSqlValue& value);
// The text without regard to letter case, as Locate compares: every letter, the Icelandic ones
// too ("ÁRNI" and "árni" alike), in its capital (ISLUppercaseString).
std::string SqlFoldCase(std::string text);
// The value as text: NULL empty, numbers as C-locale text, timestamps "yyyy-MM-dd HH:mm:ss".
std::string SqlValueText(const TSqlValue& value);

// A statement and the values bound to its "?" marks, in order.
struct TSqlStatement {
  std::string Text;
  std::vector<TSqlValue> Values;
  bool Empty() const { return Text.empty(); }
};

// The rows of a query, read whole when it ran. Columns are found by name (case ignored). The
// cursor starts on the first row.
class TSqlResult {
public:
  std::vector<std::string> Columns;
  std::vector<int> ColumnTypes;  // the field type numbers above; 0 for any other
  std::vector<int> ColumnSizes;
  std::vector<std::vector<TSqlValue>> Rows;

  int ColumnIndex(const std::string& name) const;  // -1 when there is none
  size_t RecordCount() const { return Rows.size(); }
  bool Eof() const { return Row >= Rows.size(); }
  void First() { Row = 0; }
  void Next() { ++Row; }
  // The current row's value of a column; raises for an unknown column or with no current row.
  const TSqlValue& Value(const std::string& column) const;
  std::string Text(const std::string& column) const { return SqlValueText(Value(column)); }
  // Moves to the first row whose column holds `text` (compared as text, case ignored for ASCII);
  // false, and the cursor unmoved, when none does.
  bool Locate(const std::string& column, const std::string& text);

  size_t Row = 0;
};

class TSqlConnection;

// A database reached through a named ODBC driver.
class TBaseSQLADODatabase {
public:
  TBaseSQLADODatabase() = default;
  TBaseSQLADODatabase(std::string serverName, std::string databaseName);
  TBaseSQLADODatabase(std::string serverName, std::string databaseName, std::string password);
  TBaseSQLADODatabase(std::string serverName, std::string databaseName, std::string userId, std::string password);
  virtual ~TBaseSQLADODatabase();

  void SetLogin(const std::string& userId, const std::string& password);
  void SetDriver(const std::string& driver) { fDriver = driver; }
  const std::string& Driver() const { return fDriver; }

  // The ODBC connection string. Holds the password: never log or show it. Each value stays inside
  // its own attribute: where the driver reads braces a value holding a separator is braced, where
  // it does not (the SQLite driver and any driver not known to) such a value is refused, and so is
  // a value the braces cannot hold; the refusal raises naming the attribute, never the value.
  virtual std::string ConnectionString() const;

  // True when a connection opens; a failure raises with raiseOnError, else gives false.
  bool CheckConnection(bool raiseOnError);
  // Runs a statement that returns no rows; `recordsAffected` gets the rows it touched.
  bool ExecuteCommand(const TSqlStatement& statement);
  bool ExecuteCommand(const TSqlStatement& statement, int& recordsAffected);
  bool ExecuteCommand(const std::string& text) { return ExecuteCommand(TSqlStatement{text, {}}); }
  // Runs a query and returns its rows.
  std::unique_ptr<TSqlResult> GetDataSetByQuery(const TSqlStatement& query);
  std::unique_ptr<TSqlResult> GetDataSourceByQuery(const TSqlStatement& query) { return GetDataSetByQuery(query); }
  // Names of the tables (system tables only when asked) and of one table's columns.
  std::vector<std::string> GetDatabaseTables(bool includeSystemTables = false);
  std::vector<std::string> GetDatabaseTableFields(const std::string& tableName);
  // One entry per column of the query's result: name, field type number and size, blank-separated.
  std::vector<std::string> GetDatabaseColumns(const TSqlStatement& query);

  std::string fServerName;
  std::string fDatabaseName;
  std::string fUserId;
  std::string fPassword;
  // Seconds for the login and for each call after it (a statement, a transaction's begin, commit or
  // rollback): the call raises when the server has not answered by then, whatever the driver does.
  int fLoginTimeout = kSqlLoginTimeoutSeconds;
  int fQueryTimeout = kSqlQueryTimeoutSeconds;

protected:
  // The driver's name as the first attribute, then each pair as "name=value" (see ConnectionString).
  std::string BuildConnectionString(const std::vector<std::pair<const char*, std::string>>& attributes) const;
  bool DriverIsFreeTds() const;

  std::string fDriver = "SQLite3";
};

// A Microsoft SQL Server database, reached through the FreeTDS driver unless another is set.
class TMSSQLADODatabase : public TBaseSQLADODatabase {
public:
  TMSSQLADODatabase() { fDriver = "FreeTDS"; }
  // Server, database and login; on the FreeTDS driver also the protocol version and the query time-out.
  std::string ConnectionString() const override;
  // The protocol version the FreeTDS driver speaks ("7.4"; digits and points only, else refused).
  std::string fTdsVersion = kSqlTdsVersion;
  // The logical and physical (file-name part) names of a backup's data and log files.
  void GetGetBackupFileNames(const std::string& backupFileName, std::string& logicalData, std::string& logicalLog,
                             std::string& physicalData, std::string& physicalLog);
};

// Statements run on one connection with autocommit off, committed or rolled back as a whole; a
// transaction neither committed nor rolled back is rolled back when it ends. Its begin, each
// statement, its commit and its rollback wait at most the query time-out; after a call that timed
// out the connection is given up (every later call raises, and the server rolls back what it held).
class TSqlTransaction {
public:
  explicit TSqlTransaction(const TBaseSQLADODatabase& database);
  ~TSqlTransaction();
  TSqlTransaction(const TSqlTransaction&) = delete;
  TSqlTransaction& operator=(const TSqlTransaction&) = delete;

  int Execute(const TSqlStatement& statement);  // the rows touched
  void Commit();
  void Rollback();

private:
  std::unique_ptr<TSqlConnection> connection_;
  bool open_ = true;
};

// One column of a remote table description.
struct TFieldInfo {
  std::string FieldName;
  int FieldType = kSqlFieldString;
  TSqlValue FieldValue;  // NULL until assigned
  bool Modified = false;
  bool Nullable = true;
  bool UseDateStringFormat = false;

  // What the column writes: its value, or for an unassigned one NULL, '' or 0 by type and
  // nullability (a not-nullable date-time NULL, a not-nullable column of another type empty text).
  TSqlValue WrittenValue() const;
  // The written value as SQL text, for display and tests; statements bind the value instead.
  std::string GetFormattedFieldValue() const;
};

// A remote table: its name and its columns in order.
class TBaseSQLADODataTable {
public:
  TBaseSQLADODataTable() = default;
  virtual ~TBaseSQLADODataTable();

  void AddField(TFieldInfo item) { Fields.push_back(std::move(item)); }
  void CreateAndAddField(const std::string& name, int fieldType, bool nullable);
  void ClearFreeFieldList() { Fields.clear(); }
  size_t FieldCount() const { return Fields.size(); }
  void SetModifiedAllOn(bool setOn);
  // Every column back to unassigned (NULL) and unmodified.
  void ClearValues();
  // The value of the column named exactly `name` (case counts); NULL when there is none.
  TSqlValue GetFieldValue(const std::string& name) const;
  // Stores the value on the column named exactly `name` and marks it modified; no such column:
  // nothing happens.
  void SetFieldValue(const std::string& name, TSqlValue value);

  // "Insert Into T (a,b) Values(?,?)" with every column's written value bound; empty without columns.
  TSqlStatement GetInsertCommandText() const;
  // "Update T SET a=?,b=?" over the modified columns; the caller appends the condition and its values.
  TSqlStatement GetUpdateCommandText() const;
  // "T.a,T.b"; empty without columns.
  std::string GetSelectFields() const;

  std::vector<TFieldInfo> Fields;
  bool fIdentityInsertOn = false;
  std::string TableName;
};

}  // namespace zv
