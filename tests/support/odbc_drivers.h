// ODBC drivers for tests: an odbcinst.ini of our own in a temporary folder, naming the SQLite
// driver ("SQLite3") and the SQL Server driver ("FreeTDS") of the installed packages, made the
// driver manager's through ODBCSYSINI for the rest of the process.
#pragma once

#include <string>

namespace zv::test {

// Writes the file once per process and points ODBCSYSINI at its folder; returns that folder.
const std::string& UseTestOdbcDrivers();

// A fresh, empty SQLite database file under the temporary folder, named after `tag`.
std::string TemporarySqliteFile(const std::string& tag);

}  // namespace zv::test
