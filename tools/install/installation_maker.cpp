// Installation making: folders, definition files, empty record files, the register and demo data.
#include "tools/install/installation_maker.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <random>
#include <span>

#include "engine/client_id.h"
#include "engine/db_error.h"
#include "engine/table_def.h"
#include "engine/table_layout.h"
#include "engine/table_state.h"
#include "foundation/exception.h"
#include "platform/file_system.h"
#include "tables/modules.h"
#include "tables/ge/company_record.h"
#include "tables/ge/control_layouts.h"
#include "tools/install/demo_steps.h"
#include "tools/install/record_file_writer.h"
#include "tables/system/company_layouts.h"
#include "tables/system/users.h"
#include "vocabulary/number_series.h"
#include "vocabulary/setting_keys.h"
#include "vocabulary/status_texts.h"

namespace zv {

namespace {

// The data folders below the program folder, as the engine composes them from the database
// directory, the table's data path and, for company tables, the company id.
constexpr const char* kDataFolder = "DATA/";
constexpr const char* kViewFolder = "ViewIni/Default/";
// The country code the installation's databases use for country-dependent tables.
constexpr const char* kCountryCode = "IS";
constexpr uint16_t kOpBeginConcurrentTransaction = 1019, kOpEndTransaction = 20,
                   kOpAbortTransaction = 21;

// The settings file as installations carry it: Windows separators, the program folder as
// placeholder, so the installation can be moved.
constexpr const char* kIniText =
    "[DATAPATHS]\r\nDEFAULT=%DEFAULTPATH%DATA\\\r\n"
    "[VIEWPATHS]\r\nDEFAULT=%DEFAULTPATH%ViewIni\\\r\n";

void MakeFolder(const std::string& path) {
  if (int err = CreateDirectoryTree(path); err != 0)
    throw EzvDatabaseError("Ekki tókst að búa til möppuna \"" + path + "\": " + WhyNotWritten(err) + ".", -1, nullptr,
                           "Cannot create the folder \"" + path + "\": " + std::strerror(err));
}

// Gives the client id back however the making ends.
class ClientIdHolder {
public:
  ClientIdHolder() : fId(GetNewClientID()) {}
  ~ClientIdHolder() { FreeClientID(fId); }
  ClientIdHolder(const ClientIdHolder&) = delete;
  ClientIdHolder& operator=(const ClientIdHolder&) = delete;
  const TTableClientID& Id() const { return fId; }

private:
  TTableClientID fId;
};

std::string TableFolder(const std::string& data, const TzvTableLayout& t,
                        const std::string& companyId) {
  switch (t.Folder) {
    case TzvDataFolder::System:
      return data + "SYSTEM/";
    case TzvDataFolder::Common:
      return data + "COMMON/" + (t.CountryDependent ? std::string(kCountryCode) + "/" : "");
    case TzvDataFolder::Company:
      break;
  }
  return data + "COMPANY/" + companyId + "/";
}

std::string RecordFilePath(const std::string& folder, const TzvTableLayout& layout) {
  return folder + layout.PhysicalName + ".DAT";
}

// Demo values: Icelandic names and numbers drawn from one seeded generator, so the same seed
// gives the same installation.
class DemoData {
public:
  DemoData(uint32_t seed, const TTableClientID& clientId) : fRandom(seed), fClientId(clientId) {}

  uint32_t Draw(uint32_t below) { return static_cast<uint32_t>(fRandom() % below); }

  // The record header every simple record starts with: made by the administrator on a day of
  // 2024, changed later the same year.
  void Stamp(TzvRecordImage& r) {
    int month = 1 + static_cast<int>(Draw(12));
    int day = 1 + static_cast<int>(Draw(28));
    r.SetText("RecordCreator", "admin");
    r.SetStamp("RecordCreated", 2024, month, day, Draw(86400000));
    r.SetText("RecordModifier", "admin");
    r.SetStamp("RecordModified", 2024, month + (month < 12 ? 1 : 0), day, Draw(86400000));
  }

