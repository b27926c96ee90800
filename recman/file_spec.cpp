// Parsing and writing of file specifications. Every length the caller gives is checked before a
// byte is read, since Create buffers come from installation files that may be damaged.
#include "recman/file_spec.h"

#include <algorithm>
#include <cstring>

#include "recman/operations.h"

namespace recman {
namespace {

uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void Write16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Write32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Flags outside this set change key semantics in ways this record manager does not build
// (descending order, manual keys); a file asking for them is refused rather than silently kept
// in another order.
constexpr uint16_t kHonouredFlags = kKeyDuplicates | kKeyModifiable | kKeyBinary | kKeyNullAll | kKeySegmented |
                                    kKeyAlternateSequence | kKeySupplemental | kKeyExtendedType | kKeyNullAny |
                                    kKeyNumberedAcs;
// Flags that rule a whole key and so must be the same on each of its segments.
constexpr uint16_t kKeyWideFlags = kKeyDuplicates | kKeyModifiable | kKeyNullAll | kKeyNullAny;

int16_t CheckSegment(const Segment& s, uint16_t recordLength) {
  if ((s.flags & ~kHonouredFlags) != 0) return kStatusInconsistentKeyFlags;
  // A sequence number means nothing on a segment that uses no sequence.
  if ((s.flags & kKeyNumberedAcs) && !s.UsesAlternateSequence()) return kStatusInconsistentKeyFlags;
  if (s.length == 0) return kStatusInvalidKeyLength;
  if (s.position == 0 || uint32_t(s.position) - 1 + s.length > recordLength)
    return kStatusInvalidKeyPosition;
  switch (s.EffectiveType()) {
    case kTypeString:
    case kTypeZeroString:
    case kTypeLengthString:
    case kTypeInteger:
    case kTypeUnsigned:
    case kTypeAutoIncrement:
    case kTypeFloat:
    case kTypeLogical:
    case kTypeTimeStamp:
      return ValidTypeLength(s.EffectiveType(), s.length) ? 0 : kStatusInvalidKeyLength;
    default:
      return kStatusKeyTypeError;
  }
}

Segment ReadSegment(const uint8_t* p) {
  Segment s;
  s.position = Read16(p);
  s.length = Read16(p + 2);
  s.flags = Read16(p + 4);
  s.type = p[10];
  s.nullValue = p[11];
  if (s.flags & kKeyNumberedAcs) s.acsNumber = p[15];
  return s;
}

// Reads one key's segments starting at *offset; checks them and advances *offset.
int16_t ReadKey(const uint8_t* data, size_t length, size_t& offset, size_t& segmentsSoFar,
                uint16_t recordLength, KeyDef& key) {
  for (;;) {
    if (segmentsSoFar >= kMaxSegments) return kStatusNumberOfKeys;
    if (offset + kKeySpecSize > length) return kStatusDataLengthError;
    Segment s = ReadSegment(data + offset);
    offset += kKeySpecSize;
    ++segmentsSoFar;
    if (int16_t st = CheckSegment(s, recordLength)) return st;
    if (!key.segments.empty() && (s.flags & kKeyWideFlags) != (key.segments.front().flags & kKeyWideFlags))
      return kStatusInconsistentKeyFlags;
    key.segments.push_back(s);
    if (key.Length() > kMaxKeyLength) return kStatusInvalidKeyLength;
    if ((s.flags & kKeySegmented) == 0) return 0;
  }
}

// How many collating sequences the key needs: one past the highest number its segments name.
size_t AcsNeeded(const KeyDef& key) {
  size_t n = 0;
  for (const Segment& s : key.segments)
    if (s.UsesAlternateSequence()) n = std::max(n, s.AcsIndex() + 1);
  return n;
}

// Reads `count` collating sequences lying back to back from offset.
int16_t ReadAcs(const uint8_t* data, size_t length, size_t offset, size_t count, std::vector<Acs>& out) {
  for (size_t i = 0; i < count; ++i, offset += kAcsSize) {
    if (offset + kAcsSize > length) return kStatusDataLengthError;
    if (data[offset] != kAcsSignature) return kStatusInvalidAlternateSequence;
    Acs a;
    std::memcpy(a.data(), data + offset, kAcsSize);
    out.push_back(a);
  }
  return 0;
}

// The segments of every key, in order, as Stat lists them. Answers the offset after the last.
size_t WriteSegments(const FileSpec& spec, const std::vector<uint32_t>* uniqueValues, uint8_t* out) {
  size_t n = 0;
  for (size_t k = 0; k < spec.keys.size(); ++k) {
    const KeyDef& key = spec.keys[k];
    for (size_t i = 0; i < key.segments.size() && n < kMaxSegments; ++i, ++n) {
      const Segment& s = key.segments[i];
      uint8_t* p = out + kFileSpecSize + n * kKeySpecSize;
      Write16(p, s.position);
      Write16(p + 2, s.length);
      uint16_t flags = s.flags & ~kKeySegmented;
      if (i + 1 < key.segments.size()) flags |= kKeySegmented;
      Write16(p + 4, flags);
      if (uniqueValues && k < uniqueValues->size()) Write32(p + 6, (*uniqueValues)[k]);
      p[10] = s.type;
      p[11] = s.nullValue;
      if (s.flags & kKeyNumberedAcs) p[15] = s.acsNumber;
    }
  }
  return n;
}

void WriteFileHeader(const FileSpec& spec, uint32_t recordCount, uint8_t* out) {
  Write16(out, spec.recordLength);
  Write16(out + 2, spec.pageSize);
  out[4] = static_cast<uint8_t>(spec.keys.size());
  out[5] = 0x90;  // file version
  Write32(out + 6, recordCount);
  Write16(out + 10, spec.fileFlags);
  Write16(out + 14, spec.allocation);
}

}  // namespace

bool ValidTypeLength(uint8_t type, uint16_t n) {
  switch (type) {
    case kTypeString:
    case kTypeZeroString:
      return n >= 1;
    case kTypeLengthString:
      return n >= 2;
    case kTypeInteger:
    case kTypeUnsigned:
      return n == 1 || n == 2 || n == 4 || n == 8;
    case kTypeAutoIncrement:
      return n == 2 || n == 4 || n == 8;
    case kTypeFloat:
      return n == 4 || n == 8;
    case kTypeLogical:
      return n == 1 || n == 2 || n == 4;
    case kTypeTimeStamp:
      return n == 8;
    default:
      return false;
  }
}

uint8_t Segment::EffectiveType() const {
  if (flags & kKeyExtendedType) return type;
  return (flags & kKeyBinary) ? kTypeUnsigned : kTypeString;
}

bool Segment::IsNull(const uint8_t* record) const {
  const uint8_t* p = record + position - 1;
  for (uint16_t i = 0; i < length; ++i)
    if (p[i] != nullValue) return false;
  return true;
}

bool KeyDef::Indexes(const uint8_t* record) const {
  const uint16_t flags = segments.front().flags;
  if (flags & kKeyNullAny) {
    for (const Segment& s : segments)
      if (s.IsNull(record)) return false;
    return true;
  }
  if (flags & kKeyNullAll) {
    for (const Segment& s : segments)
      if (!s.IsNull(record)) return true;
    return false;
  }
  return true;
}

uint32_t KeyDef::Length() const {
  uint32_t n = 0;
  for (const Segment& s : segments) n += s.length;
  return n;
}

int KeyDef::AutoIncrementSegment() const {
  for (size_t i = 0; i < segments.size(); ++i)
    if (segments[i].EffectiveType() == kTypeAutoIncrement) return static_cast<int>(i);
  return -1;
}

size_t FileSpec::SegmentCount() const {
  size_t n = 0;
  for (const KeyDef& k : keys) n += k.segments.size();
  return n;
}

int16_t ParseCreateBuffer(const uint8_t* data, size_t length, FileSpec& spec) {
  spec = FileSpec{};
  if (data == nullptr || length < kFileSpecSize) return kStatusDataLengthError;
  spec.recordLength = Read16(data);
  spec.pageSize = Read16(data + 2);
  const uint8_t keyCount = data[4];
  spec.fileFlags = Read16(data + 10);
  spec.allocation = Read16(data + 14);
  // Records must fit, with their 6-byte reply header, into an extended-get reply of 16-bit
  // lengths; the variable part rides on top of the fixed length.
  if (spec.recordLength < 1 || spec.recordLength > 32767) return kStatusInvalidRecordLength;
  if (keyCount > kMaxSegments) return kStatusNumberOfKeys;
  size_t offset = kFileSpecSize;
  size_t segments = 0;
  size_t acsNeeded = 0;
  for (int k = 0; k < keyCount; ++k) {
    KeyDef key;
    if (int16_t st = ReadKey(data, length, offset, segments, spec.recordLength, key)) return st;
    acsNeeded = std::max(acsNeeded, AcsNeeded(key));
    spec.keys.push_back(std::move(key));
  }
  return ReadAcs(data, length, offset, acsNeeded, spec.acs);
}

int16_t ParseIndexBuffer(const uint8_t* data, size_t length, const FileSpec& spec, KeyDef& key,
                         std::vector<Acs>& added) {
  key = KeyDef{};
  added.clear();
  if (data == nullptr) return kStatusDataLengthError;
  if (spec.keys.size() >= kMaxSegments) return kStatusNumberOfKeys;
  size_t offset = 0;
  size_t segments = spec.SegmentCount();
  if (int16_t st = ReadKey(data, length, offset, segments, spec.recordLength, key)) return st;
  for (Segment& s : key.segments) s.flags |= kKeySupplemental;
  const size_t needed = AcsNeeded(key);
  if (needed > spec.acs.size()) return ReadAcs(data, length, offset, needed - spec.acs.size(), added);
  return 0;
}

void WriteStat(const FileSpec& spec, uint32_t recordCount, uint8_t* out) {
  std::memset(out, 0, kStatSize);
  WriteFileHeader(spec, recordCount, out);
  const size_t n = WriteSegments(spec, nullptr, out);
  if (!spec.acs.empty()) std::memcpy(out + kStatAcsOffset, spec.acs.front().data(), kAcsSize);
  out[kStatSize - 1] = static_cast<uint8_t>(n);
}

size_t VariableStatLength(const FileSpec& spec) {
  return kFileSpecSize + kKeySpecSize * spec.SegmentCount() + kAcsSize * spec.acs.size();
}

void WriteVariableStat(const FileSpec& spec, uint32_t recordCount, const std::vector<uint32_t>& uniqueValues,
                       uint8_t* out) {
  const size_t length = VariableStatLength(spec);
  std::memset(out, 0, length);
  WriteFileHeader(spec, recordCount, out);
  uint8_t* acs = out + kFileSpecSize + kKeySpecSize * WriteSegments(spec, &uniqueValues, out);
  for (const Acs& a : spec.acs) {
    std::memcpy(acs, a.data(), kAcsSize);
    acs += kAcsSize;
  }
}

}  // namespace recman
