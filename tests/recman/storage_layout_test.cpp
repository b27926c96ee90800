// Records are stored in the order of key 0 and the other keys lead to them: a change of key 0
// moves a record without changing its position, and key 0 itself can change (dropped, or added to
// a file that has no key left) with every record and entry following.
#include <sqlite3.h>

#include <algorithm>
#include <map>

#include "recman_fixture.h"

namespace recman::test {
namespace {

class RecmanLayout : public RecmanTest {
 protected:
  void SetUp() override {
    RecmanTest::SetUp();
    ASSERT_EQ(Create("L.DAT", CreateBuffer(16, {{{1, 4, kKeyModifiable, kTypeInteger}},
                                                 {{5, 12, kKeyDuplicates | kKeyModifiable, kTypeZeroString}}})),
              0);
    ASSERT_EQ(Open(a_, "L.DAT"), 0);
    for (auto [id, name] : std::vector<std::pair<int32_t, std::string>>{{3, "c"}, {1, "e"}, {5, "a"}, {2, "d"}, {4, "b"}}) {
      std::string r = Rec16(id, name);
      ASSERT_EQ(Insert(a_, r), 0);
      positions_[id] = Position(a_);
    }
  }
  int16_t Tx(uint16_t op) {
    Block scratch{};
    uint8_t data[4] = {};
    uint32_t len = 4;
    std::array<uint8_t, 256> key{};
    return BTRCALLID(op, scratch.data(), data, &len, key.data(), 255, 0, client_.data());
  }
  int16_t GoTo(int32_t id) {
    key_.fill(0);
    std::memcpy(key_.data(), &id, 4);
    std::string r;
    return Get(kOpGetEqual, a_, r, 0);
  }
  int16_t Update(const std::string& record) {
    std::string r = record;
    uint32_t len = 16;
    return Call(kOpUpdate, a_, r.data(), len, key_.data(), 0);
  }
  // The ids of a whole walk on `key`, forward (or backward).
  std::vector<int32_t> Walk(int8_t key, bool forward = true) {
    std::vector<int32_t> ids;
    key_.fill(0);
    std::string r;
    int16_t st = Get(forward ? kOpGetFirst : kOpGetLast, a_, r, key);
    while (st == 0) {
      ids.push_back(IdOf(r));
      st = Get(forward ? kOpGetNext : kOpGetPrevious, a_, r, key);
    }
    EXPECT_EQ(st, kStatusEndOfFile);
    return ids;
  }
  // The record at `position` through Get Direct.
  std::string Direct(uint32_t position, int8_t key = 0) {
    std::string buf(64, '\0');
    std::memcpy(buf.data(), &position, 4);
    uint32_t len = 64;
    if (Call(kOpGetDirect, a_, buf.data(), len, key_.data(), key) != 0) return "";
    return buf.substr(0, len);
  }
  int16_t DropKey(int8_t key) {
    uint32_t len = 0;
    return Call(kOpDropSupplementalIndex, a_, nullptr, len, key_.data(), key);
  }

