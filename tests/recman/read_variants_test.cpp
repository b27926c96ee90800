// The variants a read's operation code carries: the key-only form (+50) of each keyed get, and a
// lock bias on any read that reaches a record; and the key path that Next and Previous keep to.
#include "recman_fixture.h"

namespace recman::test {
namespace {

// Key 0: unique integer id. Key 1: duplicated zero-terminated name. Ids 10 to 40 are named c, b,
// a, b: the name order differs from the id order and has a duplicate.
class RecmanReadVariants : public RecmanTest {
 protected:
  void SetUp() override {
    RecmanTest::SetUp();
    ASSERT_EQ(Create("V.DAT", CreateBuffer(16, {{{1, 4, kKeyModifiable, kTypeInteger}},
                                                 {{5, 12, kKeyDuplicates | kKeyModifiable, kTypeZeroString}}})),
              0);
    ASSERT_EQ(Open(block_, "V.DAT"), 0);
    const std::pair<int32_t, const char*> rows[] = {{10, "c"}, {20, "b"}, {30, "a"}, {40, "b"}};
    for (auto [id, name] : rows) {
      std::string r = Rec16(id, name);
      ASSERT_EQ(Insert(block_, r), 0);
    }
  }
  // Sets the key buffer for key 0 (an id) or key 1 (a name).
  void KeyOf(int8_t key, int32_t id, const char* name) {
    key_.fill(0);
    if (key == 0)
      std::memcpy(key_.data(), &id, 4);
    else
      std::memcpy(key_.data(), name, std::strlen(name));
  }
  Block block_{};
};

TEST_F(RecmanReadVariants, RecmanKeyOnlyGetsAnswerTheKeyAndPositionWithoutTheRecord) {
  struct Case {
    uint16_t operation;  // the plain get; the test adds 50
    int8_t key;
    int32_t id;          // key buffer in: id (key 0) or name (key 1)
    const char* name;
    int16_t status;
    int32_t keyId;       // key buffer out on key 0, or -1 on key 1 with keyName
    const char* keyName;
    int32_t next;        // id a Get Next on the key gives afterwards (0: end of file)
  };
  const Case cases[] = {
      {kOpGetEqual, 0, 20, "", 0, 20, "", 30},
      {kOpGetEqual, 0, 25, "", kStatusKeyNotFound, 0, "", 0},
      {kOpGetGreater, 0, 20, "", 0, 30, "", 40},
      {kOpGetGreaterOrEqual, 0, 25, "", 0, 30, "", 40},
      {kOpGetLess, 0, 20, "", 0, 10, "", 20},
      {kOpGetLessOrEqual, 0, 20, "", 0, 20, "", 30},
      {kOpGetFirst, 0, 0, "", 0, 10, "", 20},
      {kOpGetLast, 0, 0, "", 0, 40, "", 0},
      {kOpGetEqual, 1, 0, "b", 0, -1, "b", 40},  // the first of the duplicates, then the second
      {kOpGetGreater, 1, 0, "b", 0, -1, "c", 0},
      {kOpGetLess, 1, 0, "b", 0, -1, "a", 20},
      {kOpGetFirst, 1, 0, "", 0, -1, "a", 20},
      {kOpGetLast, 1, 0, "", 0, -1, "c", 0},
      {kOpGetEqual, 1, 0, "d", kStatusKeyNotFound, 0, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "operation " << c.operation << " key " << int(c.key));
    KeyOf(c.key, c.id, c.name);
    std::string data(64, '\xEE');
    uint32_t len = 64;
    ASSERT_EQ(Call(c.operation + kKeyOnlyBias, block_, data.data(), len, key_.data(), c.key), c.status);
    // The data buffer and its length are never touched.
    EXPECT_EQ(data, std::string(64, '\xEE'));
    EXPECT_EQ(len, 64u);
    if (c.status != 0) continue;
    if (c.key == 0) {
      int32_t id;
      std::memcpy(&id, key_.data(), 4);
      EXPECT_EQ(id, c.keyId);
    } else {
      EXPECT_STREQ(reinterpret_cast<const char*>(key_.data()), c.keyName);
    }
    std::string r;
    const int16_t next = Get(kOpGetNext, block_, r, c.key);
    if (c.next == 0) {
      EXPECT_EQ(next, kStatusEndOfFile);
    } else {
      ASSERT_EQ(next, 0);
      EXPECT_EQ(IdOf(r), c.next);
    }
  }
  // Get Key Next and Previous walk on from the currency, still without the record.
  KeyOf(0, 20, "");
  std::string r;
  ASSERT_EQ(Get(kOpGetEqual, block_, r, 0), 0);
  uint32_t len = 0;
  ASSERT_EQ(Call(kOpGetNext + kKeyOnlyBias, block_, nullptr, len, key_.data(), 0), 0);
  int32_t id;
  std::memcpy(&id, key_.data(), 4);
  EXPECT_EQ(id, 30);
  ASSERT_EQ(Call(kOpGetPrevious + kKeyOnlyBias, block_, nullptr, len, key_.data(), 0), 0);
  ASSERT_EQ(Call(kOpGetPrevious + kKeyOnlyBias, block_, nullptr, len, key_.data(), 0), 0);
  std::memcpy(&id, key_.data(), 4);
  EXPECT_EQ(id, 10);
  EXPECT_EQ(Call(kOpGetPrevious + kKeyOnlyBias, block_, nullptr, len, key_.data(), 0), kStatusEndOfFile);
  EXPECT_EQ(Call(kOpGetNext + kKeyOnlyBias, block_, nullptr, len, key_.data(), 1), kStatusDifferentKeyNumber);
}

TEST_F(RecmanReadVariants, RecmanNextAndPreviousKeepToTheKeyPathThatSetThePosition) {
  struct Case {
    const char* what;
    uint16_t positioning;  // the get that sets the position, on key `from`
    int8_t from;
    uint16_t walk;         // then this, on key `to`
    int8_t to;
    int16_t status;
    int32_t id;            // the record it gives (on success), or where the next Get Next on
                           // key `from` goes after a refusal
  };
  const Case cases[] = {
      {"next on the same key", kOpGetFirst, 0, kOpGetNext, 0, 0, 20},
      {"next on another key", kOpGetFirst, 0, kOpGetNext, 1, kStatusDifferentKeyNumber, 20},
      {"previous on another key", kOpGetLast, 1, kOpGetPrevious, 0, kStatusDifferentKeyNumber, 0},
      {"key-only next on another key", kOpGetFirst, 1, kOpGetNext + kKeyOnlyBias, 0, kStatusDifferentKeyNumber, 20},
      {"next on another key after a key-only get", kOpGetFirst + kKeyOnlyBias, 0, kOpGetNext, 1,
       kStatusDifferentKeyNumber, 20},
      {"previous on any key after a step", kOpStepFirst, 0, kOpGetPrevious, 1, 0, 40},  // "c", then the last "b"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string r;
    key_.fill(0);
    ASSERT_EQ(Get(c.positioning, block_, r, c.from), 0);
    const int16_t st = Get(c.walk, block_, r, c.to);
    EXPECT_EQ(st, c.status);
    if (st != 0) {
      // The refusal moved nothing.
      const int16_t next = Get(kOpGetNext, block_, r, c.from);
      if (c.id == 0) {
        EXPECT_EQ(next, kStatusEndOfFile);
      } else {
        ASSERT_EQ(next, 0);
        EXPECT_EQ(IdOf(r), c.id);
      }
    } else if (c.walk < kKeyOnlyBias) {
      EXPECT_EQ(IdOf(r), c.id);
    }
  }
}

TEST_F(RecmanReadVariants, RecmanLockBiasesLockTheRecordAnyGetReaches) {
  Block other{};
  const Client b = MakeClient('C', 'D');
  ASSERT_EQ(Open(other, "V.DAT", 0, "", &b), 0);
  struct Case {
    uint16_t operation;  // with its bias
    int8_t key;
    int32_t id;          // key buffer for key 0
    int32_t locked;      // the record the other client then finds locked
  };
  const Case cases[] = {
      {kOpGetEqual + kSingleNoWaitLock, 0, 20, 20},
      {kOpGetGreater + kSingleWaitLock, 0, 20, 30},
      {kOpGetLessOrEqual + kMultipleNoWaitLock, 0, 25, 20},
      {kOpGetFirst + kMultipleWaitLock, 1, 0, 30},  // name "a"
      {kOpGetLast + kSingleNoWaitLock, 0, 0, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "operation " << c.operation);
    KeyOf(0, c.id, "");
    std::string r;
    ASSERT_EQ(Get(c.operation, block_, r, c.key), 0);
    EXPECT_EQ(IdOf(r), c.locked);
    const uint32_t position = Position(block_);
    // The other client may read the record but not lock it; its refused get leaves it in place.
    KeyOf(0, 10, "");
    ASSERT_EQ(Get(kOpGetEqual, other, r, 0, &b), 0);
    KeyOf(0, c.locked, "");
    EXPECT_EQ(Get(kOpGetEqual + kSingleNoWaitLock, other, r, 0, &b), kStatusRecordInUse);
    ASSERT_EQ(Get(kOpGetNext, other, r, 0, &b), 0);
    EXPECT_EQ(IdOf(r), 20);  // still after record 10
    KeyOf(0, c.locked, "");
    EXPECT_EQ(Get(kOpGetEqual, other, r, 0, &b), 0);
    EXPECT_NE(Position(other, &b), 0u);
    // Freed, it can be locked.
    uint32_t len = 4;
    uint8_t p[4];
    std::memcpy(p, &position, 4);
    ASSERT_EQ(Call(kOpUnlock, block_, p, len, key_.data(), (c.operation / 100) >= 3 ? -1 : 0), 0);
    KeyOf(0, c.locked, "");
    EXPECT_EQ(Get(kOpGetEqual + kSingleNoWaitLock, other, r, 0, &b), 0);
    len = 0;
    ASSERT_EQ(Call(kOpUnlock, other, nullptr, len, key_.data(), 0, &b), 0);
  }
  Close(other, &b);
}

TEST_F(RecmanReadVariants, RecmanCombinationsTheInterfaceLacksAnswer1) {
  const uint16_t codes[] = {
      kOpInsert + kSingleWaitLock,         // a lock bias on a write
      kOpStat + kSingleNoWaitLock,         // on a file operation
      kOpGetEqual + kKeyOnlyBias + kSingleNoWaitLock,  // key-only and locked at once
      kOpGetNextExtended + kSingleWaitLock,
      kOpGetPosition + kKeyOnlyBias,       // 72: no key-only form
      kOpGetDirect + kKeyOnlyBias,
      kOpStepNext + kKeyOnlyBias,
      kOpGetEqual + 500,
  };
  for (uint16_t code : codes) {
    std::string data(64, '\0');
    uint32_t len = 64;
    KeyOf(0, 10, "");
    EXPECT_EQ(Call(code, block_, data.data(), len, key_.data(), 0), kStatusInvalidFunction) << code;
  }
}

}  // namespace
}  // namespace recman::test
