// TzvDefaultDatabase: the facade core over one connection to an installation's data. It adds to
// the engine's connection the process-wide default database, the logon rules, the settings and
// their caches, the company-wide transaction lock, the hook slots the modules fill, and the shared
// table objects: one per table class, handed out by SharedTable. It knows no module's tables: the
// named accessors (GetGeControlNumbersTable ...) and every module's operations of the database
// live beside the module's tables in tables/<mod>/ and take the database as an argument.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/database.h"
#include "engine/table_class.h"
#include "foundation/locale_manager.h"

namespace zv {

class TzvDatabaseCache;
class TzvTable;
class Variant;

// The lock display of the company-wide transaction lock: while another connection holds the lock,
// called with the waiting database and a text naming the holder; once the lock is taken (or the
// wait fails), called with none and an empty text. Process-wide; nothing in the system sets it,
// an interactive host may. Without it a logged-on database waits for the lock.
using TTransactionLockShower =
    std::function<void(class TzvDefaultDatabase* sender, const std::string& text)>;
extern TTransactionLockShower TransactionLockShower;

// One facade. Owned by its creator; used on the thread that created it. The shared table objects
// it hands out belong to it and live until it is freed. Not copyable.
class TzvDefaultDatabase : public TzvDatabase {
public:
  // Makes the database (not connected) and runs the modules' set-ups (AddDatabaseSetUp) on it.
  // The first one made in the process becomes the default database (zv_db) until it is freed.
  // Raises, in words, when the program never started the data layer (StartDataLayer).
  TzvDefaultDatabase();
  // Frees the shared tables and caches; the default database is none afterwards if it was this.
  ~TzvDefaultDatabase() override;

  // --- Connection rules (default_database.cpp, transactions.cpp)

  // Connects or disconnects through the engine; connecting runs the maintenance check of
  // ConnectionMade.
  void SetConnected(bool value) override;

  // Logs on: unless already connected with these folders, user, company and country code
  // (compared without regard to case), disconnects, takes them, connects (the maintenance check
  // of SetConnected), reopens the registered tables and empties the settings caches; then, for a
  // company whose setting 24949 is 0, installs the company-wide transaction lock, else removes
  // it. Always sets the user language and the validation handler and forgets the local currency,
  // and gives OnDefaultRecord the default-record service (gFacadeAdminDefaultRecord) when the user
  // is the administrator (none otherwise).
  void LogOn(
      const std::string& tableDefPath, const std::string& directory, const std::string& user,
      const std::string& company, const std::string& countryDependentCode,
      const std::string& userLanguage,
      std::function<void(TDataSet*, const std::vector<std::string>&)> showValidateErrorEvent);
  // Whether this database's transactions take the company-wide lock (set by LogOn).
  bool UsesTransactionLock() const { return static_cast<bool>(OnStartTransaction); }

  // True when the user (the logged-on user when empty) is the built-in administrator "admin",
  // compared without regard to case. Reads no table.
  bool UserIsAdmin(std::string_view user) override;
  bool UserIsAdmin() { return UserIsAdmin(std::string_view()); }

  // --- The user's rights (users.cpp), read from the shared Users object by field names.

  // Puts the shared Users object on the user's row (the logged-on user when empty); no seek when
  // it already stands there and the file is unchanged. A missing user leaves an empty record.
  void GetUser(std::string_view userId);
  // The user's (the logged-on user's when empty) service-rights flag; a user without a row has
  // them only when it is the administrator. The Users object is left on the logged-on user.
  bool UserHasASPServiceRights(std::string_view user);
  // The logged-on user is "admin", has the administrator flag, or has service rights.
  bool UserHasAdminRights() override;
  // The lock on this connection's login row (0 when none); SetUserLoggedIn of the system module
  // records it here, since it lives as long as the connection.
  int32_t UserLoggedInBookmark() const { return fUserLoggedInBookmark; }
  void SetUserLoggedInBookmark(int32_t bookmark) { fUserLoggedInBookmark = bookmark; }

