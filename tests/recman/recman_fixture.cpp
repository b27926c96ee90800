/*
 * Gives the record manager's tests what they share: the bytes a Create call takes, a scratch
 * folder per test, and calls that pack their arguments for BTRCALLID. Most wrappers go through
 * Call, which fills in the default client and a fixed key length; TearDown and Tx call BTRCALLID
 * directly. Get, Insert, Close and Position pass the shared key_, so a test sets it before a keyed
 * get and reads the answer there, while Create, Open and Tx use key buffers of their own and leave
 * it alone. The record helpers at the end build and read the 16-byte layout the tests insert.
 */
#include "recman_fixture.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "recman/session_registry.h"

namespace recman::test {

std::array<uint8_t, kAcsSize> CaseFoldingAcs() {
  std::array<uint8_t, kAcsSize> a{};
  a[0] = kAcsSignature;
  std::memcpy(a.data() + 1, "TESTFOLD", 8);
  for (int c = 0; c < 256; ++c) {
    int w = c;
    if (c >= 'a' && c <= 'z') w = c - 'a' + 'A';
    // The weights start at byte 9, after the signature byte and the 8-byte name: 'b' (98) puts 66,
    // the code of 'B', in byte 107.
    a[9 + c] = static_cast<uint8_t>(w);
  }
  return a;
}

std::vector<uint8_t> CreateBuffer(uint16_t recordLength, const std::vector<std::vector<SegmentSpec>>& keys,
                                  bool variable, const std::vector<Acs>& sequences) {
  std::vector<uint8_t> b(kFileSpecSize, 0);
  b[0] = static_cast<uint8_t>(recordLength);
  b[1] = static_cast<uint8_t>(recordLength >> 8);
  b[2] = 0x00;
  b[3] = 0x10;  // page size 4096
  // Counts keys, not segments: a key of two segments adds one here but two specs below.
  b[4] = static_cast<uint8_t>(keys.size());
  b[10] = variable ? 1 : 0;
  bool acs = false;
  for (const auto& key : keys) {
    for (size_t i = 0; i < key.size(); ++i) {
      const SegmentSpec& s = key[i];
      uint8_t seg[kKeySpecSize] = {};
      uint16_t flags = s.flags | kKeyExtendedType;
      // Set on every segment but a key's last, which is how the end of one key and the start of
      // the next can be told apart.
      if (i + 1 < key.size()) flags |= kKeySegmented;
      acs = acs || (flags & kKeyAlternateSequence);
      seg[0] = static_cast<uint8_t>(s.position);
      seg[1] = static_cast<uint8_t>(s.position >> 8);
      seg[2] = static_cast<uint8_t>(s.length);
      seg[3] = static_cast<uint8_t>(s.length >> 8);
      seg[4] = static_cast<uint8_t>(flags);
      seg[5] = static_cast<uint8_t>(flags >> 8);
      seg[10] = s.type;
      seg[11] = s.nullValue;
      seg[15] = s.acsNumber;
      b.insert(b.end(), seg, seg + kKeySpecSize);
    }
  }
  for (const Acs& a : sequences) b.insert(b.end(), a.begin(), a.end());
  if (acs && sequences.empty()) {
    auto a = CaseFoldingAcs();
    b.insert(b.end(), a.begin(), a.end());
  }
  return b;
}

void RecmanTest::SetUp() {
  static std::atomic<int> n{0};
  dir_ = std::filesystem::temp_directory_path() /
         ("recman_test_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
  // Process ids get reused, so a folder left by a killed run could bear this name; old files in it
  // would upset the test's Create calls.
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
}

void RecmanTest::TearDown() {
  uint32_t len = 0;
  Block b{};
  // Sent for client_ alone and before its files are deleted; a test that opens files as another
  // client closes them itself.
  BTRCALLID(kOpReset, b.data(), nullptr, &len, nullptr, 0, 0, client_.data());
  std::filesystem::remove_all(dir_);
}

int16_t RecmanTest::Call(uint16_t op, Block& block, void* data, uint32_t& length, void* key, int8_t keyNumber,
                         const Client* client) {
  return BTRCALLID(op, block.data(), data, &length, key, 255, keyNumber, (client ? *client : client_).data());
}

int16_t RecmanTest::Create(const std::string& name, const std::vector<uint8_t>& spec, int8_t mode) {
  std::array<uint8_t, 256> path{};
  const std::string p = PathOf(name);
  std::memcpy(path.data(), p.c_str(), p.size() + 1);
  // A copy, because Call takes a mutable data pointer and spec is const. The mode travels in the
  // key number argument, as it does in Open.
  std::vector<uint8_t> data = spec;
  uint32_t len = static_cast<uint32_t>(data.size());
  Block block{};
  return Call(kOpCreate, block, data.data(), len, path.data(), mode);
}

int16_t RecmanTest::Open(Block& block, const std::string& name, int8_t mode, const std::string& owner,
                         const Client* client) {
  std::array<uint8_t, 256> path{};
  const std::string p = PathOf(name);
  std::memcpy(path.data(), p.c_str(), p.size() + 1);
  block.fill(0);
  std::string o = owner;
  uint32_t len = static_cast<uint32_t>(o.size());
  return Call(kOpOpen, block, o.data(), len, path.data(), mode, client);
}

int16_t RecmanTest::Close(Block& block, const Client* client) {
  uint32_t len = 0;
  return Call(kOpClose, block, nullptr, len, key_.data(), 0, client);
}

int16_t RecmanTest::Insert(Block& block, std::string& record, int8_t key, const Client* client) {
  uint32_t len = static_cast<uint32_t>(record.size());
  return Call(kOpInsert, block, record.data(), len, key_.data(), key, client);
}

int16_t RecmanTest::Get(uint16_t op, Block& block, std::string& record, int8_t key, const Client* client) {
  std::string buf(8192, '\0');
  uint32_t len = static_cast<uint32_t>(buf.size());
  int16_t st = Call(op, block, buf.data(), len, key_.data(), key, client);
  // The call sets len to the bytes it returned. A failed get empties record, so IdOf then gives 0
  // and not the previous id. A key-only get leaves len as passed, so record becomes 8192 zero
  // bytes that say nothing about the row.
  record = st == 0 ? buf.substr(0, len) : std::string();
  return st;
}

int16_t RecmanTest::Tx(uint16_t op, const Client& client) {
  Block scratch{};
  uint8_t data[4] = {};
  uint32_t len = 4;
  std::array<uint8_t, 256> key{};
  return BTRCALLID(op, scratch.data(), data, &len, key.data(), 255, 0, client.data());
}

uint32_t RecmanTest::Position(Block& block, const Client* client) {
  uint8_t p[4] = {};
  uint32_t len = 4;
  // A failed call gives 0, so tests compare with 0 to see whether there is a position.
  if (Call(kOpGetPosition, block, p, len, key_.data(), 0, client) != 0) return 0;
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

Handle& HandleOfBlock(const Block& b) {
  uint32_t slot = 0;
  std::memcpy(&slot, b.data() + 8, 4);
  return *TheManager().slots.at(slot);
}

std::string Rec16(int32_t id, const std::string& name) {
  std::string r(16, '\0');
  std::memcpy(r.data(), &id, 4);
  // At most 11 bytes are copied, so byte 15 stays zero and ends the name: "abcdefghijkl" is stored
  // without its "l".
  std::memcpy(r.data() + 4, name.data(), std::min<size_t>(name.size(), 11));
  return r;
}

int32_t IdOf(const std::string& record) {
  int32_t id = 0;
  if (record.size() >= 4) std::memcpy(&id, record.data(), 4);
  return id;
}

std::string NameOf(const std::string& record) {
  if (record.size() < 16) return {};
  return std::string(record.c_str() + 4, strnlen(record.c_str() + 4, 12));
}

long FramesInLog(const std::string& path) {
  std::FILE* f = std::fopen((path + "-wal").c_str(), "rb");
  if (f == nullptr) return 0;
  unsigned char header[32] = {};
  const bool whole = std::fread(header, 1, 32, f) == 32;
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fclose(f);
  const long page = long(header[8]) << 24 | long(header[9]) << 16 | long(header[10]) << 8 | header[11];
  // Works from the file's size: with 4096-byte pages a log of 8272 bytes gives (8272 - 32) / 4120
  // = 2. The division drops a partly written last frame, and a short header or zero page size
  // gives 0.
  return whole && page > 0 ? (size - 32) / (page + 24) : 0;
}

}  // namespace recman::test
