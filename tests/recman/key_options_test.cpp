// Key options a file is created with: null keys (a record whose value is null has no entry on
// that key) and numbered collating sequences (each segment weighed through its own).
#include "recman_fixture.h"

namespace recman::test {
namespace {

// A 20-byte record: id (integer, 1-4), name (string, 5-12), code (string, 13-16), number
// (integer, 17-20).
std::string Rec20(int32_t id, const std::string& name, const std::string& code, int32_t number) {
  std::string r(20, '\0');
  std::memcpy(r.data(), &id, 4);
  std::memcpy(r.data() + 4, name.data(), std::min<size_t>(name.size(), 8));
  std::memcpy(r.data() + 12, code.data(), std::min<size_t>(code.size(), 4));
  std::memcpy(r.data() + 16, &number, 4);
  return r;
}

class RecmanKeyOptions : public RecmanTest {
 protected:
  // Key 0: id. Key 1: the name, a unique null key whose null is a blank name. Key 2: code and
  // number, a null key with duplicates left out when either segment is all zero bytes.
  std::vector<uint8_t> NullKeySpec() {
    return CreateBuffer(20, {{{1, 4, 0, kTypeInteger}},
                             {{5, 8, kKeyModifiable | kKeyNullAll, kTypeString, ' '}},
                             {{13, 4, kKeyModifiable | kKeyDuplicates | kKeyNullAny, kTypeString, 0},
                              {17, 4, kKeyModifiable | kKeyDuplicates | kKeyNullAny, kTypeInteger, 0}}});
  }
  std::vector<int32_t> Ids(Block& b, int8_t key) {
    std::vector<int32_t> ids;
    std::string r;
    for (int16_t st = Get(kOpGetFirst, b, r, key); st == 0; st = Get(kOpGetNext, b, r, key)) ids.push_back(IdOf(r));
    return ids;
  }
  int16_t Put(Block& b, const std::string& record) {
    std::string r = record;
    return Insert(b, r, 0);
  }
  int16_t Change(Block& b, int32_t id, const std::string& record) {
    key_.fill(0);
    std::memcpy(key_.data(), &id, 4);
    std::string old;
    if (int16_t st = Get(kOpGetEqual, b, old, 0)) return st;
    std::string r = record;
    uint32_t len = static_cast<uint32_t>(r.size());
    return Call(kOpUpdate, b, r.data(), len, key_.data(), 0);
  }
};

TEST_F(RecmanKeyOptions, RecmanNullKeysLeaveNullValuesOutOfTheirIndex) {
  ASSERT_EQ(Create("N.DAT", NullKeySpec()), 0);
  Block b{};
  ASSERT_EQ(Open(b, "N.DAT"), 0);
  struct Row {
    std::string record;
    int16_t status;
  };
  const Row rows[] = {
      {Rec20(1, "ann", "X", 1), 0},
      {Rec20(2, "        ", "Y", 0), 0},   // blank name, zero number: on neither null key
      {Rec20(3, "        ", "", 5), 0},    // a second blank name is no duplicate; empty code
      {Rec20(4, "bob", "Z", 2), 0},
      {Rec20(5, "ann", "W", 3), kStatusDuplicateKey},  // a name that is not null stays unique
      {Rec20(6, "   x    ", "V", 4), 0},   // blanks around a character are a value
  };
  for (const Row& r : rows) EXPECT_EQ(Put(b, r.record), r.status) << IdOf(r.record);
  EXPECT_EQ(Ids(b, 0), (std::vector<int32_t>{1, 2, 3, 4, 6}));
  EXPECT_EQ(Ids(b, 1), (std::vector<int32_t>{6, 1, 4}));
  EXPECT_EQ(Ids(b, 2), (std::vector<int32_t>{6, 1, 4}));
  key_.fill(' ');
  std::string r;
  EXPECT_EQ(Get(kOpGetEqual, b, r, 1), kStatusKeyNotFound);

  // Updates move a record in and out of a null key's index.
  ASSERT_EQ(Change(b, 2, Rec20(2, "cat", "Y", 7)), 0);
  ASSERT_EQ(Change(b, 1, Rec20(1, "        ", "X", 1)), 0);
  EXPECT_EQ(Ids(b, 1), (std::vector<int32_t>{6, 4, 2}));
  EXPECT_EQ(Ids(b, 2), (std::vector<int32_t>{6, 1, 2, 4}));
  // Inside a transaction the same holds, for the client's own view and after End.
  uint32_t len = 0;
  ASSERT_EQ(Call(kOpBeginTransaction, b, nullptr, len, key_.data(), 0), 0);
  EXPECT_EQ(Put(b, Rec20(7, "        ", "", 0)), 0);
  EXPECT_EQ(Put(b, Rec20(8, "        ", "Q", 9)), 0);
  ASSERT_EQ(Change(b, 4, Rec20(4, "        ", "Z", 2)), 0);
  EXPECT_EQ(Ids(b, 1), (std::vector<int32_t>{6, 2}));
  EXPECT_EQ(Ids(b, 2), (std::vector<int32_t>{8, 6, 1, 2, 4}));
  ASSERT_EQ(Call(kOpEndTransaction, b, nullptr, len, key_.data(), 0), 0);
  EXPECT_EQ(Ids(b, 1), (std::vector<int32_t>{6, 2}));
  EXPECT_EQ(Ids(b, 2), (std::vector<int32_t>{8, 6, 1, 2, 4}));
  // Deleting records off the index leaves the index as it is.
  key_.fill(0);
  const int32_t seven = 7;
  std::memcpy(key_.data(), &seven, 4);
  ASSERT_EQ(Get(kOpGetEqual, b, r, 0), 0);
  ASSERT_EQ(Call(kOpDelete, b, nullptr, len, key_.data(), 0), 0);
  EXPECT_EQ(Ids(b, 0), (std::vector<int32_t>{1, 2, 3, 4, 6, 8}));
  EXPECT_EQ(Ids(b, 1), (std::vector<int32_t>{6, 2}));

  // A supplemental null key leaves the null records out from the start.
  std::vector<uint8_t> index(kKeySpecSize, 0);
  index[0] = 13;  // the code
  index[2] = 4;
  const uint16_t flags = kKeyDuplicates | kKeyNullAll | kKeyExtendedType;
  index[4] = static_cast<uint8_t>(flags);
  index[5] = static_cast<uint8_t>(flags >> 8);
  index[10] = kTypeString;
  len = static_cast<uint32_t>(index.size());
  ASSERT_EQ(Call(kOpCreateSupplementalIndex, b, index.data(), len, key_.data(), 3), 0);
  EXPECT_EQ(Ids(b, 3), (std::vector<int32_t>{8, 6, 1, 2, 4}));  // 3 has an empty code
  Close(b);
  // Reopened, the file still knows its null keys.
  ASSERT_EQ(Open(b, "N.DAT"), 0);
  EXPECT_EQ(Put(b, Rec20(9, "        ", "", 0)), 0);
  EXPECT_EQ(Ids(b, 1), (std::vector<int32_t>{6, 2}));
  EXPECT_EQ(Ids(b, 3), (std::vector<int32_t>{8, 6, 1, 2, 4}));
  Close(b);
}

TEST_F(RecmanKeyOptions, RecmanANullKeyZeroKeepsItsNullRecordsOutOfKeyZeroOnly) {
  // Key 0: the name, a unique null key (blank is null). Key 1: the id.
  ASSERT_EQ(Create("Z.DAT", CreateBuffer(20, {{{5, 8, kKeyModifiable | kKeyNullAll, kTypeString, ' '}},
                                              {{1, 4, kKeyModifiable, kTypeInteger}}})),
            0);
  Block b{};
  ASSERT_EQ(Open(b, "Z.DAT"), 0);
  for (const std::string& r : {Rec20(1, "ann", "", 0), Rec20(2, "        ", "", 0), Rec20(3, "bob", "", 0),
                               Rec20(4, "        ", "", 0)})
    ASSERT_EQ(Put(b, r), 0) << IdOf(r);
  auto backwards = [&](int8_t key) {
    std::vector<int32_t> ids;
    std::string r;
    for (int16_t st = Get(kOpGetLast, b, r, key); st == 0; st = Get(kOpGetPrevious, b, r, key))
      ids.push_back(IdOf(r));
    return ids;
  };
  auto byId = [&](int32_t id) {
    key_.fill(0);
    std::memcpy(key_.data(), &id, 4);
    std::string r;
    return Get(kOpGetEqual, b, r, 1);
  };
  auto update = [&](const std::string& record) {
    std::string r = record;
    uint32_t len = static_cast<uint32_t>(r.size());
    return Call(kOpUpdate, b, r.data(), len, key_.data(), 1);
  };
  auto steps = [&] {
    std::vector<int32_t> ids;
    std::string r;
    for (int16_t st = Get(kOpStepFirst, b, r, 0); st == 0; st = Get(kOpStepNext, b, r, 0)) ids.push_back(IdOf(r));
    return ids;
  };
  auto keyZeroValues = [&] {
    std::vector<uint8_t> data(1024, 0);
    uint32_t len = 1024;
    EXPECT_EQ(Call(kOpStat, b, data.data(), len, key_.data(), 0), 0);
    uint32_t v;
    std::memcpy(&v, data.data() + kFileSpecSize + 6, 4);
    return v;
  };
  EXPECT_EQ(Ids(b, 0), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(backwards(0), (std::vector<int32_t>{3, 1}));
  EXPECT_EQ(Ids(b, 1), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(backwards(1), (std::vector<int32_t>{4, 3, 2, 1}));
  EXPECT_EQ(steps(), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(keyZeroValues(), 2u);
  // A null name turning into a value brings the record onto key 0, and back out again; its
  // other key follows it both ways.
  ASSERT_EQ(byId(2), 0);
  ASSERT_EQ(update(Rec20(2, "cat", "", 0)), 0);
  ASSERT_EQ(byId(1), 0);
  ASSERT_EQ(update(Rec20(1, "        ", "A", 0)), 0);
  EXPECT_EQ(Ids(b, 0), (std::vector<int32_t>{3, 2}));
  EXPECT_EQ(Ids(b, 1), (std::vector<int32_t>{1, 2, 3, 4}));
  std::string r;
  ASSERT_EQ(byId(1), 0);
  ASSERT_EQ(Get(kOpGetEqual, b, r, 1), 0);
  EXPECT_EQ(r.substr(12, 1), "A");
  // Two null names never collide, a value still does; inside a transaction as outside.
  uint32_t len = 0;
  ASSERT_EQ(Call(kOpBeginTransaction, b, nullptr, len, key_.data(), 0), 0);
  EXPECT_EQ(Put(b, Rec20(5, "        ", "", 0)), 0);
  EXPECT_EQ(Put(b, Rec20(6, "cat", "", 0)), kStatusDuplicateKey);
  ASSERT_EQ(byId(4), 0);
  ASSERT_EQ(update(Rec20(4, "dan", "", 0)), 0);
  EXPECT_EQ(Ids(b, 0), (std::vector<int32_t>{3, 2, 4}));
  ASSERT_EQ(Call(kOpEndTransaction, b, nullptr, len, key_.data(), 0), 0);
  EXPECT_EQ(Ids(b, 0), (std::vector<int32_t>{3, 2, 4}));
  EXPECT_EQ(Ids(b, 1), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(keyZeroValues(), 3u);
  ASSERT_EQ(byId(4), 0);
  EXPECT_EQ(update(Rec20(4, "bob", "", 0)), kStatusDuplicateKey);
  // Deleting a record off key 0 removes it from the other key.
  ASSERT_EQ(byId(1), 0);
  ASSERT_EQ(Call(kOpDelete, b, nullptr, len, key_.data(), 1), 0);
  EXPECT_EQ(Ids(b, 1), (std::vector<int32_t>{2, 3, 4, 5}));
  EXPECT_EQ(steps(), (std::vector<int32_t>{2, 3, 4, 5}));
  // Dropping key 0 makes the id key 0, over every record.
  ASSERT_EQ(Call(kOpDropSupplementalIndex, b, nullptr, len, key_.data(), 0), 0);
  EXPECT_EQ(Ids(b, 0), (std::vector<int32_t>{2, 3, 4, 5}));
  Close(b);
}

// Weights of a sequence that orders letters backwards (z first), case apart.
Acs BackwardsAcs() {
  Acs a{};
  a[0] = kAcsSignature;
  std::memcpy(a.data() + 1, "BACKWARD", 8);
  for (int c = 0; c < 256; ++c) a[9 + c] = static_cast<uint8_t>(c >= 'a' && c <= 'z' ? 'z' - (c - 'a') : c);
  return a;
}

TEST_F(RecmanKeyOptions, RecmanSegmentsWeighThroughTheSequenceTheyName) {
  const uint16_t numbered = kKeyAlternateSequence | kKeyNumberedAcs;
  // Key 0 under sequence 0 (case folded), key 1 under sequence 1 (backwards), key 2 the name
  // under sequence 1 and the code under sequence 0.
  const auto spec = CreateBuffer(20,
                                 {{{5, 8, numbered, kTypeZeroString, 0, 0}},
                                  {{5, 8, kKeyDuplicates | numbered, kTypeZeroString, 0, 1}},
                                  {{5, 8, kKeyDuplicates | numbered, kTypeZeroString, 0, 1},
                                   {13, 4, kKeyDuplicates | numbered, kTypeZeroString, 0, 0}}},
                                 false, {CaseFoldingAcs(), BackwardsAcs()});
  ASSERT_EQ(Create("S.DAT", spec), 0);
  Block b{};
  ASSERT_EQ(Open(b, "S.DAT"), 0);
  const std::string rows[] = {Rec20(1, "b", "q", 0), Rec20(2, "A", "r", 0), Rec20(3, "c", "Q", 0),
                              Rec20(4, "a", "p", 0)};
  EXPECT_EQ(Put(b, rows[0]), 0);
  EXPECT_EQ(Put(b, rows[1]), 0);
  EXPECT_EQ(Put(b, rows[2]), 0);
  EXPECT_EQ(Put(b, rows[3]), kStatusDuplicateKey);  // "a" is "A" under sequence 0
  std::string r = Rec20(4, "d", "p", 0);
  EXPECT_EQ(Put(b, r), 0);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "as created" : "reopened");
    EXPECT_EQ(Ids(b, 0), (std::vector<int32_t>{2, 1, 3, 4}));  // A b c d
    EXPECT_EQ(Ids(b, 1), (std::vector<int32_t>{2, 4, 3, 1}));  // A d c b: only small letters go backwards
    EXPECT_EQ(Ids(b, 2), (std::vector<int32_t>{2, 4, 3, 1}));
    key_.fill(0);
    std::memcpy(key_.data(), "B", 1);
    ASSERT_EQ(Get(kOpGetEqual, b, r, 0), 0);
    EXPECT_EQ(IdOf(r), 1);
    key_.fill(0);
    std::memcpy(key_.data(), "B", 1);
    EXPECT_EQ(Get(kOpGetEqual, b, r, 1), kStatusKeyNotFound);
    Close(b);
    ASSERT_EQ(Open(b, "S.DAT"), 0);
  }
  // Stat lists both sequences after the segments, each segment naming its own.
  std::vector<uint8_t> stat(1000, 0);
  uint32_t len = 1000;
  ASSERT_EQ(Call(kOpStat, b, stat.data(), len, key_.data(), 0), 0);
  ASSERT_EQ(len, kFileSpecSize + 4 * kKeySpecSize + 2 * kAcsSize);
  const uint8_t* segments = stat.data() + kFileSpecSize;
  EXPECT_EQ(segments[15], 0);
  EXPECT_EQ(segments[kKeySpecSize + 15], 1);
  EXPECT_EQ(segments[2 * kKeySpecSize + 15], 1);
  EXPECT_EQ(segments[3 * kKeySpecSize + 15], 0);
  const uint8_t* sequences = segments + 4 * kKeySpecSize;
  EXPECT_EQ(std::memcmp(sequences, CaseFoldingAcs().data(), kAcsSize), 0);
  EXPECT_EQ(std::memcmp(sequences + kAcsSize, BackwardsAcs().data(), kAcsSize), 0);
  Close(b);
}

TEST_F(RecmanKeyOptions, RecmanCreateChecksNullAndSequenceFlags) {
  struct Case {
    const char* what;
    std::vector<uint8_t> spec;
    int16_t status;
  };
  const uint16_t numbered = kKeyAlternateSequence | kKeyNumberedAcs;
  const Case cases[] = {
      {"null flag on one segment of two",
       CreateBuffer(20, {{{1, 4, kKeyNullAll, kTypeInteger}, {5, 4, 0, kTypeInteger}}}), kStatusInconsistentKeyFlags},
      {"any-segment null on one segment of two",
       CreateBuffer(20, {{{1, 4, kKeyNullAny, kTypeInteger}, {5, 4, kKeyNullAll, kTypeInteger}}}),
       kStatusInconsistentKeyFlags},
      {"a sequence number without a sequence", CreateBuffer(20, {{{5, 8, kKeyNumberedAcs, kTypeString}}}),
       kStatusInconsistentKeyFlags},
      {"sequence 1 named, one given", CreateBuffer(20, {{{5, 8, numbered, kTypeString, 0, 1}}}, false, {CaseFoldingAcs()}),
       kStatusDataLengthError},
      {"second sequence without its signature",
       [&] {
         auto s = CreateBuffer(20, {{{5, 8, numbered, kTypeString, 0, 1}}}, false, {CaseFoldingAcs(), BackwardsAcs()});
         s[kFileSpecSize + kKeySpecSize + kAcsSize] = 0;
         return s;
       }(),
       kStatusInvalidAlternateSequence},
      {"null keys of both forms", CreateBuffer(20, {{{1, 4, kKeyNullAll, kTypeInteger}}, {{5, 8, kKeyNullAny, kTypeString}}}),
       0},
      {"sequence 1 named, two given",
       CreateBuffer(20, {{{5, 8, numbered, kTypeString, 0, 1}}}, false, {CaseFoldingAcs(), BackwardsAcs()}), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Create("C.DAT", c.spec, 0), c.status) << c.what;
    EXPECT_EQ(std::filesystem::exists(PathOf("C.DAT")), c.status == 0) << c.what;
    std::filesystem::remove(PathOf("C.DAT"));
  }
}

}  // namespace
}  // namespace recman::test
