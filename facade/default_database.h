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
#include "engine/table_class.h"

namespace zv {

class TzvTable;
class Variant;
class _TTableCompany;
class _TTableControlValues;
class _TTableGeControlNumbers;
class _TTableGeControlStrings;
class _TTableGeNumbers;
class _TTableGeUsersControlValues;
class _BaseHeadTable;
struct TTableHasTransactionsRec;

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

  // Connects or disconnects through the engine. When connecting with a user id other than the
  // administrator while the installation is in maintenance mode (installation value 24955 is 1),
  // raises "Kerfið er í viðhaldsham. Reyndu aftur síðar." once the connection is made.
  void SetConnected(bool value) override;

  // True when the user (the logged-on user when empty) is the built-in administrator "admin",
  // compared without regard to case. Reads no table.
  bool UserIsAdmin(std::string_view user) override;
  bool UserIsAdmin() { return UserIsAdmin(std::string_view()); }

  // A new facade for another company with this one's folders, user, country code, user language
  // and validation handler; named "ZVDataBaseFactory_" and a process-wide running number from 0.
  // Opened when connect is true. The caller owns it. Raises the engine's errors of setting the
  // folders (a table-definition folder that does not exist) and of opening.
  std::unique_ptr<TzvDefaultDatabase> Factory(std::string_view company, bool connect);
  // A new table of the class on this database, opened; the caller owns it.
  std::unique_ptr<TzvTable> Factory(TzvTableClass tableClass);

  // --- Shared table objects (shared_tables.cpp). Each accessor answers this database's own
  // object of its class, made on the first call and opened when found closed; it belongs to the
  // database and keeps whatever index, range and position its last user left. Failures of making
  // or opening are raised; an object made but not opened stays and is opened on the next call.

  _TTableCompany* GetCompanyTable();
  _TTableControlValues* GetControlValuesTable();
  _TTableGeControlNumbers* GetGeControlNumbersTable();
  _TTableGeControlStrings* GetGeControlStringsTable();
  _TTableGeNumbers* GetGeNumbersTable();
  _TTableGeUsersControlValues* GetGeUsersControlValuesTable();

  // The shared, open object of a class that has no accessor of its own (one per class, apart from
  // the accessors' objects). Raises zv::Exception for a class that cannot be made.
  TzvTable* ReturnTable(TzvTableClass tableClass);
  // A new open object of the class on every call, owned by the database.
  TzvTable* ReturnInstance(TzvTableClass tableClass);
  // The record count of a fresh object of the class (freed again, also when it fails), over the
  // whole table or, with an index, within the range of the given key values.
  int RecordCount(TzvTableClass tableClass);
  int RecordCount(TzvTableClass tableClass, int indexNumber, const std::vector<Variant>& rangeFrom,
                  const std::vector<Variant>& rangeTo);

  // --- Record stamps, key look-ups and cascaded deletes (record_cascades.cpp). Each works on a
  // private table object of the class on this database, freed on every path. Key values match
  // the leading fields of the index in order; fewer values than fields make a partial key. None
  // starts a transaction: they take part in the caller's, whose rollback undoes them.

  // Posts the first record whose key begins with the values again unchanged, so that its
  // modifier and modification time move. Nothing when none matches.
  void StampTableRecord(TzvTableClass tableClass, int indexNumber, const std::vector<Variant>& values);
  // Whether a record with the key exists; with `retRec`, fills its description (left untouched
  // when none is found).
  bool TableHasTransactions(TzvTableClass tableClass, int indexNumber,
                            const std::vector<Variant>& values, TTableHasTransactionsRec* retRec = nullptr);
  // Deletes every record of the class whose key equals the values, each after its own CanDelete
  // agrees; a refusal raises zv::Exception with the refusal text (records deleted before it stay
  // deleted until the caller rolls back). With a master head, the table must be a line table
  // ("TableDeleteTransactions: Table NOT TBaseLineTable") and is the head's detail meanwhile; the
  // head gets its former detail back on every path.
  void TableDeleteTransactions(TzvTableClass tableClass, int indexNumber,
                               const std::vector<Variant>& values, _BaseHeadTable* masterTable = nullptr);
  // Deletes the heads whose key equals the values together with their lines (no CanDelete asked).
  void TableDeleteHeadLineTransactions(TzvTableClass headTableClass, TzvTableClass lineTableClass,
                                       int indexNumber, const std::vector<Variant>& values);
  // Deletes the serial transactions of one document record (index 5).
  void DeleteInSerialTrans(int32_t linkToTable, int32_t linkToRecordId, int32_t linkToLineId);

  // --- Settings (settings.cpp, settings_user.cpp, settings_system.cpp). Indexes are the setting
  // constants of the vocabulary, which gives each its key text and default.

