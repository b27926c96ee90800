// The logon: connection, caches, and whether transactions take the company-wide lock.
#include <cstring>

#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "facade/database_cache.h"
#include "facade/default_database.h"
#include "facade/facade_ports.h"
#include "foundation/format.h"
#include "foundation/text_helpers.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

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
    fDatabaseCache->ClearCRMCache();
    SetTransactionLockHooks();
  }
  SetUserLanguage(userLanguage);
  fLocalCurrency.clear();
  fLastCurrencyDecimalsKnown = false;
  OnShowValidateErrorEvent = std::move(showValidateErrorEvent);
  // Storing a table's defaults for everyone is the administrator's; a later logon as another
  // user on the same database must not keep it.
  if (UserIsAdmin())
    OnDefaultRecord = [this](TzvTable* table, int32_t action, int32_t& result) {
      gFacadeAdminDefaultRecord(*this, table, action, result);
    };
  else
    OnDefaultRecord = nullptr;
}

}  // namespace zv
