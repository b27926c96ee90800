// TzvDatabase: one connection to an installation's data. It knows where the record files and
// table definitions lie, which company and user it works for, its record-manager client id, the
// tables registered with it and its (nested) transactions. The business facade derives from it
// and overrides its virtual operations and fills its hooks.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/record_manager_call.h"
#include "engine/table_class.h"
#include "foundation/critical_section.h"

namespace zv {

class TDataSet;
class TField;
class TTableFieldManager;
// One entry of a field's pick list: the text shown and the value the field takes.
struct TzvLookupListEntry {
  std::string Text;
  int32_t Value = 0;
};

class TzvDatabaseTable;
class TzvTable;
class Variant;
struct TzvNotedWrite;
enum TComboBox_DatabaseAction : int;

// A saved grid layout; its contents belong to the facade, the base only zero-fills it.
struct TSaveViewInfo {
  std::array<uint8_t, 2000> Bytes{};
};

// The process-wide table-field manager (none until the dictionary unit makes one) and how a
// connection tells it the company and user it works for. The dictionary unit installs both.
using TableFieldManagerLinkTo = void (*)(TTableFieldManager& manager, const std::string& company,
                                         const std::string& userId);
void SetProcessTableFieldManager(TTableFieldManager* manager, TableFieldManagerLinkTo linkTo);
TTableFieldManager* ProcessTableFieldManager();

// A connection. Owned by whoever made it; used on the thread that made its client id. Not
// copyable. Failures of the record manager raise EzvDatabaseError with the status as number.
class TzvDatabase {
public:
  TzvDatabase();
  // Closes (an error of the close is written to the main log, not thrown), tells each table
  // still registered that the connection is gone (last first) and gives back the client id.
  virtual ~TzvDatabase();
  TzvDatabase(const TzvDatabase&) = delete;
  TzvDatabase& operator=(const TzvDatabase&) = delete;

  // Connects: takes a new client id unless one is set, then runs ConnectionMade. Every way of
  // connecting (SetConnected, a further database of another company) comes through here.
  void Open();
  // Disconnects: closes every registered table, commits a transaction left open (and then raises
  // "Error when closing database - Transaction was active!"), stops the record manager for the
  // client id and gives the id back. Nothing when not connected.
  void Close();
  bool Connected() const { return fConnected; }
  virtual void SetConnected(bool value);

  // Transactions nest per connection (company and client id); only the outermost start, commit
  // and rollback reach the record manager. Commit or rollback without a transaction raises a
  // plain Exception; a failing record-manager call raises EzvDatabaseError with the status.
  void StartTransaction();
  void Commit();
  void Rollback();
  bool TransactionActive() const;

  // Makes this connection, not yet connected, talk to the record manager under `owner`'s client
  // id and take part in owner's transaction: a start while owner is in one nests in it, so what
  // this connection writes, in whatever folder its files lie, is committed or rolled back with
  // owner's transaction as one. Closing this connection leaves the id and its record-manager
  // session to owner. Owner must outlive this connection.
  void JoinTransactionsOf(TzvDatabase& owner);

  // Whether another connection (with excludeSelf; any connection without it) holds a lock on the
  // table's current record; fills lockInformation with the holder when it does. Does not disturb
  // the table. Raises EzvDatabaseError when the temporary connection cannot be reset.
  bool RecordLocked(TzvDatabaseTable& table, TzvLockInformation& lockInformation, bool excludeSelf);
  bool RecordLocked(TzvDatabaseTable& table, bool excludeSelf);

  // Calls the record manager under this connection's client id: what every table operation goes
  // through. Answers the status; never throws.
  int16_t CallPervasive(uint16_t operation, void* positionBlock, void* dataBuffer,
                        uint16_t& dataLength, void* keyBuffer, int16_t keyNumber) const;

  // Registered tables, in registration order. The connection never owns them.
  void AddDataset(TzvDatabaseTable* table);
  void RemoveDataset(TzvDatabaseTable* table);
  int DataSetCount() const { return static_cast<int>(fDataSets.size()); }
  TzvDatabaseTable* GetDataSet(int index) const;
  void OpenDataSets();
  void RefreshDataSets();
  void CloseDataSets();
  // The first registered table of the class or a subclass of it / whose table name equals the
  // text without regard to case; none when there is none.
  TzvDatabaseTable* TableExistsInDatabase(TzvTableClass tableClass) const;
  TzvDatabaseTable* TableExistsInDatabase(std::string_view tableName) const;

