// The connection's lifecycle, settings, registered tables, nested transactions and lock test.
#include "engine/database.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <mutex>
#include <random>

#include "engine/client_id.h"
#include "engine/database_table.h"
#include "engine/db_error.h"
#include "engine/noted_writes.h"
#include "engine/other_user_refusals.h"
#include "engine/own_writes.h"
#include "engine/table_registry.h"
#include "engine/table_state.h"
#include "engine/transaction_ends.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/log_session.h"
#include "foundation/text_helpers.h"
#include "foundation/win1252.h"
#include "platform/file_system.h"
#include "vocabulary/status_texts.h"

namespace zv {
namespace {

std::atomic<TTableFieldManager*> gTableFieldManager{nullptr};
std::atomic<TableFieldManagerLinkTo> gLinkTo{nullptr};

void LinkProcessTableFieldManager(const std::string& company, const std::string& userId) {
  TTableFieldManager* manager = gTableFieldManager.load();
  TableFieldManagerLinkTo linkTo = gLinkTo.load();
  if (manager != nullptr && linkTo != nullptr) linkTo(*manager, company, userId);
}

bool HasClientId(const TTableClientID& id) {
  return id.ClientIdentifier != 0 || id.ServiceAgentID[0] != 0 || id.ServiceAgentID[1] != 0;
}

// A directory ends in a backslash unless it is empty or a drive ("C:").
std::string WithTrailingSeparator(std::string_view value, bool colonEnds) {
  std::string result(value);
  if (result.empty()) return result;
  char last = result.back();
  if (last == '\\' || (colonEnds && last == ':')) return result;
  result += '\\';
  return result;
}

// Runs a clean-up on every way out of a scope.
template <class F>
class Finally {
public:
  explicit Finally(F f) : fAction(std::move(f)) {}
  ~Finally() { fAction(); }
  Finally(const Finally&) = delete;
  Finally& operator=(const Finally&) = delete;

private:
  F fAction;
};

// Arguments of the transaction operations: a 4-byte data buffer, zeroed key buffer and position
// block, key number 0.
int16_t TransactionCall(uint16_t operation, const TTableClientID& clientId) {
  PositionBlock position{};
  KeyBufferType key{};
  uint8_t data[4] = {};
  uint16_t length = 4;
  return ACallPervasive(operation, position, data, length, key, 0, clientId);
}

// The message of the exception being handled right now, if any.
std::string MessageBeingHandled() {
  std::exception_ptr current = std::current_exception();
  if (!current) return {};
  try {
    std::rethrow_exception(current);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return {};
}

}  // namespace

void SetProcessTableFieldManager(TTableFieldManager* manager, TableFieldManagerLinkTo linkTo) {
  gLinkTo.store(linkTo);
  gTableFieldManager.store(manager);
}

TTableFieldManager* ProcessTableFieldManager() { return gTableFieldManager.load(); }

TzvDatabaseTable::~TzvDatabaseTable() = default;

TzvDatabase::TzvDatabase() { InstallTableRegistryHooks(); }

TzvDatabase::~TzvDatabase() {
  fDestroying = true;
  try {
    Close();
  } catch (const std::exception& e) {
    MainLogSession().LogError(RawTextOf(e));
  }
  // The registered tables belong to their creators: they are told, not freed.
  while (!fDataSets.empty()) {
    TzvDatabaseTable* table = fDataSets.back();
    fDataSets.pop_back();
    table->DatabaseDestroyed();
  }
  if (HasClientId(fClientID) && fTransactionOwner == nullptr) FreeClientID(fClientID);
}

void TzvDatabase::Open() {
  if (fConnected) return;
  if (!HasClientId(fClientID)) fClientID = GetNewClientID();
  fConnected = true;
  ConnectionMade();
}

void TzvDatabase::Close() {
  if (!fConnected) return;
  CloseDataSets();
  bool hadTransaction = TransactionActive();
  if (fTransactionOwner != nullptr) {
    // The id and its session are the owner's: its transaction is not this connection's to end.
    RemoveTransactionInfoStackEntries(GetCompany(), fClientID);
    fConnected = false;
    fClientID = TTableClientID{};
    fTransactionOwner = nullptr;
    if (hadTransaction) throw Exception("Error when closing database - Transaction was active!");
    return;
  }
  if (hadTransaction) {
    fForceCommit = true;
    Finally clearForce([this] { fForceCommit = false; });
    Commit();
  }
  Finally disconnect([this] {
    fConnected = false;
    FreeClientID(fClientID);
    fClientID = TTableClientID{};
  });
  StopEngine();
  if (hadTransaction) throw Exception("Error when closing database - Transaction was active!");
}

void TzvDatabase::StopEngine() {
  if (!fIsDefault && IsDefaultClientId(fClientID)) return;
  PositionBlock position{};
  KeyBufferType key{};
  uint16_t length = 0;
  int16_t status = ACallPervasive(rmop::Stop, position, nullptr, length, key, 0, fClientID);
  if (status != 0) DbError("Error stopping db-engine (%d).", {status}, status);
}

void TzvDatabase::SetConnected(bool value) {
  if (fConnected) Close();
  if (value)
    Open();
  else
    LinkProcessTableFieldManager({}, fUserId);
  fConnected = value;
}

void TzvDatabase::StartTransaction() {
  std::lock_guard<TzvCriticalSection> lock(fCriticalSection);
  std::string company = GetCompany();
  TDefaultDBTransactionInfoRec entry;
  entry.CompanyId = company;
  entry.ClientID = fClientID;
  if (HasStackEntry(company, fClientID) ||
      (fTransactionOwner != nullptr && fTransactionOwner->TransactionActive())) {
    entry.Began = false;
    PushTransactionInfoStack(entry);
    return;
  }
  if (OnStartTransaction) OnStartTransaction(*this);
  int16_t status = TransactionCall(rmop::BeginConcurrentTransaction, fClientID);
  if (status != 0) {
    if (OnOnStartError) OnOnStartError(*this);
    DbError("Error Starting transaction (%d).", {status}, status);
  }
  entry.Began = true;
  PushTransactionInfoStack(entry);
}

void TzvDatabase::RaiseNoTransaction(const char* format, bool withHandledMessage) {
  std::string text = Format(format, {std::to_string(fClientID.ClientIdentifier), GetCompany()});
  std::string handled = withHandledMessage ? MessageBeingHandled() : std::string();
  if (!handled.empty()) text = handled + "\n" + text;
  MainLogSession().LogError(text + "\n" + PrintTransactionInfoStack());
  throw Exception(text);
}

void TzvDatabase::Commit() {
  std::lock_guard<TzvCriticalSection> lock(fCriticalSection);
  std::string company = GetCompany();
  TDefaultDBTransactionInfoRec top;
  bool found = PeekTransactionInfoStack(company, fClientID, top);
  if (!fForceCommit) {
    if (!found)
      RaiseNoTransaction("Transaction Commit error. No transaction active. ClientID = %s, Company = %s",
                         false);
    if (!top.Began) {
      PopTransactionInfoStack(company, fClientID, top);
      return;
    }
  }
  int16_t status = 0;
  std::vector<TzvNotedWrite> written;
  {
    // The work waiting for the end runs once the connection's entries are gone.
    bool committed = false;
    const TTableClientID clientId = fClientID;
    Finally ended([&] {
      TransactionEnded(clientId, committed);
      if (!committed) OwnWritesUndone(clientId);
    });
    // A forced commit ends the connection's transaction whatever its nesting, so every entry of
    // the connection goes; otherwise only the outermost one is left to remove.
    bool forced = fForceCommit;
    Finally pop([&] {
      if (forced)
        RemoveTransactionInfoStackEntries(company, fClientID);
      else
        PopTransactionInfoStack(company, fClientID, top);
    });
    status = TransactionCall(rmop::EndTransaction, fClientID);
    written = TakeNotedWrites(clientId);
    if (status != 0) {
      // The record manager may keep the transaction open after a failed end; end it for good so
      // that the connection is not left inside a transaction nobody tracks.
      TransactionCall(rmop::AbortTransaction, fClientID);
    }
    committed = status == 0;
    if (OnCommitTransaction) OnCommitTransaction(*this);
    if (status != 0 && status != rmstatus::DuplicateKey) RefuseCommit(status);
  }
  if (status != 0) RaiseCommitRefusal(status, written);
}

void TzvDatabase::RaiseCommitRefusal(int16_t status, const std::vector<TzvNotedWrite>& written) {
  try {
    DbError("Error Commiting (%d).", {status}, status);
  } catch (const EzvDatabaseError& e) {
    // Another user stored a key of a record written in the transaction before it ended. Asked
    // once the transaction is gone, so that the tables read what is stored now: the first table
    // whose validation refuses the record it wrote on that key speaks, else the first whose record
    // has a key that another record holds now, else the first whose file the record manager met
    // the key in.
    for (const TzvNotedWrite& w : written)
      if (w.AskValidation && !w.Alive.expired()) w.AskValidation(e);
    for (const TzvNotedWrite& w : written)
      if (w.AskKey && !w.Alive.expired()) w.AskKey(e);
    // A write older than the latest noted ones: the record manager tells which key it met.
    for (const TzvNotedWrite& w : written)
      if (w.AskCommitsKey && !w.Alive.expired()) w.AskCommitsKey(e);
  }
  RefuseCommit(status);
}

void TzvDatabase::Rollback() {
  std::lock_guard<TzvCriticalSection> lock(fCriticalSection);
  std::string company = GetCompany();
  TDefaultDBTransactionInfoRec top;
  if (!PeekTransactionInfoStack(company, fClientID, top))
    RaiseNoTransaction("Transaction Rollback error. No transaction active. ClientID = %s, Company = %s",
                       true);
  bool outermost = false;
  const TTableClientID clientId = fClientID;
  Finally ended([&] {
    if (!outermost) return;
    TakeNotedWrites(clientId);
    TransactionEnded(clientId, false);
    OwnWritesUndone(clientId);
  });
  Finally pop([&] { PopTransactionInfoStack(company, fClientID, top); });
  if (!top.Began) return;
  outermost = true;
  int16_t status;
  // The hook runs on every way out. A hook may raise (a lock it cannot free): on a normal way
  // out that error reaches the caller; after an error of the abort, the abort's error stands.
  {
    TzvTableState hook;
    hook.OnExit([this] {
      if (OnRollbackTransaction) OnRollbackTransaction(*this);
    });
    status = TransactionCall(rmop::AbortTransaction, fClientID);
    if (status == 0) {
      for (TzvDatabaseTable* table : std::vector<TzvDatabaseTable*>(fDataSets))
        if (table->CancelOnPostExceptions()) table->CancelForDatabase();
    }
  }
  if (status != 0) DbError("Error in rollback (%d).", {status}, status);
}

bool TzvDatabase::TransactionActive() const { return HasStackEntry(GetCompany(), fClientID); }

void TzvDatabase::JoinTransactionsOf(TzvDatabase& owner) {
  if (fConnected)
    DbError("Cant set ClientId when connected in database \"%s\".", {fDatabaseName}, dberr::ClientId);
  if (!owner.fConnected) throw Exception("No connection to join the transactions of");
  if (HasClientId(fClientID) && fTransactionOwner == nullptr) FreeClientID(fClientID);
  fClientID = owner.fClientID;
  fTransactionOwner = &owner;
}

bool TzvDatabase::RecordLocked(TzvDatabaseTable& table, bool excludeSelf) {
  TzvLockInformation info{};
  return RecordLocked(table, info, excludeSelf);
}

bool TzvDatabase::RecordLocked(TzvDatabaseTable& table, TzvLockInformation& lockInformation,
                               bool excludeSelf) {
  int32_t position = table.ActiveRecordPosition();
  TTableClientID clientId = excludeSelf ? fClientID : GetNewClientID();
  Finally giveBack([&] {
    if (!excludeSelf) FreeClientID(clientId);
  });

  // The file is named the way the table itself opened it (folders in the file system's own
  // form); a name that does not fit the key buffer cannot name the file, so nothing is opened.
  std::string name = ToNativePath(table.FullFileName());
  if (name.size() >= kKeyBufferSize) return false;
  KeyBufferType key{};
  std::memcpy(key, name.data(), name.size());

  PositionBlock handle{};
  std::string owner = PervasiveOwner();
  uint16_t ownerLength = static_cast<uint16_t>(owner.size());
  int16_t status = ACallPervasive(rmop::Open, handle, owner.data(), ownerLength, key,
                                  OpenModeKeyNumber(omNORMAL), clientId);
  bool locked = false;
  if (status == rmstatus::FileInUse) {
    StatExtended(handle, clientId, kStatExLockInformation, &lockInformation, sizeof lockInformation);
    locked = true;
  } else if (status == rmstatus::Success) {
    std::vector<uint8_t> record(static_cast<size_t>(std::max(table.RecordSize(), 4)));
    std::memcpy(record.data(), &position, 4);
    uint16_t length = static_cast<uint16_t>(std::min<size_t>(record.size(), 0xFFFF));
    KeyBufferType scratch{};
    int16_t lockStatus = ACallPervasive(rmop::GetDirect + LockModeBias(lmM_NOWAIT_LOCK), handle,
                                        record.data(), length, scratch, 0, clientId);
    if (lockStatus == rmstatus::RecordInUse || lockStatus == rmstatus::FileInUse) {
      StatExtended(handle, clientId, kStatExLockInformation, &lockInformation,
                   sizeof lockInformation);
      locked = true;
    }
  } else {
    return false;
  }

  if (excludeSelf) {
    uint16_t length = 0;
    KeyBufferType scratch{};
    ACallPervasive(rmop::Close, handle, nullptr, length, scratch, -1, clientId);
  } else {
    uint16_t length = 0;
    KeyBufferType scratch{};
    PositionBlock none{};
    int16_t resetStatus = ACallPervasive(rmop::Reset, none, nullptr, length, scratch, 0, clientId);
    if (resetStatus != 0) DbError("Error stopping db-lock-engine (%d).", {resetStatus}, resetStatus);
  }
  return locked;
}

int16_t TzvDatabase::CallPervasive(uint16_t operation, void* positionBlock, void* dataBuffer,
                                   uint16_t& dataLength, void* keyBuffer, int16_t keyNumber) const {
  return ACallPervasive(operation, positionBlock, dataBuffer, dataLength, keyBuffer, keyNumber,
                        fClientID);
}

void TzvDatabase::AddDataset(TzvDatabaseTable* table) {
  if (table != nullptr) fDataSets.push_back(table);
}

void TzvDatabase::RemoveDataset(TzvDatabaseTable* table) {
  auto it = std::find(fDataSets.begin(), fDataSets.end(), table);
  if (it != fDataSets.end()) fDataSets.erase(it);
}

TzvDatabaseTable* TzvDatabase::GetDataSet(int index) const {
  if (index < 0 || index >= DataSetCount())
    throw Exception(Format("List index out of bounds (%d)", {index}));
  return fDataSets[static_cast<size_t>(index)];
}

void TzvDatabase::OpenDataSets() {
  if (fDestroying) return;
  for (TzvDatabaseTable* table : std::vector<TzvDatabaseTable*>(fDataSets)) table->OpenForDatabase();
}

void TzvDatabase::RefreshDataSets() {
  if (fDestroying) return;
  for (TzvDatabaseTable* table : std::vector<TzvDatabaseTable*>(fDataSets))
    table->RefreshForDatabase();
}

void TzvDatabase::CloseDataSets() {
  // A table's close may free tables it owns (and they leave fDataSets): each is looked for again
  // before it is closed.
  for (TzvDatabaseTable* table : std::vector<TzvDatabaseTable*>(fDataSets))
    if (std::find(fDataSets.begin(), fDataSets.end(), table) != fDataSets.end()) table->CloseForDatabase();
}

TzvDatabaseTable* TzvDatabase::TableExistsInDatabase(TzvTableClass tableClass) const {
  for (TzvDatabaseTable* table : fDataSets)
    if (InheritsFrom(table->TableClass(), tableClass)) return table;
  return nullptr;
}

TzvDatabaseTable* TzvDatabase::TableExistsInDatabase(std::string_view tableName) const {
  for (TzvDatabaseTable* table : fDataSets)
    if (StringMin(table->TableNameForDatabase(), tableName) == 0) return table;
  return nullptr;
}

std::unique_ptr<TzvDatabase> TzvDatabase::CloneDatabase(std::string_view newCompany) const {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  auto clone = std::make_unique<TzvDatabase>();
  clone->SetDatabaseName(fDatabaseName +
                         FloatToStr(std::uniform_real_distribution<double>(0.0, 1.0)(random)));
  clone->fIsDefault = fIsDefault;
  clone->fTableDefPath = fTableDefPath;
  clone->fDirectory = fDirectory;
  clone->fUserId = fUserId;
  clone->SetCompany(newCompany);
  clone->fCountryDependentCode = fCountryDependentCode;
  clone->SetConnected(true);
  return clone;
}

void TzvDatabase::AssignProperties(TzvDatabase& target) const {
  target.Close();
  target.SetTableDefPath(fTableDefPath);
  target.SetDirectory(fDirectory);
  target.SetCompany(GetCompany());
  target.SetUserId(fUserId);
  target.SetCountryDependentCode(fCountryDependentCode);
}

void TzvDatabase::SetDirectory(std::string_view value) {
  if (fConnected)
    DbError("Cant set directory when connected in database \"%s\".", {fDatabaseName}, dberr::DBDir);
  fDirectory = WithTrailingSeparator(value, true);
}

void TzvDatabase::SetEmptyDirectory(std::string_view value) {
  fEmptyDirectory = WithTrailingSeparator(value, true);
}

void TzvDatabase::SetTableDefPath(std::string_view value) {
  if (fConnected)
    DbError("Cant set tabledefpath when connected in database \"%s\".", {fDatabaseName},
            dberr::DBDef);
  if (!DirectoryExistsNoCase(value))
    DbRefusal(status_words::FolderMissing(value), dberr::DBDir, nullptr,
              Format("Directory \"%s\" not exists in database \"%s\".", {value, fDatabaseName}));
  fTableDefPath = WithTrailingSeparator(value, false);
}

void TzvDatabase::SetCompany(std::string_view value) {
  if (fConnected && !fCompany.empty())
    DbError("Cant set company when connected in database \"%s\".", {fDatabaseName}, dberr::DBComp);
  fCompany = value;
  LinkProcessTableFieldManager(fCompany, fUserId);
}

void TzvDatabase::SetCountryDependentCode(std::string_view value) {
  if (fConnected)
    DbError("Cant set \"CountryDependentCode\" when connected in database \"%s\".",
            {fDatabaseName}, dberr::DBComp);
  fCountryDependentCode = value;
}

void TzvDatabase::SetClientID(const TTableClientID& value) {
  if (HasClientId(fClientID) && fConnected)
    DbError("Cant set ClientId when connected in database \"%s\".", {fDatabaseName},
            dberr::ClientId);
  fClientID = value;
}

TTableFieldManager* TzvDatabase::GetThreadTableFieldManager() const {
  return fThreadTableFieldManager != nullptr ? fThreadTableFieldManager : ProcessTableFieldManager();
}

void TzvDatabase::SaveDefaultGridSetup(int32_t, const TSaveViewInfo&, uint8_t, int32_t, int32_t) {}

TSaveViewInfo TzvDatabase::LoadViewInfo(int32_t, std::string_view, uint8_t, int32_t, int32_t) {
  return TSaveViewInfo{};
}

void TzvDatabase::SaveViewInfo(int32_t, const TSaveViewInfo&, std::string_view, uint8_t, int32_t,
                               int32_t, bool) {}

bool TzvDatabase::HasViewInfo(int32_t, std::string_view, uint8_t, int32_t, int32_t) {
  return false;
}

void TzvDatabase::DeleteViewInfo(int32_t, std::string_view, uint8_t, int32_t, int32_t) {}

}  // namespace zv
