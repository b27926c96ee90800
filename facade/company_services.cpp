// The open company's own record and any company's record.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "lookups/company_lookups.h"
#include "tables/ge/company_record.h"

namespace zv {

std::string TzvDefaultDatabase::GetCompanyName() const {
  // The record is read through the shared table object, which a const connection still owns.
  return const_cast<TzvDefaultDatabase*>(this)->CurrentGeCompanyObject().Name->AsString();
}

GeCompanyObject& TzvDefaultDatabase::CurrentGeCompanyObject() {
  _TTableGeComp* t = GetGeCompTable();
  // Read constantly: no seek while the file is unchanged and the object already stands on the
  // open company's row.
  if (!t->NeedRefresh() && StringMin(t->Obj().CompanyId->AsString(), GetCompany()) == 0)
    return t->Obj();
  GeCompanyExists(*this, GetCompany(), true);
  return t->Obj();
}

bool TzvDefaultDatabase::CompanyRecord(const std::string& number, GeCompanyRec& record) {
  std::memset(record.Bytes, 0, sizeof record.Bytes);
  if (!CompanyExists(*this, number, false)) return false;
  std::unique_ptr<TzvDefaultDatabase> other = Factory(number, true);
  if (!GeCompanyExists(*other, number, false)) return false;
  _TTableGeComp* t = other->GetGeCompTable();
  std::vector<uint8_t> buffer(static_cast<size_t>(std::max(t->RecFixedSize(), 1)));
  t->GetCurrentRecord(buffer.data());
  std::memcpy(record.Bytes, buffer.data(), std::min(buffer.size(), sizeof record.Bytes));
  return true;
}

}  // namespace zv
