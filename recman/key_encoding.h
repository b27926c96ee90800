// Key encoding: turns key segment values into byte strings whose plain byte order (memcmp, as
// SQLite compares blobs) is the key's order, so that a file's key entries can live in one
// ordered SQLite table. The same encoding decides the comparisons of the extended get.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "recman/file_spec.h"

namespace recman {

// The 256-byte weight map of a file's first collating sequence (the one extended-get terms
// compare through), or null when it has none.
inline const uint8_t* AcsMap(const FileSpec& spec) { return spec.acs.empty() ? nullptr : spec.acs.front().data() + 9; }

// The weight map of the sequence a segment uses, or null when it uses none (or names one the file
// lacks, which parsing never lets through).
inline const uint8_t* SegmentAcsMap(const std::vector<Acs>& acs, const Segment& s) {
  if (!s.UsesAlternateSequence() || s.AcsIndex() >= acs.size()) return nullptr;
  return acs[s.AcsIndex()].data() + 9;
}

// Appends the ordered form of one value of type `type` and `length` bytes at raw. With acsMap set
// and a string type, characters are weighed through the map; byte 0xFF always weighs highest, so
// that a key filled with 0xFF stays the end of every range. The result has a fixed length for a
// given type and length.
void EncodeValue(uint8_t type, uint16_t length, const uint8_t* raw, const uint8_t* acsMap,
                 std::string& out);

// Appends the ordered form of a whole key whose segment values lie back to back at values
// (the key-buffer form); each segment weighed through the sequence of acs it uses.
void EncodeKeyBuffer(const KeyDef& key, const uint8_t* values, const std::vector<Acs>& acs, std::string& out);

// Appends the ordered form of a record's key (segments read from the record).
void EncodeRecordKey(const KeyDef& key, const uint8_t* record, const std::vector<Acs>& acs, std::string& out);

// Copies a record's key into the key-buffer form (segment values back to back).
void ExtractKeyBuffer(const KeyDef& key, const uint8_t* record, uint8_t* out);

// Appends a 4-byte big-endian position, which orders duplicates by insertion (positions only grow).
void AppendPosition(std::string& out, uint32_t position);

// Reads a little-endian unsigned value of 1, 2, 4 or 8 bytes.
uint64_t ReadUnsigned(const uint8_t* p, uint16_t length);

}  // namespace recman
