// The description of a record file: record length, flags, keys and their segments, and the
// alternate collating sequence. Parsed from the caller's Create and Create Supplemental Index
// buffers (which use the same 16-byte layouts as Stat's file description) and written back by Stat.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace recman {

// Key flags of the published interface that this record manager honours.
constexpr uint16_t kKeyDuplicates = 0x0001;
constexpr uint16_t kKeyModifiable = 0x0002;
constexpr uint16_t kKeyBinary = 0x0004;
constexpr uint16_t kKeyNullAll = 0x0008;  // a record whose every segment is null has no entry
constexpr uint16_t kKeySegmented = 0x0010;
constexpr uint16_t kKeyAlternateSequence = 0x0020;
constexpr uint16_t kKeySupplemental = 0x0080;
constexpr uint16_t kKeyExtendedType = 0x0100;
constexpr uint16_t kKeyNullAny = 0x0200;    // a record with any null segment has no entry
constexpr uint16_t kKeyNumberedAcs = 0x0400;  // the segment names its collating sequence

// Extended key and comparison types.
enum KeyType : uint8_t {
  kTypeString = 0,
  kTypeInteger = 1,
  kTypeFloat = 2,
  kTypeLogical = 7,
  kTypeLengthString = 10,
  kTypeZeroString = 11,
  kTypeUnsigned = 14,
  kTypeAutoIncrement = 15,
  kTypeTimeStamp = 20,
};

constexpr size_t kFileSpecSize = 16;
constexpr size_t kKeySpecSize = 16;
constexpr size_t kMaxSegments = 119;
constexpr size_t kAcsSize = 265;
constexpr size_t kStatSize = 2186;
constexpr size_t kStatAcsOffset = 1920;
constexpr uint8_t kAcsSignature = 0xAC;
constexpr size_t kMaxKeyLength = 255;

// One alternate collating sequence: signature byte, 8-byte name, 256 weights.
using Acs = std::array<uint8_t, kAcsSize>;

// One key segment. position is 1-based in the record, as the interface gives it.
struct Segment {
  uint16_t position = 0;
  uint16_t length = 0;
  uint16_t flags = 0;
  uint8_t type = kTypeString;
  uint8_t nullValue = 0;
  uint8_t acsNumber = 0;  // with kKeyNumberedAcs: which of the file's sequences weighs it

  // The effective type: the extended type when flagged, else binary or string.
  uint8_t EffectiveType() const;
  bool UsesAlternateSequence() const { return (flags & kKeyAlternateSequence) != 0; }
  // The file's collating sequence this segment uses (the first unless it names one).
  size_t AcsIndex() const { return (flags & kKeyNumberedAcs) ? acsNumber : 0; }
  // True when every byte of the segment's value in the record is the null value.
  bool IsNull(const uint8_t* record) const;
};

// One key (index): its segments in order. Flags of the first segment rule the key.
struct KeyDef {
  std::vector<Segment> segments;
  bool Duplicates() const { return (segments.front().flags & kKeyDuplicates) != 0; }
  bool Modifiable() const { return (segments.front().flags & kKeyModifiable) != 0; }
  uint32_t Length() const;              // sum of the segment lengths (the key-buffer length)
  int AutoIncrementSegment() const;     // index of the auto-increment segment, or -1
  // False when the key is a null key and the record's value is null (every segment null, or
  // any segment with the any-segment form): such a record is left out of this key's index.
  bool Indexes(const uint8_t* record) const;
  // True when the key is no null key: Indexes answers true for every record.
  bool IndexesEveryRecord() const { return (segments.front().flags & (kKeyNullAll | kKeyNullAny)) == 0; }
};

// The description of a file as kept in it.
struct FileSpec {
  uint16_t recordLength = 0;
  uint16_t pageSize = 4096;
  uint16_t fileFlags = 0;
  uint16_t allocation = 0;
  std::vector<KeyDef> keys;
  std::vector<Acs> acs;  // the collating sequences, numbered from 0 in order

  bool VariableLength() const { return (fileFlags & 1) != 0; }
  size_t SegmentCount() const;
};

// Parses the Create buffer: file description, key segments, then the collating sequences the
// segments name (one for sequence number 0 up to the highest number named). Answers 0 and fills
// spec, or the status that names the first fault (22 short buffer, 26 too many keys or segments,
// 27 segment outside the record, 28 bad record length, 29 bad key length, 45 inconsistent flags,
// 48 bad collating sequence, 49 bad key type). Never reads past length bytes.
int16_t ParseCreateBuffer(const uint8_t* data, size_t length, FileSpec& spec);

// Parses the Create Supplemental Index buffer (the segments of one key, then the collating
// sequences it names that the file does not have yet) against an existing file's spec. Answers 0,
// the new key and the sequences to add after the file's own, or a status as above.
int16_t ParseIndexBuffer(const uint8_t* data, size_t length, const FileSpec& spec, KeyDef& key,
                         std::vector<Acs>& added);

// True when a value of this type may have this many bytes (keys and extended-get terms alike).
bool ValidTypeLength(uint8_t type, uint16_t length);

// Writes Stat's 2186-byte file description into out (which must hold kStatSize bytes): the
// engine's fixed record, its first collating sequence at a fixed offset.
void WriteStat(const FileSpec& spec, uint32_t recordCount, uint8_t* out);

// The length of Stat's variable description: file spec, one 16-byte spec per segment, then every
// collating sequence of the file.
size_t VariableStatLength(const FileSpec& spec);
// Writes the variable description into out (which must hold VariableStatLength bytes), each
// segment carrying its key's count of distinct values from uniqueValues (one per key).
void WriteVariableStat(const FileSpec& spec, uint32_t recordCount, const std::vector<uint32_t>& uniqueValues,
                       uint8_t* out);

}  // namespace recman
