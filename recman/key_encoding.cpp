// Type-aware key encoding. Integers become big-endian with the sign bit flipped, floats their
// IEEE bits flipped so negative values fall below positive ones, strings fixed-width and
// zero-padded (a shorter string sorts first), each character weighed through the collating
// sequence when the segment asks for it.
#include "recman/key_encoding.h"

#include <cstring>

namespace recman {
namespace {

uint8_t Weigh(uint8_t c, const uint8_t* acsMap) {
  // The null test comes first, so a segment without a sequence never indexes the map.
  if (acsMap == nullptr || c == 0xFF) return c;
  return acsMap[c];
}

void AppendBigEndian(std::string& out, uint64_t v, uint16_t length) {
  for (int i = length - 1; i >= 0; --i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// n must not exceed width: width - n is unsigned and would wrap to a huge count. The padding zeros
// are appended unweighed.
void AppendChars(std::string& out, const uint8_t* p, size_t n, size_t width, const uint8_t* acsMap) {
  for (size_t i = 0; i < n; ++i) out.push_back(static_cast<char>(Weigh(p[i], acsMap)));
  out.append(width - n, '\0');
}

}  // namespace

uint64_t ReadUnsigned(const uint8_t* p, uint16_t length) {
  uint64_t v = 0;
  // Starting at the last byte makes it the most significant: bytes 34 12 give 0x1234.
  for (int i = length - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

void EncodeValue(uint8_t type, uint16_t length, const uint8_t* raw, const uint8_t* acsMap,
                 std::string& out) {
  switch (type) {
    case kTypeInteger:
    case kTypeAutoIncrement: {
      uint64_t v = ReadUnsigned(raw, length);
      // In two bytes, -1 goes from 0xFFFF to 0x7FFF and 0 becomes 0x8000, so -1 sorts first. The
      // shift needs a length of 1 to 8.
      v ^= uint64_t(1) << (8 * length - 1);
      AppendBigEndian(out, v, length);
      return;
    }
    case kTypeUnsigned:
    case kTypeLogical:
    case kTypeTimeStamp:
      AppendBigEndian(out, ReadUnsigned(raw, length), length);
      return;
    case kTypeFloat: {
      uint64_t v = ReadUnsigned(raw, length);
      const uint64_t sign = uint64_t(1) << (8 * length - 1);
      const uint64_t mask = length == 8 ? ~uint64_t(0) : 0xFFFFFFFFull;
      // Inverting a negative value puts larger magnitudes lower: as 4-byte floats, -2.0 becomes
      // 3FFFFFFF, -1.0 becomes 407FFFFF and 1.0 becomes BF800000.
      v = (v & sign) ? (~v & mask) : (v | sign);
      AppendBigEndian(out, v, length);
      return;
    }
    case kTypeLengthString: {
      size_t n = raw[0];
      // A count byte larger than the field is cut to what fits, so the read stays inside the
      // segment.
      if (n > size_t(length) - 1) n = length - 1;
      AppendChars(out, raw + 1, n, length - 1, acsMap);
      return;
    }
    case kTypeZeroString: {
      // Bytes after the terminator do not reach the key, so leftovers there cannot make equal
      // strings differ.
      const void* z = std::memchr(raw, 0, length);
      size_t n = z ? static_cast<const uint8_t*>(z) - raw : length;
      AppendChars(out, raw, n, length, acsMap);
      return;
    }
    default:  // fixed string
      AppendChars(out, raw, length, length, acsMap);
      return;
  }
}

void EncodeKeyBuffer(const KeyDef& key, const uint8_t* values, const std::vector<Acs>& acs, std::string& out) {
  for (const Segment& s : key.segments) {
    EncodeValue(s.EffectiveType(), s.length, values, SegmentAcsMap(acs, s), out);
    // Steps by the raw length, not by what was appended: a length string yields one byte less than
    // it occupies.
    values += s.length;
  }
}

void EncodeRecordKey(const KeyDef& key, const uint8_t* record, const std::vector<Acs>& acs, std::string& out) {
  // Segment positions count from 1.
  for (const Segment& s : key.segments)
    EncodeValue(s.EffectiveType(), s.length, record + s.position - 1, SegmentAcsMap(acs, s), out);
}

// out needs room for the sum of the segment lengths. The bytes stay raw, ready for
// EncodeKeyBuffer.
void ExtractKeyBuffer(const KeyDef& key, const uint8_t* record, uint8_t* out) {
  for (const Segment& s : key.segments) {
    std::memcpy(out, record + s.position - 1, s.length);
    out += s.length;
  }
}

void AppendPosition(std::string& out, uint32_t position) { AppendBigEndian(out, position, 4); }

}  // namespace recman
