// TzvDefaultDatabase: the business facade over one connection to an installation's data. It adds
// to the engine's connection the process-wide default database, the shared table objects, the
// settings and their caches, the logon rules and a second facade for another company. Its members
// are defined in one .cpp per concern (default_database.cpp, settings.cpp, shared_tables.cpp ...);
// this header stays free of table headers.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/database.h"

namespace zv {

class TzvTable;

// One facade. Owned by its creator; used on the thread that created it. The shared table objects
// it hands out belong to it and live until it is freed. Not copyable.
class TzvDefaultDatabase : public TzvDatabase {
public:
  // Makes the database (not connected). The first one made in the process becomes the default
  // database (zv_db) until it is freed.
  TzvDefaultDatabase();
  // Frees the shared tables and caches; the default database is none afterwards if it was this.
  ~TzvDefaultDatabase() override;

  // --- Connection rules (default_database.cpp)

  // True when the user (the logged-on user when empty) is the built-in administrator "admin",
  // compared without regard to case. Reads no table.
  bool UserIsAdmin(std::string_view user) override;
  bool UserIsAdmin() { return UserIsAdmin(std::string_view()); }

  // A new facade for another company with this one's folders, user, country code, user language
  // and validation handler; named "ZVDataBaseFactory_" and a process-wide running number from 0.
  // Opened when connect is true. The caller owns it. Raises the engine's errors of setting the
  // folders (a table-definition folder that does not exist) and of opening.
  std::unique_ptr<TzvDefaultDatabase> Factory(std::string_view company, bool connect);

  // --- Settings caches (settings.cpp)

  // Puts an entry in the number or string cache, overwriting one that is there.
  void NumberStoreValueMap(int32_t index, int32_t value) { fNumberStoreValueMap[index] = value; }
  void StringStoreValueMap(int32_t index, std::string value) {
    fStringStoreValueMap[index] = std::move(value);
  }
  // Empties both settings caches and what is remembered with them (local currency).
  void ClearStoreValue();

  // Restrictions of the installation-wide settings: which of machine, user and company the row
  // key of an installation-wide value names. All false unless a caller sets them.
  bool fUseMachineRestriction = false;
  bool fUseUserIDRestriction = false;
  bool fUseZvUserIDRestriction = false;
  bool fUseCompanyRestriction = false;

protected:
  std::map<int32_t, int32_t> fNumberStoreValueMap;
  std::map<int32_t, std::string> fStringStoreValueMap;
  std::string fLocalCurrency;
};

// The default database; when there is none, makes one (kept by this unit) and answers it.
TzvDefaultDatabase& zv_db();
// The same as zv_db.
TzvDefaultDatabase& DefaultZVDataBase();
// The default database, or null when there is none. Makes nothing.
TzvDefaultDatabase* DefaultDatabaseOrNull();
// Frees the default database when zv_db made it; a default database made by a program is freed
// by that program. Afterwards there is none.
void FreeDefaultZVDataBase();

}  // namespace zv
