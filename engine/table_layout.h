// Table layouts declared in code: each table's record layout (fields in record order with their
// internal data type, size and enumeration key) and its keys, declared once as constexpr arrays
// beside the table class. From a declaration the engine writes the ".TAB" and ".VIE" files, builds
// the record manager's Create buffer and creates the empty record file; record objects take their
// field names from the same declaration.
//
// A table declares its layout once, as a field list macro, beside its table class; the layout is
// the one place for the file's stem, table id, data folder, record length, keys and table class
// (whose name the registry matches and whose factory makes the table):
//
//   #define ZV_GLACCOUNT_FIELDS(F) ZV_SIMPLE_RECORD_HEADER(F) F(Account, idtZString, 21) F(Kind, idtCombo, 1, 123)
//   (one entry per field in record order, continued over lines as macros are; 123: enumeration key)
//   extern const TzvTableLayout kGLAccountLayout;         // in the header
//   class GLAccountObject : public TFieldsBaseObject {    // the record object
//   public:
//     GLAccountObject() : TFieldsBaseObject(kGLAccountLayout) {}
//     ZV_RECORD_SLOTS(ZV_GLACCOUNT_FIELDS)
//   };
//   class _TTableGLAccount : public TzvRecordTable<GLAccountObject> {
//   public:
//     explicit _TTableGLAccount(TzvDatabase* database = nullptr)
//         : TzvRecordTable(database, kGLAccountLayout) {}
//   };
//   // in the .cpp:
//   constexpr TzvFieldDecl kFields[] = {ZV_GLACCOUNT_FIELDS(ZV_FIELD_DECL)};
//   constexpr TzvKeyDecl kKeys[] = {{0, {AutoInc("RecordId")}},
//                                   {kdModifiable, {AltCollate("Account")}}};
//   ZV_TABLE_CLASS(_TTableGLAccount, kTzvTableClass);    // k_TTableGLAccountClass
//   constinit const TzvTableLayout kGLAccountLayout{
//       .PhysicalName = "GLACCNTS", .TableId = 8192, .DisplayName = "Bókhaldslyklar",
//       .Fields = kFields, .RecordLength = 275, .Keys = kKeys,
//       .Folder = TzvDataFolder::Company, .Class = &k_TTableGLAccountClass};
//
// `constinit` makes the compiler check the declaration (CheckLayoutDecl): a key segment naming no
// field, a flag in the wrong place or a record length shorter than the fields fail the build.
// The table's module lists the layout in its registration unit (tables/<mod>/<mod>_module.cpp).
// (dictionary_tables.h declares the three dictionary tables this way.)
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/field_data_type.h"
#include "engine/table_class.h"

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

// One segment of a key: the field and the segment's own flags (kdAltCollate, kdAutoInc). A
// segment on part of a field (PartOf) names the value it keys, lying PartOffset bytes into the
// field, PartLength bytes of PartType; a table reads and sets it under PartName like a field.
struct TzvKeySegmentDecl {
  const char* Field = nullptr;
  uint16_t Flags = 0;
  int16_t PartOffset = -1;  // -1: the whole field
  int16_t PartLength = 0;
  TzvInternalDataType PartType{};
  const char* PartName = nullptr;

  constexpr TzvKeySegmentDecl() = default;
  constexpr TzvKeySegmentDecl(const char* field, uint16_t flags = 0) : Field(field), Flags(flags) {}
  constexpr bool IsPart() const { return PartOffset >= 0; }
};

// A segment sorted by the Icelandic collating sequence; the record's auto-increment number.
constexpr TzvKeySegmentDecl AltCollate(const char* field) { return {field, kdAltCollate}; }
constexpr TzvKeySegmentDecl AutoInc(const char* field) { return {field, kdAutoInc}; }
// A segment on `length` bytes of type `type` lying `offset` bytes into `field`, known as `name`.
constexpr TzvKeySegmentDecl PartOf(const char* field, int16_t offset, int16_t length, TzvInternalDataType type,
                                   const char* name) {
  TzvKeySegmentDecl s(field);
  s.PartOffset = offset;
  s.PartLength = length;
  s.PartType = type;
  s.PartName = name;
  return s;
}

// One key: its key-wide flags (kdDuplicates, kdModifiable) and its segments in order. Keys are
// numbered by their place in the layout's key array, 0 first. A key holds at most kMaxSegments
// segments; more raise std::invalid_argument (at compile time in a constant declaration).
struct TzvKeyDecl {
  static constexpr size_t kMaxSegments = 8;

  uint16_t Flags = 0;
  std::array<TzvKeySegmentDecl, kMaxSegments> SegmentSlots{};
  uint8_t SegmentCount = 0;

  constexpr TzvKeyDecl(uint16_t flags, std::initializer_list<TzvKeySegmentDecl> segments) : Flags(flags) {
    if (segments.size() == 0 || segments.size() > kMaxSegments)
      throw std::invalid_argument("A key has one to eight segments");
    for (const TzvKeySegmentDecl& s : segments) SegmentSlots[SegmentCount++] = s;
  }
  constexpr std::span<const TzvKeySegmentDecl> Segments() const { return {SegmentSlots.data(), SegmentCount}; }
};

// The number of the key on RecordId in a layout whose keys lead with it ({0, {AutoInc("RecordId")}}),
// as nearly every table's do: for code that finds a row by its record id in whichever such table
// it is handed. Code that knows its table uses the name in that table's class.
constexpr int kKeyByRecordId = 0;

