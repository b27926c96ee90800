// The Step operations: records by position, whatever the keys, also on a file with no key at all.
#include "recman_fixture.h"

namespace recman::test {
namespace {

// One step of a script: the operation (a lock bias may be added), the key number given, and what
// it answers: the status and, on success, the id of the record returned.
struct Step {
  uint16_t operation;
  int8_t key;
  int16_t status;
  int32_t id;
};

class RecmanSteps : public RecmanTest {
 protected:
  // Runs the script on `block` and reports each step that differs.
  void Run(Block& block, const std::vector<Step>& script, const Client* client = nullptr) {
    for (size_t i = 0; i < script.size(); ++i) {
      const Step& s = script[i];
      std::string r;
      key_.fill(0);
      const int16_t st = Get(s.operation, block, r, s.key, client);
      EXPECT_EQ(st, s.status) << "step " << i << " (operation " << s.operation << ")";
      if (st == 0 && s.status == 0) {
        EXPECT_EQ(IdOf(r), s.id) << "step " << i;
      }
    }
  }
  uint32_t Delete(Block& block) {
    uint32_t len = 0;
    return static_cast<uint32_t>(Call(kOpDelete, block, nullptr, len, key_.data(), 0));
  }
};

TEST_F(RecmanSteps, RecmanStepsReadAFileWithoutKeysInPositionOrder) {
  ASSERT_EQ(Create("DATA.DAT", CreateBuffer(16, {})), 0);
  Block b{};
  ASSERT_EQ(Open(b, "DATA.DAT"), 0);
  Run(b, {{kOpStepFirst, 0, kStatusEndOfFile, 0}, {kOpStepLast, 0, kStatusEndOfFile, 0},
          {kOpStepNext, 0, kStatusPositionNotSet, 0}, {kOpStepPrevious, 0, kStatusPositionNotSet, 0}});
  // Without keys there is no key to name: the key number of a write plays no part.
  for (auto [id, key] : {std::pair{7, -1}, {3, 0}, {9, 4}, {1, -1}}) {
    std::string r = Rec16(id, "x");
    ASSERT_EQ(Insert(b, r, static_cast<int8_t>(key)), 0) << id;
  }
  Run(b, {{kOpStepFirst, 0, 0, 7},
          {kOpStepNext, 0, 0, 3},
          {kOpStepNext, 5, 0, 9},  // the key number plays no part
          {kOpStepNext, 0, 0, 1},
          {kOpStepNext, 0, kStatusEndOfFile, 0},
          {kOpStepLast, 0, 0, 1},
          {kOpStepPrevious, 0, 0, 9},
          {kOpStepPrevious, 0, 0, 3},
          {kOpStepPrevious, 0, 0, 7},
          {kOpStepPrevious, 0, kStatusEndOfFile, 0},
          {kOpGetFirst, 0, kStatusInvalidKeyNumber, 0}});
  // Deleting the current record: the steps go on from where it stood.
  Run(b, {{kOpStepFirst, 0, 0, 7}, {kOpStepNext, 0, 0, 3}});
  ASSERT_EQ(Delete(b), 0u);
  Run(b, {{kOpStepNext, 0, 0, 9}, {kOpStepPrevious, 0, 0, 7}});
  ASSERT_EQ(Delete(b), 0u);
  Run(b, {{kOpStepPrevious, 0, kStatusEndOfFile, 0}, {kOpStepFirst, 0, 0, 9}});
  Close(b);
}

TEST_F(RecmanSteps, RecmanStepsIgnoreKeyOrderAndHandOverToTheKeys) {
  ASSERT_EQ(Create("K.DAT", CreateBuffer(16, {{{1, 4, kKeyModifiable, kTypeInteger}}})), 0);
  Block b{};
  ASSERT_EQ(Open(b, "K.DAT"), 0);
  for (int32_t id : {30, 10, 20}) {
    std::string r = Rec16(id, "x");
    ASSERT_EQ(Insert(b, r), 0);
  }
  // Key order 10, 20, 30; position order 30, 10, 20. A step leaves no key path: Next and
  // Previous on a key walk from the stepped-on record; a key path does not bind the steps.
  Run(b, {{kOpStepFirst, 0, 0, 30},
          {kOpGetPrevious, 0, 0, 20},
          {kOpStepNext, 0, kStatusEndOfFile, 0},
          {kOpStepPrevious, 0, 0, 10},
          {kOpGetNext, 0, 0, 20},
          {kOpGetNext, 0, 0, 30},
          {kOpStepLast, 0, 0, 20},
          {kOpGetNext, 0, 0, 30}});
  // The key buffer is not touched by a step.
  key_.fill(0xAB);
  std::string data(64, '\0');
  uint32_t len = 64;
  ASSERT_EQ(Call(kOpStepFirst, b, data.data(), len, key_.data(), 0), 0);
  EXPECT_EQ(len, 16u);
  EXPECT_EQ(key_[0], 0xAB);
  // A record that does not fit the data buffer answers 22 and moves nothing.
  len = 8;
  EXPECT_EQ(Call(kOpStepNext, b, data.data(), len, key_.data(), 0), kStatusDataLengthError);
  Run(b, {{kOpStepNext, 0, 0, 10}});
  Close(b);
}

TEST_F(RecmanSteps, RecmanStepsInsideATransactionSeeItsOwnWritesOnly) {
  ASSERT_EQ(Create("T.DAT", CreateBuffer(16, {{{1, 4, kKeyModifiable, kTypeInteger}}})), 0);
  Block a{}, other{};
  const Client b = MakeClient('C', 'D');
  ASSERT_EQ(Open(a, "T.DAT"), 0);
  ASSERT_EQ(Open(other, "T.DAT", 0, "", &b), 0);
  for (int32_t id : {1, 2, 3}) {
    std::string r = Rec16(id, "x");
    ASSERT_EQ(Insert(a, r), 0);
  }
  uint32_t len = 0;
  ASSERT_EQ(Call(kOpBeginTransaction, a, nullptr, len, key_.data(), 0), 0);
  std::string r = Rec16(4, "new");
  ASSERT_EQ(Insert(a, r), 0);
  Run(a, {{kOpStepFirst, 0, 0, 1}});
  ASSERT_EQ(Delete(a), 0u);
  Run(a, {{kOpStepNext, 0, 0, 2}});
  r = Rec16(22, "changed");
  len = 16;
  ASSERT_EQ(Call(kOpUpdate, a, r.data(), len, key_.data(), 0), 0);
  Run(a, {{kOpStepFirst, 0, 0, 22},
          {kOpStepNext, 0, 0, 3},
          {kOpStepNext, 0, 0, 4},
          {kOpStepNext, 0, kStatusEndOfFile, 0},
          {kOpStepLast, 0, 0, 4},
          {kOpStepPrevious, 0, 0, 3}});
  Run(other, {{kOpStepFirst, 0, 0, 1}, {kOpStepNext, 0, 0, 2}, {kOpStepLast, 0, 0, 3}}, &b);
  len = 0;
  ASSERT_EQ(Call(kOpEndTransaction, a, nullptr, len, key_.data(), 0), 0);
  Run(other, {{kOpStepFirst, 0, 0, 22}, {kOpStepNext, 0, 0, 3}, {kOpStepNext, 0, 0, 4}}, &b);
  Close(other, &b);
  Close(a);
}

TEST_F(RecmanSteps, RecmanStepsTakeLocksAsTheirBiasAsks) {
  ASSERT_EQ(Create("L.DAT", CreateBuffer(16, {})), 0);
  Block a{}, other{};
  const Client b = MakeClient('C', 'D');
  ASSERT_EQ(Open(a, "L.DAT"), 0);
  ASSERT_EQ(Open(other, "L.DAT", 0, "", &b), 0);
  for (int32_t id : {1, 2}) {
    std::string r = Rec16(id, "x");
    ASSERT_EQ(Insert(a, r, -1), 0);
  }
  Run(a, {{kOpStepFirst + kSingleNoWaitLock, 0, 0, 1}});
  Run(other, {{kOpStepLast, 0, 0, 2},
              {kOpStepFirst + kSingleNoWaitLock, 0, kStatusRecordInUse, 0},
              {kOpStepPrevious + kSingleNoWaitLock, 0, kStatusRecordInUse, 0},
              // The refused steps left the handle where it stood, on record 2.
              {kOpStepPrevious, 0, 0, 1},
              {kOpStepNext + kMultipleNoWaitLock, 0, 0, 2}},
      &b);
  // The single lock moves with the next locking step; record 1 is free then.
  Run(a, {{kOpStepNext + kSingleNoWaitLock, 0, kStatusRecordInUse, 0}, {kOpStepFirst, 0, 0, 1}});
  uint32_t len = 0;
  ASSERT_EQ(Call(kOpUnlock, other, nullptr, len, key_.data(), -2, &b), 0);
  Run(a, {{kOpStepNext + kSingleWaitLock, 0, 0, 2}});
  Run(other, {{kOpStepFirst + kSingleNoWaitLock, 0, 0, 1}}, &b);
  Close(other, &b);
  Close(a);
}

}  // namespace
}  // namespace recman::test
