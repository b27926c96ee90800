// TzvDefaultDatabase: the business facade over one connection to an installation's data. It adds
// to the engine's connection the process-wide default database, the shared table objects, the
// settings and their caches, the logon rules and a second facade for another company. Its members
// are defined in one .cpp per concern (default_database.cpp, settings.cpp, shared_tables.cpp ...);
// this header stays free of table headers.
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

class TzvTable;
class Variant;
class _TTableCompany;
class _TTableCompanyGroupHead;
class _TTableCompanyGroupLine;
class _TTableCompanyGroupLink;
class _TTableMembershipCompany;
class _TTableControlValues;
class _TTableGeComp;
class _TTableGeChangeHead;
class _TTableGeChangeLine;
class _TTableGeControlNumbers;
class GeCompanyObject;
struct GeCompanyRec;
class _TTableGeControlStrings;
class _TTableGeNumbers;
class _TTableGeUsersControlValues;
class _BaseHeadTable;
struct TTableHasTransactionsRec;
class TVariationCollection;
class _TTableGePersonLink;
class GePersonLinkObject;
// ==== memos, file links, stored files and pictures
class _TTableGEMemo;
class _TTableGeFileLink;
class _TTableGeFilePath;
class _TTableGeFileData;
class _TTableGeImageLink;
class _TTableGeActivityLink;
class TGeFileLinkItem;
class TGeFileLinkList;
class TGeImLinkList;
// ==== end of memos, file links, stored files and pictures
class _TTableUsers;
class _TTableLoggedIn;

