// The logged-on user's row and the administrator's rights.
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "platform/name_compare.h"
#include "tables/system/users.h"

namespace zv {

namespace {

bool IsAdministratorId(std::string_view id) { return SameNameNoCase(id, "admin"); }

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

}  // namespace zv
