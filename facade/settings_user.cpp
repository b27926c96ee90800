// Per-user settings: one row per key and user in the company's users-control-values table.
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "facade/settings_rows.h"
#include "engine/table_ids.h"
#include "vocabulary/setting_keys.h"

namespace zv {

using settings_rows::FieldOf;
using settings_rows::FindRow;
using settings_rows::WriteRow;

namespace {

// Finds the user's row of the key; answers the table standing on it, or null.
TzvTable* FindUserRow(TzvDefaultDatabase& db, int32_t index, const std::string& key) {
  CheckControlKeyValid(index);
  TzvTable* t = &db.SharedTable(IDTABLEGEUSERSCONTROLVALUES);
  return FindRow(*t, {key, db.UserId()}) ? t : nullptr;
}

template <class SetValue>
void WriteUserRow(TzvDefaultDatabase& db, int32_t index, const std::string& key,
                  SetValue setValue) {
  CheckControlKeyValid(index);
  TzvTable* t = &db.SharedTable(IDTABLEGEUSERSCONTROLVALUES);
  const std::string user = db.UserId();
  WriteRow(
      *t, {key, user},
      [&] {
        FieldOf(*t, "Key").SetAsString(key);
        FieldOf(*t, "UserId").SetAsString(user);
      },
      [&] { setValue(*t); });
}

}  // namespace

int32_t TzvDefaultDatabase::GetGeUserCtrlInteger(int32_t index) {
  auto* t = FindUserRow(*this, index, GetControlNumberKey(index));
  return t ? FieldOf(*t, "IntegerValue").AsInteger() : GetControlNumberKeyDefaultValue(index);
}

void TzvDefaultDatabase::SetGeUserCtrlInteger(int32_t index, int32_t value) {
  WriteUserRow(*this, index, GetControlNumberKey(index),
               [&](TzvTable& t) { FieldOf(t, "IntegerValue").SetAsInteger(value); });
}

std::string TzvDefaultDatabase::GetGeUserCtrlString(int32_t index) {
  auto* t = FindUserRow(*this, index, GetControlStringKey(index));
  return t ? FieldOf(*t, "StringValue").AsString() : GetControlStringText(index);
}

void TzvDefaultDatabase::SetGeUserCtrlString(int32_t index, const std::string& value) {
  WriteUserRow(*this, index, GetControlStringKey(index),
               [&](TzvTable& t) { FieldOf(t, "StringValue").SetAsString(value); });
}

double TzvDefaultDatabase::GetGeUserCtrlDouble(int32_t index) {
  auto* t = FindUserRow(*this, index, GetControlNumberKey(index));
  return t ? FieldOf(*t, "DoubleValue").AsFloat() : GetControlNumberKeyDefaultValue(index);
}

void TzvDefaultDatabase::SetGeUserCtrlDouble(int32_t index, double value) {
  WriteUserRow(*this, index, GetControlNumberKey(index),
               [&](TzvTable& t) { FieldOf(t, "DoubleValue").SetAsFloat(value); });
}

bool TzvDefaultDatabase::GetGeUserCtrlBool(int32_t index) {
  auto* t = FindUserRow(*this, index, GetControlNumberKey(index));
  return t ? FieldOf(*t, "BooleanValue").AsBoolean() : GetControlNumberKeyDefaultValue(index) == 1;
}

void TzvDefaultDatabase::SetGeUserCtrlBool(int32_t index, bool value) {
  WriteUserRow(*this, index, GetControlNumberKey(index),
               [&](TzvTable& t) { FieldOf(t, "BooleanValue").SetAsBoolean(value); });
}

}  // namespace zv
