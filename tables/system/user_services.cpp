// Logins of users: whether one is recorded, and this connection's own login row, kept locked while
// the connection holds it so that others see the login as open.
#include "tables/system/user_services.h"

#include <cstdlib>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "facade/settings_rows.h"
#include "foundation/date_time.h"
#include "foundation/machine_identity.h"
#include "tables/system/system_shared_tables.h"
#include "tables/system/users.h"

namespace zv {

namespace {

std::string TrimBlanks(std::string_view text) {
  size_t b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return std::string(text.substr(b, text.find_last_not_of(' ') - b + 1));
}

}  // namespace

bool UserLoggedInExists(TzvDefaultDatabase& db, int32_t recordType, const std::string& userId,
                        const std::string& system) {
  _TTableLoggedIn* t = getLoggedInTable(db);
  t->SetIndexNumber(2);
  return t->Findkey({recordType, userId, system});
}

bool SetUserLoggedIn(TzvDefaultDatabase& db, int32_t recordType, const std::string& userId,
                     const std::string& system) {
  _TTableLoggedIn* t = getLoggedInTable(db);
  if (UserLoggedInExists(db, recordType, userId, system))
    t->Edit();
  else
    t->Insert();
  LoggedInObject& o = t->Obj();
  o.UserId->SetAsString(userId);
  o.RecordType->SetAsInteger(recordType);
  o.System->SetAsString(system);
  o.CompanyId->SetAsString(
      settings_rows::FieldOf(db.CurrentCompanyTable(), "CompanyId").AsString());
  o.MACAddress->SetAsString(GetMACAddressString());
  o.LoggedInTime->SetAsFloat(LocalNow());
  o.ComputerName->SetAsString(GetComputerName());
  o.TerminalName->SetAsString(GetTerminalName());
  const bool remote = RunningInRDC();
  o.RDCClient->SetAsBoolean(remote);
  if (remote) {
    const char* session = std::getenv("SESSIONNAME");
    o.SessionName->SetAsString(TrimBlanks(session ? session : ""));
  }
  t->Post();
  // The row stays locked while this connection holds it, so others see the login as open.
  db.SetUserLoggedInBookmark(t->Lock(lmS_WAIT_LOCK).RecPtr);
  return true;
}

}  // namespace zv
