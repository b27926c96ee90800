// Test support for the record manager: a temporary folder, client ids, Create buffers built from
// a short key description, and thin wrappers over BTRCALLID.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "recman/btrcallid.h"
#include "recman/file_spec.h"
#include "recman/operations.h"

namespace recman {
struct Handle;
}

namespace recman::test {

using Block = std::array<uint8_t, 129>;
using Client = std::array<uint8_t, 16>;

inline Client MakeClient(char a, char b, uint16_t thread = 1) {
  Client c{};
  c[12] = static_cast<uint8_t>(a);
  c[13] = static_cast<uint8_t>(b);
  c[14] = static_cast<uint8_t>(thread);
  c[15] = static_cast<uint8_t>(thread >> 8);
  return c;
}

struct SegmentSpec {
  uint16_t position;  // 1-based
  uint16_t length;
  uint16_t flags;     // kKeyDuplicates etc.; kKeyExtendedType is added
  uint8_t type;
  uint8_t nullValue = 0;
  uint8_t acsNumber = 0;  // written with kKeyNumberedAcs
};

// A test collating sequence: upper and lower case ASCII letters weigh the same, so keys under it
// compare without regard to case.
std::array<uint8_t, kAcsSize> CaseFoldingAcs();

// Builds a Create buffer: keys is a list of keys, each a list of segments, then the collating
// sequences given (CaseFoldingAcs when none is given and a segment uses one).
std::vector<uint8_t> CreateBuffer(uint16_t recordLength, const std::vector<std::vector<SegmentSpec>>& keys,
                                  bool variable = false, const std::vector<Acs>& sequences = {});

// A temporary folder removed at the end of the test, and one client with helpers.
class RecmanTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
  int16_t Call(uint16_t op, Block& block, void* data, uint32_t& length, void* key, int8_t keyNumber,
               const Client* client = nullptr);
  int16_t Create(const std::string& name, const std::vector<uint8_t>& spec, int8_t mode = -1);
  int16_t Open(Block& block, const std::string& name, int8_t mode = 0, const std::string& owner = "",
               const Client* client = nullptr);
  int16_t Close(Block& block, const Client* client = nullptr);
  // Inserts/reads a record given as bytes; key buffer kept in key_.
  int16_t Insert(Block& block, std::string& record, int8_t key = 0, const Client* client = nullptr);
  int16_t Get(uint16_t op, Block& block, std::string& record, int8_t key, const Client* client = nullptr);
  uint32_t Position(Block& block, const Client* client = nullptr);
  // A transaction call (Begin, End, Abort) of the client, with a scratch block and buffers.
  int16_t Tx(uint16_t op, const Client& client);

  std::filesystem::path dir_;
  Client client_ = MakeClient('A', 'B');
  std::array<uint8_t, 256> key_{};
};

// The handle a position block names, as this process's record manager keeps it.
Handle& HandleOfBlock(const Block& b);

// A fixed 16-byte record: 4-byte integer id at offset 0, 12-byte zero-terminated name at 4.
std::string Rec16(int32_t id, const std::string& name);
int32_t IdOf(const std::string& record);
std::string NameOf(const std::string& record);
// Frames in a record file's write-ahead log: after its 32-byte header, frames of a 24-byte header
// and a page (the page size is in the log's header, big-endian at byte 8); 0 without a log.
long FramesInLog(const std::string& path);

}  // namespace recman::test
