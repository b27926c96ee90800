#include "engine/table_utils.h"

#include <algorithm>
#include <limits>

#include "engine/database.h"
#include "engine/db_error.h"
#include "engine/field_host.h"
#include "engine/field_support.h"
#include "engine/table_def.h"
#include "engine/table_field_manager.h"
#include "engine/zv_field.h"
#include "foundation/text_helpers.h"
#include "foundation/win1252.h"
#include "vocabulary/combo_values.h"

namespace zv {

void HideField(TzvField* field) {
  if (field) field->SetSystemState(sfsNOTVisible);
}

void ShowField(TzvField* field) {
  if (field) field->SetSystemState(field->SystemState() & static_cast<uint8_t>(~sfsNOTVisible));
}

void AssignFieldLabel(TzvField& field, TzvField& fromField, const std::string& prefix) {
  field.SetDisplayLabel(prefix.empty() ? fromField.DisplayLabel() : prefix + " " + fromField.DisplayLabel());
}

namespace {

[[noreturn]] void RangeError(int32_t index, TzvField& field) {
  if (TzvFieldHost* h = field.Host())
    DbError("Index \"%d\" out of range for field \"%s\" in table \"%s\"",
            {index, field.FieldName(), h->HostTableName()}, dberr::RangeError, &field);
  DbError("Index \"%d\" out of range for field \"%s\"", {index, field.FieldName()}, dberr::RangeError, &field);
}

}  // namespace

void CheckRange(int32_t index, TzvField& field, std::span<const uint8_t> allowed) {
  if (index < 0 || index > 255 ||
      std::find(allowed.begin(), allowed.end(), static_cast<uint8_t>(index)) == allowed.end())
    RangeError(index, field);
}

void CheckRange(int8_t index, TzvField& field) {
  uint8_t u = static_cast<uint8_t>(index);
  if (u < 1 || u > 12) RangeError(index, field);
}

void CheckRangeFromZero(int8_t index, TzvField& field) {
  uint8_t u = static_cast<uint8_t>(index);
  if (u > 12) RangeError(index, field);
}

namespace {

bool StoredUnsigned(const TzvField& f) {
  int t = f.InternalDataType();
  return ((t == 1000 || t == 1003 || t == 1029) && f.DataSize() == 1) || t == 1008;
}

bool IsTextType(int t) {
  switch (t) {
    case 1017: case 1018: case 1019: case 1020: case 1024: case 1025: case 1030: case 1031:
    case 1032: case 1033: case 1037: case 1038: case 1039: case 1041: case 1043: case 1044:
    case 1045: case 1047: case 1048: case 1049:
      return true;
    default:
      return false;
  }
}

// One character of the given single-byte code.
std::string CharOf(uint8_t code) { return Win1252ToUtf8(std::string(1, static_cast<char>(code))); }

}  // namespace

void AssignMinValues(TzvField& f) {
  int t = f.InternalDataType();
  bool one = f.DataSize() == 1;
  if (StoredUnsigned(f)) {
    f.SetAsInteger(0);
    return;
  }
  switch (t) {
    case 1000: case 1004: case 1029:
      f.SetAsInteger(f.IsAutoInc ? 0 : (one ? -128 : std::numeric_limits<int32_t>::min()));
      return;
    case 1002: f.SetAsInteger(-128); return;
    case 1003: f.SetAsInteger(one ? -128 : -32768); return;
    case 1005: f.SetAsLargeInt(std::numeric_limits<int64_t>::min()); return;
    case 1010: f.SetAsFloat(-3.4e38); return;
    case 1011: f.SetAsFloat(-1.7e308); return;
    case 1016: case 1042: f.SetAsString(CharOf(0)); return;
    case 1026: f.SetAsTimeStamp(TzvTimeStamp{0, 0}); return;
    case 1034: case 1035: f.SetAsBoolean(false); return;
    case 1040: f.SetAsFloat(0.0); return;
    default:
      if (IsTextType(t) || t == 1021)
        f.SetAsString(std::string());
      else
        f.SetAsInteger(0);
  }
}

void AssignMaxValues(TzvField& f) {
  int t = f.InternalDataType();
  bool one = f.DataSize() == 1;
  if (StoredUnsigned(f)) {
    f.SetAsLargeInt(t == 1008 ? 4294967295LL : 255);
    return;
  }
  switch (t) {
    case 1000: case 1004: case 1029: f.SetAsInteger(one ? 127 : std::numeric_limits<int32_t>::max()); return;
    case 1001: case 1009: case 1012: case 1013: case 1014: case 1015: case 1017: case 1019: case 1021:
      f.SetAsInteger(std::numeric_limits<int32_t>::max());
      return;
    case 1002: f.SetAsInteger(127); return;
    case 1003: f.SetAsInteger(one ? 127 : 32767); return;
    case 1005: f.SetAsLargeInt(std::numeric_limits<int64_t>::max()); return;
    case 1006: case 1023: case 1027: case 1028: f.SetAsInteger(255); return;
    case 1007: f.SetAsInteger(65535); return;
    case 1010: f.SetAsFloat(3.4e38); return;
    case 1011: case 1040: f.SetAsFloat(1.7e308); return;
    case 1016: case 1042: f.SetAsString(CharOf(255)); return;
    case 1022: case 1046: f.SetAsInteger(0x270F0C1F); return;
    case 1026: f.SetAsDateTime(PackedDateToDateTime(0x270F0C1F)); return;
    case 1034: case 1035: f.SetAsBoolean(true); return;
    case 1036: f.SetAsInteger(0x183B3B63); return;
    default:
      if (t >= 1000 && t <= 1049) {
        int n = std::min(std::max(f.DataSize() - 1, 0), 20);
        std::string s;
        for (int i = 0; i < n; ++i) s += CharOf(255);
        f.SetAsString(s);
      } else {
        f.SetAsInteger(std::numeric_limits<int32_t>::max());
      }
  }
}

std::string TableDisplayName(int32_t tableId) {
  TTableFieldManager* m = ProcessTableFieldManager();
  return m ? m->DisplayName(tableId) : std::string();
}

std::string AddErrorFieldManager() {
  return ProcessTableFieldManager() ? "\nCheck TableDef.dat and FieldDef.dat on SYSTEM" : std::string();
}

std::optional<std::vector<std::string>> ComboValues(const TzvField& field) {
  int key = field.ComboKey();
  if (key == 0) return std::nullopt;
  std::vector<std::string> texts;
  int high = GetComboBoxHighValue(key);
  for (int n = 0; n <= high; ++n) texts.push_back(GetComboValuesByKey(key, n, false, true));
  return texts;
}

bool FieldNameValid(const std::string& name) { return StringMin(name, "RecordId") != 0; }

std::string zvdbFormattedIdNumber(const std::string& source) {
  std::string out;
  size_t n = std::min<size_t>(source.size(), 255);
  for (size_t i = 0; i < n; ++i) {
    char c = source[i];
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) out += c;
  }
  return out;
}

}  // namespace zv
