// The company-wide transaction lock of logged-on databases and the logon that installs it.
#include <cstring>

#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/format.h"
#include "foundation/text_helpers.h"
#include "tables/ge/control_tables.h"
#include "vocabulary/setting_keys.h"

namespace zv {

TTransactionLockShower TransactionLockShower;

namespace {

constexpr int32_t kStatusRecordInUse = 84;
// Setting 24949: when not 0 the company runs without the company-wide lock.
constexpr int32_t kDoNotUseSemaphore = 24949;

// Folders compare without their trailing separator: the connection stores them with one.
std::string WithoutTrailingSeparator(std::string_view path) {
  while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.remove_suffix(1);
  return std::string(path);
}

bool SameFolder(std::string_view a, std::string_view b) {
  return StringMin(WithoutTrailingSeparator(a), WithoutTrailingSeparator(b)) == 0;
}

}  // namespace

void TzvDefaultDatabase::LogOn(
    const std::string& tableDefPath, const std::string& directory, const std::string& user,
    const std::string& company, const std::string& countryDependentCode,
    const std::string& userLanguage,
    std::function<void(TDataSet*, const std::vector<std::string>&)> showValidateErrorEvent) {
  bool same = Connected() && SameFolder(TableDefPath(), tableDefPath) &&
              SameFolder(Directory(), directory) && StringMin(UserId(), user) == 0 &&
              StringMin(GetCompany(), company) == 0 &&
              StringMin(CountryDependentCode(), countryDependentCode) == 0;
  if (!same) {
    SetConnected(false);
    SetTableDefPath(tableDefPath);
    SetDirectory(directory);
    SetUserId(user);
    SetCompany(company);
    SetCountryDependentCode(countryDependentCode);
    SetConnected(true);
    OpenDataSets();
    ClearStoreValue();
    if (!GetCompany().empty() && GetGeCtrlNumber(kDoNotUseSemaphore) == 0) {
      OnStartTransaction = [this](TzvDatabase&) { myOnStartTransaction(); };
      OnOnStartError = [this](TzvDatabase&) { myOnStartError(); };
      OnRollbackTransaction = [this](TzvDatabase&) { myOnRollbackTransaction(); };
      OnCommitTransaction = [this](TzvDatabase&) { myOnCommitTransaction(); };
    } else {
      OnStartTransaction = nullptr;
      OnOnStartError = nullptr;
      OnRollbackTransaction = nullptr;
      OnCommitTransaction = nullptr;
    }
  }
  SetUserLanguage(userLanguage);
  fLocalCurrency.clear();
  OnShowValidateErrorEvent = std::move(showValidateErrorEvent);
}

void TzvDefaultDatabase::myOnStartTransaction() {
  if (fStransactionBookmark != 0) throw Exception("Wrong call to myOnStartTransaction Start");
  _TTableGeControlNumbers* t = GetGeControlNumbersTable();
  const std::string key = GetControlNumberKey(1);
  t->SetIndexNumber(1);
  if (!t->Findkey({key})) {
    t->Insert();
    t->Obj().Key->SetAsString(key);
    t->Post();
  }
  if (!TransactionLockShower) {
    fStransactionBookmark = t->Lock(lmM_WAIT_LOCK).RecPtr;
    return;
  }
  for (;;) {
    try {
      fStransactionBookmark = t->Lock(lmM_NOWAIT_LOCK).RecPtr;
      TransactionLockShower(nullptr, std::string());
      return;
    } catch (const EzvDatabaseError& e) {
      if (e.ErrorNumber != kStatusRecordInUse) {
        TransactionLockShower(nullptr, std::string());
        throw;
      }
      TzvLockInformation info = t->LockInformation();
      std::string name(info.DisplayName, strnlen(info.DisplayName, sizeof info.DisplayName));
      int number = info.ClientID.ClientIdentifier;
      TransactionLockShower(this, Format("Blocking user is %s/%d locking records for %d seconds",
                                         {name, number, static_cast<int>(info.TimeInTransaction / 1000)}));
    } catch (...) {
      TransactionLockShower(nullptr, std::string());
      throw;
    }
  }
}

void TzvDefaultDatabase::ReleaseTransactionLock(const char* wrongCall) {
  if (fStransactionBookmark == 0) throw Exception(wrongCall);
  int32_t bookmark = fStransactionBookmark;
  fStransactionBookmark = 0;
  GetGeControlNumbersTable()->UnLock(bookmark);
}

void TzvDefaultDatabase::myOnStartError() { ReleaseTransactionLock("Wrong call to myOnStartError"); }

void TzvDefaultDatabase::myOnRollbackTransaction() {
  ReleaseTransactionLock("Wrong call to myOnRollbackTransaction Rollback");
}

void TzvDefaultDatabase::myOnCommitTransaction() {
  ReleaseTransactionLock("Wrong call to myOnCommitTransaction Commit");
}

}  // namespace zv
