// One call of the entry point as the handlers see it: the caller's arguments, checked for
// presence once, and the little-endian helpers the position block and the replies are read and
// written with.
#pragma once

#include <cstdint>

#include "recman/session.h"

namespace recman {

// The arguments of one call. The buffers belong to the caller and live for the call only.
struct Call {
  uint16_t operation;
  uint8_t* block;
  uint8_t* data;
  uint32_t* dataLength;
  uint8_t* key;
  uint8_t keyLength;
  int8_t keyNumber;
  ClientKey client;
  // A key-only get (its operation less 50): the key buffer and the currency, never the record.
  bool keyOnly = false;

  uint32_t DataCapacity() const { return (data && dataLength) ? *dataLength : 0; }
  void SetLength(uint32_t n) const {
    if (dataLength) *dataLength = n;
  }
};

inline void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline uint32_t GetU32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

}  // namespace recman
