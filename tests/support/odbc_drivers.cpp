/*
 * Builds a private ODBC setup for the running process, once, and hands out SQLite paths inside it.
 * The first call finds both driver libraries, writes their entries and sets the environment that
 * the driver manager reads, so it must come before any connection.
 */
#include "tests/support/odbc_drivers.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace zv::test {

namespace {

// The driver's library in the multiarch folder of the ODBC packages, wherever that is.
std::string DriverLibrary(const std::string& name) {
  std::error_code error;
  // With the error code given, an unreadable /usr/lib yields an empty walk and ends in the throw
  // below.
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib", error)) {
    std::filesystem::path candidate = entry.path() / "odbc" / name;
    if (std::filesystem::exists(candidate, error)) return candidate.string();
  }
  throw std::runtime_error("ODBC driver " + name + " is not installed (scripts/setup installs it)");
}

}  // namespace

const std::string& UseTestOdbcDrivers() {
  static const std::string folder = [] {
    std::string dir = (std::filesystem::temp_directory_path() / ("zv_odbc_" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
    std::ofstream ini(dir + "/odbcinst.ini");
    ini << "[SQLite3]\nDescription=SQLite 3\nDriver=" << DriverLibrary("libsqlite3odbc.so") << "\n\n"
        << "[FreeTDS]\nDescription=SQL Server\nDriver=" << DriverLibrary("libtdsodbc.so") << "\n";
    std::ofstream(dir + "/odbc.ini");
    ::setenv("ODBCSYSINI", dir.c_str(), 1);
    ::setenv("ODBCINSTINI", "odbcinst.ini", 1);
    ::setenv("ODBCINI", (dir + "/odbc.ini").c_str(), 1);
    // atexit takes a plain function, so the lambda captures nothing and builds the path again from
    // the pid; a forked child thus computes another name and spares its parent's folder.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                      ("zv_odbc_" + std::to_string(::getpid())),
                                  ignored);
    });
    return dir;
  }();
  return folder;
}

std::string TemporarySqliteFile(const std::string& tag) {
  const std::string& folder = UseTestOdbcDrivers();
  std::string path = folder + "/" + tag + ".db";
  // Only the path is made ready; a file left by an earlier call with the same tag goes.
  std::filesystem::remove(path);
  return path;
}

}  // namespace zv::test
