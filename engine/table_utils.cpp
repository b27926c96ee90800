/*
 * Sets labels, visibility and extreme values on fields, checks array indexes and finds readable
 * names for tables and enumeration values. AssignMinValues and AssignMaxValues choose by internal
 * data type and size, testing for unsigned storage first, and together give the two ends of a key
 * range. The index checks raise through one error function. Nothing is stored here: names come
 * from the process's field manager, the declared register names and the table registry.
 */
#include "engine/table_utils.h"

#include <algorithm>
#include <limits>

#include "engine/database.h"
#include "engine/db_error.h"
#include "engine/field_host.h"
#include "engine/field_support.h"
#include "engine/record_references.h"
#include "engine/table_def.h"
#include "engine/table_field_manager.h"
#include "engine/table_registry.h"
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

// Both branches rely on DbError not returning: the first would otherwise run on into the second.
[[noreturn]] void RangeError(int32_t index, TzvField& field) {
  if (TzvFieldHost* h = field.Host())
    DbError("Index \"%d\" out of range for field \"%s\" in table \"%s\"",
            {index, field.FieldName(), h->HostTableName()}, dberr::RangeError, &field);
  DbError("Index \"%d\" out of range for field \"%s\"", {index, field.FieldName()}, dberr::RangeError, &field);
}

}  // namespace

void CheckRange(int32_t index, TzvField& field, std::span<const uint8_t> allowed) {
  // The bounds are tested before the cast to a byte: 256 would become 0 and pass wherever 0 is
  // allowed.
  if (index < 0 || index > 255 ||
      std::find(allowed.begin(), allowed.end(), static_cast<uint8_t>(index)) == allowed.end())
    RangeError(index, field);
}

void CheckRange(int8_t index, TzvField& field) {
  // A negative index turns into a large byte, -1 into 255, so the upper limit catches it; the
  // error still reports -1.
  uint8_t u = static_cast<uint8_t>(index);
  if (u < 1 || u > 12) RangeError(index, field);
}

void CheckRangeFromZero(int8_t index, TzvField& field) {
  uint8_t u = static_cast<uint8_t>(index);
  if (u > 12) RangeError(index, field);
}

namespace {

// Text kept with a length byte or a terminator (and the reserved 1019, which definitions give
// as text): its lowest value is the empty text.
bool IsLengthOrEndMarkedText(int t) {
  const TzvDataGroup g = DataGroupOf(t);
  return g == TzvDataGroup::PS || g == TzvDataGroup::ZS || t == idtReserved1019;
}

// One character of the given single-byte code.
std::string CharOf(uint8_t code) { return Win1252ToUtf8(std::string(1, static_cast<char>(code))); }

}  // namespace

void AssignMinValues(TzvField& f) {
  int t = f.InternalDataType();
  bool one = f.DataSize() == 1;
  // Settled before the switch, whose negative minimums would not fit a field stored unsigned.
  if (StoredUnsigned(t, f.DataSize())) {
    f.SetAsInteger(0);
    return;
  }
  switch (t) {
    case idtInteger: case idtLongInt: case idtCombo:
      // An auto-increment field starts at 0 whatever its size; otherwise a one-byte field takes
      // -128 and a wider one -2147483648.
      f.SetAsInteger(f.IsAutoInc ? 0 : (one ? -128 : std::numeric_limits<int32_t>::min()));
      return;
    case idtShortInt: f.SetAsInteger(-128); return;
    case idtSmallInt: f.SetAsInteger(one ? -128 : -32768); return;
    case idtLargeInt: f.SetAsLargeInt(std::numeric_limits<int64_t>::min()); return;
    case idtSingle: f.SetAsFloat(-3.4e38); return;
    case idtDouble: f.SetAsFloat(-1.7e308); return;
    case idtChar: case idtChar1042: f.SetAsString(CharOf(0)); return;
    case idtTimeStamp: f.SetAsTimeStamp(TzvTimeStamp{0, 0}); return;
    case idtLongBool: case idtLongBool1035: f.SetAsBoolean(false); return;
    case idtDateTime: f.SetAsFloat(0.0); return;
    default:
      if (IsLengthOrEndMarkedText(t) || t == idtMemo)
        f.SetAsString(std::string());
      else
        f.SetAsInteger(0);
  }
}

