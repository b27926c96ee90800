// Makes an installation on disk from the layouts declared in code: the program folder's settings
// file "vuDuzarar.ini", the table-definition folder, the data folders with an empty record file
// (and its keys) for every declared table, the company register, and on request demo companies
// with demo records. mkinstall and the tests' fixtures both use it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

// A company of the installation's register.
struct TzvInstallationCompany {
  std::string CompanyId;
  std::string Name;
};

struct TzvInstallationOptions {
  // The program folder: the settings file goes here, the definitions into "ViewIni/Default" and the
  // data into "DATA" below it. Made when missing.
  std::string Folder;
  // Companies of the register, in this order; each gets its own folder with the company tables.
  std::vector<TzvInstallationCompany> Companies;
  // Adds demo companies (when Companies is empty) and fills demo records into every company.
  bool Demo = false;
  // The demo data depends on the seed alone: the same seed gives the same records.
  uint32_t Seed = 1;
  // Demo ledger transactions per company, in journals of four lines (rounded up to whole
  // journals); large numbers make installations to time the tool on.
  int LedgerRows = 2000;
};

// Makes the installation. Existing record files are replaced. Raises zv::Exception (or the
// engine's EzvDatabaseError with the record manager's status) when a folder or file cannot be
// made. Uses its own record-manager client id; not for use while another client has the files open.
void MakeInstallation(const TzvInstallationOptions& options);

// The demo companies MakeInstallation adds when asked for demo data without companies.
std::vector<TzvInstallationCompany> DemoCompanies();

}  // namespace zv
