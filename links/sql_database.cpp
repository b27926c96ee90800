#include "links/sql_database.h"

#include <sql.h>
#include <sqlext.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <thread>
#include <utility>

#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/log_session.h"
#include "foundation/text_helpers.h"

namespace zv {

namespace {

// Raises the words a user reads about the outside database; what the driver said (its own words,
// English) goes to the log beside them.
[[noreturn]] void RaiseOutside(const std::string& words, const std::string& driverSaid = {}) {
  if (!driverSaid.empty()) MainLogSession().LogError(words + " ODBC: " + driverSaid);
  throw Exception(words);
}

constexpr const char* kNoConnection = "Ekki náðist samband við ytri gagnagrunninn; orð rekilsins eru í atvikaskránni.";
constexpr const char* kOutsideFailed = "Ytri gagnagrunnurinn svaraði með villu; orð hans eru í atvikaskránni.";

// A connection-string value as the driver reads it back whole, so that no value (a server or database
// name from a stored row, a password) can add attributes of its own. The driver manager and the
// FreeTDS driver read a value in braces up to its closing brace (the driver does not take a doubled
// one back); the SQLite driver, and any driver not known to read braces, reads every value up to the
// next ";" and takes braces as part of it. A value neither can hold is refused.
std::string AttributeValue(const char* name, const std::string& value, bool driverReadsBraces) {
  const bool separated = value.find(';') != std::string::npos || (!value.empty() && value.front() == '{');
  const bool blanks = !value.empty() && (value.front() == ' ' || value.back() == ' ');
  bool holds = value.find('\0') == std::string::npos;
  if (separated && !driverReadsBraces) holds = false;
  if ((separated || blanks) && driverReadsBraces && value.find('}') != std::string::npos) holds = false;
  if (!holds)
    RaiseOutside(Format("Gildið %s í tengingu ytri gagnagrunnsins hefur tákn sem ODBC-rekill hans getur ekki tekið við.",
                        {std::string(name)}));
  return driverReadsBraces && (separated || blanks) ? "{" + value + "}" : value;
}

std::string DoubleText(double value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// The diagnostics of a failed call, without the connection string (it holds the password).
std::string Diagnostics(SQLSMALLINT handleType, SQLHANDLE handle) {
  std::string text;
  SQLCHAR state[6];
  SQLCHAR message[1024];
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  for (SQLSMALLINT i = 1;
       SQLGetDiagRec(handleType, handle, i, state, &native, message, sizeof message, &length) == SQL_SUCCESS; ++i) {
    if (!text.empty()) text += "; ";
    text += reinterpret_cast<const char*>(message);
  }
  return text.empty() ? std::string("unknown ODBC error") : text;
}

bool Ok(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

int FieldTypeOf(SQLSMALLINT sqlType) {
  switch (sqlType) {
    case SQL_CHAR: case SQL_VARCHAR: case SQL_LONGVARCHAR: case SQL_WCHAR: case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
      return kSqlFieldString;
    case SQL_INTEGER: case SQL_SMALLINT: case SQL_TINYINT: case SQL_BIGINT:
      return kSqlFieldInteger;
    case SQL_FLOAT: case SQL_DOUBLE: case SQL_REAL: case SQL_NUMERIC: case SQL_DECIMAL:
      return kSqlFieldFloat;
    case SQL_TYPE_TIMESTAMP: case SQL_TIMESTAMP: case SQL_TYPE_DATE: case SQL_DATE:
      return kSqlFieldDateTime;
    default:
      return 0;
  }
}

// How much longer than its time-out a caller waits for a call: the driver's own time-out, with its
// diagnostics, comes first wherever the driver keeps it (a live server answers a cancel at once).
constexpr std::chrono::milliseconds kCallGrace{500};

}  // namespace

// One ODBC connection. Every call that can wait for the server runs on a thread of its own while the
// caller waits at most the call's time-out: the driver bounds a statement only at twice its time-out
// on a server that falls silent (it cancels, then waits as long again for the server to confirm),
// and a transaction's begin and end not at all unless told. A call the caller stopped waiting for
// leaves the connection given up: every later call raises at once, and the handles go when the
// driver ends the call.
class TSqlConnection {
  // The ODBC handles of one connection. The caller's connection object and the thread that runs a
  // call on it share them, so that a call its caller stopped waiting for (a server that fell silent)
  // still has its handles until the driver gives it up; the last owner frees them. Nested in the
  // class, which the header names, rather than in the file's unnamed namespace.
  struct TOdbcHandles {
    SQLHENV Env = nullptr;
    SQLHDBC Dbc = nullptr;
    bool Connected = false;

    TOdbcHandles() = default;
    TOdbcHandles(const TOdbcHandles&) = delete;
    TOdbcHandles& operator=(const TOdbcHandles&) = delete;
    ~TOdbcHandles() {
      if (Dbc) {
        if (Connected) SQLDisconnect(Dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, Dbc);
      }
      if (Env) SQLFreeHandle(SQL_HANDLE_ENV, Env);
    }
  };

public:
  explicit TSqlConnection(const TBaseSQLADODatabase& database)
      : handles_(std::make_shared<TOdbcHandles>()),
        queryTimeout_(database.fQueryTimeout > 0 ? database.fQueryTimeout : 1) {
    const std::string connectionString = database.ConnectionString();
    const int loginTimeout = database.fLoginTimeout > 0 ? database.fLoginTimeout : 1;
    Call<bool>(loginTimeout, "Ekki náðist samband við ytri gagnagrunninn: hann svaraði ekki innan %d sekúndna.",
               [handles = handles_, connectionString, loginTimeout] {
                 Login(*handles, connectionString, static_cast<SQLULEN>(loginTimeout));
                 return true;
               });
  }
  TSqlConnection(const TSqlConnection&) = delete;
  TSqlConnection& operator=(const TSqlConnection&) = delete;

  int QueryTimeout() const { return queryTimeout_; }
  bool GivenUp() const { return givenUp_; }

  // Runs work(dbc) on the call's thread within the query time-out; answers or raises what it does.
  template <class R>
  R Run(std::function<R(SQLHDBC)> work) {
    return Call<R>(queryTimeout_, "Ytri gagnagrunnurinn svaraði ekki innan %d sekúndna.",
                   [handles = handles_, work = std::move(work)] { return work(handles->Dbc); });
  }

  void SetAutoCommit(bool on) {
    Run<bool>([on](SQLHDBC dbc) {
      SQLRETURN rc = SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT,
                                       reinterpret_cast<SQLPOINTER>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF), 0);
      if (!Ok(rc)) RaiseOutside(kOutsideFailed, Diagnostics(SQL_HANDLE_DBC, dbc));
      return true;
    });
  }
  void EndTransaction(bool commit) {
    Run<bool>([commit](SQLHDBC dbc) {
      SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, dbc, commit ? SQL_COMMIT : SQL_ROLLBACK);
      if (!Ok(rc)) RaiseOutside(kOutsideFailed, Diagnostics(SQL_HANDLE_DBC, dbc));
      return true;
    });
  }

private:
  static void Login(TOdbcHandles& h, const std::string& connectionString, SQLULEN loginTimeout) {
    if (!Ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h.Env))) RaiseOutside(kNoConnection, "no environment");
    SQLSetEnvAttr(h.Env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!Ok(SQLAllocHandle(SQL_HANDLE_DBC, h.Env, &h.Dbc))) RaiseOutside(kNoConnection, "no connection handle");
    SQLSetConnectAttr(h.Dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(loginTimeout), 0);
    SQLSetConnectAttr(h.Dbc, SQL_ATTR_CONNECTION_TIMEOUT, reinterpret_cast<SQLPOINTER>(loginTimeout), 0);
    SQLRETURN rc = SQLDriverConnect(h.Dbc, nullptr, (SQLCHAR*)connectionString.c_str(), SQL_NTS, nullptr, 0, nullptr,
                                    SQL_DRIVER_NOPROMPT);
    if (!Ok(rc)) RaiseOutside(kNoConnection, Diagnostics(SQL_HANDLE_DBC, h.Dbc));
    h.Connected = true;
  }

  // Runs work on a thread of its own and waits for it at most `seconds` (and the grace); the thread
  // owns what work captured, so a call that outlives the wait touches nothing of the caller's.
  template <class R>
  R Call(int seconds, const char* silence, std::function<R()> work) {
    if (givenUp_) RaiseOutside("Hætt var við sambandið við ytri gagnagrunninn þegar hann svaraði ekki í tæka tíð.");
    auto task = std::make_shared<std::packaged_task<R()>>(std::move(work));
    std::future<R> result = task->get_future();
    std::thread([task] { (*task)(); }).detach();
    if (result.wait_for(std::chrono::seconds(seconds) + kCallGrace) != std::future_status::ready) {
      givenUp_ = true;
      RaiseOutside(Format(silence, {seconds}));
    }
    return result.get();
  }

  std::shared_ptr<TOdbcHandles> handles_;
  int queryTimeout_;
  bool givenUp_ = false;
};

