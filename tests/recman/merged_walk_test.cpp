// Walks inside a transaction with pending writes: the client's merged view (stored records and
// its own inserts, updates and deletes) read step by step on the walk that stays live between
// calls, checked against a model of what the view must hold, however steps, writes, turns and
// other handles come between.
#include <algorithm>
#include <map>
#include <optional>

#include "recman_fixture.h"

namespace recman::test {
namespace {

class RecmanMergedWalk : public RecmanTest {
 protected:
  void SetUp() override {
    RecmanTest::SetUp();
    ASSERT_EQ(Create("M.DAT", CreateBuffer(16, {{{1, 4, kKeyModifiable, kTypeInteger}},
                                                 {{5, 12, kKeyDuplicates | kKeyModifiable, kTypeZeroString}}})),
              0);
    ASSERT_EQ(Open(a_, "M.DAT"), 0);
    for (int32_t id = 10; id <= 200; id += 10) Put(id, "s" + std::to_string(id % 30));
    ASSERT_EQ(Tx(kOpBeginTransaction + kConcurrentTransactionBias), 0);
    // Own rows before, between and after stored ones, an update keeping its key, one moving it,
    // deletes, and a stored row the transaction rewrote twice.
    for (int32_t id : {5, 15, 55, 56, 205}) Put(id, "t" + std::to_string(id % 30));
    Rewrite(30, 30, "u30");
    Rewrite(70, 72, "u72");
    Rewrite(120, 120, "v1");
    Rewrite(120, 120, "v2");
    Remove(40);
    Remove(200);
  }
  void TearDown() override {
    Tx(kOpAbortTransaction);
    RecmanTest::TearDown();
  }
  int16_t Tx(uint16_t op) {
    Block scratch{};
    uint8_t data[4] = {};
    uint32_t len = 4;
    std::array<uint8_t, 256> key{};
    return BTRCALLID(op, scratch.data(), data, &len, key.data(), 255, 0, client_.data());
  }
  void Put(int32_t id, const std::string& name) {
    std::string r = Rec16(id, name);
    ASSERT_EQ(Insert(a_, r), 0);
    model_[id] = name;
  }
  int16_t GoTo(Block& b, int32_t id) {
    key_.fill(0);
    std::memcpy(key_.data(), &id, 4);
    std::string r;
    return Get(kOpGetEqual, b, r, 0);
  }
  void Rewrite(int32_t id, int32_t newId, const std::string& name) {
    ASSERT_EQ(GoTo(a_, id), 0);
    std::string r = Rec16(newId, name);
    uint32_t len = 16;
    ASSERT_EQ(Call(kOpUpdate, a_, r.data(), len, key_.data(), 0), 0);
    model_.erase(id);
    model_[newId] = name;
  }
  void Remove(int32_t id) {
    ASSERT_EQ(GoTo(a_, id), 0);
    uint32_t len = 0;
    ASSERT_EQ(Call(kOpDelete, a_, nullptr, len, key_.data(), 0), 0);
    model_.erase(id);
  }
  // The view's ids in key-0 order.
  std::vector<int32_t> Ids() const {
    std::vector<int32_t> v;
    for (auto& [id, name] : model_) v.push_back(id);
    return v;
  }
  std::vector<int32_t> Walk(Block& b, uint16_t first, uint16_t step, int8_t key) {
    std::vector<int32_t> ids;
    key_.fill(0);
    std::string r;
    int16_t st = Get(first, b, r, key);
    while (st == 0) {
      ids.push_back(IdOf(r));
      st = Get(step, b, r, key);
    }
    EXPECT_EQ(st, kStatusEndOfFile);
    return ids;
  }

