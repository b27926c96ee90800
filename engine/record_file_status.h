// The record manager's answers that say a record file cannot be used, and which kind of file one
// answered 30 for. Kept apart from the call layer's header, which nearly every table includes.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

namespace rmstatus {
constexpr int16_t IoError = 2;          // the file is damaged (or the system refused a read)
constexpr int16_t FileNotFound = 12;    // no file by that name
constexpr int16_t NotARecordFile = 30;  // no record file, or one of another format
}  // namespace rmstatus

// True when the file is a record file of an older format than the record manager reads (its Open
// answers 30 as for a foreign or damaged file).
bool OlderRecordFileFormat(const std::string& path);
// True when the file is a record file of a newer format than the record manager reads (30 too).
bool NewerRecordFileFormat(const std::string& path);

// Puts the closed record file `from` in the place of `to` (native paths), its log going with it;
// the record manager's status: 0, 12 for no `from`, 85 while either is in use, 2 when refused.
int16_t ReplaceRecordFile(const std::string& from, const std::string& to);

}  // namespace zv