namespace {

// One statement handle; the bound values' buffers live as long as it does.
class TSqlStatementHandle {
public:
  TSqlStatementHandle(SQLHDBC dbc, int queryTimeout) {
    if (!Ok(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt_))) RaiseOutside(kOutsideFailed, Diagnostics(SQL_HANDLE_DBC, dbc));
    // The driver's own bound (the caller's wait is bounded apart): it ends the call, so that its
    // thread and handles go. A driver that cannot bound its statements says so here and runs them
    // unbounded, still better than refusing every statement.
    const auto seconds = static_cast<SQLULEN>(queryTimeout > 0 ? queryTimeout : 1);
    SQLSetStmtAttr(stmt_, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(seconds), 0);
  }
  ~TSqlStatementHandle() { SQLFreeHandle(SQL_HANDLE_STMT, stmt_); }
  TSqlStatementHandle(const TSqlStatementHandle&) = delete;
  TSqlStatementHandle& operator=(const TSqlStatementHandle&) = delete;

  SQLHSTMT Handle() const { return stmt_; }
  void Check(SQLRETURN rc) const {
    if (!Ok(rc) && rc != SQL_NO_DATA) RaiseOutside(kOutsideFailed, Diagnostics(SQL_HANDLE_STMT, stmt_));
  }

