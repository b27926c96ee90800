// Direct record writes for installation making.
#include "tools/install/record_file_writer.h"

#include <cstring>

#include "engine/db_error.h"
#include "engine/table_layout.h"
#include "engine/table_utils.h"
#include "foundation/date_time.h"
#include "foundation/exception.h"
#include "foundation/win1252.h"

namespace zv {

namespace {

// Builds a record as raw bytes and hands it to the record manager, with no table object between. A
// record image looks up each field by name in its layout and writes the value at that field's
// offset, in the stored form its type asks for. A file writer opens the file when constructed,
// inserts images one at a time and closes the file when destroyed. Its position block ties these
// calls together, so open, insert and close must all use the same block and client id.
constexpr uint16_t kOpOpen = 0, kOpClose = 1, kOpInsert = 2;
// Days from 1 January of year 1 (day 1) to the date-time value's day 0.
constexpr int32_t kDateDelta = 693594;

using G = TzvDataGroup;

// Lowest byte first whatever the machine's own order: 1000 in two bytes becomes E8 03. Higher
// bytes are dropped, so a negative value keeps its two's complement form at the field's width.
void PutLE(uint8_t* at, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

// Only a reference to the layout is kept, so the layout must outlive the image.
TzvRecordImage::TzvRecordImage(const TzvTableLayout& layout)
    : fLayout(layout), fBytes(static_cast<size_t>(LayoutRecordLength(layout)), 0) {}

void TzvRecordImage::Clear() { std::fill(fBytes.begin(), fBytes.end(), 0); }

TzvRecordImage::Slot TzvRecordImage::Find(const char* field) const {
  int index = LayoutFieldIndex(fLayout, field);
  if (index < 0)
    throw Exception(std::string("Skráin \"") +
                    (fLayout.DisplayName != nullptr && *fLayout.DisplayName != '\0' ? fLayout.DisplayName
                                                                                       : fLayout.PhysicalName) +
                    "\" hefur engan reit sem heitir " + field + ".");
  const TzvFieldDecl& d = fLayout.Fields[static_cast<size_t>(index)];
  return Slot{d.Type, d.Size, LayoutFieldOffset(fLayout, index)};
}

void TzvRecordImage::SetText(const char* field, std::string_view utf8) {
  Slot s = Find(field);
  std::string bytes = Utf8ToWin1252(HasDataTypeFlag(s.Type, dtfIdNumber)
                                        ? zvdbFormattedIdNumber(std::string(utf8))
                                        : std::string(utf8));
  // One byte is held back for the closing zero or the leading length byte, so a field of size 21
  // takes 20 bytes of text. Cutting after the conversion, at one byte per character, cannot split
  // a letter.
  size_t room = static_cast<size_t>(s.Size) - 1;
  if (bytes.size() > room) bytes.resize(room);
  uint8_t* at = fBytes.data() + s.Offset;
  // Zeroing the whole field first removes the tail of a longer text set earlier, and gives
  // zero-terminated text its end.
  std::memset(at, 0, static_cast<size_t>(s.Size));
  if (DataGroupOf(s.Type) == G::ZS) {
    std::memcpy(at, bytes.data(), bytes.size());
  } else if (DataGroupOf(s.Type) == G::PS) {
    at[0] = static_cast<uint8_t>(bytes.size());
    std::memcpy(at + 1, bytes.data(), bytes.size());
  } else {
    throw Exception(std::string("Field ") + field + " is not a text field");
  }
}

void TzvRecordImage::SetInt(const char* field, int64_t value) {
  Slot s = Find(field);
  uint8_t* at = fBytes.data() + s.Offset;
  switch (DataGroupOf(s.Type)) {
    case G::I1: case G::I8: case G::I16: case G::I32: case G::I64: case G::U8: case G::U16:
    case G::U32: case G::PD: case G::B1: case G::PT:
      PutLE(at, static_cast<uint64_t>(value), s.Size);
      return;
    case G::B4:
      // This Boolean kind stores true as all bits set, so 1 and any other nonzero value give the
      // same four bytes.
      PutLE(at, value ? 0xFFFFFFFFu : 0u, 4);
      return;
    default:
      throw Exception(std::string("Field ") + field + " is not an integer field");
  }
}

void TzvRecordImage::SetFloat(const char* field, double value) {
  Slot s = Find(field);
  uint8_t* at = fBytes.data() + s.Offset;
  if (s.Type == idtDouble || s.Type == idtDateTime) {
    std::memcpy(at, &value, 8);
  } else if (s.Type == idtSingle) {
    float f = static_cast<float>(value);
    std::memcpy(at, &f, 4);
  } else {
    throw Exception(std::string("Field ") + field + " is not a floating field");
  }
}

void TzvRecordImage::SetStamp(const char* field, int year, int month, int day, uint32_t msOfDay) {
  Slot s = Find(field);
  if (s.Type != idtTimeStamp) throw Exception(std::string("Field ") + field + " is not a time stamp");
  // Moves the day count to one where 1 January of year 1 is day 1; 1 January 2024 becomes 738886.
  int32_t date = kDateDelta + static_cast<int32_t>(EncodeDate(year, month, day));
  uint8_t* at = fBytes.data() + s.Offset;
  PutLE(at, msOfDay, 4);
  PutLE(at + 4, static_cast<uint32_t>(date), 4);
}

TzvRecordFileWriter::TzvRecordFileWriter(const std::string& path, const TTableClientID& clientId)
    : fPath(path), fClientId(clientId) {
  KeyBufferType key{};
  // A path as long as the buffer is refused too, since the zeroed key must keep a closing zero
  // after the copied path.
  if (path.size() >= sizeof key) DbErrorInRegister(path, "File name too long \"%s\"", {path}, 11);
  std::memcpy(key, path.data(), path.size());
  uint8_t owner[1] = {0};
  uint16_t length = 0;
  int16_t status = BTRVID(kOpOpen, fBlock, owner, length, key, 0, fClientId);
  if (status != 0) DbErrorInRegister(path, "Cannot open the record file \"%s\"", {path}, status);
}

TzvRecordFileWriter::~TzvRecordFileWriter() {
  uint16_t length = 0;
  KeyBufferType key{};
  // The status is not looked at, as a destructor must not throw.
  BTRVID(kOpClose, fBlock, nullptr, length, key, 0, fClientId);
}

void TzvRecordFileWriter::Insert(TzvRecordImage& record) {
  KeyBufferType key{};
  uint16_t length = static_cast<uint16_t>(record.Bytes().size());
  int16_t status = BTRVID(kOpInsert, fBlock, record.Bytes().data(), length, key, 0, fClientId);
  if (status != 0) DbErrorInRegister(fPath, "Cannot insert into the record file \"%s\"", {fPath}, status);
}

}  // namespace zv