  // A company's settings and number series: rows for the leading settings that have keys.
  // One transaction per company, so the rows are stored together rather than one by one.
  void FillCompany(const std::string& folder) {
    Transaction(kOpBeginConcurrentTransaction);
    TzvTableState undo;
    undo.OnExit([&] { Transaction(kOpAbortTransaction); });
    FillCompanyRows(folder);
    undo.KeepChanges();
    Transaction(kOpEndTransaction);
  }

private:
  void Transaction(uint16_t operation) {
    PositionBlock block{};
    KeyBufferType key{};
    uint16_t length = 0;
    int16_t status = BTRVID(operation, block, nullptr, length, key, 0, fClientId);
    // The status in its words (a disk full, a file another program holds), the record manager's
    // text for the log.
    if (status != 0)
      DbRefusal(status_words::StatusInWords(status), status, nullptr,
                Format("Transaction error %d while making demo data", {status}));
  }

  void FillCompanyRows(const std::string& folder) {
    {
      TzvRecordFileWriter w(RecordFilePath(folder, kGeControlNumbersLayout), fClientId);
      TzvRecordImage r(kGeControlNumbersLayout);
      for (int32_t index = 1; index <= 200; ++index) {
        std::string key = GetControlNumberKey(index);
        if (key.empty()) continue;
        r.Clear();
        Stamp(r);
        r.SetText("Key", key);
        r.SetInt("Number", index == 1 ? 0 : GetControlNumberKeyDefaultValue(index) + Draw(3));
        w.Insert(r);
      }
    }
    {
      TzvRecordFileWriter w(RecordFilePath(folder, kGeControlStringsLayout), fClientId);
      TzvRecordImage r(kGeControlStringsLayout);
      for (int32_t index = 1; index <= 200; ++index) {
        std::string key = GetControlStringKey(index);
        if (key.empty()) continue;
        r.Clear();
        Stamp(r);
        r.SetText("Key", key);
        r.SetText("Text", GetControlStringText(index));
        w.Insert(r);
      }
    }
    {
      TzvRecordFileWriter w(RecordFilePath(folder, kGeNumbersLayout), fClientId);
      TzvRecordImage r(kGeNumbersLayout);
      for (int32_t index = 0; index <= 200; ++index) {
        std::string key = GetNumberKey(index);
        if (key.empty()) continue;
        r.Clear();
        Stamp(r);
        r.SetText("Key", key);
        r.SetInt("Number", 1000 * (1 + Draw(90)));
        r.SetText("Comment", GetNumberComment(index));
        w.Insert(r);
      }
    }
  }

