// The open company's own record and any company's record.
#include "tables/ge/company_services.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "lookups/company_lookups.h"
#include "tables/ge/company_record.h"
#include "tables/ge/ge_shared_tables.h"

namespace zv {

GeCompanyObject& CurrentGeCompanyObject(TzvDefaultDatabase& db) {
  _TTableGeComp* t = GetGeCompTable(db);
  // Read constantly: no seek while the file is unchanged and the object already stands on the
  // open company's row.
  if (!t->NeedRefresh() && StringMin(t->Obj().CompanyId->AsString(), db.GetCompany()) == 0)
    return t->Obj();
  GeCompanyExists(db, db.GetCompany(), true);
  return t->Obj();
}

bool CompanyRecord(TzvDefaultDatabase& db, const std::string& number, GeCompanyRec& record) {
  std::memset(record.Bytes, 0, sizeof record.Bytes);
  if (!CompanyExists(db, number, false)) return false;
  std::unique_ptr<TzvDefaultDatabase> other = db.Factory(number, true);
  if (!GeCompanyExists(*other, number, false)) return false;
  _TTableGeComp* t = GetGeCompTable(*other);
  std::vector<uint8_t> buffer(static_cast<size_t>(std::max(t->RecFixedSize(), 1)));
  t->GetCurrentRecord(buffer.data());
  std::memcpy(record.Bytes, buffer.data(), std::min(buffer.size(), sizeof record.Bytes));
  return true;
}

}  // namespace zv
