// Installation-wide settings: the SYSTEM folder's control values, keyed by the setting's string
// key and, as the restrictions ask, the terminal, the user and the company.
#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "facade/settings_rows.h"
#include "foundation/machine_identity.h"
#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "vocabulary/setting_keys.h"

namespace zv {

using settings_rows::FieldOf;
using settings_rows::FindRow;
using settings_rows::WriteRow;

namespace {

constexpr int32_t kStatusFileNotOpen = 3;

template <class SetValue>
void WriteSystemRow(TzvTable& t, const std::vector<Variant>& key, const std::string& comment,
                    SetValue setValue) {
  WriteRow(
      t, key,
      [&] {
        FieldOf(t, "Key").SetAsString(key[0].ToString());
        FieldOf(t, "UserId").SetAsString(key[1].ToString());
        FieldOf(t, "ComputerName").SetAsString(key[2].ToString());
        FieldOf(t, "CompanyId").SetAsString(key[3].ToString());
      },
      [&] {
        if (!comment.empty()) FieldOf(t, "Comment").SetAsString(comment);
        setValue(t);
      });
}

}  // namespace

std::vector<Variant> TzvDefaultDatabase::SystemRowKey(const std::string& key) {
  std::string machine = fUseMachineRestriction ? GetTerminalName() : std::string();
  std::string user = fUseUserIDRestriction ? GetWindowsUserName() : std::string();
  if (fUseZvUserIDRestriction) user = UserId();
  std::string company = fUseCompanyRestriction ? GetCompany() : std::string();
  return {key, user, machine, company};
}

template <class F>
auto TzvDefaultDatabase::OnControlValues(F&& operation) -> decltype(operation()) {
  try {
    return operation();
  } catch (const EzvDatabaseError& e) {
    // A file the record manager no longer has open is opened afresh on the next call.
    if (e.ErrorNumber == kStatusFileNotOpen) {
      auto shared = fSharedTables.find(GetzvTableClassFromId(IDTABLECONTROLVALUES));
      if (shared != fSharedTables.end()) shared->second->Close();
    }
    throw;
  }
}

std::string TzvDefaultDatabase::GetSystemCtrlString(int32_t index) {
  return OnControlValues([&] {
    TzvTable* t = &SharedTable(IDTABLECONTROLVALUES);
    if (FindRow(*t, SystemRowKey(GetControlStringKey(index))))
      return FieldOf(*t, "StringValue").AsString();
    return GetControlStringText(index);
  });
}

void TzvDefaultDatabase::SetSystemCtrlString(int32_t index, const std::string& value) {
  OnControlValues([&] {
    WriteSystemRow(SharedTable(IDTABLECONTROLVALUES), SystemRowKey(GetControlStringKey(index)), {},
                   [&](TzvTable& row) { FieldOf(row, "StringValue").SetAsString(value); });
  });
}

int32_t TzvDefaultDatabase::GetSystemCtrlIntNumber(int32_t index) {
  return OnControlValues([&] {
    TzvTable* t = &SharedTable(IDTABLECONTROLVALUES);
    return FindRow(*t, SystemRowKey(GetControlStringKey(index)))
               ? FieldOf(*t, "IntValue").AsInteger()
               : 0;
  });
}

void TzvDefaultDatabase::SetSystemCtrlIntNumber(int32_t index, int32_t value) {
  OnControlValues([&] {
    WriteSystemRow(SharedTable(IDTABLECONTROLVALUES), SystemRowKey(GetControlStringKey(index)), {},
                   [&](TzvTable& row) { FieldOf(row, "IntValue").SetAsInteger(value); });
  });
}

bool TzvDefaultDatabase::GetSystemCtrlBool(int32_t index) {
  return OnControlValues([&] {
    TzvTable* t = &SharedTable(IDTABLECONTROLVALUES);
    return FindRow(*t, SystemRowKey(GetControlStringKey(index))) &&
           FieldOf(*t, "BoolValue").AsBoolean();
  });
}

void TzvDefaultDatabase::SetSystemCtrlBool(int32_t index, bool value) {
  OnControlValues([&] {
    WriteSystemRow(SharedTable(IDTABLECONTROLVALUES), SystemRowKey(GetControlStringKey(index)), {},
                   [&](TzvTable& row) { FieldOf(row, "BoolValue").SetAsBoolean(value); });
  });
}

double TzvDefaultDatabase::GetSystemCtrlFloatNumber(int32_t index) {
  return OnControlValues([&] {
    TzvTable* t = &SharedTable(IDTABLECONTROLVALUES);
    return FindRow(*t, SystemRowKey(GetControlStringKey(index)))
               ? FieldOf(*t, "FloatValue").AsFloat()
               : 0.0;
  });
}

void TzvDefaultDatabase::SetSystemCtrlFloatNumber(int32_t index, double value) {
  OnControlValues([&] {
    WriteSystemRow(SharedTable(IDTABLECONTROLVALUES), SystemRowKey(GetControlStringKey(index)), {},
                   [&](TzvTable& row) { FieldOf(row, "FloatValue").SetAsFloat(value); });
  });
}

bool TzvDefaultDatabase::SystemControlValuesExists(const std::string& key,
                                                   const std::string& userId,
                                                   const std::string& computerName,
                                                   const std::string& companyId) {
  return OnControlValues([&] {
    return FindRow(SharedTable(IDTABLECONTROLVALUES), {key, userId, computerName, companyId});
  });
}

void TzvDefaultDatabase::SystemControlValuesSet(const std::string& key, const std::string& userId,
                                                const std::string& computerName,
                                                const std::string& companyId, int32_t value,
                                                const std::string& comment) {
  OnControlValues([&] {
    WriteSystemRow(SharedTable(IDTABLECONTROLVALUES), {key, userId, computerName, companyId},
                   comment, [&](TzvTable& row) { FieldOf(row, "IntValue").SetAsInteger(value); });
  });
}

void TzvDefaultDatabase::SystemControlValuesSet(const std::string& key, const std::string& userId,
                                                const std::string& computerName,
                                                const std::string& companyId,
                                                const std::string& value,
                                                const std::string& comment) {
  OnControlValues([&] {
    WriteSystemRow(SharedTable(IDTABLECONTROLVALUES), {key, userId, computerName, companyId},
                   comment, [&](TzvTable& row) { FieldOf(row, "StringValue").SetAsString(value); });
  });
}

void TzvDefaultDatabase::SystemControlValuesSet(const std::string& key, const std::string& userId,
                                                const std::string& computerName,
                                                const std::string& companyId, bool value,
                                                const std::string& comment) {
  OnControlValues([&] {
    WriteSystemRow(SharedTable(IDTABLECONTROLVALUES), {key, userId, computerName, companyId},
                   comment, [&](TzvTable& row) { FieldOf(row, "BoolValue").SetAsBoolean(value); });
  });
}

void TzvDefaultDatabase::SystemControlValuesSet(const std::string& key, const std::string& userId,
                                                const std::string& computerName,
                                                const std::string& companyId, double value,
                                                const std::string& comment) {
  OnControlValues([&] {
    WriteSystemRow(SharedTable(IDTABLECONTROLVALUES), {key, userId, computerName, companyId},
                   comment, [&](TzvTable& row) { FieldOf(row, "FloatValue").SetAsFloat(value); });
  });
}

}  // namespace zv
