#include "lookups/company_lookups.h"

#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/user_texts.h"
#include "tables/ge/company_record.h"
#include "engine/zv_field.h"
#include "tables/system/company.h"
#include "tables/system/users.h"

namespace zv {

namespace {

bool Seek(TzvTable& table, const std::string& key, bool raiseIfMissing, const char* caption = "Fyrirtæki",
          int captionNumber = 3019345) {
  if (key.empty()) return false;
  table.SetIndexNumber(1);
  if (table.Findkey({key})) return true;
  if (raiseIfMissing) throw Exception(notexistsText(zvFormatString(caption, {}, captionNumber), key));
  return false;
}

}  // namespace

bool CompanyExists(TzvDefaultDatabase& db, const std::string& companyId, bool raiseIfMissing) {
  return Seek(*db.GetCompanyTable(), companyId, raiseIfMissing);
}

bool UserExists(TzvDefaultDatabase& db, const std::string& userId, bool raiseIfMissing) {
  return Seek(*db.GetUsersTable(), userId, raiseIfMissing, "Notandi", 3030137);
}

bool MembershipCompanyExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfMissing) {
  return Seek(*db.GetMembershipCompanyTable(), number, raiseIfMissing, "Aðildarfélag", 3022701);
}

int32_t MembershipLaborUnionNumberExists(TzvDefaultDatabase& db, const std::string& laborUnionNumber) {
  // Member companies without a labour union number do not share one.
  if (laborUnionNumber.find_first_not_of(' ') == std::string::npos) return 0;
  _TTableMembershipCompany* t = db.GetMembershipCompanyTable();
  t->SetIndexNumber(4);
  return t->Findkey({laborUnionNumber}) ? t->Obj().RecordId->AsInteger() : 0;
}

bool CompanyGroupLineExists(TzvDefaultDatabase& db, int32_t headId, int32_t itemType,
                            const std::string& itemId) {
  _TTableCompanyGroupLine* t = db.GetCompanyGroupLineTable();
  t->SetIndexNumber(1);
  return t->Findkey({headId, itemType, itemId});
}

bool CompanyGroupLinkExists(TzvDefaultDatabase& db, const std::string& companyGroupId,
                            const std::string& itemId) {
  _TTableCompanyGroupLink* t = db.GetCompanyGroupLinkTable();
  t->SetIndexNumber(1);
  return t->Findkey({companyGroupId, itemId});
}

std::string CompanyName(TzvDefaultDatabase& db, const std::string& companyId) {
  return CompanyExists(db, companyId, false) ? db.GetCompanyTable()->Obj().Name->AsString()
                                             : std::string();
}

std::string CompanyGroupHeadDescription(TzvDefaultDatabase& db, const std::string& companyGroupId) {
  return Seek(*db.GetCompanyGroupHeadTable(), companyGroupId, false)
             ? db.GetCompanyGroupHeadTable()->Obj().Description->AsString()
             : std::string();
}

std::string UserName(TzvDefaultDatabase& db, const std::string& userId) {
  return UserExists(db, userId, false) ? db.GetUsersTable()->Obj().Name->AsString() : std::string();
}

bool GeCompanyExists(TzvDefaultDatabase& db, const std::string& companyId, bool raiseIfMissing) {
  return Seek(*db.GetGeCompTable(), companyId, raiseIfMissing);
}

}  // namespace zv
