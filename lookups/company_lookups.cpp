#include "lookups/company_lookups.h"

#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/user_texts.h"
#include "tables/ge/company_record.h"
#include "tables/system/company.h"

namespace zv {

namespace {

bool Seek(TzvTable& table, const std::string& companyId, bool raiseIfMissing) {
  if (companyId.empty()) return false;
  table.SetIndexNumber(1);
  if (table.Findkey({companyId})) return true;
  if (raiseIfMissing)
    throw Exception(notexistsText(zvFormatString("Fyrirtæki", {}, 3019345), companyId));
  return false;
}

}  // namespace

bool CompanyExists(TzvDefaultDatabase& db, const std::string& companyId, bool raiseIfMissing) {
  return Seek(*db.GetCompanyTable(), companyId, raiseIfMissing);
}

bool GeCompanyExists(TzvDefaultDatabase& db, const std::string& companyId, bool raiseIfMissing) {
  return Seek(*db.GetGeCompTable(), companyId, raiseIfMissing);
}

}  // namespace zv