  // A new connected plain TzvDatabase for another company with this one's settings (the caller
  // owns it); it gets its own client id.
  std::unique_ptr<TzvDatabase> CloneDatabase(std::string_view newCompany) const;
  // Closes target and gives it this connection's folders, company, user and country code.
  void AssignProperties(TzvDatabase& target) const;

  // Bytes of a string field of size characters with its closing zero.
  static int StringSize(int size) { return size + 1; }

  // Settings. The setters refused while connected raise EzvDatabaseError (10025 to 10028) and
  // keep the old value.
  const std::string& DatabaseName() const { return fDatabaseName; }
  void SetDatabaseName(std::string_view value) { fDatabaseName = value; }
  const std::string& Directory() const { return fDirectory; }
  void SetDirectory(std::string_view value);
  const std::string& EmptyDirectory() const { return fEmptyDirectory; }
  void SetEmptyDirectory(std::string_view value);
  const std::string& TableDefPath() const { return fTableDefPath; }
  void SetTableDefPath(std::string_view value);
  const std::string& CountryDependentCode() const { return fCountryDependentCode; }
  void SetCountryDependentCode(std::string_view value);
  const TTableClientID& ClientID() const { return fClientID; }
  void SetClientID(const TTableClientID& value);
  std::string Company() const { return GetCompany(); }
  std::string CompanyName() const { return GetCompanyName(); }

  const std::string& UserId() const { return fUserId; }
  void SetUserId(std::string_view value) { fUserId = value; }
  const std::string& UserLanguage() const { return fUserLanguage; }
  void SetUserLanguage(std::string_view value) { fUserLanguage = value; }
  bool IsDefault() const { return fIsDefault; }
  void SetIsDefault(bool value) { fIsDefault = value; }
  bool HTMLEncodeStrings() const { return fHTMLEncodeStrings; }
  void SetHTMLEncodeStrings(bool value) { fHTMLEncodeStrings = value; }
  bool DontThrowErrorIfNoCompany() const { return fDontThrowErrorIfNoCompany; }
  void SetDontThrowErrorIfNoCompany(bool value) { fDontThrowErrorIfNoCompany = value; }
  bool DoTerminate() const { return fDoTerminate; }
  void SetDoTerminate(bool value) { fDoTerminate = value; }
  // Whether the tables of this database check every record they take from the record manager for
  // stored values that cannot be read (a time stamp out of its range: bytes overwritten on disk),
  // raising the damaged-file status on the first such record, whichever fields the reader asks
  // for. Off by default: a reader then meets such a value only when it reads that field.
  bool CheckRecordValues() const { return fCheckRecordValues; }
  void SetCheckRecordValues(bool value) { fCheckRecordValues = value; }
  bool DoLogDatabaseChanges() const { return fDoLogDatabaseChanges; }
  void SetDoLogDatabaseChanges(bool value) { fDoLogDatabaseChanges = value; }
  bool IsParentChildChild() const { return fIsParentChildChild; }
  void SetIsParentChildChild(bool value) { fIsParentChildChild = value; }
  // The connection's own table-field manager when set, else the process-wide one (may be none).
  TTableFieldManager* GetThreadTableFieldManager() const;
  void SetThreadTableFieldManager(TTableFieldManager* value) { fThreadTableFieldManager = value; }

  // Virtual operations the facade overrides; the base behaviour is noted.
  virtual std::string GetCompany() const { return fCompany; }
  virtual std::string GetCompanyName() const { return {}; }  // empty
  // Refused (10026) only while connected with a company already set.
  virtual void SetCompany(std::string_view value);
  virtual void BeforeTableOpen(TzvTable* sender) { (void)sender; }  // nothing
  virtual void OnLogTableChanges(TzvTable* table, TComboBox_DatabaseAction action) {
    (void)table, (void)action;
  }
  virtual void LogGetRec(std::string_view identifier, TzvTable* table) { (void)identifier, (void)table; }
  virtual void AfterTableOpen(TDataSet* sender) { (void)sender; }
  virtual void SaveDefaultGridSetup(int32_t id, const TSaveViewInfo& gridInfo, uint8_t aType,
                                    int32_t sequenceNumber, int32_t defHeadId);
  virtual TSaveViewInfo LoadViewInfo(int32_t id, std::string_view userId, uint8_t aType,
                                     int32_t sequenceNumber, int32_t defHeadId);
  virtual void SaveViewInfo(int32_t id, const TSaveViewInfo& gridInfo, std::string_view userId,
                            uint8_t aType, int32_t sequenceNumber, int32_t defHeadId,
                            bool forceSave);
  virtual bool HasViewInfo(int32_t id, std::string_view userId, uint8_t aType,
                           int32_t sequenceNumber, int32_t defHeadId);
  virtual void DeleteViewInfo(int32_t id, std::string_view userId, uint8_t aType,
                              int32_t sequenceNumber, int32_t defHeadId);
  virtual bool UserIsAdmin(std::string_view user) { (void)user; return false; }
  virtual bool UserHasAdminRights() { return false; }

