// Creation, the modules' set-ups, the process-wide default database, connection rules and
// Factory.
#include "facade/default_database.h"

#include "facade/hook_slot.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "engine/zv_table.h"
#include "facade/database_cache.h"
#include "facade/facade_ports.h"
#include "foundation/user_texts.h"

#include "foundation/format.h"
#include "foundation/log_session.h"
#include "platform/name_compare.h"

namespace zv {

namespace {

// The default database is process-wide and set by the first creation; like the connection
// itself it is used from one thread, so it takes no lock.
TzvDefaultDatabase* gDefaultDatabase = nullptr;
// The default database when zv_db made it (then this unit frees it).
TzvDefaultDatabase* gMadeByUnit = nullptr;
int gFactoryCount = 0;

// Filled at start-up, before the first database exists; read by every constructor.
std::vector<TzvDatabaseSetUp>& DatabaseSetUps() {
  static std::vector<TzvDatabaseSetUp> setUps;
  return setUps;
}

}  // namespace

// The data layer's table classes are registered by the hook it installs (tables/startup/), which
// the connection runs before this body.

void AddDatabaseSetUp(TzvDatabaseSetUp setUp) {
  std::vector<TzvDatabaseSetUp>& setUps = DatabaseSetUps();
  if (setUp != nullptr && std::find(setUps.begin(), setUps.end(), setUp) == setUps.end())
    setUps.push_back(setUp);
}

TzvDefaultDatabase::TzvDefaultDatabase() : fDatabaseCache(std::make_unique<TzvDatabaseCache>(*this)) {
  // Without the start-up the modules' set-ups and ports are missing: a database made then would
  // fail later, deep inside some rule, or answer without the modules' rules.
  if (!PortFillingClosed())
    throw Exception(zvFormatString(
        "Gagnagrunnurinn opnast ekki: gagnalagið var ekki ræst (StartDataLayer) í upphafi forritsins", {}, 0));
  if (gDefaultDatabase == nullptr) gDefaultDatabase = this;
  for (TzvDatabaseSetUp setUp : DatabaseSetUps()) setUp(*this);
  ThezvLocaleManager().SetPlatformFormattingOptionsAsZvOptions();
}

TzvDefaultDatabase::~TzvDefaultDatabase() {
  // A transaction still open ends here, while this connection's tables are all there: the work
  // that waits on its end (locks held until then, through the database's own table objects) uses
  // them.
  try {
    Close();
  } catch (const std::exception& e) {
    MainLogSession().LogError(e.what());
  }
  // The cache goes first: nothing it holds may outlive the tables it was read from.
  fDatabaseCache.reset();
  if (gDefaultDatabase == this) gDefaultDatabase = nullptr;
  if (gMadeByUnit == this) gMadeByUnit = nullptr;
}

TzvSupportedCountries TzvDefaultDatabase::SystemCountry() const {
  return ThezvLocaleManager().SystemCountry();
}

bool TzvDefaultDatabase::UserIsAdmin(std::string_view user) {
  return SameNameNoCase(user.empty() ? std::string_view(UserId()) : user, "admin");
}

void TzvDefaultDatabase::SetConnected(bool value) { TzvDatabase::SetConnected(value); }

void TzvDefaultDatabase::ConnectionMade() {
  // Maintenance mode keeps everyone but the administrator out, however the connection is made
  // (a log-on, a further database of another company, the maintenance tool's walk over the
  // companies, which runs as the administrator); the check reads the installation's own table,
  // so it can only come after the connection is made.
  if (!UserId().empty() && !UserIsAdmin() && GetSystemCtrlIntNumber(24955) == 1)
    throw Exception(zvFormatString("Kerfið er í viðhaldsham. Reyndu aftur síðar.", {}, 3042533));
}

void TzvDefaultDatabase::BeforeTableOpen(TzvTable* sender) {
  TzvDatabase::BeforeTableOpen(sender);
  if (sender == nullptr) return;
  for (const auto& hook : OnBeforeTableOpen) hook(*this, *sender);
}

void TzvDefaultDatabase::AfterTableOpen(TDataSet* sender) {
  TzvDatabase::AfterTableOpen(sender);
  auto* table = dynamic_cast<TzvTable*>(sender);
  if (table == nullptr || SkipAfterTableOpen) return;
  for (const auto& hook : OnAfterTableOpen) hook(*this, *table);
}

TzvDefaultDatabase* TzvDefaultDatabase::GetDatabase(std::string_view company) const {
  for (const auto& d : fDatabaseList)
    if (SameNameNoCase(d->GetCompany(), company)) return d.get();
  return nullptr;
}

TzvDefaultDatabase& TzvDefaultDatabase::AddDatabase(std::unique_ptr<TzvDefaultDatabase> database) {
  fDatabaseList.push_back(std::move(database));
  return *fDatabaseList.back();
}

void TzvDefaultDatabase::OnLogTableChanges(TzvTable* table, TComboBox_DatabaseAction action) {
  TzvDatabase::OnLogTableChanges(table, action);
  if (table == nullptr || !gFacadeWriteChangeLogEntry.Holds()) return;
  try {
    gFacadeWriteChangeLogEntry(*this, *table, action);
  } catch (...) {
    // The record's own post or delete goes ahead without its entry.
  }
}

std::unique_ptr<TzvTable> TzvDefaultDatabase::Factory(TzvTableClass tableClass) {
  if (tableClass == nullptr || tableClass->Create == nullptr)
    throw Exception("Skráin verður ekki búin til: enginn töfluklasi þjónar henni.");
  std::unique_ptr<TzvTable> table = tableClass->Create();
  table->SetDatabase(this);
  table->Open();
  return table;
}

std::unique_ptr<TzvDefaultDatabase> TzvDefaultDatabase::Factory(std::string_view company,
                                                                bool connect) {
  auto db = std::make_unique<TzvDefaultDatabase>();
  // A further database never becomes the default one, even when there is none.
  if (gDefaultDatabase == db.get()) gDefaultDatabase = nullptr;
  db->SetDatabaseName(Format("ZVDataBaseFactory_%d", {gFactoryCount}));
  ++gFactoryCount;
  db->SetTableDefPath(TableDefPath());
  db->SetDirectory(Directory());
  db->SetUserId(UserId());
  db->SetCountryDependentCode(CountryDependentCode());
  db->SetUserLanguage(UserLanguage());
  db->OnShowValidateErrorEvent = OnShowValidateErrorEvent;
  db->SetCompany(company);
  if (connect) db->Open();
  return db;
}

TzvDefaultDatabase& GetDefaultDatabase(const TzvTable& table) {
  TzvDatabase* db = table.Database();
  if (db == nullptr) throw Exception("TzvTableHelper.DefaultDatabase is NIL");
  if (auto* facade = dynamic_cast<TzvDefaultDatabase*>(db)) return *facade;
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(*db).name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : typeid(*db).name();
  std::free(demangled);
  if (name.rfind("zv::", 0) == 0) name.erase(0, 4);
  throw Exception("TzvTableHelper.DefaultDatabase is " + name);
}

TzvDefaultDatabase& zv_db() {
  if (gDefaultDatabase == nullptr) {
    auto* db = new TzvDefaultDatabase();
    gMadeByUnit = db;
  }
  return *gDefaultDatabase;
}

TzvDefaultDatabase& DefaultZVDataBase() { return zv_db(); }

TzvDefaultDatabase* DefaultDatabaseOrNull() { return gDefaultDatabase; }

void FreeDefaultZVDataBase() {
  delete gMadeByUnit;  // its destructor clears both pointers
  gDefaultDatabase = nullptr;
}

}  // namespace zv
