// Per-user settings: one row per key and user in the company's users-control-values table.
#include <optional>

#include "engine/zv_field.h"
#include "facade/facade_ports.h"
#include "facade/default_database.h"
#include "facade/settings_rows.h"
#include "vocabulary/setting_keys.h"

namespace zv {

using settings_rows::FindRow;
using settings_rows::WriteRow;

namespace {

// The table standing on the user's row of the key, or nothing when he has none.
std::optional<TCoreUserControlRows> FindUserRow(TzvDefaultDatabase& db, int32_t index, const std::string& key) {
  // Runs ahead of the empty-key test, so the index is checked even when no row will be looked up.
  CheckControlKeyValid(index);
  // A number of the other kind of setting has no key of this kind: nothing is stored under it.
  if (key.empty()) return std::nullopt;
  const TCoreUserControlRows r = gCoreUserControlRows(db);
  // Only the current user's own row counts; a row of the same key for another user is not
  // considered.
  if (!FindRow(*r.Table, r.ByKeyAndUser, {key, db.UserId()})) return std::nullopt;
  // The fields show the row the table stands on, so the caller reads its value before the table is
  // moved.
  return r;
}

template <class SetValue>
void WriteUserRow(TzvDefaultDatabase& db, int32_t index, const std::string& key, SetValue setValue) {
  CheckControlKeyValid(index);
  // Called only for its refusal of the empty key; the returned key is not needed.
  SettingKeyToWrite(index, key);
  const TCoreUserControlRows r = gCoreUserControlRows(db);
  // Read once, so that the search and the new row use the same user.
  const std::string user = db.UserId();
  WriteRow(
      *r.Table, r.ByKeyAndUser, {key, user},
      [&] {
        r.Key->SetAsString(key);
        r.UserId->SetAsString(user);
      },
      [&] { setValue(r); });
}

}  // namespace

// Without a row of his own the user gets the setting's default, not the number stored for the
// company.
int32_t TzvDefaultDatabase::GetGeUserCtrlInteger(int32_t index) {
  const auto r = FindUserRow(*this, index, GetControlNumberKey(index));
  return r ? r->IntegerValue->AsInteger() : GetControlNumberKeyDefaultValue(index);
}

void TzvDefaultDatabase::SetGeUserCtrlInteger(int32_t index, int32_t value) {
  WriteUserRow(*this, index, GetControlNumberKey(index),
               [&](const TCoreUserControlRows& r) { r.IntegerValue->SetAsInteger(value); });
}

std::string TzvDefaultDatabase::GetGeUserCtrlString(int32_t index) {
  const auto r = FindUserRow(*this, index, GetControlStringKey(index));
  return r ? r->StringValue->AsString() : GetControlStringText(index);
}

void TzvDefaultDatabase::SetGeUserCtrlString(int32_t index, const std::string& value) {
  WriteUserRow(*this, index, GetControlStringKey(index),
               [&](const TCoreUserControlRows& r) { r.StringValue->SetAsString(value); });
}

// The integer default is widened to double when there is no row.
double TzvDefaultDatabase::GetGeUserCtrlDouble(int32_t index) {
  const auto r = FindUserRow(*this, index, GetControlNumberKey(index));
  return r ? r->DoubleValue->AsFloat() : GetControlNumberKeyDefaultValue(index);
}

void TzvDefaultDatabase::SetGeUserCtrlDouble(int32_t index, double value) {
  WriteUserRow(*this, index, GetControlNumberKey(index),
               [&](const TCoreUserControlRows& r) { r.DoubleValue->SetAsFloat(value); });
}

// A default counts as true only when it is exactly 1, so a default of 2 gives false. A stored row
// answers from its boolean field.
bool TzvDefaultDatabase::GetGeUserCtrlBool(int32_t index) {
  const auto r = FindUserRow(*this, index, GetControlNumberKey(index));
  return r ? r->BooleanValue->AsBoolean() : GetControlNumberKeyDefaultValue(index) == 1;
}

// Fills only the boolean field. Once this has made the row, GetGeUserCtrlInteger for the same
// index finds it too and reads its integer field instead of the default.
void TzvDefaultDatabase::SetGeUserCtrlBool(int32_t index, bool value) {
  WriteUserRow(*this, index, GetControlNumberKey(index),
               [&](const TCoreUserControlRows& r) { r.BooleanValue->SetAsBoolean(value); });
}

}  // namespace zv
