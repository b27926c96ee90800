/*
 * Works out the physical form of a table from its declared layout: names, lengths and offsets
 * first, then the field definitions and the record manager's Create buffer. Nothing is kept
 * between calls; positions are summed from the order and sizes in Fields, so inserting or resizing
 * a field shifts the later ones in definitions and key specs alike. CreateLayoutRecordFile drives
 * the last stage: LayoutCreateBuffer resolves each key segment through LayoutFieldIndex and
 * LayoutFieldOffset, and the finished buffer goes to BTRVID.
 */
#include "engine/table_layout.h"

#include <cstring>

#include "engine/database.h"
#include "engine/db_error.h"
#include "engine/record_manager_call.h"
#include "engine/table_def.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"

namespace zv {

namespace {

// The record manager's key flags of its published interface.
constexpr uint16_t kFlagSegmented = 0x0010, kFlagExtendedType = 0x0100;
// kSpecSize measures both the file description at the front and each key spec after it. kAcsSize
// is one marker byte, an 8-byte name and 256 weights.
constexpr size_t kSpecSize = 16, kAcsSize = 265;
constexpr uint16_t kOpCreate = 14;

// Stores the low byte first whatever the host's byte order, and drops bits above the low 16: 4096
// becomes 00 10.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

std::string LayoutFileName(const TzvTableLayout& layout) {
  return std::string(layout.PhysicalName) + ".DAT";
}

int32_t LayoutFillerSize(const TzvTableLayout& layout) {
  // Without this return, undeclared fields of 40 bytes would give a filler of -40, and
  // LayoutRecordLength would add up to 0.
  if (layout.RecordLength == 0) return 0;
  int32_t n = layout.RecordLength;
  for (const TzvFieldDecl& f : layout.Fields) n -= f.Size;
  return n;
}

const char* LayoutDatapath(const TzvTableLayout& layout) {
  switch (layout.Folder) {
    case TzvDataFolder::System: return "SYSTEM";
    case TzvDataFolder::Common: return "COMMON";
    case TzvDataFolder::Company: break;
  }
  return "COMPANY";
}

// Adds back the sizes the filler left out: a declared 275 over 270 bytes of fields gives 5 + 270,
// an undeclared length 0 + 270.
int32_t LayoutRecordLength(const TzvTableLayout& layout) {
  int32_t n = LayoutFillerSize(layout);
  for (const TzvFieldDecl& f : layout.Fields) n += f.Size;
  return n;
}

// Sums the fields before `index`, which must not exceed the field count; the count itself gives
// the end of the last field.
int32_t LayoutFieldOffset(const TzvTableLayout& layout, int index) {
  int32_t n = 0;
  for (int i = 0; i < index; ++i) n += layout.Fields[static_cast<size_t>(i)].Size;
  return n;
}

int LayoutFieldIndex(const TzvTableLayout& layout, const char* name) {
  for (size_t i = 0; i < layout.Fields.size(); ++i)
    if (std::strcmp(layout.Fields[i].Name, name) == 0) return static_cast<int>(i);
  return -1;
}

std::vector<TTableTabFieldDef> LayoutFieldDefs(const TzvTableLayout& layout) {
  std::vector<TTableTabFieldDef> defs;
  int32_t offset = 0;
  for (const TzvFieldDecl& f : layout.Fields) {
    TTableTabFieldDef d;
    d.FieldName = f.Name;
    d.DisplayLabel = f.Label ? f.Label : f.Name;
    d.DisplayWidth = f.DisplayWidth;
    d.Visible = true;
    d.FieldSize = f.Size;
    d.PERType = f.Type;
    d.FieldType = MapPerFieldToFrameworkField(f.Type);
    d.RecOffset = offset;
    d.ComboKey = f.ComboKey;
    d.IsArray = f.IsArray;
    d.FieldLanguageId = f.LabelTextNo;
    defs.push_back(std::move(d));
    // Advances after the definition is stored: sizes 4, 21 and 1 get offsets 0, 4 and 25, agreeing
    // with LayoutFieldOffset.
    offset += f.Size;
  }
  return defs;
}

void WriteLayoutDefFiles(const TzvTableLayout& layout, const std::string& tableDefPath) {
  WriteTableDefFiles(tableDefPath + layout.PhysicalName + ".TAB", LayoutFieldDefs(layout),
                     layout.DisplayName, layout.DisplayLangId);
}

// The unsigned test comes first because it depends on the size as well as the type, while the
// traits are looked up by type alone.
uint8_t KeyTypeOfField(int t, int size) {
  return StoredUnsigned(t, size) ? ktUnsigned : DataTypeTraits(t).LayoutKeyType;
}

// Makes two passes over the keys: the first counts segments to size the buffer, the second fills
// the specs in key order.
std::vector<uint8_t> LayoutCreateBuffer(const TzvTableLayout& layout) {
  const int32_t recordLength = LayoutRecordLength(layout);
  size_t segments = 0;
  bool acs = false;
  for (const TzvKeyDecl& k : layout.Keys)
    for (const TzvKeySegmentDecl& s : k.Segments()) {
      ++segments;
      acs = acs || (s.Flags & kdAltCollate);
    }
  // Two single-segment keys, one of them with kdAltCollate, need 16 + 32 + 265 = 313 bytes. Bytes
  // not written below stay zero.
  std::vector<uint8_t> b(kSpecSize + kSpecSize * segments + (acs ? kAcsSize : 0), 0);
  Put16(b, 0, static_cast<uint32_t>(recordLength));
  Put16(b, 2, 4096);
  // Counts keys, not segments; kFlagSegmented in the specs shows where a key continues.
  b[4] = static_cast<uint8_t>(layout.Keys.size());
  Put16(b, 10, layout.VariableLength ? 1 : 0);
  size_t at = kSpecSize;
  for (const TzvKeyDecl& k : layout.Keys) {
    std::span<const TzvKeySegmentDecl> segs = k.Segments();
    for (size_t i = 0; i < segs.size(); ++i, at += kSpecSize) {
      const TzvKeySegmentDecl& s = segs[i];
      int fi = LayoutFieldIndex(layout, s.Field);
      if (fi < 0)
        throw Exception(std::string("Key segment of unknown field ") + s.Field + " in table " +
                        layout.PhysicalName);
      const TzvFieldDecl& f = layout.Fields[static_cast<size_t>(fi)];
      // Every segment of a key repeats the key's duplicates and modifiable flags.
      bool last = i + 1 == segs.size();
      // kdAutoInc is left out here, as it only selects the type below. A modifiable key's single
      // kdAltCollate segment gets 0x0122; with another segment following it, 0x0132.
      uint16_t flags = k.Flags | kFlagExtendedType | (s.Flags & kdAltCollate) | (last ? 0 : kFlagSegmented);
      const int type0 = s.IsPart() ? static_cast<int>(s.PartType) : f.Type;
      const int size = s.IsPart() ? s.PartLength : f.Size;
      uint8_t type = (s.Flags & kdAutoInc) ? uint8_t{ktAutoInc} : KeyTypeOfField(type0, size);
      // Key positions count from 1: a field at offset 4 gives 5, and a part 2 bytes into it gives
      // 7.
      Put16(b, at, static_cast<uint32_t>(LayoutFieldOffset(layout, fi) + (s.IsPart() ? s.PartOffset : 0) + 1));
      Put16(b, at + 2, static_cast<uint32_t>(size));
      Put16(b, at + 4, flags);
      b[at + 10] = type;
    }
  }
  // `at` now stands just past the last key spec. One sequence serves all segments that ask for it.
  if (acs) {
    b[at] = 0xAC;
    std::memcpy(&b[at + 1], "ISLALTCO", 8);
    // Each byte value sorts by the Icelandic weight of its character, as text comparison does.
    std::memcpy(&b[at + 9], kIcelandicWeights, 256);
  }
  return b;
}

void CreateLayoutRecordFile(const TzvTableLayout& layout, const std::string& path,
                            const TTableClientID& clientId, bool overwrite) {
  std::vector<uint8_t> spec = LayoutCreateBuffer(layout);
  PositionBlock block{};
  // The key buffer carries the zero-terminated file name.
  if (path.size() > 254) DbError("File name too long \"%s\"", {path}, 11);
  // Zeroed first, because the copy below brings no terminator of its own.
  KeyBufferType key{};
  std::memcpy(key, path.data(), path.size());
  // The length is passed in 16 bits, so a larger buffer would be announced with a wrapped size.
  if (spec.size() > 0xFFFF) throw Exception(std::string("Too many keys in table ") + layout.PhysicalName);
  uint16_t length = static_cast<uint16_t>(spec.size());
  int16_t status = BTRVID(kOpCreate, block, spec.data(), length, key, overwrite ? 0 : -1, clientId);
  if (status != 0)
    DbError("Cannot create the record file \"%s\" of table \"%s\"", {path, layout.PhysicalName}, status);
}

void CreateLayoutRecordFile(const TzvTableLayout& layout, const std::string& path,
                            const TzvDatabase& database, bool overwrite) {
  CreateLayoutRecordFile(layout, path, database.ClientID(), overwrite);
}

}  // namespace zv