  // Company control numbers: cached read (a missing row reads and caches the default), uncached
  // read, write then cache, write only, existence, and the unlocked next number.
  int32_t GetGeCtrlNumber(int32_t index);
  int32_t GetGeCtrlNumber_noMap(int32_t index);
  void SetGeCtrlNumber(int32_t index, int32_t value);
  void SetGeCtrlNumber_noMap(int32_t index, int32_t value);
  bool GetGeCtrlNumberExists(int32_t index);
  int32_t GetNextGeCtrlNumber(int32_t index);
  // The floating value (a missing row reads as the integer default); not cached.
  double GetGeCtrlFloatNumber(int32_t index);
  void SetGeCtrlFloatNumber(int32_t index, double value);
  // By free key text: 0 when no row; not cached.
  int32_t GetGeCtrlNumberEx(const std::string& key);
  void SetGeCtrlNumberEx(const std::string& key, int32_t value);

  // Company control strings, built the same way (default: the vocabulary's default text).
  std::string GetGeCtrlString(int32_t index);
  std::string GetGeCtrlString_noMap(int32_t index);
  void SetGeCtrlString(int32_t index, const std::string& value);
  void SetGeCtrlString_noMap(int32_t index, const std::string& value);
  bool GetGeCtrlStringExists(int32_t index);
  std::string GetGeCtrlStringEx(const std::string& key);
  void SetGeCtrlStringEx(const std::string& key, const std::string& value);

  // Per-user values of the logged-on user; each first checks that the index names exactly one
  // kind of setting (raising the vocabulary's message otherwise). Not cached.
  int32_t GetGeUserCtrlInteger(int32_t index);
  void SetGeUserCtrlInteger(int32_t index, int32_t value);
  std::string GetGeUserCtrlString(int32_t index);
  void SetGeUserCtrlString(int32_t index, const std::string& value);
  double GetGeUserCtrlDouble(int32_t index);
  void SetGeUserCtrlDouble(int32_t index, double value);
  bool GetGeUserCtrlBool(int32_t index);
  void SetGeUserCtrlBool(int32_t index, bool value);

  // Installation-wide values under the string key of the index and the restrictions below. A
  // missing row reads as the default text, 0, false or 0.0.
  std::string GetSystemCtrlString(int32_t index);
  void SetSystemCtrlString(int32_t index, const std::string& value);
  int32_t GetSystemCtrlIntNumber(int32_t index);
  void SetSystemCtrlIntNumber(int32_t index, int32_t value);
  bool GetSystemCtrlBool(int32_t index);
  void SetSystemCtrlBool(int32_t index, bool value);
  double GetSystemCtrlFloatNumber(int32_t index);
  void SetSystemCtrlFloatNumber(int32_t index, double value);
  // By free keys.
  bool SystemControlValuesExists(const std::string& key, const std::string& userId,
                                 const std::string& computerName, const std::string& companyId);
  void SystemControlValuesSet(const std::string& key, const std::string& userId,
                              const std::string& computerName, const std::string& companyId,
                              int32_t value, const std::string& comment);
  void SystemControlValuesSet(const std::string& key, const std::string& userId,
                              const std::string& computerName, const std::string& companyId,
                              const std::string& value, const std::string& comment);
  void SystemControlValuesSet(const std::string& key, const std::string& userId,
                              const std::string& computerName, const std::string& companyId,
                              bool value, const std::string& comment);
  void SystemControlValuesSet(const std::string& key, const std::string& userId,
                              const std::string& computerName, const std::string& companyId,
                              double value, const std::string& comment);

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
  // Makes (on this database) and opens the object of a slot.
  template <class T>
  T* PrepareTableClass(std::unique_ptr<TzvTable>& slot);
  // The four key values of an installation-wide row of the key text.
  std::vector<Variant> SystemRowKey(const std::string& key);
  // Runs an installation-wide operation; a "file not open" error closes the control-values
  // table so that the next call opens it again.
  template <class F>
  auto OnControlValues(F&& operation) -> decltype(operation());

  std::unique_ptr<TzvTable> fCompanyTable;
  std::unique_ptr<TzvTable> fControlValuesTable;
  std::unique_ptr<TzvTable> fGeControlNumbersTable;
  std::unique_ptr<TzvTable> fGeControlStringsTable;
  std::unique_ptr<TzvTable> fGeNumbersTable;
  std::unique_ptr<TzvTable> fGeUsersControlValuesTable;
  std::map<TzvTableClass, std::unique_ptr<TzvTable>> fTablesClassMap;
  std::vector<std::unique_ptr<TzvTable>> fInstances;

  std::map<int32_t, int32_t> fNumberStoreValueMap;
  std::map<int32_t, std::string> fStringStoreValueMap;
  std::string fLocalCurrency;
};

// The table's database as the facade: raises zv::Exception "TzvTableHelper.DefaultDatabase is
// NIL" for a table without a database and "TzvTableHelper.DefaultDatabase is " and the class name
// for a table on another kind of database. Table classes reach the facade this way.
TzvDefaultDatabase& GetDefaultDatabase(const TzvTable& table);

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