  // Prepares the text, binds every value and runs it.
  void Run(const TSqlStatement& statement) {
    Check(SQLPrepare(stmt_, (SQLCHAR*)statement.Text.c_str(), SQL_NTS));
    texts_.resize(statement.Values.size());
    integers_.resize(statement.Values.size());
    doubles_.resize(statement.Values.size());
    stamps_.resize(statement.Values.size());
    indicators_.resize(statement.Values.size());
    for (size_t i = 0; i < statement.Values.size(); ++i) Bind(static_cast<SQLUSMALLINT>(i + 1), statement.Values[i], i);
    Check(SQLExecute(stmt_));
  }

  int RowCount() const {
    SQLLEN rows = 0;
    SQLRowCount(stmt_, &rows);
    return rows < 0 ? 0 : static_cast<int>(rows);
  }

  // Reads every row of the result.
  std::unique_ptr<TSqlResult> ReadAll() {
    auto result = std::make_unique<TSqlResult>();
    SQLSMALLINT count = 0;
    Check(SQLNumResultCols(stmt_, &count));
    for (SQLSMALLINT c = 1; c <= count; ++c) {
      SQLCHAR name[256];
      SQLSMALLINT nameLength = 0, type = 0, decimals = 0, nullable = 0;
      SQLULEN size = 0;
      Check(SQLDescribeCol(stmt_, c, name, sizeof name, &nameLength, &type, &size, &decimals, &nullable));
      result->Columns.emplace_back(reinterpret_cast<const char*>(name));
      result->ColumnTypes.push_back(FieldTypeOf(type));
      result->ColumnSizes.push_back(static_cast<int>(size));
    }
    for (;;) {
      SQLRETURN rc = SQLFetch(stmt_);
      if (rc == SQL_NO_DATA) break;
      Check(rc);
      std::vector<TSqlValue> row;
      for (SQLSMALLINT c = 1; c <= count; ++c) row.push_back(ReadColumn(c, result->ColumnTypes[c - 1]));
      result->Rows.push_back(std::move(row));
    }
    return result;
  }

private:
  void Bind(SQLUSMALLINT number, const TSqlValue& value, size_t i) {
    SQLRETURN rc;
    if (const auto* text = std::get_if<std::string>(&value)) {
      texts_[i] = *text;
      indicators_[i] = static_cast<SQLLEN>(texts_[i].size());
      rc = SQLBindParameter(stmt_, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                            texts_[i].empty() ? 1 : texts_[i].size(), 0, texts_[i].data(), 0, &indicators_[i]);
    } else if (const auto* integer = std::get_if<int64_t>(&value)) {
      integers_[i] = *integer;
      indicators_[i] = 0;
      rc = SQLBindParameter(stmt_, number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &integers_[i], 0,
                            &indicators_[i]);
    } else if (const auto* real = std::get_if<double>(&value)) {
      doubles_[i] = *real;
      indicators_[i] = 0;
      rc = SQLBindParameter(stmt_, number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &doubles_[i], 0,
                            &indicators_[i]);
    } else if (const auto* stamp = std::get_if<TSqlTimestamp>(&value)) {
      SQL_TIMESTAMP_STRUCT& s = stamps_[i];
      s = {};
      s.year = static_cast<SQLSMALLINT>(stamp->Year);
      s.month = static_cast<SQLUSMALLINT>(stamp->Month);
      s.day = static_cast<SQLUSMALLINT>(stamp->Day);
      s.hour = static_cast<SQLUSMALLINT>(stamp->Hour);
      s.minute = static_cast<SQLUSMALLINT>(stamp->Minute);
      s.second = static_cast<SQLUSMALLINT>(stamp->Second);
      indicators_[i] = 0;
      rc = SQLBindParameter(stmt_, number, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 19, 0, &s, 0,
                            &indicators_[i]);
    } else {
      indicators_[i] = SQL_NULL_DATA;
      rc = SQLBindParameter(stmt_, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0, &indicators_[i]);
    }
    Check(rc);
  }

