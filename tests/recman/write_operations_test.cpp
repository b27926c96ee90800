// Insert, Update and Delete as a caller meets their statuses: a call that answers an error
// leaves the file and the currency as they were.
#include <algorithm>

#include "recman_fixture.h"

namespace recman::test {
namespace {

// Key 0: unique integer id. Key 1: duplicated zero-terminated name of 12 bytes.
class RecmanWrites : public RecmanTest {
 protected:
  void SetUp() override {
    RecmanTest::SetUp();
    ASSERT_EQ(Create("W.DAT", CreateBuffer(16, {{{1, 4, kKeyModifiable, kTypeInteger}},
                                                 {{5, 12, kKeyDuplicates | kKeyModifiable, kTypeZeroString}}})),
              0);
    ASSERT_EQ(Open(block_, "W.DAT"), 0);
    for (int32_t id : {10, 20, 30}) {
      std::string r = Rec16(id, "n" + std::to_string(id));
      ASSERT_EQ(Insert(block_, r), 0);
    }
    // Each case starts on a handle that has not been positioned yet.
    ASSERT_EQ(Close(block_), 0);
    ASSERT_EQ(Open(block_, "W.DAT"), 0);
  }
  // The ids in key 0's order, read through a block of its own (the tested block keeps its
  // currency).
  std::vector<int32_t> Ids() {
    Block b{};
    EXPECT_EQ(Open(b, "W.DAT"), 0);
    std::vector<int32_t> ids;
    std::string r;
    for (int16_t st = Get(kOpGetFirst, b, r, 0); st == 0; st = Get(kOpGetNext, b, r, 0)) ids.push_back(IdOf(r));
    Close(b);
    return ids;
  }
  Block block_{};
};

TEST_F(RecmanWrites, RecmanWritesThatAnswerAnErrorChangeNothing) {
  struct Case {
    const char* what;
    uint16_t operation;
    bool positioned;      // on record 20 (Get Equal, key 0) before the call
    int8_t key;
    uint8_t keyLength;
    uint32_t dataLength;  // of Rec16(25 or 40, ...)
    int16_t status;
    std::vector<int32_t> ids;  // key 0 afterwards
  };
  const std::vector<int32_t> before{10, 20, 30};
  const Case cases[] = {
      {"insert, key buffer shorter than key 0", kOpInsert, false, 0, 3, 16, kStatusKeyBufferTooShort, before},
      {"insert, key buffer shorter than key 1", kOpInsert, false, 1, 11, 16, kStatusKeyBufferTooShort, before},
      {"insert, key number beyond the keys", kOpInsert, false, 2, 255, 16, kStatusInvalidKeyNumber, before},
      {"insert, record shorter than the file's", kOpInsert, false, 0, 255, 10, kStatusDataLengthError, before},
      {"insert, key buffer long enough", kOpInsert, false, 0, 4, 16, 0, {10, 20, 30, 40}},
      {"insert, no key asked for", kOpInsert, false, -1, 0, 16, 0, {10, 20, 30, 40}},
      {"update, key buffer shorter than key 0", kOpUpdate, true, 0, 3, 16, kStatusKeyBufferTooShort, before},
      {"update, key buffer shorter than key 1", kOpUpdate, true, 1, 2, 16, kStatusKeyBufferTooShort, before},
      {"update, key number beyond the keys", kOpUpdate, true, 7, 255, 16, kStatusInvalidKeyNumber, before},
      {"update, record shorter than the file's", kOpUpdate, true, 0, 255, 15, kStatusDataLengthError, before},
      {"update, key buffer long enough", kOpUpdate, true, 0, 4, 16, 0, {10, 25, 30}},
      {"update before any positioning", kOpUpdate, false, 0, 255, 16, kStatusPositionNotSet, before},
      {"delete before any positioning", kOpDelete, false, 0, 255, 0, kStatusPositionNotSet, before},
      {"delete", kOpDelete, true, 0, 255, 0, 0, {10, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    std::string r;
    if (c.positioned) {
      key_.fill(0);
      const int32_t id = 20;
      std::memcpy(key_.data(), &id, 4);
      ASSERT_EQ(Get(kOpGetEqual, block_, r, 0), 0);
    }
    std::string record = Rec16(c.operation == kOpUpdate ? 25 : 40, "new");
    uint32_t length = c.dataLength;
    key_.fill(0);
    EXPECT_EQ(BTRCALLID(c.operation, block_.data(), record.data(), &length, key_.data(), c.keyLength, c.key,
                        client_.data()),
              c.status);
    EXPECT_EQ(Ids(), c.ids);
    // A refused update or delete leaves the handle on its record: the next one goes through.
    if (c.status != 0 && c.positioned) {
      std::string again = Rec16(26, "again");
      length = 16;
      EXPECT_EQ(Call(kOpUpdate, block_, again.data(), length, key_.data(), 0), 0);
      EXPECT_EQ(Ids(), (std::vector<int32_t>{10, 26, 30}));
    }
  }
}

// A delete compares the record with the image its handle read as it deletes it: another client's
// change in between answers 80 and keeps that client's record and its entries, a record another
// client deleted is not deleted again, and a delete that goes through takes the entries of every
// key with the record. Outside a transaction and at End of one.
TEST_F(RecmanWrites, RecmanADeleteTakesOnlyTheRecordItsHandleRead) {
  enum Meddle { kNothing, kChanged, kDeleted };
  struct Case {
    const char* what;
    bool inTransaction;
    Meddle meddle;
    std::vector<int16_t> statuses;  // the first status that is not 0 (0 when none) may be one of these
    std::vector<int32_t> ids;
  };
  const Case cases[] = {
      {"alone", false, kNothing, {0}, {10, 30}},
      {"changed by another", false, kChanged, {kStatusConflict}, {10, 20, 30}},
      {"deleted by another", false, kDeleted, {kStatusInvalidRecordAddress}, {10, 30}},
      {"alone, in a transaction", true, kNothing, {0}, {10, 30}},
      {"changed by another, in a transaction", true, kChanged, {kStatusConflict}, {10, 20, 30}},
      {"deleted by another, in a transaction", true, kDeleted, {kStatusInvalidRecordAddress, kStatusConflict}, {10, 30}},
  };
  const Client other = MakeClient('O', 'T');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    std::string r;
    key_.fill(0);
    const int32_t id = 20;
    std::memcpy(key_.data(), &id, 4);
    ASSERT_EQ(Get(kOpGetEqual, block_, r, 0), 0);
    if (c.meddle != kNothing) {
      Block b{};
      ASSERT_EQ(Open(b, "W.DAT", 0, "", &other), 0);
      std::string theirs;
      ASSERT_EQ(Get(kOpGetEqual, b, theirs, 0, &other), 0);
      theirs = Rec16(20, "theirs");
      uint32_t len = 16;
      ASSERT_EQ(Call(c.meddle == kChanged ? kOpUpdate : kOpDelete, b, theirs.data(), len, key_.data(), 0, &other), 0);
      ASSERT_EQ(Close(b, &other), 0);
    }
    int16_t st = c.inTransaction ? Tx(kOpBeginTransaction, client_) : 0;
    ASSERT_EQ(st, 0);
    uint32_t len = 0;
    st = Call(kOpDelete, block_, nullptr, len, key_.data(), 0);
    if (c.inTransaction) {
      const int16_t end = st == 0 ? Tx(kOpEndTransaction, client_) : Tx(kOpAbortTransaction, client_);
      if (st == 0) st = end;
    }
    EXPECT_NE(std::find(c.statuses.begin(), c.statuses.end(), st), c.statuses.end()) << st;
    EXPECT_EQ(Ids(), c.ids);
    // Key 1 holds an entry exactly for the record that stayed.
    Block b{};
    ASSERT_EQ(Open(b, "W.DAT"), 0);
    for (const char* name : {"n20", "theirs"}) {
      key_.fill(0);
      std::memcpy(key_.data(), name, std::strlen(name));
      const bool kept = c.meddle == kChanged && std::string(name) == "theirs";
      EXPECT_EQ(Get(kOpGetEqual, b, r, 1), kept ? 0 : kStatusKeyNotFound) << name;
    }
    Close(b);
  }
}

TEST_F(RecmanWrites, RecmanReadsBeforePositioningOrOnAMissingKeyAnswer) {
  struct Case {
    const char* what;
    uint16_t operation;
    int8_t key;
    int16_t status;
  };
  const Case cases[] = {
      {"get position before any positioning", kOpGetPosition, 0, kStatusPositionNotSet},
      {"get next before any positioning", kOpGetNext, 0, kStatusPositionNotSet},
      {"get previous before any positioning", kOpGetPrevious, 1, kStatusPositionNotSet},
      {"step next before any positioning", kOpStepNext, 0, kStatusPositionNotSet},
      {"get equal on key 2 of two", kOpGetEqual, 2, kStatusInvalidKeyNumber},
      {"get first on key 5", kOpGetFirst, 5, kStatusInvalidKeyNumber},
      {"get next on key 2", kOpGetNext, 2, kStatusInvalidKeyNumber},
      {"get key last on key 3", kOpGetLast + kKeyOnlyBias, 3, kStatusInvalidKeyNumber},
      {"get equal on a negative key", kOpGetEqual, -3, kStatusInvalidKeyNumber},
  };
  for (const Case& c : cases) {
    std::string data(64, '\0');
    uint32_t length = 64;
    key_.fill(0);
    EXPECT_EQ(Call(c.operation, block_, data.data(), length, key_.data(), c.key), c.status) << c.what;
  }
}

}  // namespace
}  // namespace recman::test