void AssignMaxValues(TzvField& f) {
  int t = f.InternalDataType();
  bool one = f.DataSize() == 1;
  if (StoredUnsigned(t, f.DataSize())) {
    f.SetAsLargeInt(t == idtLongWord ? 4294967295LL : 255);
    return;
  }
  switch (t) {
    case idtInteger: case idtLongInt: case idtCombo:
      f.SetAsInteger(one ? 127 : std::numeric_limits<int32_t>::max());
      return;
    case idtReserved1001: case idtReserved1009: case idtReserved1012: case idtReserved1013:
    case idtReserved1014: case idtReserved1015: case idtLString: case idtReserved1019: case idtMemo:
      f.SetAsInteger(std::numeric_limits<int32_t>::max());
      return;
    case idtShortInt: f.SetAsInteger(127); return;
    case idtSmallInt: f.SetAsInteger(one ? 127 : 32767); return;
    case idtLargeInt: f.SetAsLargeInt(std::numeric_limits<int64_t>::max()); return;
    case idtByte: case idtBoolean: case idtBoolean1027: case idtBoolean1028: f.SetAsInteger(255); return;
    case idtWord: f.SetAsInteger(65535); return;
    case idtSingle: f.SetAsFloat(3.4e38); return;
    case idtDouble: case idtDateTime: f.SetAsFloat(1.7e308); return;
    case idtChar: case idtChar1042: f.SetAsString(CharOf(255)); return;
    case idtDate: case idtDateJsonInteger: f.SetAsInteger(0x270F0C1F); return;
    case idtTimeStamp: f.SetAsDateTime(PackedDateToDateTime(0x270F0C1F)); return;
    case idtLongBool: case idtLongBool1035: f.SetAsBoolean(true); return;
    case idtTime: f.SetAsInteger(0x183B3B63); return;
    default:
      if (IsInternalDataType(t)) {
        // One byte of the size is left out and the text stops at 20 characters: size 11 gives 10,
        // size 40 gives 20, and size 0 gives the empty text through the lower bound of 0. Each
        // character is code 255, the highest a single byte can hold.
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

std::string RegisterNameOfTableId(int32_t tableId) {
  // The first name found wins; an error in one lookup skips the remaining ones and leads to the
  // fixed text.
  try {
    if (std::string name = ReferencedRegisterName(tableId); !name.empty()) return name;
    if (std::string name = TableDisplayName(tableId); !name.empty()) return name;
    // The id must survive the way to a file name and back. A non-zero id without a row gets the
    // not-found text, whose stem matches no row, so 0 comes back and the test fails.
    if (FileNameToIdTableCons(IdTableConsToFileName(tableId, {})) == tableId) return IdTableConsToFileName(tableId, ".DAT");
  } catch (...) {
  }
  return "óþekkt skrá";
}

std::string AddErrorFieldManager() {
  return ProcessTableFieldManager() ? "\nCheck TableDef.dat and FieldDef.dat on SYSTEM" : std::string();
}

std::optional<std::vector<std::string>> ComboValues(const TzvField& field) {
  int key = field.ComboKey();
  if (key == 0) return std::nullopt;
  std::vector<std::string> texts;
  // The high value is included: 3 gives four texts, and a text's position is its value. A negative
  // high value would give an empty list, which is not the same as none.
  int high = GetComboBoxHighValue(key);
  for (int n = 0; n <= high; ++n) texts.push_back(GetComboValuesByKey(key, n, false, true));
  return texts;
}

bool FieldNameValid(const std::string& name) { return StringMin(name, "RecordId") != 0; }

std::string zvdbFormattedIdNumber(const std::string& source) {
  std::string out;
  // The limit counts bytes read, not characters kept. "12-34 ab" gives "1234ab": letters keep
  // their case, and the bytes of a non-ASCII letter are dropped.
  size_t n = std::min<size_t>(source.size(), 255);
  for (size_t i = 0; i < n; ++i) {
    char c = source[i];
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) out += c;
  }
  return out;
}

}  // namespace zv