  Block a_{};
  std::map<int32_t, uint32_t> positions_;
};

TEST_F(RecmanLayout, RecmanAChangedKeyZeroMovesTheRecordAndTheOtherKeysFollow) {
  // Outside a transaction and inside one (applied at End), a record moves on key 0.
  ASSERT_EQ(GoTo(3), 0);
  ASSERT_EQ(Update(Rec16(30, "c")), 0);
  ASSERT_EQ(Tx(kOpBeginTransaction + kConcurrentTransactionBias), 0);
  ASSERT_EQ(GoTo(1), 0);
  ASSERT_EQ(Update(Rec16(0, "f")), 0);
  ASSERT_EQ(Tx(kOpEndTransaction), 0);
  EXPECT_EQ(Walk(0), (std::vector<int32_t>{0, 2, 4, 5, 30}));
  EXPECT_EQ(Walk(0, false), (std::vector<int32_t>{30, 5, 4, 2, 0}));
  EXPECT_EQ(Walk(1), (std::vector<int32_t>{5, 4, 30, 2, 0}));  // names a, b, c, d, f
  // Positions stay: the moved records are where they were.
  EXPECT_EQ(IdOf(Direct(positions_[3])), 30);
  EXPECT_EQ(IdOf(Direct(positions_[1], 1)), 0);
  // A move onto another record's key 0 is refused and changes nothing, in and out of transactions.
  ASSERT_EQ(GoTo(30), 0);
  EXPECT_EQ(Update(Rec16(2, "z")), kStatusDuplicateKey);
  ASSERT_EQ(Tx(kOpBeginTransaction + kConcurrentTransactionBias), 0);
  ASSERT_EQ(GoTo(4), 0);
  EXPECT_EQ(Update(Rec16(5, "z")), kStatusDuplicateKey);
  ASSERT_EQ(Tx(kOpEndTransaction), 0);
  EXPECT_EQ(Walk(0), (std::vector<int32_t>{0, 2, 4, 5, 30}));
  EXPECT_EQ(Walk(1), (std::vector<int32_t>{5, 4, 30, 2, 0}));
  // Deleting a moved record removes it from every key.
  ASSERT_EQ(GoTo(30), 0);
  uint32_t len = 0;
  ASSERT_EQ(Call(kOpDelete, a_, nullptr, len, key_.data(), 0), 0);
  EXPECT_EQ(Walk(1), (std::vector<int32_t>{5, 4, 2, 0}));
  EXPECT_EQ(Direct(positions_[3]), "");
}

TEST_F(RecmanLayout, RecmanKeyZeroDroppedAndAddedAgainCarriesEveryRecord) {
  // The name key becomes key 0: records are then in name order.
  ASSERT_EQ(DropKey(0), 0);
  EXPECT_EQ(Walk(0), (std::vector<int32_t>{5, 4, 3, 2, 1}));
  EXPECT_EQ(Walk(0, false), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  for (auto [id, position] : positions_) EXPECT_EQ(IdOf(Direct(position)), id);
  // Writes on the new layout: a rename moves the record, a delete and an insert.
  key_.fill(0);
  std::memcpy(key_.data(), "c", 1);
  std::string r;
  ASSERT_EQ(Get(kOpGetEqual, a_, r, 0), 0);
  ASSERT_EQ(Update(Rec16(3, "zz")), 0);
  EXPECT_EQ(Walk(0), (std::vector<int32_t>{5, 4, 2, 1, 3}));
  r = Rec16(6, "bb");
  ASSERT_EQ(Insert(a_, r), 0);
  EXPECT_EQ(Walk(0), (std::vector<int32_t>{5, 4, 6, 2, 1, 3}));

  // No key left: the records stay, by position.
  ASSERT_EQ(DropKey(0), 0);
  std::vector<uint8_t> stat(kStatSize);
  uint32_t len = kStatSize;
  ASSERT_EQ(Call(kOpStat, a_, stat.data(), len, key_.data(), 0), 0);
  EXPECT_EQ(stat[4], 0);
  EXPECT_EQ(stat[6] | (stat[7] << 8), 6);
  // A unique key over colliding values is refused and the file stays as it was.
  r = Rec16(7, "bb");
  ASSERT_EQ(Insert(a_, r, -1), 0);
  auto nameKey = [](uint16_t flags) {
    std::vector<uint8_t> s(kKeySpecSize, 0);
    s[0] = 5;
    s[2] = 12;
    flags |= kKeyExtendedType | kKeyModifiable;
    s[4] = static_cast<uint8_t>(flags);
    s[5] = static_cast<uint8_t>(flags >> 8);
    s[10] = kTypeZeroString;
    return s;
  };
  std::vector<uint8_t> unique = nameKey(0);
  len = static_cast<uint32_t>(unique.size());
  EXPECT_EQ(Call(kOpCreateSupplementalIndex, a_, unique.data(), len, key_.data(), 0), kStatusDuplicateKey);
  // The same key with duplicates is the file's key 0 again, over every record.
  std::vector<uint8_t> dups = nameKey(kKeyDuplicates);
  len = static_cast<uint32_t>(dups.size());
  ASSERT_EQ(Call(kOpCreateSupplementalIndex, a_, dups.data(), len, key_.data(), 0), 0);
  EXPECT_EQ(Walk(0), (std::vector<int32_t>{5, 4, 6, 7, 2, 1, 3}));
  EXPECT_EQ(IdOf(Direct(positions_[1])), 1);
}

TEST_F(RecmanLayout, RecmanAnEntryLeadingToNoRecordIsDamageOnItsKey) {
  ASSERT_EQ(Close(a_), 0);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(PathOf("L.DAT").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  const std::string sql = "DELETE FROM records WHERE position = " + std::to_string(positions_[3]);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  ASSERT_EQ(Open(a_, "L.DAT"), 0);
  // Key 0 is the records themselves: the record is gone from it. The name key still leads to it:
  // a walk there stops at the damage instead of passing over it.
  EXPECT_EQ(Walk(0), (std::vector<int32_t>{1, 2, 4, 5}));
  key_.fill(0);
  std::string r;
  ASSERT_EQ(Get(kOpGetFirst, a_, r, 1), 0);
  ASSERT_EQ(Get(kOpGetNext, a_, r, 1), 0);
  EXPECT_EQ(Get(kOpGetNext, a_, r, 1), kStatusIoError);  // names a, b, then c's record is gone
}

}  // namespace
}  // namespace recman::test
