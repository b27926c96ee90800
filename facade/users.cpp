// The logged-on user's row, the administrator's rights and the open company's name, read from
// the shared objects of the users register and the company record.
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/facade_ports.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "platform/name_compare.h"

namespace zv {

namespace {

bool IsAdministratorId(std::string_view id) { return SameNameNoCase(id, "admin"); }

}  // namespace

void TzvDefaultDatabase::GetUser(std::string_view userId) {
  std::string wanted(userId.empty() ? std::string_view(UserId()) : userId);
  const TCoreUserRows r = gCoreUserRows(*this);
  if (!r.Table->NeedRefresh() && StringMin(r.UserId->AsString(), wanted) == 0) return;
  r.Table->SetIndexNumber(r.ByUserId);
  r.Table->Findkey({wanted});
}

bool TzvDefaultDatabase::UserHasASPServiceRights(std::string_view user) {
  std::string wanted(user.empty() ? std::string_view(UserId()) : user);
  const TCoreUserRows r = gCoreUserRows(*this);
  r.Table->SetIndexNumber(r.ByUserId);
  bool rights = r.Table->Findkey({wanted}) ? r.HasASPServiceRights->AsBoolean() : IsAdministratorId(wanted);
  // Users stands on the logged-on user by convention; put it back there.
  if (StringMin(wanted, UserId()) != 0) r.Table->Findkey({UserId()});
  return rights;
}

bool TzvDefaultDatabase::UserHasAdminRights() {
  GetUser({});
  const TCoreUserRows r = gCoreUserRows(*this);
  if (IsAdministratorId(r.UserId->AsString())) return true;
  if (r.HasAdminRights->AsBoolean()) return true;
  return UserHasASPServiceRights({});
}

TzvTable& TzvDefaultDatabase::CurrentCompanyTable() {
  const TCoreCompanyRows r = gCoreCompanyRows(*this);
  const std::string company = GetCompany();
  // Read constantly: no seek while the file is unchanged and the object already stands on the
  // open company's row. Without a company there is no row to look for.
  if ((r.Table->NeedRefresh() || StringMin(r.CompanyId->AsString(), company) != 0) && !company.empty()) {
    r.Table->SetIndexNumber(r.ByCompanyId);
    if (!r.Table->Findkey({company}))
      throw Exception(notexistsText(zvFormatString("Fyrirtæki", {}, 3019345), company));
  }
  return *r.Table;
}

std::string TzvDefaultDatabase::GetCompanyName() const {
  // The record is read through the shared table object, which a const connection still owns.
  auto& db = *const_cast<TzvDefaultDatabase*>(this);
  db.CurrentCompanyTable();
  return gCoreCompanyRows(db).Name->AsString();
}

}  // namespace zv