  std::mt19937 fRandom;
  const TTableClientID& fClientId;
};

// Demo addresses: a street and a town with its post code.
struct DemoPlace {
  const char* Street;
  const char* ZipCode;
  const char* City;
};
constexpr DemoPlace kDemoPlaces[] = {
    {"Hafnargata", "220", "Hafnarfjörður"}, {"Fjarðarvegur", "680", "Þórshöfn"},
    {"Aðalstræti", "400", "Ísafjörður"},    {"Strandgata", "600", "Akureyri"},
    {"Brekkugata", "800", "Selfoss"},       {"Skólavegur", "230", "Reykjanesbær"},
};

// The register's row and the company's own record of each company; with demo data, with an
// address, an identity number and a phone.
void WriteCompanies(const std::string& data, const std::vector<TzvInstallationCompany>& companies,
                    const TTableClientID& clientId, DemoData* demo) {
  TzvRecordFileWriter w(RecordFilePath(data + "SYSTEM/", kCompanyLayout), clientId);
  TzvRecordImage r(kCompanyLayout);
  TzvRecordImage own(kGeCompanyLayout);
  for (const TzvInstallationCompany& c : companies) {
    r.Clear();
    own.Clear();
    for (TzvRecordImage* image : {&r, &own}) {
      image->SetText("CompanyId", c.CompanyId);
      image->SetText("Name", c.Name);
    }
    if (demo != nullptr) {
      const DemoPlace& place = kDemoPlaces[demo->Draw(std::size(kDemoPlaces))];
      std::string street = std::string(place.Street) + " " + std::to_string(1 + demo->Draw(60));
      // The number's two parts drawn in a fixed order, the last first, as demos have always drawn them.
      const uint32_t ssnTail = demo->Draw(9000);
      const uint32_t ssnHead = demo->Draw(290000);
      std::string ssn = std::to_string(410000 + ssnHead) + std::to_string(1000 + ssnTail);
      std::string phone = std::to_string(4000000 + demo->Draw(999999));
      for (TzvRecordImage* image : {&r, &own}) {
        demo->Stamp(*image);
        image->SetText("Address1", street);
        image->SetText("ZipCode", place.ZipCode);
        image->SetText("SSNumber", ssn);
        image->SetText("Phone", phone);
      }
      own.SetText("City", place.City);
      own.SetText("CountryCode", "IS");
    }
    w.Insert(r);
    TzvRecordFileWriter ownFile(RecordFilePath(data + "COMPANY/" + c.CompanyId + "/", kGeCompanyLayout),
                                clientId);
    ownFile.Insert(own);
  }
}

// The built-in administrator of every installation; demo installations add two users, one of
// them with service rights.
void WriteUsers(const std::string& data, const TTableClientID& clientId, DemoData* demo) {
  struct User {
    const char* Id;
    const char* Name;
    bool Admin, Service;
  };
  static constexpr User kAdmin[] = {{"admin", "Kerfisstjóri", true, false}};
  static constexpr User kDemo[] = {{"admin", "Kerfisstjóri", true, false},
                                   {"jon", "Jón Jónsson", false, false},
                                   {"anna", "Anna Sigurðardóttir", false, true}};
  TzvRecordFileWriter w(RecordFilePath(data + "SYSTEM/", kUsersLayout), clientId);
  TzvRecordImage r(kUsersLayout);
  for (const User& u : demo ? std::span<const User>(kDemo) : std::span<const User>(kAdmin)) {
    r.Clear();
    if (demo != nullptr) demo->Stamp(r);
    r.SetText("UserId", u.Id);
    r.SetText("Name", u.Name);
    r.SetText("LanguageCode", "IS");
    r.SetInt("HasAdminRights", u.Admin);
    r.SetInt("HasASPServiceRights", u.Service);
    w.Insert(r);
  }
}

// A demo company group of the first two companies, its main company the first, the
// administrator as its user.
void WriteCompanyGroup(const std::string& data, const std::vector<TzvInstallationCompany>& companies,
                       const TTableClientID& clientId, DemoData& demo) {
  if (companies.size() < 2) return;
  {
    TzvRecordFileWriter w(RecordFilePath(data + "SYSTEM/", kCompanyGroupHeadLayout), clientId);
    TzvRecordImage r(kCompanyGroupHeadLayout);
    demo.Stamp(r);
    r.SetInt("RecordId", 1);
    r.SetText("CompanyGroupId", "SAMST");
    r.SetText("Description", "Samstæða");
    r.SetText("MainCompanyId", companies[0].CompanyId);
    w.Insert(r);
  }
  {
    TzvRecordFileWriter w(RecordFilePath(data + "SYSTEM/", kCompanyGroupLineLayout), clientId);
    TzvRecordImage r(kCompanyGroupLineLayout);
    for (int i = 0; i < 2; ++i) {
      r.Clear();
      r.SetInt("HeadId", 1);
      r.SetInt("SequenceNumber", i + 1);
      r.SetText("ItemId", companies[static_cast<size_t>(i)].CompanyId);
      w.Insert(r);
    }
  }
  TzvRecordFileWriter w(RecordFilePath(data + "SYSTEM/", kCompanyGroupLinkLayout), clientId);
  TzvRecordImage r(kCompanyGroupLinkLayout);
  demo.Stamp(r);
  r.SetText("CompanyGroupId", "SAMST");
  r.SetText("ItemId", "admin");
  w.Insert(r);
}

}  // namespace

std::vector<TzvInstallationCompany> DemoCompanies() {
  return {
      {"VH", "Vélsmiðja Hafnar hf."},
      {"FT", "Fiskverkun Þórshafnar ehf."},
      {"BI", "Bókabúð Ísafjarðar ehf."},
  };
}

void MakeInstallation(const TzvInstallationOptions& options) {
  std::string folder = ToNativePath(options.Folder);
  if (folder.empty()) throw Exception("Engin mappa er gefin fyrir uppsetninguna.");
  if (folder.back() != '/') folder += '/';
  std::vector<TzvInstallationCompany> companies = options.Companies;
  if (companies.empty() && options.Demo) companies = DemoCompanies();
  for (const TzvInstallationCompany& c : companies)
    if (c.CompanyId.empty() || c.CompanyId.find_first_of("/\\.") != std::string::npos)
      throw Exception("\"" + c.CompanyId + "\" er ekki auðkenni fyrirtækis.");

  // A fault of the demo steps' lists (a step after no step, steps waiting for each other) shows
  // before anything is written.
  if (options.Demo) DemoStepOrder(DemoModules());

  const std::string data = folder + kDataFolder;
  // Definition files are found without regard to case. In a views folder made here no other
  // spelling of a name can be, so they are written by their names as given: looking for each new
  // name would read the growing folder again for every file.
  const bool newViews = !DirectoryExistsNoCase(folder + kViewFolder);
  MakeFolder(folder + kViewFolder);
  std::string views = ResolvePathNoCase(folder + kViewFolder).string();
  if (views.back() != '/') views += '/';
  MakeFolder(data + "SYSTEM");
  MakeFolder(data + "COMMON/" + kCountryCode);
  MakeFolder(data + "COMPANY");
  for (const TzvInstallationCompany& c : companies) MakeFolder(data + "COMPANY/" + c.CompanyId);

  ClientIdHolder client;
  for (const TzvTableLayout* t : DeclaredLayouts()) {
    if (newViews)
      WriteTableDefFiles(views + t->PhysicalName + ".TAB", LayoutFieldDefs(*t), t->DisplayName, t->DisplayLangId,
                         true);
    else
      WriteLayoutDefFiles(*t, views);
    if (t->Folder == TzvDataFolder::Company) {
      for (const TzvInstallationCompany& c : companies)
        CreateLayoutRecordFile(*t, RecordFilePath(TableFolder(data, *t, c.CompanyId), *t), client.Id(), true);
    } else {
      CreateLayoutRecordFile(*t, RecordFilePath(TableFolder(data, *t, {}), *t), client.Id(), true);
    }
  }

  DemoData demo(options.Seed, client.Id());
  WriteCompanies(data, companies, client.Id(), options.Demo ? &demo : nullptr);
  WriteUsers(data, client.Id(), options.Demo ? &demo : nullptr);
  if (options.Demo) WriteCompanyGroup(data, companies, client.Id(), demo);
  if (options.Demo)
    for (const TzvInstallationCompany& c : companies) demo.FillCompany(data + "COMPANY/" + c.CompanyId + "/");

  if (int err = WriteFileBytes(folder + "vuDuzarar.ini", kIniText); err != 0)
    throw EzvDatabaseError("Ekki tókst að skrifa \"" + folder + "vuDuzarar.ini\": " + WhyNotWritten(err) + ".", -1,
                           nullptr, "Cannot write \"" + folder + "vuDuzarar.ini\": " + std::strerror(err));
  if (options.Demo) RunDemoSteps(folder, companies, options.Seed, options.LedgerRows);
}

}  // namespace zv