  // The shared object of the company records (GECOMP) standing on the open company's own record;
  // no seek while its file is unchanged and it already stands there. Raises the not-exists text
  // for "Fyrirtæki" when the company has no record. Callers keep nothing of its position.
  TzvTable& CurrentCompanyTable();
  // The name in the open company's own record (field Name of CurrentCompanyTable).
  std::string GetCompanyName() const override;

  // A new facade for another company with this one's folders, user, country code, user language
  // and validation handler; named "ZVDataBaseFactory_" and a process-wide running number from 0.
  // Opened when connect is true. The caller owns it. Raises the engine's errors of setting the
  // folders (a table-definition folder that does not exist) and of opening.
  std::unique_ptr<TzvDefaultDatabase> Factory(std::string_view company, bool connect);
  // A new table of the class on this database, opened; the caller owns it.
  std::unique_ptr<TzvTable> Factory(TzvTableClass tableClass);

  // --- Shared table objects (shared_tables.cpp)

  // This database's own object of the class, made through the class's factory on the first call
  // and opened when found closed; it belongs to the database and keeps whatever index, range and
  // position its last user left. The object goes into its slot before it is opened, so an object
  // made but not opened stays and is opened on the next call. Raises zv::Exception for a class
  // that cannot be made, and the engine's errors of opening. The modules' named accessors
  // (GetCompanyTable(db) ...) are typed one-line wrappers of it.
  TzvTable& SharedTable(TzvTableClass tableClass);
  // The same for the class the table registry holds for the table id; raises zv::Exception when
  // no class is registered for it. Lookups and the core read tables this way, by field names.
  TzvTable& SharedTable(int32_t tableId);

  // Whether SharedTable has made this database's object of the class yet (it makes none here).
  bool HasSharedTable(TzvTableClass tableClass) const { return fSharedTables.contains(tableClass); }

  // The shared, open object of a class for callers that want one apart from SharedTable's (one
  // per class). Raises zv::Exception for a class that cannot be made.
  TzvTable* ReturnTable(TzvTableClass tableClass);
  // A new open object of the class on every call, owned by the database.
  TzvTable* ReturnInstance(TzvTableClass tableClass);
  // The record count of a fresh object of the class (freed again, also when it fails), over the
  // whole table or, with an index, within the range of the given key values.
  int RecordCount(TzvTableClass tableClass);
  int RecordCount(TzvTableClass tableClass, int indexNumber, const std::vector<Variant>& rangeFrom,
                  const std::vector<Variant>& rangeTo);

  // --- Table-open hooks and the rights of the logged-on user (hooks filled by the modules)

  // Host switches, false unless a host sets them: field rights apply only in the interactive
  // program (IszvProgram); SkipAfterTableOpen skips the work after a table opens; the
  // installation runs as a hosted service (RunningOnASPServer).
  bool IszvProgram = false;
  bool SkipAfterTableOpen = false;
  bool RunningOnASPServer = false;
  // Set while a ledger settlement of this database is being dissolved, so that the posts the
  // dissolve makes do not start another one.
  bool fInSettleDissolve = false;

  // Before a table opens: the hooks may point it at another database (see fDatabaseList). After
  // it opens, unless SkipAfterTableOpen: each hook in the order added (field labels, visibility
  // and rights). Errors of a hook reach the opening table.
  void BeforeTableOpen(TzvTable* sender) override;
  void AfterTableOpen(TDataSet* sender) override;
  std::vector<std::function<void(TzvDefaultDatabase& db, TzvTable& table)>> OnBeforeTableOpen;
  std::vector<std::function<void(TzvDefaultDatabase& db, TzvTable& table)>> OnAfterTableOpen;

  // The further databases this one made for other companies' tables (a booking centre's), owned
  // by it and freed with it; GetDatabase finds one by company id, without regard to case (none).
  TzvDefaultDatabase* GetDatabase(std::string_view company) const;
  TzvDefaultDatabase& AddDatabase(std::unique_ptr<TzvDefaultDatabase> database);