  TSqlValue ReadColumn(SQLSMALLINT column, int fieldType) {
    SQLLEN indicator = 0;
    if (fieldType == kSqlFieldInteger) {
      int64_t value = 0;
      Check(SQLGetData(stmt_, column, SQL_C_SBIGINT, &value, 0, &indicator));
      return indicator == SQL_NULL_DATA ? TSqlValue{} : TSqlValue{value};
    }
    if (fieldType == kSqlFieldFloat) {
      double value = 0;
      Check(SQLGetData(stmt_, column, SQL_C_DOUBLE, &value, 0, &indicator));
      return indicator == SQL_NULL_DATA ? TSqlValue{} : TSqlValue{value};
    }
    if (fieldType == kSqlFieldDateTime) {
      SQL_TIMESTAMP_STRUCT s{};
      Check(SQLGetData(stmt_, column, SQL_C_TYPE_TIMESTAMP, &s, sizeof s, &indicator));
      if (indicator == SQL_NULL_DATA) return {};
      return TSqlTimestamp{s.year, s.month, s.day, s.hour, s.minute, s.second};
    }
    // Text in pieces, as long as it is.
    std::string text;
    char buffer[4096];
    for (;;) {
      SQLRETURN rc = SQLGetData(stmt_, column, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
      if (rc == SQL_NO_DATA) break;
      Check(rc);
      if (indicator == SQL_NULL_DATA) return {};
      size_t got = (indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof buffer))
                       ? sizeof buffer - 1
                       : static_cast<size_t>(indicator);
      text.append(buffer, got);
      if (rc == SQL_SUCCESS) break;
    }
    return text;
  }

  SQLHSTMT stmt_ = nullptr;
  std::vector<std::string> texts_;
  std::vector<int64_t> integers_;
  std::vector<double> doubles_;
  std::vector<SQL_TIMESTAMP_STRUCT> stamps_;
  std::vector<SQLLEN> indicators_;
};

// Runs a statement that returns no rows on the connection; answers the rows it touched.
int ExecuteOn(TSqlConnection& connection, const TSqlStatement& statement) {
  const int timeout = connection.QueryTimeout();
  return connection.Run<int>([statement, timeout](SQLHDBC dbc) {
    TSqlStatementHandle handle(dbc, timeout);
    handle.Run(statement);
    return handle.RowCount();
  });
}

std::vector<std::string> FirstTextColumn(TSqlStatementHandle& statement, SQLUSMALLINT column) {
  std::vector<std::string> names;
  std::unique_ptr<TSqlResult> rows = statement.ReadAll();
  for (const auto& row : rows->Rows)
    if (column <= row.size()) names.push_back(SqlValueText(row[column - 1]));
  return names;
}

}  // namespace

std::string SqlFoldCase(std::string text) { return ISLUppercaseString(text); }

bool SqlIsNull(const TSqlValue& value) { return std::holds_alternative<std::monostate>(value); }

std::string SqlValueText(const TSqlValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* integer = std::get_if<int64_t>(&value)) return std::to_string(*integer);
  if (const auto* real = std::get_if<double>(&value)) return DoubleText(*real);
  if (const auto* s = std::get_if<TSqlTimestamp>(&value)) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", s->Year, s->Month, s->Day, s->Hour, s->Minute,
                  s->Second);
    return buffer;
  }
  return {};
}

