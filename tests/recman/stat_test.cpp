// Stat as the engine and a user of the published interface call it: the engine's fixed 2,186-byte
// description, and the variable one that holds only what the file has.
#include "recman_fixture.h"

namespace recman::test {
namespace {

class RecmanStat : public RecmanTest {
 protected:
  // Key 0: unique id. Key 1: duplicated name under the collating sequence, then the id.
  void SetUp() override {
    RecmanTest::SetUp();
    ASSERT_EQ(Create("S.DAT", CreateBuffer(16, {{{1, 4, 0, kTypeInteger}},
                                                 {{5, 12, kKeyDuplicates | kKeyAlternateSequence, kTypeZeroString},
                                                  {1, 4, kKeyDuplicates, kTypeInteger}}})),
              0);
    ASSERT_EQ(Open(block_, "S.DAT"), 0);
  }
  Block block_{};
};

TEST_F(RecmanStat, RecmanStatFitsTheBufferItIsGiven) {
  const uint32_t variable = kFileSpecSize + 3 * kKeySpecSize + kAcsSize;
  struct Case {
    uint32_t capacity;
    int16_t status;
    uint32_t length;       // returned
    uint32_t acsAt;        // where the collating sequence lies in the reply
  };
  const Case cases[] = {
      {kStatSize, 0, kStatSize, kStatAcsOffset},  // the engine's description
      {variable, 0, variable, kFileSpecSize + 3 * kKeySpecSize},
      {4096, 0, variable, kFileSpecSize + 3 * kKeySpecSize},
      {variable - 1, kStatusDataLengthError, variable - 1, 0},
      {kFileSpecSize + 3 * kKeySpecSize, kStatusDataLengthError, 0, 0},  // the sequence does not fit
      {kStatSize - 1, 0, variable, kFileSpecSize + 3 * kKeySpecSize},
      {0, kStatusDataLengthError, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capacity);
    std::vector<uint8_t> data(std::max<uint32_t>(c.capacity, 1), 0xEE);
    uint32_t len = c.capacity;
    ASSERT_EQ(Call(kOpStat, block_, data.data(), len, key_.data(), 0), c.status);
    if (c.status != 0) continue;
    EXPECT_EQ(len, c.length);
    EXPECT_EQ(data[0] | (data[1] << 8), 16);
    EXPECT_EQ(data[4], 2);  // keys
    EXPECT_EQ(std::memcmp(data.data() + c.acsAt, CaseFoldingAcs().data(), kAcsSize), 0);
    const uint16_t flags = data[kFileSpecSize + kKeySpecSize + 4] | (data[kFileSpecSize + kKeySpecSize + 5] << 8);
    EXPECT_EQ(flags & (kKeySegmented | kKeyAlternateSequence), kKeySegmented | kKeyAlternateSequence);
  }
}

TEST_F(RecmanStat, RecmanStatCountsTheDistinctValuesOfEachKey) {
  // The record count, then each segment's count of its key's values: key 1's value is name and
  // id together, so it has as many values as there are records.
  const std::pair<int32_t, const char*> rows[] = {{1, "a"}, {2, "A"}, {3, "b"}, {4, "b"}};
  for (auto [id, name] : rows) {
    std::string r = Rec16(id, name);
    ASSERT_EQ(Insert(block_, r), 0);
  }
  auto counts = [&] {
    std::vector<uint8_t> data(1024, 0);
    uint32_t len = 1024;
    EXPECT_EQ(Call(kOpStat, block_, data.data(), len, key_.data(), 0), 0);
    auto at = [&](size_t offset) {
      uint32_t v;
      std::memcpy(&v, data.data() + offset, 4);
      return v;
    };
    const size_t segment = kFileSpecSize;
    return std::vector<uint32_t>{at(6), at(segment + 6), at(segment + kKeySpecSize + 6),
                                 at(segment + 2 * kKeySpecSize + 6)};
  };
  EXPECT_EQ(counts(), (std::vector<uint32_t>{4, 4, 4, 4}));
  // A key of one duplicated segment: "a" and "A" weigh the same.
  std::vector<uint8_t> index(kKeySpecSize, 0);
  index[0] = 5;
  index[2] = 12;
  const uint16_t flags = kKeyDuplicates | kKeyAlternateSequence | kKeyExtendedType;
  index[4] = static_cast<uint8_t>(flags);
  index[5] = static_cast<uint8_t>(flags >> 8);
  index[10] = kTypeZeroString;
  uint32_t len = static_cast<uint32_t>(index.size());
  ASSERT_EQ(Call(kOpCreateSupplementalIndex, block_, index.data(), len, key_.data(), 2), 0);
  std::vector<uint8_t> data(1024, 0);
  len = 1024;
  ASSERT_EQ(Call(kOpStat, block_, data.data(), len, key_.data(), 0), 0);
  ASSERT_EQ(len, kFileSpecSize + 4 * kKeySpecSize + kAcsSize);
  uint32_t names;
  std::memcpy(&names, data.data() + kFileSpecSize + 3 * kKeySpecSize + 6, 4);
  EXPECT_EQ(names, 2u);  // a/A and b
  std::string r;
  key_.fill(0);
  const int32_t three = 3;
  std::memcpy(key_.data(), &three, 4);
  ASSERT_EQ(Get(kOpGetEqual, block_, r, 0), 0);
  len = 0;
  ASSERT_EQ(Call(kOpDelete, block_, nullptr, len, key_.data(), 0), 0);
  len = 1024;
  ASSERT_EQ(Call(kOpStat, block_, data.data(), len, key_.data(), 0), 0);
  std::memcpy(&names, data.data() + kFileSpecSize + 3 * kKeySpecSize + 6, 4);
  EXPECT_EQ(names, 2u);  // b is still there once
  uint32_t ids;
  std::memcpy(&ids, data.data() + kFileSpecSize + 6, 4);
  EXPECT_EQ(ids, 3u);
}

}  // namespace
}  // namespace recman::test
