// Table layouts declared in code: each table's record layout (fields in record order with their
// internal data type, size and enumeration key) and its keys, declared once as constexpr arrays
// beside the table class. From a declaration the engine writes the ".TAB" and ".VIE" files, builds
// the record manager's Create buffer and creates the empty record file; record objects take their
// field names from the same declaration.
//
// A table declares its layout once, as a field list macro, beside its table class:
//
//   #define ZV_GLACCOUNT_FIELDS(F) ZV_SIMPLE_RECORD_HEADER(F) F(Account, 1018, 21) F(Kind, 1029, 1, 123)
//   (one entry per field in record order, continued over lines as macros are; 123: enumeration key)
//   extern const TzvTableLayout kGLAccountLayout;         // in the header
//   class GLAccountObject : public TFieldsBaseObject {    // the record object
//   public:
//     GLAccountObject() : TFieldsBaseObject(kGLAccountLayout) {}
//     ZV_RECORD_SLOTS(ZV_GLACCOUNT_FIELDS)
//   };
//   // in the .cpp:
//   constexpr TzvFieldDecl kFields[] = {ZV_GLACCOUNT_FIELDS(ZV_FIELD_DECL)};
//   constexpr TzvKeySegmentDecl kKeys[] = {{0, "RecordId", kdAutoInc},
//                                          {1, "Account", kdModifiable | kdAltCollate}};
//   const TzvTableLayout kGLAccountLayout{"GLACCNTS", 8192, "Bókhaldslyklar", 0, kFields, 275, kKeys};
//
// (dictionary_tables.h declares the three dictionary tables this way.)
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/field_data_type.h"

namespace zv {

struct TTableTabFieldDef;
struct TTableClientID;
class TzvDatabase;

// One field of a layout. Offsets follow from the order: each field starts where the previous
// ended. Sizes of text include the terminating zero or the length byte.
struct TzvFieldDecl {
  const char* Name;
  TzvInternalDataType Type;
  int16_t Size;               // bytes in the record
  int16_t ComboKey = 0;       // enumeration key of the values, 0 for none
  bool IsArray = false;
  const char* Label = nullptr;  // display label; the field name when none
  int32_t LabelTextNo = 0;      // text number of the label, 0 for none
  int16_t DisplayWidth = 0;
};

// Key and segment flags of a declaration.
enum TzvKeyDeclFlags : uint16_t {
  kdDuplicates = 0x0001,   // the key allows duplicates (key-wide)
  kdModifiable = 0x0002,   // the key's value may change (key-wide)
  kdAltCollate = 0x0020,   // the segment sorts by the Icelandic collating sequence
  kdAutoInc = 0x4000,      // the segment is the record's auto-increment number
};

// One segment of a key: the key number (0 first), the field, the flags. A key's segments are
// consecutive in the segment array, in segment order; keys are numbered without gaps.
struct TzvKeySegmentDecl {
  uint8_t Key;
  const char* Field;
  uint16_t Flags = 0;
};

// A table's declared layout.
struct TzvTableLayout {
  const char* PhysicalName;   // the record file's stem, e.g. "TABLEDEF"
  int32_t TableId;
  const char* DisplayName;
  int32_t DisplayLangId;      // text number of the display name, 0 for none
  std::span<const TzvFieldDecl> Fields;
  int32_t FillerSize;         // bytes after the last field
  std::span<const TzvKeySegmentDecl> Segments;
  bool VariableLength = false;
};

// The fixed record length: the fields and the filler.
int32_t LayoutRecordLength(const TzvTableLayout& layout);
// The record offset of the field at `index`.
int32_t LayoutFieldOffset(const TzvTableLayout& layout, int index);
// The index of the named field (exact name), or -1.
int LayoutFieldIndex(const TzvTableLayout& layout, const char* name);

// The field definitions of the layout, as a table opens with them: visible, labelled (the label,
// else the name), offsets in record order.
std::vector<TTableTabFieldDef> LayoutFieldDefs(const TzvTableLayout& layout);

// Writes PHYSICALNAME.TAB and PHYSICALNAME.VIE into the folder `tableDefPath` (which ends in '/'
// or is empty). Raises zv::Exception when a file cannot be written.
void WriteLayoutDefFiles(const TzvTableLayout& layout, const std::string& tableDefPath);

// The record manager's Create buffer of the layout: the file's description, one 16-byte key spec
// per segment and, when a segment asks for it, the Icelandic alternate collating sequence. Key
// segments take the type of their field's stored form (unsigned where the value is stored
// unsigned, so that key order agrees with the values). Raises zv::Exception for a segment naming
// an unknown field.
std::vector<uint8_t> LayoutCreateBuffer(const TzvTableLayout& layout);

// The key segment type of a field's stored form (the record manager's extended types).
uint8_t KeyTypeOfField(int internalDataType, int size);

// Creates the empty record file `path` (the stem plus ".DAT" in its data folder) through the
// record manager's Create under the client id (of the connection doing the work). With
// `overwrite` clear an existing file is kept and the status 59 raised. Raises EzvDatabaseError
// with the record manager's status.
void CreateLayoutRecordFile(const TzvTableLayout& layout, const std::string& path,
                            const TTableClientID& clientId, bool overwrite);
void CreateLayoutRecordFile(const TzvTableLayout& layout, const std::string& path,
                            const TzvDatabase& database, bool overwrite);

}  // namespace zv
