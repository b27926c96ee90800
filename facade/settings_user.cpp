// Per-user settings: one row per key and user in the company's users-control-values table.
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "facade/settings_rows.h"
#include "tables/ge/control_tables.h"
#include "vocabulary/setting_keys.h"

namespace zv {

using settings_rows::FindRow;
using settings_rows::WriteRow;

namespace {

// Finds the user's row of the key; answers the table standing on it, or null.
_TTableGeUsersControlValues* FindUserRow(TzvDefaultDatabase& db, int32_t index, const std::string& key) {
  CheckControlKeyValid(index);
  _TTableGeUsersControlValues* t = db.GetGeUsersControlValuesTable();
  return FindRow(*t, {key, db.UserId()}) ? t : nullptr;
}

template <class SetValue>
void WriteUserRow(TzvDefaultDatabase& db, int32_t index, const std::string& key, SetValue setValue) {
  CheckControlKeyValid(index);
  _TTableGeUsersControlValues* t = db.GetGeUsersControlValuesTable();
  const std::string user = db.UserId();
  WriteRow(
      *t, {key, user},
      [&] {
        t->Obj().Key->SetAsString(key);
        t->Obj().UserId->SetAsString(user);
      },
      [&] { setValue(t->Obj()); });
}

}  // namespace

int32_t TzvDefaultDatabase::GetGeUserCtrlInteger(int32_t index) {
  auto* t = FindUserRow(*this, index, GetControlNumberKey(index));
  return t ? t->Obj().IntegerValue->AsInteger() : GetControlNumberKeyDefaultValue(index);
}

void TzvDefaultDatabase::SetGeUserCtrlInteger(int32_t index, int32_t value) {
  WriteUserRow(*this, index, GetControlNumberKey(index),
               [&](GeUsersControlValuesObject& o) { o.IntegerValue->SetAsInteger(value); });
}

std::string TzvDefaultDatabase::GetGeUserCtrlString(int32_t index) {
  auto* t = FindUserRow(*this, index, GetControlStringKey(index));
  return t ? t->Obj().StringValue->AsString() : GetControlStringText(index);
}

void TzvDefaultDatabase::SetGeUserCtrlString(int32_t index, const std::string& value) {
  WriteUserRow(*this, index, GetControlStringKey(index),
               [&](GeUsersControlValuesObject& o) { o.StringValue->SetAsString(value); });
}

double TzvDefaultDatabase::GetGeUserCtrlDouble(int32_t index) {
  auto* t = FindUserRow(*this, index, GetControlNumberKey(index));
  return t ? t->Obj().DoubleValue->AsFloat() : GetControlNumberKeyDefaultValue(index);
}

void TzvDefaultDatabase::SetGeUserCtrlDouble(int32_t index, double value) {
  WriteUserRow(*this, index, GetControlNumberKey(index),
               [&](GeUsersControlValuesObject& o) { o.DoubleValue->SetAsFloat(value); });
}

bool TzvDefaultDatabase::GetGeUserCtrlBool(int32_t index) {
  auto* t = FindUserRow(*this, index, GetControlNumberKey(index));
  return t ? t->Obj().BooleanValue->AsBoolean() : GetControlNumberKeyDefaultValue(index) == 1;
}

void TzvDefaultDatabase::SetGeUserCtrlBool(int32_t index, bool value) {
  WriteUserRow(*this, index, GetControlNumberKey(index),
               [&](GeUsersControlValuesObject& o) { o.BooleanValue->SetAsBoolean(value); });
}

}  // namespace zv