int TSqlResult::ColumnIndex(const std::string& name) const {
  const std::string folded = SqlFoldCase(name);
  for (size_t i = 0; i < Columns.size(); ++i)
    if (SqlFoldCase(Columns[i]) == folded) return static_cast<int>(i);
  return -1;
}

const TSqlValue& TSqlResult::Value(const std::string& column) const {
  int index = ColumnIndex(column);
  if (index < 0) RaiseOutside(Format("Svar ytri gagnagrunnsins hefur engan dálk %s.", {column}));
  if (Eof()) RaiseOutside("Svar ytri gagnagrunnsins hefur enga færslu hér.");
  return Rows[Row][static_cast<size_t>(index)];
}

bool TSqlResult::Locate(const std::string& column, const std::string& text) {
  int index = ColumnIndex(column);
  if (index < 0) RaiseOutside(Format("Svar ytri gagnagrunnsins hefur engan dálk %s.", {column}));
  const std::string folded = SqlFoldCase(text);
  for (size_t r = 0; r < Rows.size(); ++r)
    if (SqlFoldCase(SqlValueText(Rows[r][static_cast<size_t>(index)])) == folded) {
      Row = r;
      return true;
    }
  return false;
}

TBaseSQLADODatabase::TBaseSQLADODatabase(std::string serverName, std::string databaseName)
    : fServerName(std::move(serverName)), fDatabaseName(std::move(databaseName)) {}
TBaseSQLADODatabase::TBaseSQLADODatabase(std::string serverName, std::string databaseName, std::string password)
    : fServerName(std::move(serverName)), fDatabaseName(std::move(databaseName)), fPassword(std::move(password)) {}
TBaseSQLADODatabase::TBaseSQLADODatabase(std::string serverName, std::string databaseName, std::string userId,
                                         std::string password)
    : fServerName(std::move(serverName)),
      fDatabaseName(std::move(databaseName)),
      fUserId(std::move(userId)),
      fPassword(std::move(password)) {}
TBaseSQLADODatabase::~TBaseSQLADODatabase() = default;

void TBaseSQLADODatabase::SetLogin(const std::string& userId, const std::string& password) {
  fUserId = userId;
  fPassword = password;
}

bool TBaseSQLADODatabase::DriverIsFreeTds() const { return SqlFoldCase(fDriver) == "FREETDS"; }

std::string TBaseSQLADODatabase::BuildConnectionString(
    const std::vector<std::pair<const char*, std::string>>& attributes) const {
  // The driver manager takes the last DRIVER it reads: its name is braced and may hold no brace.
  if (fDriver.find_first_of(std::string(";{}\0", 4)) != std::string::npos)
    RaiseOutside("Nafn ODBC-rekils ytri gagnagrunnsins hefur tákn (; { }) sem nafn rekils getur ekki haft.");
  const bool braces = DriverIsFreeTds();
  std::string text = "DRIVER={" + fDriver + "}";
  for (const auto& [name, value] : attributes) text += std::string(";") + name + "=" + AttributeValue(name, value, braces);
  return text;
}

std::string TBaseSQLADODatabase::ConnectionString() const {
  std::vector<std::pair<const char*, std::string>> attributes;
  if (!fDatabaseName.empty()) attributes.emplace_back("DATABASE", fDatabaseName);
  attributes.emplace_back("SERVER", fServerName);
  attributes.emplace_back("UID", fUserId);
  if (!fPassword.empty()) attributes.emplace_back("PWD", fPassword);
  return BuildConnectionString(attributes);
}

bool TBaseSQLADODatabase::CheckConnection(bool raiseOnError) {
  try {
    TSqlConnection connection(*this);
    return true;
  } catch (const Exception&) {
    if (raiseOnError) throw;
    return false;
  }
}

bool TBaseSQLADODatabase::ExecuteCommand(const TSqlStatement& statement) {
  int ignored = 0;
  return ExecuteCommand(statement, ignored);
}

bool TBaseSQLADODatabase::ExecuteCommand(const TSqlStatement& statement, int& recordsAffected) {
  TSqlConnection connection(*this);
  recordsAffected = ExecuteOn(connection, statement);
  return true;
}

