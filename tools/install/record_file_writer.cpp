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

constexpr uint16_t kOpOpen = 0, kOpClose = 1, kOpInsert = 2;
// Days from 1 January of year 1 (day 1) to the date-time value's day 0.
constexpr int32_t kDateDelta = 693594;

bool IsZeroTerminatedText(int type) {
  return type == 1018 || type == 1025 || (type >= 1030 && type <= 1033) ||
         (type >= 1037 && type <= 1039) || type == 1041 || (type >= 1043 && type <= 1045) ||
         (type >= 1047 && type <= 1049);
}
bool IsLengthPrefixedText(int type) { return type == 1017 || type == 1020 || type == 1024; }

void PutLE(uint8_t* at, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

TzvRecordImage::TzvRecordImage(const TzvTableLayout& layout)
    : fLayout(layout), fBytes(static_cast<size_t>(LayoutRecordLength(layout)), 0) {}

void TzvRecordImage::Clear() { std::fill(fBytes.begin(), fBytes.end(), 0); }

TzvRecordImage::Slot TzvRecordImage::Find(const char* field) const {
  int index = LayoutFieldIndex(fLayout, field);
  if (index < 0)
    throw Exception(std::string("No field ") + field + " in table " + fLayout.PhysicalName);
  const TzvFieldDecl& d = fLayout.Fields[static_cast<size_t>(index)];
  return Slot{d.Type, d.Size, LayoutFieldOffset(fLayout, index)};
}

void TzvRecordImage::SetText(const char* field, std::string_view utf8) {
  Slot s = Find(field);
  std::string bytes = Utf8ToWin1252(s.Type == 1024 || s.Type == 1025
                                        ? zvdbFormattedIdNumber(std::string(utf8))
                                        : std::string(utf8));
  size_t room = static_cast<size_t>(s.Size) - 1;
  if (bytes.size() > room) bytes.resize(room);
  uint8_t* at = fBytes.data() + s.Offset;
  std::memset(at, 0, static_cast<size_t>(s.Size));
  if (IsZeroTerminatedText(s.Type)) {
    std::memcpy(at, bytes.data(), bytes.size());
  } else if (IsLengthPrefixedText(s.Type)) {
    at[0] = static_cast<uint8_t>(bytes.size());
    std::memcpy(at + 1, bytes.data(), bytes.size());
  } else {
    throw Exception(std::string("Field ") + field + " is not a text field");
  }
}

void TzvRecordImage::SetInt(const char* field, int64_t value) {
  Slot s = Find(field);
  uint8_t* at = fBytes.data() + s.Offset;
  switch (s.Type) {
    case 1000: case 1002: case 1003: case 1004: case 1005: case 1006: case 1007: case 1008:
    case 1022: case 1023: case 1027: case 1028: case 1029: case 1036: case 1046:
      PutLE(at, static_cast<uint64_t>(value), s.Size);
      return;
    case 1034: case 1035:
      PutLE(at, value ? 0xFFFFFFFFu : 0u, 4);
      return;
    default:
      throw Exception(std::string("Field ") + field + " is not an integer field");
  }
}

void TzvRecordImage::SetFloat(const char* field, double value) {
  Slot s = Find(field);
  uint8_t* at = fBytes.data() + s.Offset;
  if (s.Type == 1011 || s.Type == 1040) {
    std::memcpy(at, &value, 8);
  } else if (s.Type == 1010) {
    float f = static_cast<float>(value);
    std::memcpy(at, &f, 4);
  } else {
    throw Exception(std::string("Field ") + field + " is not a floating field");
  }
}

void TzvRecordImage::SetStamp(const char* field, int year, int month, int day, uint32_t msOfDay) {
  Slot s = Find(field);
  if (s.Type != 1026) throw Exception(std::string("Field ") + field + " is not a time stamp");
  int32_t date = kDateDelta + static_cast<int32_t>(EncodeDate(year, month, day));
  uint8_t* at = fBytes.data() + s.Offset;
  PutLE(at, msOfDay, 4);
  PutLE(at + 4, static_cast<uint32_t>(date), 4);
}

TzvRecordFileWriter::TzvRecordFileWriter(const std::string& path, const TTableClientID& clientId)
    : fPath(path), fClientId(clientId) {
  KeyBufferType key{};
  if (path.size() >= sizeof key) DbError("File name too long \"%s\"", {path}, 11);
  std::memcpy(key, path.data(), path.size());
  uint8_t owner[1] = {0};
  uint16_t length = 0;
  int16_t status = BTRVID(kOpOpen, fBlock, owner, length, key, 0, fClientId);
  if (status != 0) DbError("Cannot open the record file \"%s\"", {path}, status);
}

TzvRecordFileWriter::~TzvRecordFileWriter() {
  uint16_t length = 0;
  KeyBufferType key{};
  BTRVID(kOpClose, fBlock, nullptr, length, key, 0, fClientId);
}

void TzvRecordFileWriter::Insert(TzvRecordImage& record) {
  KeyBufferType key{};
  uint16_t length = static_cast<uint16_t>(record.Bytes().size());
  int16_t status = BTRVID(kOpInsert, fBlock, record.Bytes().data(), length, key, 0, fClientId);
  if (status != 0) DbError("Cannot insert into the record file \"%s\"", {fPath}, status);
}

}  // namespace zv
