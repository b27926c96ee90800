// Small functions the engine and the table classes use around fields: hiding and labelling, array
// index checks, the lowest and highest value of a field's type for ranges, and identity-number keys.
#pragma once

#include <cstdint>
#include <span>
#include <optional>
#include <string>
#include <vector>

namespace zv {

class TzvField;

// Hides the field (system state not visible); null does nothing.
void HideField(TzvField* field);
// Shows the field again, keeping its other system states; null does nothing.
void ShowField(TzvField* field);
// The field's label becomes fromField's, with the prefix and a blank in front when given.
void AssignFieldLabel(TzvField& field, TzvField& fromField, const std::string& prefix);

// Raises 10013 "Index "%d" out of range for field "%s"[ in table "%s"]" unless the index is in
// 0-255 and among `allowed`.
void CheckRange(int32_t index, TzvField& field, std::span<const uint8_t> allowed);
// The month-style check: 1-12 (a negative byte is out of range).
void CheckRange(int8_t index, TzvField& field);
// The same from 0: 0-12.
void CheckRangeFromZero(int8_t index, TzvField& field);

// Writes the lowest or highest value of the field's internal data type (for ranges over a key).
// Fields stored unsigned (StoredUnsigned of field_data_type.h) take 0 and their unsigned
// maximum, so that a range over an unsigned key segment covers every value.
void AssignMinValues(TzvField& field);
void AssignMaxValues(TzvField& field);

// The table's display name from the process-wide table-field manager; empty without one.
std::string TableDisplayName(int32_t tableId);
// The register of `tableId` as a user reads it, for words about a table the program cannot make:
// its declared name, else the table-field manager's, else its record file's name; "óþekkt skrá"
// for an id the registry does not know. Never the number itself. Never throws.
std::string RegisterNameOfTableId(int32_t tableId);
// "\nCheck TableDef.dat and FieldDef.dat on SYSTEM" when the process has a table-field manager.
std::string AddErrorFieldManager();
// The long, translated texts of every value of the field's enumeration (0 to its high value), or
// none when the field has no enumeration key. What a table's ComboValues answers.
std::optional<std::vector<std::string>> ComboValues(const TzvField& field);
// False only for the name RecordId (without regard to case): the one field a user may not name.
bool FieldNameValid(const std::string& name);

// The ASCII letters and digits of the text, in order (at most 255 characters are looked at).
std::string zvdbFormattedIdNumber(const std::string& source);

}  // namespace zv