// The lock display of the company-wide transaction lock: while another connection holds the lock,
// called with the waiting database and a text naming the holder; once the lock is taken (or the
// wait fails), called with none and an empty text. Process-wide; nothing in the system sets it,
// an interactive host may. Without it a logged-on database waits for the lock.
using TTransactionLockShower = std::function<void(class TzvDefaultDatabase* sender, const std::string& text)>;
extern TTransactionLockShower TransactionLockShower;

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

  // Logs on: unless already connected with these folders, user, company and country code
  // (compared without regard to case), disconnects, takes them, connects (the maintenance check
  // of SetConnected), reopens the registered tables and empties the settings caches; then, for a
  // company whose setting 24949 is 0, installs the company-wide transaction lock, else removes
  // it. Always sets the user language and the validation handler and forgets the local currency.
  void LogOn(const std::string& tableDefPath, const std::string& directory, const std::string& user,
             const std::string& company, const std::string& countryDependentCode,
             const std::string& userLanguage,
             std::function<void(TDataSet*, const std::vector<std::string>&)> showValidateErrorEvent);
  // Whether this database's transactions take the company-wide lock (set by LogOn).
  bool UsesTransactionLock() const { return static_cast<bool>(OnStartTransaction); }

  // True when the user (the logged-on user when empty) is the built-in administrator "admin",
  // compared without regard to case. Reads no table.
  bool UserIsAdmin(std::string_view user) override;
  bool UserIsAdmin() { return UserIsAdmin(std::string_view()); }

  // --- Users (users.cpp)

  // Puts the shared Users object on the user's row (the logged-on user when empty); no seek when
  // it already stands there and the file is unchanged. A missing user leaves an empty record.
  void GetUser(std::string_view userId);
  // The user's (the logged-on user's when empty) service-rights flag; a user without a row has
  // them only when it is the administrator. The Users object is left on the logged-on user.
  bool UserHasASPServiceRights(std::string_view user);
  // The logged-on user is "admin", has the administrator flag, or has service rights.
  bool UserHasAdminRights() override;
  // Whether a login row exists for the three values (index 2); the logins object stands on it.
  bool UserLoggedInExists(int32_t recordType, const std::string& userId, const std::string& system);
  // Writes this connection's login row (edits the one of the same record type, user and system,
  // else inserts one) with the company, machine and time, posts it and keeps it locked while the
  // connection holds it. Raises the table's errors unchanged; answers true.
  bool SetUserLoggedIn(int32_t recordType, const std::string& userId, const std::string& system);
  int32_t UserLoggedInBookmark() const { return fUserLoggedInBookmark; }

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
  _TTableCompanyGroupHead* GetCompanyGroupHeadTable();
  _TTableCompanyGroupLine* GetCompanyGroupLineTable();
  _TTableCompanyGroupLink* GetCompanyGroupLinkTable();
  _TTableMembershipCompany* GetMembershipCompanyTable();
  _TTableControlValues* GetControlValuesTable();
  _TTableGeComp* GetGeCompTable();
  _TTableGeControlNumbers* GetGeControlNumbersTable();
  _TTableGeControlStrings* GetGeControlStringsTable();
  _TTableGeNumbers* GetGeNumbersTable();
  _TTableGeUsersControlValues* GetGeUsersControlValuesTable();
  _TTableGeChangeHead* GetGeChangeHeadTable();
  _TTableGeChangeLine* GetGeChangeLineTable();

  // --- The change log (change_log.cpp). Writes the entry of an edit (the old values of the
  // fields that changed) or a delete (the values the record held) of a table that keeps a change
  // log. Never raises: an entry that cannot be written is left out and the record's own post or
  // delete goes ahead. Runs in the caller's transaction, if any.
  void OnLogTableChanges(TzvTable* table, TComboBox_DatabaseAction action) override;
  _TTableUsers* GetUsersTable();
  _TTableLoggedIn* getLoggedInTable();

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

  // --- Person links (person_links.cpp), on the shared person-link table, each in a transaction
  // of its own (nested in the caller's), rolled back and raised again on any error.

  // Deletes every person link from or to the person.
  void TableDeleteGePersonLink(int32_t personType, const std::string& number);
  // Deletes one link and its mirror row. Raises "Ósamræmi á milli vísana á recordid á venslum!"
  // when the mirror found by RelationRecordId does not point back.
  void TableDeleteGePersonLink(const GePersonLinkObject& obj);
  // Writes the link in both directions (replacing existing ones); `values` fill the fields after
  // ToNumber in record order.
  void TableInsertGePersonLink(int32_t fromPersonType, const std::string& fromNumber, int32_t toPersonType,
                               const std::string& toNumber, const std::vector<Variant>& values);
  // The shared person-link table (made and opened on first call, reopened when closed).
  _TTableGePersonLink* GetGePersonLinkTable();

  // --- Stock on hand per variation (variation_stock.cpp).

  // The stock on hand of each variation of the item in the warehouse (all warehouses when empty),
  // a new collection for the caller: Quantity and InventOnHand the quantity on hand,
  // QuantityDelivered the back orders. With a date, the variation quantities of stock
  // transactions dated after it are taken back, except those of transactions of head `skipHeadId`.
  // Raises the collection's error for a variation without sub-group 1.
  std::unique_ptr<TVariationCollection> InVentOnHandVariation(const std::string& itemCode,
                                                              const std::string& warehouse, uint32_t dateTo,
                                                              int32_t skipHeadId);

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

  // --- The company's records (company_services.cpp)

  // The name in the open company's own record.
  std::string GetCompanyName() const override;
  // The record object of the open company's own record, the shared object standing on it (no
  // seek while its file is unchanged and it already stands there). Raises the not-exists text
  // for "Fyrirtæki" when the company has no record. Callers keep nothing of it.
  GeCompanyObject& CurrentGeCompanyObject();
  // Any company's own record: zeroed, then filled with the record's fixed part when the register
  // holds the company and its folder has the record (answers whether it did). Uses a further
  // database for that company, freed again however this ends.
  bool CompanyRecord(const std::string& number, GeCompanyRec& record);

  // ==== memos, file links, stored files and pictures (memo_services.cpp, file_links.cpp,
  // blob_services.cpp, picture_services.cpp). A database argument that is null or this database
  // means this database's shared table objects; any other database gets private table objects
  // for the call, freed again however the call ends.

  _TTableGEMemo* GetGeMemoTable();
  _TTableGeFileLink* GetGeFileLinkTable();
  _TTableGeFilePath* GetGeFilePathTable();
  _TTableGeFileData* GetGeFileDataTable();
  _TTableGeImageLink* GetGeImageLinkTable();
  _TTableGeActivityLink* GetGeActivityLinkTable();

  // Memo pages of any record, keyed by the owner's table id and RecordId, a sub-key and a page.
  // Writes one page: a text that is empty after its leading blanks and control characters
  // deletes the page; otherwise the page gets the text with a carriage return and line feed
  // appended unless it ends in a line feed (the line end is left off when it would not fit the
  // page). No transaction of its own. Raises zv::Exception when the text does not fit one page
  // (2000 bytes as stored), and the table's errors.
  void InsertUpdateGeMemo(int32_t tableId, int32_t tableRecordId, int32_t miscId, int32_t pageId,
                          const std::string& memoText, const std::string& memoName,
                          int32_t action, TzvDatabase* yourDatabase = nullptr);
  void InsertUpdateGeMemo(int32_t tableId, int32_t tableRecordId, int32_t miscId, int32_t pageId,
                          const std::string& memoText, int32_t action,
                          TzvDatabase* yourDatabase = nullptr);
  // The page's text; empty when there is no such page.
  std::string GetGeMemo(int32_t tableId, int32_t tableRecordId, int32_t miscId, int32_t pageId);
  // The same with the page's name (both empty when there is no such page).
  std::string GetGeMemo(int32_t tableId, int32_t tableRecordId, int32_t miscId, int32_t pageId,
                        std::string& memoName);
  // With pageId 0 or more the page's text when its Action is `action`; with pageId below 0 the
  // texts of every page of the sub-key with that Action, in page order, joined by two line feeds.
  std::string GetGeMemo(int32_t tableId, int32_t tableRecordId, int32_t miscId,
                        int32_t pageId, int32_t action);
  bool HasGeMemo(int32_t tableId, int32_t tableRecordId, int32_t miscId, int32_t pageId);
  std::string GeMemoPageName(int32_t tableId, int32_t tableRecordId, int32_t miscId,
                             int32_t pageId);
  int32_t GeMemoCount(int32_t tableId, int32_t tableRecordId, int32_t miscId);
  // The texts of pages 0 to GeMemoCount - 1 joined without separator.
  std::string LoadGeMemo(int32_t tableId, int32_t recordId, int32_t miscId);
  // The highest PageId of the sub-key, 0 without pages.
  int32_t GetLastPageID(int32_t tableId, int32_t tableRecordId, int32_t miscId);
  // Deletes pages in a transaction on the database: miscId -1 every page of the owner, pageId -1
  // every page of the sub-key, else the one page. An error rolls back and is raised again.
  void DeleteGeMemo(int32_t tableId, int32_t tableRecordId, TzvDatabase* yourDatabase = nullptr,
                    int32_t miscId = -1, int32_t pageId = -1);
  // Copies pages from one owner to another (null databases mean zv_db). pageIdFrom -1 copies
  // every page of the source (of its sub-key unless miscIdFrom is -1; miscIdTo -1 keeps each
  // page's sub-key), combining with a target page's old text when combineTexts; otherwise the
  // one page replaces the target page. No transaction of its own.
  void CopyGeMemo(int32_t tableIdFrom, int32_t tableRecordIdFrom, int32_t miscIdFrom,
                  int32_t pageIdFrom, int32_t tableIdTo, int32_t tableRecordIdTo, int32_t miscIdTo,
                  TzvDatabase* yourDatabaseFrom, TzvDatabase* yourDatabaseTo,
                  const std::string& memoNameTo, bool combineTexts);
  // The next memo unique number of the company (control number 25088), advanced under a waiting
  // record lock; a company without the row starts from its memo table's highest number plus 1.
  int32_t GetNextMemoUniqueID();

  // File links. The link's RecordId, or -1 when filePath is empty or not an existing folder;
  // linking the same file again answers the first link. One transaction; errors roll back.
  int32_t CreateGeFileLink(const std::string& fileName, const std::string& filePath,
                           int32_t tabelID, int32_t tableRecordID);
  // Links a web address kept in stored-text pieces of 2000 characters; -1 for an empty address.
  int32_t CreateGeFileLinkUrl(const std::string& urlName, const std::string& theUrl,
                              int32_t tabelID, int32_t tableRecordID, int32_t miscID);
  // Deletes links with their stored text: miscId -1 every link of the record, fileId -1 every
  // link of the sub-key, else one link. One transaction; errors roll back.
  void DeleteGeFileLink(int32_t tableId, int32_t tableRecordId, TzvDatabase* yourDatabase = nullptr,
                        int32_t miscId = -1, int32_t fileId = -1);
  // Fills the list (emptied first) with the links of the sub-key; nothing for a null list.
  void LoadFileLink(int32_t tableId, int32_t tableRecordId, int32_t miscId,
                    TGeFileLinkList* fileList);
  // The stored text of a link, its pieces joined in sequence order.
  std::string LoadFileLinkData(int32_t fileLinkID);
  // Writes the items of the list (new ones get the next free FileId); nothing for a null list.
  void SaveFileLink(TGeFileLinkList* fileList);
  void DeleteFileLink(const TGeFileLinkItem& fileLinkItem);
  // The stored names of every link of the record joined by ";" (names with blanks, control
  // characters, quote marks or ";" in double quotes); includePaths has no effect.
  std::string GetAllAttachmentNames(int32_t tableID, int32_t tableRecordID, bool includePaths);
  // Deletes CRM activity links of a linked record (of one activity unless activityID is -1).
  void DeleteGeActivityLink(int32_t activityLinkType, const std::string& linkNumber,
                            TzvDatabase* yourDatabase = nullptr, int32_t activityID = -1);

  // Stored files of a record in the company memo documents under (file name, record id, table
  // id). AddBlobToRecord frees the caller's stream and clears it, also on error.
  void AddBlobToRecord(int32_t tableID, int32_t tableRecordID,
                       std::unique_ptr<std::string>& fileStream, const std::string& fileName);
  // Raises "Blob not found" when there is no such file.
  void GetBlobFromRecord(int32_t tableID, int32_t tableRecordID, const std::string& fileName,
                         std::string& fileStream, std::string& fileType);

  // Pictures of a record (image links resolved against the picture folders).
  std::unique_ptr<TGeImLinkList> GetAllLinkedImages(int32_t tableID, int32_t tableRecordID);
  std::string GetPicturePath(int32_t tableID, int32_t tableRecordID);
  void SavePictureToTable(int32_t tableID, int32_t tableRecordID, const std::string& path,
                          const std::string& pictureName);
  void AddPictureToRecord(int32_t tableID, int32_t tableRecordID, const std::string& path,
                          const std::string& pictureName);
  void DeleteImage(int32_t theTableId, int32_t theRecordId, bool deleteAllImages, int32_t theType,
                   int32_t seqNumber);
  void AddINItemImageSubFolderToImagePath(const std::string& theKey,
                                          std::string& theFullImagePath,
                                          std::string& theSubFolder);
  std::string InItemBasicBrowseImagePathOk(const std::string& theSelectedFileNameWithPath,
                                           const std::string& theOriginalINDefaultBrowseImagePath,
                                           const std::string& theSubFolder);
  // Gives the current company an empty record file of the table from the installation's
  // empty-database folder; a failure shows the error box and aborts silently (EAbort).
  void AddFile(int32_t tableId);
  // ==== end of memos, file links, stored files and pictures
  // The locale manager's system country, and whether it is Iceland.
  TzvSupportedCountries SystemCountry() const;
  bool SystemCountryIsIceLand() const { return SystemCountry() == _scIceland; }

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

  // ==== Number series, semaphores and the company-wide transaction lock (number_series.cpp,
  // semaphores.cpp, transaction_lock.cpp). Series indexes are the vocabulary's number-series
  // constants; semaphore and lock rows are company control-number rows.

  // The next number of the series with this key text: its row is locked (waiting), re-read,
  // increased and written; a missing row is made with the number 1. A lock conflict (status 84)
  // is tried again up to five times; then, and on any other failure, the engine's error is raised
  // with the pending change cancelled and the lock released.
  int32_t GetNextGeNumbersByKey(const std::string& key, const std::string& comment);
  int32_t GetNextGeNumbers(int32_t index);
  int32_t NextARBSSNumber();
  int32_t NextARGiroNumber();
  // The series' current number, 0 without a row; locks and writes nothing.
  int32_t GetGeNumbers(int32_t index);
  // Sets the series to value (an existing row under a waiting lock; a missing row is inserted).
  void SetGeNumbers(int32_t index, int32_t value);
  // Locks the series' row (made when missing) for a multi-step job; lockBookmark gets the lock's
  // position (0 until it is taken). Without wait a row another user holds raises the
  // locked-record message. Raises "Finn ekki %s til færslulæsingar." when no row can be made.
  void LockGeNumbersRecord(bool wait, int32_t geNumber, int32_t& lockBookmark);
  // Releases a lock of LockGeNumbersRecord; 0 does nothing.
  void UnLockGeNumbersRecord(int32_t lockBookmark);
  // Application numbers, by fund when company setting 24768 is on.
  int32_t GetNextApplicationNumber(const std::string& fundCode);
  int32_t GetCurrentApplicationNumber(const std::string& fundCode);
  void PutCurrentApplicationNumber(const std::string& fundCode, int32_t number);
  // Text numbers kept in control strings: the stored text with its number tail counted up (10
  // characters at most), written back under a waiting lock with doUpdate; "" without a row.
  std::string NextSpecialVoucherNumber(int32_t ctrlString, bool doUpdate);
  // Counts the stored text back by one when it still equals voucher (without regard to case).
  void RestoreSpecialVoucherNumber(int32_t ctrlString, const std::string& voucher);
  std::string GetNextGLWebServiceVoucher();
  // The next customer number (12 characters at most), written back under a waiting lock.
  std::string GetNextArCustomerNumber();
  // The same for vendors, counted on company control string 53 ("AP-CURRENTAUTOVENDORNUMBER").
  std::string GetNextAPVendorNumber();

  // Whether another user holds a lock on the table's current record (with excludeSelf the locks
  // of this connection do not count). Locked and raiseException: raises the locked-record
  // message with the holder's description.
  bool isRecordLocked(TzvTable& table, bool raiseException, bool excludeSelf);
  // The row of number series geNumber is locked by anyone but a fresh client; false without row.
  bool isRecordLocked(int32_t geNumber, bool raiseException);
  // The record of the class with this RecordId; a missing record raises with raiseException and
  // counts as locked otherwise.
  bool isRecordLocked(TzvTableClass tableClass, int32_t recordId, bool raiseException);

  // Cross-process semaphores: no-wait multiple-record locks on dedicated control-number rows,
  // held by this connection until released or closed. "On" answers true when this database
  // now holds the lock; "InProcess" whether another user holds it.
  bool SOAutoAllocationSemaphoreOn(int32_t actionIfFail);
  bool SOAutoAllocationSemaphoreInProcess(int32_t actionIfFail);
  void SOAutoAllocationSemaphoreOnOff();
  std::string SOAutoAllocationSemaphoreFailMessage(int32_t actionIfFailMessageId,
                                                   const std::string& detailFailText);
  bool UnimazeRetreiveSemaphoreOn();
  bool UnimazeRetreiveSemaphoreInProcess();
  void UnimazeRetreiveSemaphoreOff();
  bool InsertFromUBLSemaphoreOn();
  bool InsertFromUBLSemaphoreInProcess();
  void InsertFromUBLSemaphoreOff();
  bool DbSemaphoreOn(int32_t theSemaphoreConstantKey, int32_t& theSemaphoreBookmark);
  bool DbSemaphoreInProcess(int32_t theSemaphoreConstantKey);
  void DbSemaphoreOff(int32_t& theSemaphoreBookmark);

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

  int32_t fStransactionBookmark = 0;
  int32_t fSOAutoAllocationBookmark = 0;
  int32_t fUnimazeRetreiveSemaphoreBookmark = 0;
  int32_t fInsertFromUBLSemaphoreBookmark = 0;
  // Series rows this database holds through LockGeNumbersRecord: a draw on one of them inside
  // the caller's multi-step job must leave that lock in place.
  std::vector<int32_t> fHeldGeNumbersLocks;
  // ==== end of number series, semaphores and the transaction lock

  // ==== Project switches (pj_settings.cpp): the company's project options, each read from a
  // company control number (an unset number reads 0). Raise what reading the setting raises.
  bool PjPhasesVisible();
  bool PjTasksVisible();
  bool PjForeignDescriptionVisible();
  bool PjJobExtraInfoVisible();
  bool PjServiceInfoVisible();
  bool PjJobRequestInCompanyVisible();
  bool PjGJournalInCompanyVisible();
  // ==== end of project switches

  // ==== Company feature switches (feature_switches.cpp): whether the company uses dimensions,
  // foreign currencies, warehouses, item extra fees, the second and third price columns, UBL
  // invoice sending and the municipal ledger mode, each read from a company control number (an
  // unset number reads its default). Raise what reading the setting raises.
  bool Dim1Visible();
  bool Dim2Visible();
  bool CurrencyVisible();
  bool InWarehouseVisible();
  bool InItemExtraFeeVisible();
  // Price column 1 always; 2 when the price selection is 1 or 2; 3 when it is 2; no other.
  bool GetPriceVisible(int32_t index);
  bool UBLSendInvoiceVisible();
  bool GLSveitVisible();
  // The municipal mode with several customer posting groups per claim.
  bool GLSveitMultiCustLedgerCodes();
  // ==== end of company feature switches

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
  std::unique_ptr<TzvTable> fCompanyGroupHeadTable;
  std::unique_ptr<TzvTable> fCompanyGroupLineTable;
  std::unique_ptr<TzvTable> fCompanyGroupLinkTable;
  std::unique_ptr<TzvTable> fMembershipCompanyTable;
  std::unique_ptr<TzvTable> fControlValuesTable;
  std::unique_ptr<TzvTable> fGeCompTable;
  std::unique_ptr<TzvTable> fGeControlNumbersTable;
  std::unique_ptr<TzvTable> fGeControlStringsTable;
  std::unique_ptr<TzvTable> fGeNumbersTable;
  std::unique_ptr<TzvTable> fGeUsersControlValuesTable;
  std::unique_ptr<TzvTable> fGeChangeHeadTable;
  std::unique_ptr<TzvTable> fGeChangeLineTable;
  // Writes one change-log entry; raises what fails (OnLogTableChanges catches it).
  void WriteChangeLogEntry(TzvTable& table, TComboBox_DatabaseAction action);
  // ==== memos, file links, stored files and pictures
  std::unique_ptr<TzvTable> fGeMemoTable;
  std::unique_ptr<TzvTable> fGeFileLinkTable;
  std::unique_ptr<TzvTable> fGeFilePathTable;
  std::unique_ptr<TzvTable> fGeFileDataTable;
  std::unique_ptr<TzvTable> fGeImageLinkTable;
  std::unique_ptr<TzvTable> fGeActivityLinkTable;
  // The picture folder of a record's table, with the item's own sub-folder for items.
  std::string PictureFolder(int32_t tableID, int32_t tableRecordID);
  // ==== end of memos, file links, stored files and pictures
  std::unique_ptr<TzvTable> fGePersonLinkTable;
  std::unique_ptr<TzvTable> fUsersTable;
  std::unique_ptr<TzvTable> fLoggedInTable;
  // The lock on this connection's login row (0 when none).
  int32_t fUserLoggedInBookmark = 0;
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