std::unique_ptr<TSqlResult> TBaseSQLADODatabase::GetDataSetByQuery(const TSqlStatement& query) {
  TSqlConnection connection(*this);
  const int timeout = connection.QueryTimeout();
  return connection.Run<std::unique_ptr<TSqlResult>>([query, timeout](SQLHDBC dbc) {
    TSqlStatementHandle handle(dbc, timeout);
    handle.Run(query);
    return handle.ReadAll();
  });
}

std::vector<std::string> TBaseSQLADODatabase::GetDatabaseTables(bool includeSystemTables) {
  TSqlConnection connection(*this);
  const int timeout = connection.QueryTimeout();
  return connection.Run<std::vector<std::string>>([includeSystemTables, timeout](SQLHDBC dbc) {
    TSqlStatementHandle handle(dbc, timeout);
    const char* types = includeSystemTables ? "TABLE,SYSTEM TABLE" : "TABLE";
    handle.Check(SQLTables(handle.Handle(), nullptr, 0, nullptr, 0, nullptr, 0, (SQLCHAR*)types, SQL_NTS));
    return FirstTextColumn(handle, 3);
  });
}

std::vector<std::string> TBaseSQLADODatabase::GetDatabaseTableFields(const std::string& tableName) {
  TSqlConnection connection(*this);
  const int timeout = connection.QueryTimeout();
  return connection.Run<std::vector<std::string>>([tableName, timeout](SQLHDBC dbc) {
    TSqlStatementHandle handle(dbc, timeout);
    handle.Check(SQLColumns(handle.Handle(), nullptr, 0, nullptr, 0, (SQLCHAR*)tableName.c_str(), SQL_NTS, nullptr, 0));
    return FirstTextColumn(handle, 4);
  });
}

std::vector<std::string> TBaseSQLADODatabase::GetDatabaseColumns(const TSqlStatement& query) {
  std::unique_ptr<TSqlResult> result = GetDataSourceByQuery(query);
  std::vector<std::string> columns;
  for (size_t i = 0; i < result->Columns.size(); ++i)
    columns.push_back(result->Columns[i] + " " + std::to_string(result->ColumnTypes[i]) + " " +
                      std::to_string(result->ColumnSizes[i]));
  return columns;
}

std::string TMSSQLADODatabase::ConnectionString() const {
  std::vector<std::pair<const char*, std::string>> attributes{{"SERVER", fServerName}, {"DATABASE", fDatabaseName}};
  if (!fUserId.empty()) attributes.emplace_back("UID", fUserId);
  if (!fPassword.empty()) attributes.emplace_back("PWD", fPassword);
  if (DriverIsFreeTds()) {
    if (fTdsVersion.empty() || fTdsVersion.find_first_not_of("0123456789.") != std::string::npos)
      RaiseOutside("TDS-útgáfa ytri gagnagrunnsins er ekki útgáfunúmer.");
    attributes.emplace_back("TDS_Version", fTdsVersion);
    // The driver's bound on what it asks outside a statement (a transaction's begin, commit and
    // rollback), which it otherwise waits on for ever.
    attributes.emplace_back("Timeout", std::to_string(fQueryTimeout > 0 ? fQueryTimeout : 1));
  }
  return BuildConnectionString(attributes);
}

void TMSSQLADODatabase::GetGetBackupFileNames(const std::string& backupFileName, std::string& logicalData,
                                              std::string& logicalLog, std::string& physicalData,
                                              std::string& physicalLog) {
  logicalData.clear();
  logicalLog.clear();
  physicalData.clear();
  physicalLog.clear();
  std::unique_ptr<TSqlResult> rows = GetDataSetByQuery({"RESTORE FILELISTONLY FROM DISK=?", {backupFileName}});
  auto fileName = [](const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
  };
  for (rows->First(); !rows->Eof(); rows->Next()) {
    const std::string type = rows->Text("Type");
    if (type == "D") {
      logicalData = rows->Text("LogicalName");
      physicalData = fileName(rows->Text("PhysicalName"));
    } else if (type == "L") {
      logicalLog = rows->Text("LogicalName");
      physicalLog = fileName(rows->Text("PhysicalName"));
    }
  }
}

TSqlTransaction::TSqlTransaction(const TBaseSQLADODatabase& database)
    : connection_(std::make_unique<TSqlConnection>(database)) {
  connection_->SetAutoCommit(false);
}

TSqlTransaction::~TSqlTransaction() {
  if (open_ && !connection_->GivenUp()) {
    try {
      connection_->EndTransaction(false);
    } catch (...) {
      // The connection's end rolls back what it held in any case.
    }
  }
}

