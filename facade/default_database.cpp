// Creation, the process-wide default database, connection rules and Factory.
#include "facade/default_database.h"

#include "engine/zv_table.h"
#include "tables/table_classes.h"

#include "foundation/format.h"
#include "platform/name_compare.h"

namespace zv {

namespace {

// The default database is process-wide and set by the first creation; like the connection
// itself it is used from one thread, so it takes no lock.
TzvDefaultDatabase* gDefaultDatabase = nullptr;
// The default database when zv_db made it (then this unit frees it).
TzvDefaultDatabase* gMadeByUnit = nullptr;
int gFactoryCount = 0;

}  // namespace

TzvDefaultDatabase::TzvDefaultDatabase() {
  RegisterDataLayerTableClasses();
  if (gDefaultDatabase == nullptr) gDefaultDatabase = this;
}

TzvDefaultDatabase::~TzvDefaultDatabase() {
  if (gDefaultDatabase == this) gDefaultDatabase = nullptr;
  if (gMadeByUnit == this) gMadeByUnit = nullptr;
}

bool TzvDefaultDatabase::UserIsAdmin(std::string_view user) {
  return SameNameNoCase(user.empty() ? std::string_view(UserId()) : user, "admin");
}

std::unique_ptr<TzvDefaultDatabase> TzvDefaultDatabase::Factory(std::string_view company,
                                                                bool connect) {
  auto db = std::make_unique<TzvDefaultDatabase>();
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