// The data folder of a record file: the installation's SYSTEM folder, its COMMON folder (in the
// country subfolder when the table is country dependent) or each company's own folder.
enum class TzvDataFolder : uint8_t { System, Common, Company };

// Checks a layout's declaration: every key segment names a field of the layout, key-wide flags
// stand on keys and segment flags on segments, and a declared record length holds the fields.
// Raises std::invalid_argument otherwise; in a constant declaration that fails the build.
constexpr bool CheckLayoutDecl(std::span<const TzvFieldDecl> fields, int32_t recordLength,
                               std::span<const TzvKeyDecl> keys) {
  int32_t sum = 0;
  for (const TzvFieldDecl& f : fields) sum += f.Size;
  if (recordLength != 0 && recordLength < sum)
    throw std::invalid_argument("The declared record length is shorter than the fields");
  for (const TzvKeyDecl& k : keys) {
    if (k.Flags & ~(kdDuplicates | kdModifiable))
      throw std::invalid_argument("A key carries a segment flag");
    for (const TzvKeySegmentDecl& s : k.Segments()) {
      if (s.Flags & ~(kdAltCollate | kdAutoInc))
        throw std::invalid_argument("A key segment carries a key-wide flag");
      bool found = false;
      int16_t size = 0;
      for (const TzvFieldDecl& f : fields)
        if (std::string_view(f.Name) == s.Field) {
          found = true;
          size = f.Size;
        }
      if (!found) throw std::invalid_argument("A key segment names no field of the layout");
      if (s.IsPart() && (s.PartLength <= 0 || s.PartOffset + s.PartLength > size || s.PartName == nullptr))
        throw std::invalid_argument("A key segment on part of a field lies outside it or has no name");
    }
  }
  return true;
}

// A field of the layout that names a record of another register by that register's key, where the
// table's validation refuses a row naming no such record ("... er ekki til"). The post of a row holds
// the record named, in the write's transaction and by the lock its delete takes as well
// (engine/record_references.h), so that a delete of it and a row naming it take turns: the row
// either finds it there under the lock or is asked its validation again, and the delete's own
// cascade or guard finds the row committed. A blank naming field names nothing. Key lists the
// fields of this layout whose values make the register's key `Index` in its order (the naming field
// among them); none: the naming field alone.
// Owned: the row is a line of the record (its delete takes the row with it) and no rule of the
// row's asks for it, as a head is never missing on the screen that writes its lines. A line
// validated for the post whose record is gone at the write is refused in the words that another
// user deleted it, naming its register; one posted without its validation is written as before.
struct TzvReferenceDecl {
  static constexpr size_t kMaxKeyFields = 4;

  const char* Field = nullptr;
  int32_t TableId = 0;
  int Index = 0;
  std::array<const char*, kMaxKeyFields> Key{};
  bool Owned = false;
  // The row is a posted one the record's delete refuses on: the record's key does not change while
  // such a row names it. Every other reference's rows get the record's new key.
  bool KeepsKey = false;
};

// Checks the references of a layout: each names a field of the layout (its naming field and every
// field of its key) and a register. Raises std::invalid_argument otherwise, at compile time in a
// constant declaration.
constexpr bool CheckReferenceDecls(std::span<const TzvFieldDecl> fields, std::span<const TzvReferenceDecl> references) {
  auto known = [&](const char* name) {
    if (name == nullptr) return false;
    for (const TzvFieldDecl& f : fields)
      if (std::string_view(f.Name) == name) return true;
    return false;
  };
  for (const TzvReferenceDecl& r : references) {
    if (!known(r.Field) || r.TableId == 0) throw std::invalid_argument("A reference names no field or no register");
    for (const char* k : r.Key)
      if (k != nullptr && !known(k)) throw std::invalid_argument("A reference's key names no field of the layout");
  }
  return true;
}

// A table's declared layout: the one declaration of its record file. The table class that works
// on the file takes its file name, folder and id from here (TzvTable::UseLayout), the
// installation maker creates the file from it and the module registers Class with the registry.
struct TzvTableLayout {
  const char* PhysicalName;   // the record file's stem, e.g. "TABLEDEF"
  int32_t TableId;
  const char* DisplayName;
  int32_t DisplayLangId = 0;  // text number of the display name, 0 for none
  std::span<const TzvFieldDecl> Fields;
  int32_t RecordLength = 0;   // the declared fixed length; 0: the fields' own (no filler)
  std::span<const TzvKeyDecl> Keys;
  bool VariableLength = false;
  TzvDataFolder Folder = TzvDataFolder::Company;
  bool CountryDependent = false;  // a COMMON file kept per country
  TzvTableClass Class = nullptr;  // the class working on the file; none for a file without one
  std::span<const TzvReferenceDecl> References{};  // the records of other registers its rows name
  bool Checked = CheckLayoutDecl(Fields, RecordLength, Keys) && CheckReferenceDecls(Fields, References);
};

// The record file's name: the stem and ".DAT".
std::string LayoutFileName(const TzvTableLayout& layout);
// The bytes after the last field (the declared length less the fields'), 0 when none is declared.
int32_t LayoutFillerSize(const TzvTableLayout& layout);
// The data path name a table of the layout uses ("SYSTEM", "COMMON", "COMPANY").
const char* LayoutDatapath(const TzvTableLayout& layout);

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
