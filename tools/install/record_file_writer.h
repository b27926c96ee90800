// Writes records straight into a record file by its declared layout, without a table object: for
// making installations and their demo data, where no business rule is to run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/record_manager_call.h"

namespace zv {

struct TzvTableLayout;

// One record image of a layout, zero-filled; fields are set by name. Setting an unknown field or a
// value of the wrong kind for the field's type raises zv::Exception.
class TzvRecordImage {
public:
  explicit TzvRecordImage(const TzvTableLayout& layout);
  // Text fields: stored in Windows-1252, cut to the field's size less its terminator.
  void SetText(const char* field, std::string_view utf8);
  // Integer, combo, date and Boolean fields by their stored width.
  void SetInt(const char* field, int64_t value);
  void SetFloat(const char* field, double value);
  // A time stamp (idtTimeStamp) of the date and the milliseconds since midnight.
  void SetStamp(const char* field, int year, int month, int day, uint32_t msOfDay);
  void Clear();
  std::vector<uint8_t>& Bytes() { return fBytes; }

private:
  struct Slot {
    int Type, Size, Offset;
  };
  Slot Find(const char* field) const;
  const TzvTableLayout& fLayout;
  std::vector<uint8_t> fBytes;
};

// An open record file for inserts under the given client id; closed by the destructor.
class TzvRecordFileWriter {
public:
  // Opens the file (native path). Raises EzvDatabaseError with the record manager's status.
  TzvRecordFileWriter(const std::string& path, const TTableClientID& clientId);
  ~TzvRecordFileWriter();
  TzvRecordFileWriter(const TzvRecordFileWriter&) = delete;
  TzvRecordFileWriter& operator=(const TzvRecordFileWriter&) = delete;
  // Inserts the record (an auto-increment record id of 0 is numbered by the record manager).
  void Insert(TzvRecordImage& record);

private:
  std::string fPath;
  TTableClientID fClientId;
  PositionBlock fBlock{};
};

}  // namespace zv