  // The logged-on user's rights map: table id to the ids of his user groups with rights rows
  // for the table, each in capitals followed by ";". Built by the rights services on first need;
  // emptied with the settings caches. Absent (null) until built.
  std::unique_ptr<std::map<int32_t, std::string>> fUserRightsCompaynlist;

  // The salesperson services' memory: the employee last asked about and his salesperson number
  // (both empty at first). Whoever changes the salesperson table clears them.
  std::string fLastSalesPersonEmployee;
  std::string fLastSalesPersonNumber;
  // Whether this logon has logged that every company is open to every user (emptied at logon).
  bool fAllCompaniesOpenLogged = false;

  // The item price calculation's state: its re-entry guard (set while one runs on this
  // database), the item table's flag while it reacts to a typed field, the last answer of the
  // static-cost-price setting, and the switch that keeps the purchase factor unwritten.
  bool fInPriceChangeField = false;
  bool fINItemManualEdit = false;
  bool fInStaticCostPrice = false;
  bool fDisablePurchasefactorCalc = false;
  // The sales-line calculation's re-entry guard: set while one runs on this database.
  bool fInCalculateSalesLine = false;

  // The summary of the last goods, overnight-stay or alcohol fee computed on this database.
  std::string InExtraFeeAmountInfoString;

  // The ledger's currency memory: the local currency once read, and the currency last asked for
  // its decimals with the answer (Known false: nothing remembered). Both are forgotten with the
  // settings caches and at logon, since another company may keep other currencies.
  std::string fLocalCurrency;
  std::string fLastCurrencyDecimalsCode;
  int32_t fLastCurrencyDecimalsCodeResult = 0;
  bool fLastCurrencyDecimalsKnown = false;

  // The change log: the engine calls OnLogTableChanges on every edit and delete of a table that
  // keeps a change log; it hands the table to the general module through gFacadeWriteChangeLogEntry
  // (facade_ports.h). Never raises: an entry that cannot be written is left out and the record's
  // own post or delete goes ahead.
  void OnLogTableChanges(TzvTable* table, TComboBox_DatabaseAction action) override;

  // While set, the default-record services work on the installation's tables instead of the
  // company's (the installation's defaults are designed that way).
  bool zvDefault = false;

  // The database's cache of what grids read again and again (the person records of the person
  // columns); made with the database, freed with it, and emptied of person records when a logon
  // changes the company or the folders, since the same numbers name other persons there.
  TzvDatabaseCache& DatabaseCache() { return *fDatabaseCache; }

  // --- Grid layouts (view_layout_hooks.cpp): the engine's layout operations answered by the
  // system module through the grid-layout ports (facade_ports.h). Each hands its arguments over
  // unchanged.
  void SaveDefaultGridSetup(int32_t id, const TSaveViewInfo& gridInfo, uint8_t aType,
                            int32_t sequenceNumber, int32_t defHeadId) override;
  TSaveViewInfo LoadViewInfo(int32_t id, std::string_view userId, uint8_t aType,
                             int32_t sequenceNumber, int32_t defHeadId) override;
  void SaveViewInfo(int32_t id, const TSaveViewInfo& gridInfo, std::string_view userId,
                    uint8_t aType, int32_t sequenceNumber, int32_t defHeadId,
                    bool forceSave) override;
  bool HasViewInfo(int32_t id, std::string_view userId, uint8_t aType, int32_t sequenceNumber,
                   int32_t defHeadId) override;
  void DeleteViewInfo(int32_t id, std::string_view userId, uint8_t aType,
                      int32_t sequenceNumber, int32_t defHeadId) override;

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

  // The locale manager's system country, and whether it is Iceland.
  TzvSupportedCountries SystemCountry() const;
  bool SystemCountryIsIceLand() const { return SystemCountry() == _scIceland; }

  // --- Settings caches (settings.cpp)

