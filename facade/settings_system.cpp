// Installation-wide settings: the SYSTEM folder's control values, keyed by the setting's string
// key and, as the restrictions ask, the terminal, the user and the company.
#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/facade_ports.h"
#include "facade/default_database.h"
#include "facade/settings_rows.h"
#include "foundation/machine_identity.h"
#include "vocabulary/setting_keys.h"

namespace zv {

using settings_rows::FindRow;
using settings_rows::WriteRow;

namespace {

// Keeps installation-wide values in rows found by four parts: setting key, user, computer and
// company. The methods that take an index build these parts in SystemRowKey from the restriction
// flags, while SystemControlValuesExists and the SystemControlValuesSet overloads take them from
// the caller. Each access runs inside OnControlValues, which fetches the rows and handles a table
// that is no longer open. Integer, string, boolean and float have separate fields in one row, so
// writing one kind leaves the others as they were. Nothing is cached here.
constexpr int32_t kStatusFileNotOpen = 3;

// The parts must come in the order key, user, computer, company, which is also the order
// WriteSystemRow reads them in. The match is exact, and an empty part is a value like the others,
// not a wildcard.
bool FindSystemRow(const TCoreSystemControlRows& r, const std::vector<Variant>& key) {
  return FindRow(*r.Table, r.ByKeyUserComputerCompany, key);
}

// `key` must have four elements, since they are read by position for a new row. `setValue` can run
// twice in one write, on the insert and again on the edit after a duplicate key, so it must be
// repeatable.
template <class SetValue>
void WriteSystemRow(const TCoreSystemControlRows& r, const std::vector<Variant>& key, const std::string& comment,
                    SetValue setValue) {
  WriteRow(
      *r.Table, r.ByKeyUserComputerCompany, key,
      [&] {
        r.Key->SetAsString(key[0].ToString());
        r.UserId->SetAsString(key[1].ToString());
        r.ComputerName->SetAsString(key[2].ToString());
        r.CompanyId->SetAsString(key[3].ToString());
      },
      [&] {
        // An empty comment leaves the comment of an existing row in place instead of clearing it.
        if (!comment.empty()) r.Comment->SetAsString(comment);
        setValue(r);
      });
}

// Runs an installation-wide operation on the control values; a "file not open" error closes the
// table so that the next call opens it again.
template <class F>
auto OnControlValues(TzvDefaultDatabase& db, F&& operation) -> decltype(operation(gCoreSystemControlRows(db))) {
  // Fetched anew on each call and outside the try block, so an error raised while getting the rows
  // passes through without the Close below.
  const TCoreSystemControlRows r = gCoreSystemControlRows(db);
  try {
    return operation(r);
  } catch (const EzvDatabaseError& e) {
    // Closing does not save the current call: the error still goes to the caller, and only a later
    // call gains from it.
    if (e.ErrorNumber == kStatusFileNotOpen) r.Table->Close();
    throw;
  }
}

}  // namespace

// A restriction that is off leaves its part empty. With only the company restriction on and
// company "A", the parts are the key, "", "" and "A". Reads try no less specific row, so a value
// written under one set of flags is not found under another.
std::vector<Variant> TzvDefaultDatabase::SystemRowKey(const std::string& key) {
  std::string machine = fUseMachineRestriction ? GetTerminalName() : std::string();
  std::string user = fUseUserIDRestriction ? GetWindowsUserName() : std::string();
  // Comes after the Windows name on purpose of order: with both user restrictions on, the
  // database's own user id replaces it.
  if (fUseZvUserIDRestriction) user = UserId();
  std::string company = fUseCompanyRestriction ? GetCompany() : std::string();
  return {key, user, machine, company};
}

// The row's text counts even when it is empty; the default text is used only without a row.
std::string TzvDefaultDatabase::GetSystemCtrlString(int32_t index) {
  return OnControlValues(*this, [&](const TCoreSystemControlRows& r) {
    if (FindSystemRow(r, SystemRowKey(GetControlStringKey(index))))
      return r.StringValue->AsString();
    return GetControlStringText(index);
  });
}

// The empty braces are the comment argument, so a comment already in the row survives.
void TzvDefaultDatabase::SetSystemCtrlString(int32_t index, const std::string& value) {
  OnControlValues(*this, [&](const TCoreSystemControlRows& r) {
    WriteSystemRow(r, SystemRowKey(GetControlStringKey(index)), {},
                   [&](const TCoreSystemControlRows& row) { row.StringValue->SetAsString(value); });
  });
}

// The row is found by the control string key, for numbers too. A missing row gives 0, not a
// default from the vocabulary, so it looks the same as a stored 0.
int32_t TzvDefaultDatabase::GetSystemCtrlIntNumber(int32_t index) {
  return OnControlValues(*this, [&](const TCoreSystemControlRows& r) {
    return FindSystemRow(r, SystemRowKey(GetControlStringKey(index)))
               ? r.IntValue->AsInteger()
               : 0;
  });
}

// Uses the same string key as the getter; the two must stay alike or a written number would not be
// read back.
void TzvDefaultDatabase::SetSystemCtrlIntNumber(int32_t index, int32_t value) {
  OnControlValues(*this, [&](const TCoreSystemControlRows& r) {
    WriteSystemRow(r, SystemRowKey(GetControlStringKey(index)), {},
                   [&](const TCoreSystemControlRows& row) { row.IntValue->SetAsInteger(value); });
  });
}

// The field is read only after the row was found, since otherwise the table does not stand on the
// wanted row. No row means false.
bool TzvDefaultDatabase::GetSystemCtrlBool(int32_t index) {
  return OnControlValues(*this, [&](const TCoreSystemControlRows& r) {
    return FindSystemRow(r, SystemRowKey(GetControlStringKey(index))) &&
           r.BoolValue->AsBoolean();
  });
}

void TzvDefaultDatabase::SetSystemCtrlBool(int32_t index, bool value) {
  OnControlValues(*this, [&](const TCoreSystemControlRows& r) {
    WriteSystemRow(r, SystemRowKey(GetControlStringKey(index)), {},
                   [&](const TCoreSystemControlRows& row) { row.BoolValue->SetAsBoolean(value); });
  });
}

// No row gives 0.0, the same answer as a stored zero.
double TzvDefaultDatabase::GetSystemCtrlFloatNumber(int32_t index) {
  return OnControlValues(*this, [&](const TCoreSystemControlRows& r) {
    return FindSystemRow(r, SystemRowKey(GetControlStringKey(index)))
               ? r.FloatValue->AsFloat()
               : 0.0;
  });
}

void TzvDefaultDatabase::SetSystemCtrlFloatNumber(int32_t index, double value) {
  OnControlValues(*this, [&](const TCoreSystemControlRows& r) {
    WriteSystemRow(r, SystemRowKey(GetControlStringKey(index)), {},
                   [&](const TCoreSystemControlRows& row) { row.FloatValue->SetAsFloat(value); });
  });
}

// Looks only for the row, whichever of its value fields was filled. The restriction flags play no
// part, so to meet a row written by index the caller passes an empty string for each restriction
// that was off.
bool TzvDefaultDatabase::SystemControlValuesExists(const std::string& key,
                                                   const std::string& userId,
                                                   const std::string& computerName,
                                                   const std::string& companyId) {
  return OnControlValues(*this, [&](const TCoreSystemControlRows& r) {
    return FindSystemRow(r, {key, userId, computerName, companyId});
  });
}

// The type of `value` picks the overload and with it the field that is written.
void TzvDefaultDatabase::SystemControlValuesSet(const std::string& key, const std::string& userId,
                                                const std::string& computerName,
                                                const std::string& companyId, int32_t value,
                                                const std::string& comment) {
  OnControlValues(*this, [&](const TCoreSystemControlRows& r) {
    WriteSystemRow(r, {key, userId, computerName, companyId},
                   comment, [&](const TCoreSystemControlRows& row) { row.IntValue->SetAsInteger(value); });
  });
}

// Pass a std::string as `value`: a bare string literal converts to bool before it converts to
// std::string, and would choose the boolean overload.
void TzvDefaultDatabase::SystemControlValuesSet(const std::string& key, const std::string& userId,
                                                const std::string& computerName,
                                                const std::string& companyId,
                                                const std::string& value,
                                                const std::string& comment) {
  OnControlValues(*this, [&](const TCoreSystemControlRows& r) {
    WriteSystemRow(r, {key, userId, computerName, companyId},
                   comment, [&](const TCoreSystemControlRows& row) { row.StringValue->SetAsString(value); });
  });
}

// Only a real bool arrives here; an int 0 or 1 goes to the integer overload and leaves the boolean
// field unchanged.
void TzvDefaultDatabase::SystemControlValuesSet(const std::string& key, const std::string& userId,
                                                const std::string& computerName,
                                                const std::string& companyId, bool value,
                                                const std::string& comment) {
  OnControlValues(*this, [&](const TCoreSystemControlRows& r) {
    WriteSystemRow(r, {key, userId, computerName, companyId},
                   comment, [&](const TCoreSystemControlRows& row) { row.BoolValue->SetAsBoolean(value); });
  });
}

// A whole number must be written as 5.0 to land in the float field, as a plain 5 picks the integer
// overload.
void TzvDefaultDatabase::SystemControlValuesSet(const std::string& key, const std::string& userId,
                                                const std::string& computerName,
                                                const std::string& companyId, double value,
                                                const std::string& comment) {
  OnControlValues(*this, [&](const TCoreSystemControlRows& r) {
    WriteSystemRow(r, {key, userId, computerName, companyId},
                   comment, [&](const TCoreSystemControlRows& row) { row.FloatValue->SetAsFloat(value); });
  });
}

}  // namespace zv