  Block a_{};
  std::map<int32_t, std::string> model_;
};

TEST_F(RecmanMergedWalk, RecmanWalksOfTheMergedViewInBothDirectionsOnEveryKey) {
  const std::vector<int32_t> forward = Ids();
  const std::vector<int32_t> backward(forward.rbegin(), forward.rend());
  EXPECT_EQ(Walk(a_, kOpGetFirst, kOpGetNext, 0), forward);
  EXPECT_EQ(Walk(a_, kOpGetLast, kOpGetPrevious, 0), backward);
  // Key 1 orders by name: every record once, names ascending, each with the name the view holds.
  std::vector<int32_t> names = Walk(a_, kOpGetFirst, kOpGetNext, 1);
  ASSERT_EQ(names.size(), model_.size());
  for (size_t i = 1; i < names.size(); ++i) EXPECT_LE(model_[names[i - 1]], model_[names[i]]) << i;
  std::vector<int32_t> back = Walk(a_, kOpGetLast, kOpGetPrevious, 1);
  EXPECT_EQ(std::vector<int32_t>(back.rbegin(), back.rend()), names);
  // From a keyed get in the middle, on both sides of an own row.
  key_.fill(0);
  const int32_t from = 50;
  std::memcpy(key_.data(), &from, 4);
  std::string r;
  ASSERT_EQ(Get(kOpGetGreaterOrEqual, a_, r, 0), 0);
  EXPECT_EQ(IdOf(r), 50);
  std::vector<int32_t> seen;
  while (Get(kOpGetNext, a_, r, 0) == 0 && seen.size() < 4) seen.push_back(IdOf(r));
  EXPECT_EQ(seen, (std::vector<int32_t>{55, 56, 60, 72}));
}

TEST_F(RecmanMergedWalk, RecmanStepsThatUpdateOrDeleteAsTheyGoVisitEveryRecordOnce) {
  // The usual loop of a batch job: read the next record, rewrite it (or drop every third), go on.
  std::vector<int32_t> visited;
  std::string r;
  key_.fill(0);
  int16_t st = Get(kOpGetFirst, a_, r, 0);
  int n = 0;
  while (st == 0) {
    const int32_t id = IdOf(r);
    visited.push_back(id);
    uint32_t len = 16;
    if (++n % 3 == 0) {
      len = 0;
      ASSERT_EQ(Call(kOpDelete, a_, nullptr, len, key_.data(), 0), 0);
      model_.erase(id);
    } else {
      std::string changed = Rec16(id, "w" + std::to_string(id));
      ASSERT_EQ(Call(kOpUpdate, a_, changed.data(), len, key_.data(), 0), 0);
      model_[id] = "w" + std::to_string(id);
    }
    st = Get(kOpGetNext, a_, r, 0);
  }
  EXPECT_EQ(st, kStatusEndOfFile);
  std::vector<int32_t> before = visited;
  std::sort(before.begin(), before.end());
  EXPECT_EQ(visited, before);  // in key order, each once
  EXPECT_EQ(Walk(a_, kOpGetFirst, kOpGetNext, 0), Ids());
  for (int32_t id : Ids()) {
    ASSERT_EQ(GoTo(a_, id), 0);
    ASSERT_EQ(Get(kOpGetEqual, a_, r, 0), 0);
    EXPECT_EQ(NameOf(r), "w" + std::to_string(id));
  }
  // Committed, the file holds what the walk wrote.
  ASSERT_EQ(Tx(kOpEndTransaction), 0);
  EXPECT_EQ(Walk(a_, kOpGetFirst, kOpGetNext, 0), Ids());
}

TEST_F(RecmanMergedWalk, RecmanTurnsInsertsAndAnotherHandleBetweenStepsKeepTheWalkRight) {
  Block b{};
  ASSERT_EQ(Open(b, "M.DAT"), 0);
  std::string r;
  key_.fill(0);
  // Two handles of the client walking at once, a step each in turn.
  ASSERT_EQ(Get(kOpGetFirst, a_, r, 0), 0);
  ASSERT_EQ(Get(kOpGetFirst, b, r, 0), 0);
  std::vector<int32_t> fromA{5}, fromB{5};
  for (int i = 0; i < 6; ++i) {
    ASSERT_EQ(Get(kOpGetNext, a_, r, 0), 0);
    fromA.push_back(IdOf(r));
    ASSERT_EQ(Get(kOpGetNext, b, r, 0), 0);
    fromB.push_back(IdOf(r));
  }
  const std::vector<int32_t> ids = Ids();
  EXPECT_EQ(fromA, std::vector<int32_t>(ids.begin(), ids.begin() + 7));
  EXPECT_EQ(fromB, fromA);
  // A turn: back over an own row and a stored one, then forward again.
  std::vector<int32_t> turn;
  for (uint16_t op : {kOpGetPrevious, kOpGetPrevious, kOpGetNext, kOpGetNext, kOpGetNext}) {
    ASSERT_EQ(Get(op, a_, r, 0), 0);
    turn.push_back(IdOf(r));
  }
  EXPECT_EQ(turn, (std::vector<int32_t>{ids[5], ids[4], ids[5], ids[6], ids[7]}));
  // An insert just ahead of the walk (through the other handle) and one behind it: the next step
  // meets the one ahead, never the one behind.
  const int32_t ahead = ids[7] + 1, behind = ids[1] + 1;
  std::string rec = Rec16(ahead, "ahead");
  ASSERT_EQ(Insert(b, rec), 0);
  rec = Rec16(behind, "behind");
  ASSERT_EQ(Insert(b, rec), 0);
  ASSERT_EQ(Get(kOpGetNext, a_, r, 0), 0);
  EXPECT_EQ(IdOf(r), ahead);
  ASSERT_EQ(Get(kOpGetNext, a_, r, 0), 0);
  EXPECT_EQ(IdOf(r), ids[8]);
  // The current record moved forward by an update: the walk goes on from where it now stands.
  std::string moved = Rec16(ids[11] + 1, "moved");
  uint32_t len = 16;
  ASSERT_EQ(Call(kOpUpdate, a_, moved.data(), len, key_.data(), 0), 0);
  ASSERT_EQ(Get(kOpGetNext, a_, r, 0), 0);
  EXPECT_EQ(IdOf(r), ids[12]);
  ASSERT_EQ(Close(b), 0);
}

TEST_F(RecmanMergedWalk, RecmanSeeksIntoRunsOfWrittenRowsMatchTheViewAsTheRunsChange) {
  // Seeks of every kind from every point, each asked twice (the second meets runs of the
  // transaction's stored rows met before), while the runs grow and another client commits into
  // one of them.
  auto checkSeeks = [&](const std::string& when) {
    const std::vector<int32_t> ids = Ids();
    for (int pass = 0; pass < 2; ++pass)
      for (int32_t x = 0; x <= 215; ++x) {
        auto upFrom = std::lower_bound(ids.begin(), ids.end(), x);
        auto past = std::upper_bound(ids.begin(), ids.end(), x);
        const std::optional<int32_t> expected[] = {
            upFrom == ids.end() ? std::nullopt : std::optional<int32_t>(*upFrom),
            past == ids.end() ? std::nullopt : std::optional<int32_t>(*past),
            past == ids.begin() ? std::nullopt : std::optional<int32_t>(*std::prev(past)),
            upFrom == ids.begin() ? std::nullopt : std::optional<int32_t>(*std::prev(upFrom))};
        const uint16_t ops[] = {kOpGetGreaterOrEqual, kOpGetGreater, kOpGetLessOrEqual, kOpGetLess};
        for (int i = 0; i < 4; ++i) {
          key_.fill(0);
          std::memcpy(key_.data(), &x, 4);
          std::string r;
          const int16_t st = Get(ops[i], a_, r, 0);
          if (expected[i]) {
            ASSERT_EQ(st, 0) << when << " op " << ops[i] << " from " << x;
            EXPECT_EQ(IdOf(r), *expected[i]) << when << " op " << ops[i] << " from " << x;
          } else {
            EXPECT_EQ(st, kStatusEndOfFile) << when << " op " << ops[i] << " from " << x;
          }
        }
      }
    const std::vector<int32_t> backward(ids.rbegin(), ids.rend());
    EXPECT_EQ(Walk(a_, kOpGetFirst, kOpGetNext, 0), ids) << when;
    EXPECT_EQ(Walk(a_, kOpGetLast, kOpGetPrevious, 0), backward) << when;
    std::vector<int32_t> names = Walk(a_, kOpGetFirst, kOpGetNext, 1);
    std::vector<int32_t> back = Walk(a_, kOpGetLast, kOpGetPrevious, 1);
    EXPECT_EQ(std::vector<int32_t>(back.rbegin(), back.rend()), names) << when;
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, ids) << when;
  };
  for (int32_t id : {80, 90, 100, 110, 130, 140}) Remove(id);
  checkSeeks("a run deleted");
  // Another client commits a record inside the run: the next seeks meet it.
  const Client other = MakeClient('O', 'T');
  Block b{};
  ASSERT_EQ(Open(b, "M.DAT", 0, "", &other), 0);
  std::string rec = Rec16(95, "other");
  ASSERT_EQ(Insert(b, rec, 0, &other), 0);
  model_[95] = "other";
  checkSeeks("another client's record in the run");
  // The run grows on both sides and past the record committed in it.
  for (int32_t id : {60, 95, 150, 160}) Remove(id);
  Rewrite(170, 170, "r170");
  checkSeeks("the run grown");
  ASSERT_EQ(Close(b, &other), 0);
  ASSERT_EQ(Tx(kOpEndTransaction), 0);
  EXPECT_EQ(Walk(a_, kOpGetFirst, kOpGetNext, 0), Ids());
}

}  // namespace
}  // namespace recman::test