  // Puts an entry in the number or string cache, overwriting one that is there.
  void NumberStoreValueMap(int32_t index, int32_t value) { fNumberStoreValueMap[index] = value; }
  void StringStoreValueMap(int32_t index, std::string value) {
    fStringStoreValueMap[index] = std::move(value);
  }
  // Drops the string cache's entry of the index (its stored text has changed).
  void ForgetStringStoreValue(int32_t index) { fStringStoreValueMap.erase(index); }
  // Empties both settings caches and what is remembered with them (local currency, currency
  // decimals).
  void ClearStoreValue();

  // Restrictions of the installation-wide settings: which of machine, user and company the row
  // key of an installation-wide value names. All false unless a caller sets them.
  bool fUseMachineRestriction = false;
  bool fUseUserIDRestriction = false;
  bool fUseZvUserIDRestriction = false;
  bool fUseCompanyRestriction = false;

  // --- Record locks and the company-wide transaction lock (transaction_lock.cpp). The lock rows
  // are company control-number rows.

  // Whether another user holds a lock on the table's current record (with excludeSelf the locks
  // of this connection do not count). Locked and raiseException: raises the locked-record
  // message with the holder's description.
  bool isRecordLocked(TzvTable& table, bool raiseException, bool excludeSelf);
  // The record of the class with this RecordId; a missing record raises with raiseException and
  // counts as locked otherwise.
  bool isRecordLocked(TzvTableClass tableClass, int32_t recordId, bool raiseException);

  // The transaction hooks of the company-wide lock: the outermost start locks the company's
  // "GE-TRANS" control-number row (waiting, or retried while the lock display is set); the
  // others release it. Each raises "Wrong call to ..." when called out of order.
  void myOnStartTransaction(TzvDatabase& sender);
  void myOnStartError(TzvDatabase& sender);
  void myOnRollbackTransaction(TzvDatabase& sender);
  void myOnCommitTransaction(TzvDatabase& sender);
  // Installs the four hooks when the database has a company whose setting 24949 is 0, and
  // removes them otherwise (the step of logging on that decides the company-wide lock).
  void SetTransactionLockHooks();

  // Locks this connection holds on control rows: the transaction lock, the semaphores of the
  // ge module's semaphore services, and the series rows held through
  // LockGeNumbersRecord (a draw on one of them inside the caller's multi-step job must leave that
  // lock in place).
  int32_t fStransactionBookmark = 0;
  int32_t fSOAutoAllocationBookmark = 0;
  int32_t fUnimazeRetreiveSemaphoreBookmark = 0;
  int32_t fInsertFromUBLSemaphoreBookmark = 0;
  std::vector<int32_t> fHeldGeNumbersLocks;

protected:
  // A connection made with a user id other than the administrator while the installation is in
  // maintenance mode (installation value 24955 is 1) raises "Kerfið er í viðhaldsham. Reyndu aftur
  // síðar.", the connection staying made.
  void ConnectionMade() override;

  // The four key values of an installation-wide row of the key text.
  std::vector<Variant> SystemRowKey(const std::string& key);

  // The lock on this connection's login row (0 when none).
  int32_t fUserLoggedInBookmark = 0;
  std::unique_ptr<TzvDatabaseCache> fDatabaseCache;
  // Declared before the tables: shared tables opened on these databases close first.
  std::vector<std::unique_ptr<TzvDefaultDatabase>> fDatabaseList;
  std::map<TzvTableClass, std::unique_ptr<TzvTable>> fSharedTables;
  std::map<TzvTableClass, std::unique_ptr<TzvTable>> fTablesClassMap;
  std::vector<std::unique_ptr<TzvTable>> fInstances;

  std::map<int32_t, int32_t> fNumberStoreValueMap;
  std::map<int32_t, std::string> fStringStoreValueMap;
};

// A module's set-up of a new database: it fills the hook slots the module serves (the memo
// writer, the change log). Runs in the database's constructor.
using TzvDatabaseSetUp = void (*)(TzvDefaultDatabase& database);
// Adds a set-up that every database made afterwards runs, in order of addition; adding the same
// one again does nothing. Meant for start-up, before the first database is made.
void AddDatabaseSetUp(TzvDatabaseSetUp setUp);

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
