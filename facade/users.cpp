// The logged-on user's row and the administrator's rights.
#include <cstdlib>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/machine_identity.h"
#include "foundation/text_helpers.h"
#include "platform/name_compare.h"
#include "tables/ge/company_record.h"
#include "tables/system/users.h"

namespace zv {

namespace {

bool IsAdministratorId(std::string_view id) { return SameNameNoCase(id, "admin"); }

std::string TrimBlanks(std::string_view text) {
  size_t b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return std::string(text.substr(b, text.find_last_not_of(' ') - b + 1));
}

}  // namespace

void TzvDefaultDatabase::GetUser(std::string_view userId) {
  std::string wanted(userId.empty() ? std::string_view(UserId()) : userId);
  _TTableUsers* t = GetUsersTable();
  if (!t->NeedRefresh() && StringMin(t->Obj().UserId->AsString(), wanted) == 0) return;
  t->SetIndexNumber(1);
  t->Findkey({wanted});
}

bool TzvDefaultDatabase::UserHasASPServiceRights(std::string_view user) {
  std::string wanted(user.empty() ? std::string_view(UserId()) : user);
  _TTableUsers* t = GetUsersTable();
  t->SetIndexNumber(1);
  bool rights = t->Findkey({wanted}) ? t->Obj().HasASPServiceRights->AsBoolean()
                                     : IsAdministratorId(wanted);
  // Users stands on the logged-on user by convention; put it back there.
  if (StringMin(wanted, UserId()) != 0) t->Findkey({UserId()});
  return rights;
}

bool TzvDefaultDatabase::UserHasAdminRights() {
  GetUser({});
  UserObject& u = GetUsersTable()->Obj();
  if (IsAdministratorId(u.UserId->AsString())) return true;
  if (u.HasAdminRights->AsBoolean()) return true;
  return UserHasASPServiceRights({});
}

bool TzvDefaultDatabase::UserLoggedInExists(int32_t recordType, const std::string& userId,
                                            const std::string& system) {
  _TTableLoggedIn* t = getLoggedInTable();
  t->SetIndexNumber(2);
  return t->Findkey({recordType, userId, system});
}

bool TzvDefaultDatabase::SetUserLoggedIn(int32_t recordType, const std::string& userId,
                                         const std::string& system) {
  _TTableLoggedIn* t = getLoggedInTable();
  if (UserLoggedInExists(recordType, userId, system))
    t->Edit();
  else
    t->Insert();
  LoggedInObject& o = t->Obj();
  o.UserId->SetAsString(userId);
  o.RecordType->SetAsInteger(recordType);
  o.System->SetAsString(system);
  o.CompanyId->SetAsString(CurrentGeCompanyObject().CompanyId->AsString());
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
  fUserLoggedInBookmark = t->Lock(lmS_WAIT_LOCK).RecPtr;
  return true;
}

}  // namespace zv
