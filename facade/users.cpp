// The logged-on user's row, the administrator's rights and the open company's name, read by
// field names from the shared objects of the users register and the company record.
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "facade/settings_rows.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "platform/name_compare.h"

namespace zv {

using settings_rows::FieldOf;

namespace {

bool IsAdministratorId(std::string_view id) { return SameNameNoCase(id, "admin"); }

}  // namespace

void TzvDefaultDatabase::GetUser(std::string_view userId) {
  std::string wanted(userId.empty() ? std::string_view(UserId()) : userId);
  TzvTable* t = &SharedTable(IDTABLEUSERS);
  if (!t->NeedRefresh() && StringMin(FieldOf(*t, "UserId").AsString(), wanted) == 0) return;
  t->SetIndexNumber(1);
  t->Findkey({wanted});
}

bool TzvDefaultDatabase::UserHasASPServiceRights(std::string_view user) {
  std::string wanted(user.empty() ? std::string_view(UserId()) : user);
  TzvTable* t = &SharedTable(IDTABLEUSERS);
  t->SetIndexNumber(1);
  bool rights = t->Findkey({wanted}) ? FieldOf(*t, "HasASPServiceRights").AsBoolean()
                                     : IsAdministratorId(wanted);
  // Users stands on the logged-on user by convention; put it back there.
  if (StringMin(wanted, UserId()) != 0) t->Findkey({UserId()});
  return rights;
}

bool TzvDefaultDatabase::UserHasAdminRights() {
  GetUser({});
  TzvTable& u = SharedTable(IDTABLEUSERS);
  if (IsAdministratorId(FieldOf(u, "UserId").AsString())) return true;
  if (FieldOf(u, "HasAdminRights").AsBoolean()) return true;
  return UserHasASPServiceRights({});
}

TzvTable& TzvDefaultDatabase::CurrentCompanyTable() {
  TzvTable& t = SharedTable(IDTABLEGECOMPANY);
  const std::string company = GetCompany();
  // Read constantly: no seek while the file is unchanged and the object already stands on the
  // open company's row. Without a company there is no row to look for.
  if ((t.NeedRefresh() || StringMin(FieldOf(t, "CompanyId").AsString(), company) != 0) &&
      !company.empty()) {
    t.SetIndexNumber(1);
    if (!t.Findkey({company}))
      throw Exception(notexistsText(zvFormatString("Fyrirtæki", {}, 3019345), company));
  }
  return t;
}

std::string TzvDefaultDatabase::GetCompanyName() const {
  // The record is read through the shared table object, which a const connection still owns.
  return FieldOf(const_cast<TzvDefaultDatabase*>(this)->CurrentCompanyTable(), "Name").AsString();
}

}  // namespace zv
