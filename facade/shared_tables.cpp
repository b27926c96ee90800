// Shared table objects: the accessors, the per-class map of ReturnTable, fresh instances and
// record counts.
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "tables/ge/company_record.h"
#include "tables/ge/control_tables.h"
#include "tables/system/company.h"
#include "tables/system/control_values.h"
#include "tables/system/users.h"

namespace zv {

namespace {

// A new object of a registered class, attached to the database (not opened).
std::unique_ptr<TzvTable> MakeTable(TzvTableClass tableClass, TzvDatabase& database) {
  if (tableClass == nullptr || tableClass->Create == nullptr)
    throw Exception("Table class " +
                    (tableClass ? std::string(tableClass->ClassName) : std::string("(none)")) +
                    " cannot be created");
  std::unique_ptr<TzvTable> table = tableClass->Create();
  table->SetDatabase(&database);
  return table;
}

}  // namespace

template <class T>
T* TzvDefaultDatabase::PrepareTableClass(std::unique_ptr<TzvTable>& slot) {
  // The object goes into its slot before it is opened, so that a failed open leaves it there
  // for the next call to open again.
  if (!slot) slot = std::make_unique<T>(this);
  if (!slot->Active()) slot->Open();
  return static_cast<T*>(slot.get());
}

_TTableCompany* TzvDefaultDatabase::GetCompanyTable() {
  return PrepareTableClass<_TTableCompany>(fCompanyTable);
}
_TTableCompanyGroupHead* TzvDefaultDatabase::GetCompanyGroupHeadTable() {
  return PrepareTableClass<_TTableCompanyGroupHead>(fCompanyGroupHeadTable);
}
_TTableCompanyGroupLine* TzvDefaultDatabase::GetCompanyGroupLineTable() {
  return PrepareTableClass<_TTableCompanyGroupLine>(fCompanyGroupLineTable);
}
_TTableCompanyGroupLink* TzvDefaultDatabase::GetCompanyGroupLinkTable() {
  return PrepareTableClass<_TTableCompanyGroupLink>(fCompanyGroupLinkTable);
}
_TTableMembershipCompany* TzvDefaultDatabase::GetMembershipCompanyTable() {
  return PrepareTableClass<_TTableMembershipCompany>(fMembershipCompanyTable);
}
_TTableControlValues* TzvDefaultDatabase::GetControlValuesTable() {
  return PrepareTableClass<_TTableControlValues>(fControlValuesTable);
}
_TTableGeComp* TzvDefaultDatabase::GetGeCompTable() {
  return PrepareTableClass<_TTableGeComp>(fGeCompTable);
}
_TTableGeControlNumbers* TzvDefaultDatabase::GetGeControlNumbersTable() {
  return PrepareTableClass<_TTableGeControlNumbers>(fGeControlNumbersTable);
}
_TTableGeControlStrings* TzvDefaultDatabase::GetGeControlStringsTable() {
  return PrepareTableClass<_TTableGeControlStrings>(fGeControlStringsTable);
}
_TTableGeNumbers* TzvDefaultDatabase::GetGeNumbersTable() {
  return PrepareTableClass<_TTableGeNumbers>(fGeNumbersTable);
}
_TTableGeUsersControlValues* TzvDefaultDatabase::GetGeUsersControlValuesTable() {
  return PrepareTableClass<_TTableGeUsersControlValues>(fGeUsersControlValuesTable);
}

_TTableUsers* TzvDefaultDatabase::GetUsersTable() {
  return PrepareTableClass<_TTableUsers>(fUsersTable);
}

_TTableLoggedIn* TzvDefaultDatabase::getLoggedInTable() {
  return PrepareTableClass<_TTableLoggedIn>(fLoggedInTable);
}

TzvTable* TzvDefaultDatabase::ReturnTable(TzvTableClass tableClass) {
  std::unique_ptr<TzvTable>& slot = fTablesClassMap[tableClass];
  if (!slot) {
    try {
      slot = MakeTable(tableClass, *this);
    } catch (...) {
      fTablesClassMap.erase(tableClass);
      throw;
    }
  }
  if (!slot->Active()) slot->Open();
  return slot.get();
}

TzvTable* TzvDefaultDatabase::ReturnInstance(TzvTableClass tableClass) {
  std::unique_ptr<TzvTable> table = MakeTable(tableClass, *this);
  table->Open();
  fInstances.push_back(std::move(table));
  return fInstances.back().get();
}

int TzvDefaultDatabase::RecordCount(TzvTableClass tableClass) {
  std::unique_ptr<TzvTable> table = MakeTable(tableClass, *this);
  table->Open();
  return table->RecordCount();
}

int TzvDefaultDatabase::RecordCount(TzvTableClass tableClass, int indexNumber,
                                    const std::vector<Variant>& rangeFrom,
                                    const std::vector<Variant>& rangeTo) {
  std::unique_ptr<TzvTable> table = MakeTable(tableClass, *this);
  table->SetIndexNumber(indexNumber);
  table->Open();
  table->SetRange(rangeFrom, rangeTo);
  return table->RecordCount();
}

}  // namespace zv
