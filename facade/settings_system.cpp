// Installation-wide settings: the SYSTEM folder's control values, keyed by the setting's string
// key and, as the restrictions ask, the terminal, the user and the company.
#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "facade/settings_rows.h"
#include "foundation/machine_identity.h"
#include "tables/system/control_values.h"
#include "vocabulary/setting_keys.h"

namespace zv {

using settings_rows::FindRow;
using settings_rows::WriteRow;

namespace {

constexpr int32_t kStatusFileNotOpen = 3;

template <class SetValue>
void WriteSystemRow(_TTableControlValues& t, const std::vector<Variant>& key,
                    const std::string& comment, SetValue setValue) {
  WriteRow(
      t, key,
      [&] {
        ControlValuesObject& o = t.Obj();
        o.Key->SetAsString(key[0].ToString());
        o.UserId->SetAsString(key[1].ToString());
        o.ComputerName->SetAsString(key[2].ToString());
        o.CompanyId->SetAsString(key[3].ToString());
      },
      [&] {
        if (!comment.empty()) t.Obj().Comment->SetAsString(comment);
        setValue(t.Obj());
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
    if (e.ErrorNumber == kStatusFileNotOpen && fControlValuesTable) fControlValuesTable->Close();
    throw;
  }
}

std::string TzvDefaultDatabase::GetSystemCtrlString(int32_t index) {
  return OnControlValues([&] {
    _TTableControlValues* t = GetControlValuesTable();
    if (FindRow(*t, SystemRowKey(GetControlStringKey(index)))) return t->Obj().StringValue->AsString();
    return GetControlStringText(index);
  });
}

void TzvDefaultDatabase::SetSystemCtrlString(int32_t index, const std::string& value) {
  OnControlValues([&] {
    WriteSystemRow(*GetControlValuesTable(), SystemRowKey(GetControlStringKey(index)), {},
                   [&](ControlValuesObject& o) { o.StringValue->SetAsString(value); });
  });
}

int32_t TzvDefaultDatabase::GetSystemCtrlIntNumber(int32_t index) {
  return OnControlValues([&] {
    _TTableControlValues* t = GetControlValuesTable();
    return FindRow(*t, SystemRowKey(GetControlStringKey(index))) ? t->Obj().IntValue->AsInteger() : 0;
  });
}

void TzvDefaultDatabase::SetSystemCtrlIntNumber(int32_t index, int32_t value) {
  OnControlValues([&] {
    WriteSystemRow(*GetControlValuesTable(), SystemRowKey(GetControlStringKey(index)), {},
                   [&](ControlValuesObject& o) { o.IntValue->SetAsInteger(value); });
  });
}

bool TzvDefaultDatabase::GetSystemCtrlBool(int32_t index) {
  return OnControlValues([&] {
    _TTableControlValues* t = GetControlValuesTable();
    return FindRow(*t, SystemRowKey(GetControlStringKey(index))) && t->Obj().BoolValue->AsBoolean();
  });
}

void TzvDefaultDatabase::SetSystemCtrlBool(int32_t index, bool value) {
  OnControlValues([&] {
    WriteSystemRow(*GetControlValuesTable(), SystemRowKey(GetControlStringKey(index)), {},
                   [&](ControlValuesObject& o) { o.BoolValue->SetAsBoolean(value); });
  });
}

double TzvDefaultDatabase::GetSystemCtrlFloatNumber(int32_t index) {
  return OnControlValues([&] {
    _TTableControlValues* t = GetControlValuesTable();
    return FindRow(*t, SystemRowKey(GetControlStringKey(index))) ? t->Obj().FloatValue->AsFloat() : 0.0;
  });
}

void TzvDefaultDatabase::SetSystemCtrlFloatNumber(int32_t index, double value) {
  OnControlValues([&] {
    WriteSystemRow(*GetControlValuesTable(), SystemRowKey(GetControlStringKey(index)), {},
                   [&](ControlValuesObject& o) { o.FloatValue->SetAsFloat(value); });
  });
}

bool TzvDefaultDatabase::SystemControlValuesExists(const std::string& key, const std::string& userId,
                                                   const std::string& computerName,
                                                   const std::string& companyId) {
  return OnControlValues(
      [&] { return FindRow(*GetControlValuesTable(), {key, userId, computerName, companyId}); });
}

void TzvDefaultDatabase::SystemControlValuesSet(const std::string& key, const std::string& userId,
                                                const std::string& computerName,
                                                const std::string& companyId, int32_t value,
                                                const std::string& comment) {
  OnControlValues([&] {
    WriteSystemRow(*GetControlValuesTable(), {key, userId, computerName, companyId}, comment,
                   [&](ControlValuesObject& o) { o.IntValue->SetAsInteger(value); });
  });
}

void TzvDefaultDatabase::SystemControlValuesSet(const std::string& key, const std::string& userId,
                                                const std::string& computerName,
                                                const std::string& companyId,
                                                const std::string& value, const std::string& comment) {
  OnControlValues([&] {
    WriteSystemRow(*GetControlValuesTable(), {key, userId, computerName, companyId}, comment,
                   [&](ControlValuesObject& o) { o.StringValue->SetAsString(value); });
  });
}

void TzvDefaultDatabase::SystemControlValuesSet(const std::string& key, const std::string& userId,
                                                const std::string& computerName,
                                                const std::string& companyId, bool value,
                                                const std::string& comment) {
  OnControlValues([&] {
    WriteSystemRow(*GetControlValuesTable(), {key, userId, computerName, companyId}, comment,
                   [&](ControlValuesObject& o) { o.BoolValue->SetAsBoolean(value); });
  });
}

void TzvDefaultDatabase::SystemControlValuesSet(const std::string& key, const std::string& userId,
                                                const std::string& computerName,
                                                const std::string& companyId, double value,
                                                const std::string& comment) {
  OnControlValues([&] {
    WriteSystemRow(*GetControlValuesTable(), {key, userId, computerName, companyId}, comment,
                   [&](ControlValuesObject& o) { o.FloatValue->SetAsFloat(value); });
  });
}

}  // namespace zv