int TSqlTransaction::Execute(const TSqlStatement& statement) { return ExecuteOn(*connection_, statement); }

void TSqlTransaction::Commit() {
  open_ = false;
  connection_->EndTransaction(true);
}

void TSqlTransaction::Rollback() {
  open_ = false;
  connection_->EndTransaction(false);
}

TSqlValue TFieldInfo::WrittenValue() const {
  if (!SqlIsNull(FieldValue) || Nullable) return FieldValue;
  switch (FieldType) {
    case kSqlFieldString:
      return std::string();
    case kSqlFieldInteger:
      return int64_t{0};
    case kSqlFieldFloat:
      return 0.0;
    case kSqlFieldDateTime:
      return {};  // a date has no empty value: NULL, and the server's rule decides
    default:
      return std::string();
  }
}

std::string TFieldInfo::GetFormattedFieldValue() const {
  TSqlValue value = WrittenValue();
  if (SqlIsNull(value)) return "NULL";
  if (SqlIsNull(FieldValue) && FieldType != kSqlFieldString) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;  // an empty text, unquoted
  }
  if (const auto* text = std::get_if<std::string>(&value)) {
    std::string quoted = "'";
    for (char c : *text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
  }
  if (FieldType == kSqlFieldFloat || std::holds_alternative<double>(value)) return "'" + SqlValueText(value) + "'";
  if (std::holds_alternative<TSqlTimestamp>(value)) {
    return UseDateStringFormat ? "'" + SqlValueText(value) + "'" : SqlValueText(value);
  }
  return SqlValueText(value);
}

TBaseSQLADODataTable::~TBaseSQLADODataTable() = default;

void TBaseSQLADODataTable::CreateAndAddField(const std::string& name, int fieldType, bool nullable) {
  TFieldInfo field;
  field.FieldName = name;
  field.FieldType = fieldType;
  field.Nullable = nullable;
  Fields.push_back(std::move(field));
}

void TBaseSQLADODataTable::SetModifiedAllOn(bool setOn) {
  for (TFieldInfo& field : Fields) field.Modified = setOn;
}

void TBaseSQLADODataTable::ClearValues() {
  for (TFieldInfo& field : Fields) {
    field.FieldValue = {};
    field.Modified = false;
  }
}

TSqlValue TBaseSQLADODataTable::GetFieldValue(const std::string& name) const {
  for (const TFieldInfo& field : Fields)
    if (field.FieldName == name) return field.FieldValue;
  return {};
}

void TBaseSQLADODataTable::SetFieldValue(const std::string& name, TSqlValue value) {
  for (TFieldInfo& field : Fields)
    if (field.FieldName == name) {
      // A text column holds its value as text, as given: the statement binds it.
      if (field.FieldType == kSqlFieldString && !SqlIsNull(value) && !std::holds_alternative<std::string>(value))
        value = SqlValueText(value);
      field.FieldValue = std::move(value);
      field.Modified = true;
      return;
    }
}

TSqlStatement TBaseSQLADODataTable::GetInsertCommandText() const {
  if (Fields.empty()) return {};
  TSqlStatement statement;
  std::string names, marks;
  for (const TFieldInfo& field : Fields) {
    names += (names.empty() ? "" : ",") + field.FieldName;
    marks += marks.empty() ? "?" : ",?";
    statement.Values.push_back(field.WrittenValue());
  }
  statement.Text = "Insert Into " + TableName + " (" + names + ") Values(" + marks + ")";
  if (fIdentityInsertOn) statement.Text = "SET IDENTITY_INSERT " + TableName + " ON;" + statement.Text;
  return statement;
}

TSqlStatement TBaseSQLADODataTable::GetUpdateCommandText() const {
  if (Fields.empty()) return {};
  TSqlStatement statement;
  std::string sets;
  for (const TFieldInfo& field : Fields)
    if (field.Modified) {
      sets += (sets.empty() ? "" : ",") + field.FieldName + "=?";
      statement.Values.push_back(field.WrittenValue());
    }
  statement.Text = "Update " + TableName + " SET " + sets;
  return statement;
}

std::string TBaseSQLADODataTable::GetSelectFields() const {
  std::string text;
  for (const TFieldInfo& field : Fields) text += (text.empty() ? "" : ",") + TableName + "." + field.FieldName;
  return text;
}

}  // namespace zv