  // Hooks the facade fills; the table engine and module tables call them. Empty when unset.
  std::function<std::string(TzvTable* table, TField* field, const Variant& value,
                            const Variant& recordId)> OnGetLookupValue;
  std::function<bool(TField* field, const Variant& keyValue)> OnViewIdExists;
  // Fills the pick list of a field: entries of text and the value stored when one is chosen.
  std::function<void(TzvTable* table, TField* field, std::vector<TzvLookupListEntry>& list)> OnGetLookupList;
  std::function<double(const std::string& key, uint32_t date)> OnGetCurrencyRateSell;
  std::function<double(const std::string& key, uint32_t date)> OnGetCurrencyRateBuy;
  std::function<double(const std::string& key, uint32_t date)> OnGetCurrencyRateCust;
  std::function<void(int32_t tableId, int32_t tableRecordId, int32_t miscId, int32_t pageId,
                     const std::string& memoText, const std::string& memoName, int32_t action,
                     TzvDatabase* yourDatabase)> OnPutGeMemo;
  std::function<bool(int32_t priceNumber)> OnPriceVisible;
  std::function<std::string()> OnGetDefaultWarehouse;
  std::function<bool(int32_t tableId, int32_t tableRecordSize, void* buffer)> OnInitRecord;
  std::function<void(TDataSet* dataSet, const std::vector<std::string>& errorList)>
      OnShowValidateErrorEvent;
  std::function<void(TzvTable* table, int32_t action, int32_t& result)> OnDefaultRecord;

  // Transaction hooks: fired by the outermost start (before the record manager is asked), by a
  // failed start, and after the outermost commit and rollback.
  std::function<void(TzvDatabase& sender)> OnStartTransaction;
  std::function<void(TzvDatabase& sender)> OnOnStartError;
  std::function<void(TzvDatabase& sender)> OnRollbackTransaction;
  std::function<void(TzvDatabase& sender)> OnCommitTransaction;

protected:
  // Run by Open once the connection is made (not when it was made already): a rule of who may
  // connect, which needs the connection to read its settings. What it raises comes out of Open,
  // the connection staying made. The engine's own connection has none.
  virtual void ConnectionMade() {}

private:
  void StopEngine();
  [[noreturn]] void RaiseNoTransaction(const char* format, bool withHandledMessage);

  std::vector<TzvDatabaseTable*> fDataSets;
  std::string fDatabaseName = "zvDatabase";
  std::string fDirectory;
  std::string fTableDefPath;
  std::string fCompany;
  std::string fCountryDependentCode;
  std::string fUserLanguage;
  std::string fUserId;
  bool fForceCommit = false;
  // Raises the commit's refusal `status`, the transaction gone: a duplicate key in the words of the
  // validation of a record the transaction wrote (`written`) where one of them says so, else naming
  // the register and key of such a record that a stored record holds now, else in general words;
  // another user's work in its words (RefuseCommit).
  [[noreturn]] void RaiseCommitRefusal(int16_t status, const std::vector<TzvNotedWrite>& written);
  alignas(8) TTableClientID fClientID{};
  bool fConnected = false;
  bool fIsDefault = false;
  bool fDontThrowErrorIfNoCompany = false;
  TzvCriticalSection fCriticalSection{"zvDatabase"};
  bool fDoTerminate = false;
  bool fCheckRecordValues = false;
  bool fHTMLEncodeStrings = true;
  std::string fEmptyDirectory;
  TTableFieldManager* fThreadTableFieldManager = nullptr;
  bool fDoLogDatabaseChanges = true;
  bool fIsParentChildChild = false;
  bool fDestroying = false;
  TzvDatabase* fTransactionOwner = nullptr;  // whose client id this connection borrows
};

}  // namespace zv
