// Records are stored in the order of key 0 and the other keys lead to them: a change of key 0
// moves a record without changing its position, and key 0 itself can change (dropped, or added to
// a file that has no key left) with every record and entry following.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>

#include "recman_fixture.h"
#include "tests/support/record_damage.h"

namespace recman::test {
namespace {

using zv::testing::LoseRecordRowsSql;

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
  const std::string sql = LoseRecordRowsSql(" WHERE position = " + std::to_string(positions_[3]));
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  ASSERT_EQ(Open(a_, "L.DAT"), 0);
  // Key 0 is the records themselves: the record is gone from it, and a walk from the start ends
  // short of the file's own count of records, which is damage too, never a shorter table. The name
  // key still leads to it: a walk there stops at the damage instead of passing over it.
  key_.fill(0);
  std::string r;
  std::vector<int32_t> ids;
  int16_t st = Get(kOpGetFirst, a_, r, 0);
  for (; st == 0; st = Get(kOpGetNext, a_, r, 0)) ids.push_back(IdOf(r));
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 4, 5}));
  EXPECT_EQ(st, kStatusIoError);
  key_.fill(0);
  ASSERT_EQ(Get(kOpGetFirst, a_, r, 1), 0);
  ASSERT_EQ(Get(kOpGetNext, a_, r, 1), 0);
  EXPECT_EQ(Get(kOpGetNext, a_, r, 1), kStatusIoError);  // names a, b, then c's record is gone
}

// A file damaged on disk, walked from the start of key 0 as an export does (by Get Next, and by
// Get Next Extended after the first record): the walk answers 2, never a shorter table. A walk
// whose file changed under it through a commit ends at 9 whatever its count.
class RecmanDamage : public RecmanTest {
 protected:
  static constexpr int kRecords = 200;
  void SetUp() override {
    RecmanTest::SetUp();
    ASSERT_EQ(Create("D.DAT", CreateBuffer(200, {{{1, 4, 0, kTypeInteger}}})), 0);
    ASSERT_EQ(Open(a_, "D.DAT"), 0);
    for (int32_t id = 1; id <= kRecords; ++id) {
      std::string r(200, static_cast<char>('a' + id % 26));
      std::memcpy(r.data(), &id, 4);
      ASSERT_EQ(Insert(a_, r), 0);
    }
  }
  void TearDown() override {
    Close(a_);
    RecmanTest::TearDown();
  }
  // Records read from the start of key 0 to the walk's last answer, by Get Next or in extended
  // gets of 7 records.
  int16_t WalkAll(bool extended, int& count) {
    key_.fill(0);
    std::string r;
    count = 0;
    int16_t st = Get(kOpGetFirst, a_, r, 0);
    if (!extended) {
      for (; st == 0; st = Get(kOpGetNext, a_, r, 0)) ++count;
      return st;
    }
    if (st == 0) ++count;
    for (const char* mark = "UC"; st == 0; mark = "EG") {
      // The request: mark, reject bound, no terms, 7 records of the first 4 bytes each.
      std::vector<uint8_t> b(8192, 0);
      const uint8_t request[] = {16, 0, uint8_t(mark[0]), uint8_t(mark[1]), 0, 0, 0, 0, 7, 0, 1, 0, 4, 0, 0, 0};
      std::memcpy(b.data(), request, sizeof request);
      uint32_t len = static_cast<uint32_t>(b.size());
      st = Call(kOpGetNextExtended, a_, b.data(), len, key_.data(), 0);
      if (st == 0 || st == kStatusEndOfFile) count += b[0] | (b[1] << 8);
    }
    // The first request also returns the current record.
    --count;
    return st;
  }
  void Damage(const std::string& sql) {
    ASSERT_EQ(Close(a_), 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(PathOf("D.DAT").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  Block a_{};
};

TEST_F(RecmanDamage, RecmanAWalkOfADamagedFileAnswersTwoNeverAShorterTable) {
  int count = 0;
  for (bool extended : {false, true}) {
    EXPECT_EQ(WalkAll(extended, count), kStatusEndOfFile);
    EXPECT_EQ(count, kRecords) << extended;
  }
  // A record row removed.
  Damage(LoseRecordRowsSql(" WHERE position = 150"));
  ASSERT_EQ(Open(a_, "D.DAT"), 0);
  for (bool extended : {false, true}) EXPECT_EQ(WalkAll(extended, count), kStatusIoError) << extended;
  // A page of the records damaged on disk so that SQLite walks it without noticing: the root of
  // the records' b-tree says it has one child fewer than it has.
  Damage("PRAGMA wal_checkpoint(TRUNCATE)");
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(PathOf("D.DAT").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
                       "WHERE name = 'records'", -1, &q, nullptr);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    const std::streamoff at = (sqlite3_column_int64(q, 0) - 1) * sqlite3_column_int64(q, 1);
    sqlite3_finalize(q);
    sqlite3_close(db);
    std::fstream f(PathOf("D.DAT"), std::ios::in | std::ios::out | std::ios::binary);
    uint8_t header[5] = {};
    f.seekg(at);
    f.read(reinterpret_cast<char*>(header), 5);
    ASSERT_EQ(header[0], 2) << "the root is an interior page";
    const int cells = header[3] << 8 | header[4];
    ASSERT_GT(cells, 1);
    header[3] = static_cast<uint8_t>((cells - 1) >> 8);
    header[4] = static_cast<uint8_t>(cells - 1);
    f.seekp(at);
    f.write(reinterpret_cast<const char*>(header), 5);
  }
  const int16_t open = Open(a_, "D.DAT");
  ASSERT_EQ(open, 0);  // the page lies among the records, not in the file's description
  for (bool extended : {false, true}) EXPECT_EQ(WalkAll(extended, count), kStatusIoError) << extended;
}

TEST_F(RecmanDamage, RecmanAWalkThatCommitsChangedEndsAtTheEndOfTheFile) {
  // Another client deletes records ahead of the walk: the walk meets fewer records than the count
  // it started with, and ends at 9.
  const Client other = MakeClient('O', 'C');
  Block b{};
  ASSERT_EQ(Open(b, "D.DAT", 0, "", &other), 0);
  key_.fill(0);
  std::string r;
  int count = 0;
  int16_t st = Get(kOpGetFirst, a_, r, 0);
  for (; st == 0; st = Get(kOpGetNext, a_, r, 0)) {
    if (++count == 50) {
      for (int32_t id : {120, 121, 122}) {
        std::array<uint8_t, 256> k{};
        std::memcpy(k.data(), &id, 4);
        std::string d(200, '\0');
        uint32_t len = 200;
        ASSERT_EQ(Call(kOpGetEqual, b, d.data(), len, k.data(), 0, &other), 0);
        len = 0;
        ASSERT_EQ(Call(kOpDelete, b, nullptr, len, k.data(), 0, &other), 0);
      }
    }
  }
  EXPECT_EQ(st, kStatusEndOfFile);
  EXPECT_EQ(count, kRecords - 3);
  Close(b, &other);

  // The same by another process, while this one's walk stands in the middle; the walk then goes
  // on in a new walk (an extended get from the current record).
  key_.fill(0);
  ASSERT_EQ(Get(kOpGetFirst, a_, r, 0), 0);
  for (int i = 1; i < 50; ++i) ASSERT_EQ(Get(kOpGetNext, a_, r, 0), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const Client writer = MakeClient('P', 'C');
    Block c{};
    if (Open(c, "D.DAT", 0, "", &writer)) _exit(3);
    for (int32_t id : {130, 131}) {
      std::array<uint8_t, 256> k{};
      std::memcpy(k.data(), &id, 4);
      std::string d(200, '\0');
      uint32_t len = 200;
      if (Call(kOpGetEqual, c, d.data(), len, k.data(), 0, &writer)) _exit(4);
      len = 0;
      if (Call(kOpDelete, c, nullptr, len, k.data(), 0, &writer)) _exit(5);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  count = 0;
  for (const char* mark = "UC"; st != kStatusEndOfFile || count == 0; mark = "EG") {
    std::vector<uint8_t> buf(8192, 0);
    const uint8_t request[] = {16, 0, uint8_t(mark[0]), uint8_t(mark[1]), 0, 0, 0, 0, 9, 0, 1, 0, 4, 0, 0, 0};
    std::memcpy(buf.data(), request, sizeof request);
    uint32_t len = static_cast<uint32_t>(buf.size());
    st = Call(kOpGetNextExtended, a_, buf.data(), len, key_.data(), 0);
    ASSERT_TRUE(st == 0 || st == kStatusEndOfFile) << st;
    count += buf[0] | (buf[1] << 8);
  }
  EXPECT_EQ(count, kRecords - 5 - 50 + 1);  // from the current record (the 50th) on
}

// A get that meets a stored record of a length no record of the file may have answers 2 naming
// it: position and stored length in place of a record, on every path a get reads by. Other answers
// of 2, and a buffer too small for the name, leave the data length as it came.
// The entries of the other keys against the records: an entry whose record is gone, or a record
// missing from a key that indexes every record, is damage to a walk over key 0 too, though key 0
// meets every record there is. Key 2 leaves out the records whose byte 9 is 0 (the even ids),
// which is no damage.
class RecmanKeyEntries : public RecmanDamage {
 protected:
  void SetUp() override { RecmanTest::SetUp(); }
  // Makes file `name` with the fixture's records and opens it in a_.
  void Make(const std::string& name) {
    ASSERT_EQ(Create(name, CreateBuffer(200, {{{1, 4, 0, kTypeInteger}},
                                              {{5, 4, kKeyDuplicates, kTypeString}},
                                              {{9, 1, kKeyDuplicates | kKeyNullAll, kTypeString, 0}}})),
              0);
    ASSERT_EQ(Open(a_, name), 0);
    for (int32_t id = 1; id <= kRecords; ++id) {
      std::string r(200, static_cast<char>('a' + id % 26));
      std::memcpy(r.data(), &id, 4);
      if (id % 2 == 0) r[8] = '\0';
      ASSERT_EQ(Insert(a_, r), 0);
    }
  }
  // The answer that ends a walk of key `key` from its start by Get Next.
  int16_t WalkEnd(int8_t key) {
    key_.fill(0);
    std::string r;
    int16_t st = Get(kOpGetFirst, a_, r, key);
    while (st == 0) st = Get(kOpGetNext, a_, r, key);
    return st;
  }
};

TEST_F(RecmanKeyEntries, RecmanAKeyEntryWithoutItsRecordIsDamageOnKeyZeroToo) {
  struct Case {
    const char* damage;
    const char* sql;
    bool keyOneMeetsIt;  // a walk of key 1 meets an entry that leads to no record
  };
  const Case cases[] = {
      {"none", "", false},
      // Deleted from the records' b-tree and the position index alike: the count agrees with the
      // records key 0 meets.
      {"record lost, its key-1 entry left (left out of key 2)", "DELETE FROM records WHERE position = 150", true},
      {"record lost, its entries on keys 1 and 2 left", "DELETE FROM records WHERE position = 151", true},
      {"a record's key-1 entry lost",
       "DELETE FROM key_entries WHERE entry >= x'01' AND entry < x'02' AND "
       "record = (SELECT entry FROM records WHERE position = 77)",
       false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    const std::string name = "K" + std::to_string(n++) + ".DAT";
    Make(name);
    ASSERT_EQ(Close(a_), 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(PathOf(name).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_changes(db), *c.sql ? 1 : 0);
    sqlite3_close(db);
    ASSERT_EQ(Open(a_, name), 0);
    const bool damaged = *c.sql != '\0';
    int count = 0;
    for (bool extended : {false, true}) {
      EXPECT_EQ(WalkAll(extended, count), damaged ? kStatusIoError : kStatusEndOfFile) << extended;
      // Asked again over the same data: the entries' count kept answers the same.
      EXPECT_EQ(WalkAll(extended, count), damaged ? kStatusIoError : kStatusEndOfFile) << extended;
    }
    EXPECT_EQ(WalkEnd(1), c.keyOneMeetsIt ? kStatusIoError : kStatusEndOfFile);
    EXPECT_EQ(Close(a_), 0);
  }
}

TEST_F(RecmanDamage, RecmanAGetThatMeetsARecordOfAWrongLengthNamesIt) {
  struct Answer {
    int16_t status = -1;
    uint32_t length = 0;
    uint32_t position = 0;  // the buffer's bytes 0-3
    uint32_t stored = 0;    // and 4-7
  };
  // A get into a buffer of `size` bytes that begins with `in`.
  auto get = [&](uint16_t op, std::initializer_list<uint8_t> in = {}, size_t size = 200) {
    std::vector<uint8_t> buffer(size, 0);
    std::copy(in.begin(), in.end(), buffer.begin());
    Answer a;
    a.length = static_cast<uint32_t>(size);
    a.status = Call(op, a_, buffer.data(), a.length, key_.data(), 0);
    if (size >= 8) {
      std::memcpy(&a.position, buffer.data(), 4);
      std::memcpy(&a.stored, buffer.data() + 4, 4);
    }
    return a;
  };
  auto keyTo = [&](int32_t id) {
    key_.fill(0);
    std::memcpy(key_.data(), &id, 4);
  };
  auto goTo = [&](int32_t id) {
    keyTo(id);
    return get(kOpGetEqual).status;
  };
  // Gets by `op` (with buffers beginning with `in`) until an answer other than 0.
  auto walkOn = [&](uint16_t op, std::initializer_list<uint8_t> in = {}, size_t size = 200) {
    Answer a;
    do a = get(op, in, size); while (a.status == 0);
    return a;
  };
  constexpr int32_t kDamagedId = 150;
  ASSERT_EQ(goTo(kDamagedId), 0);
  const uint32_t at = Position(a_);
  ASSERT_EQ(goTo(kDamagedId - 1), 0);
  const uint32_t before = Position(a_);
  ASSERT_LT(at, 256u);
  ASSERT_LT(before, 256u);
  const auto atByte = static_cast<uint8_t>(at), beforeByte = static_cast<uint8_t>(before);
  const uint16_t percent = kDamagedId * 10000 / kRecords - 50;  // the record's offset in key 0
  std::string original(200, static_cast<char>('a' + kDamagedId % 26));
  std::memcpy(original.data(), &kDamagedId, 4);
  std::string originalHex;
  for (unsigned char ch : original) originalHex += "0123456789ABCDEF"[ch >> 4], originalHex += "0123456789ABCDEF"[ch & 15];

  struct GetCase {
    const char* get;
    std::function<Answer()> run;
  };
  const GetCase gets[] = {
      {"Get Next", [&] { return goTo(1) ? Answer{} : walkOn(kOpGetNext); }},
      {"Get Previous", [&] { return goTo(kRecords) ? Answer{} : walkOn(kOpGetPrevious); }},
      {"Get Equal", [&] { return keyTo(kDamagedId), get(kOpGetEqual); }},
      {"Get Greater", [&] { return keyTo(kDamagedId - 1), get(kOpGetGreater); }},
      {"Get Less", [&] { return keyTo(kDamagedId + 1), get(kOpGetLess); }},
      {"Get Direct", [&] { return get(kOpGetDirect, {atByte}); }},
      {"Step Next", [&] { return get(kOpGetDirect, {beforeByte}).status ? Answer{} : get(kOpStepNext); }},
      {"Get By Percentage",
       [&] { return get(kOpGetByPercentage, {static_cast<uint8_t>(percent), static_cast<uint8_t>(percent >> 8)}); }},
      // Extended gets of 7 records of 4 bytes from record 100 on, without terms and with one every
      // record passes (the walk then filters inside the storage).
      {"Get Next Extended",
       [&] {
         return goTo(100) ? Answer{} : walkOn(kOpGetNextExtended, {16, 0, 'E', 'G', 0, 0, 0, 0, 7, 0, 1, 0, 4}, 8192);
       }},
      {"Get Next Extended with a term",
       [&] {
         return goTo(100) ? Answer{}
                          : walkOn(kOpGetNextExtended,
                                   {27, 0, 'E', 'G', 0, 0, 1, 0, kTypeInteger, 4, 0, 0, 0, 2, 0, 0, 0, 0, 0, 7, 0, 1, 0, 4},
                                   8192);
       }},
      {"Get Next in a transaction that wrote the file",
       [&] {
         EXPECT_EQ(Tx(kOpBeginTransaction + kConcurrentTransactionBias, client_), 0);
         std::string r(200, 'z');
         const int32_t id = kRecords + 1;
         std::memcpy(r.data(), &id, 4);
         EXPECT_EQ(Insert(a_, r), 0);
         const Answer a = goTo(1) ? Answer{} : walkOn(kOpGetNext);
         EXPECT_EQ(Tx(kOpAbortTransaction, client_), 0);
         return a;
       }},
  };
  struct DamageCase {
    const char* damage;
    const char* data;  // SQL for the record's bytes
    uint32_t stored;
  };
  const DamageCase damages[] = {
      {"cut short", "substr(data, 1, 3)", 3},
      {"emptied", "zeroblob(0)", 0},
      {"longer than the file's records", "data || zeroblob(5)", 205},
  };
  const std::string where = " WHERE position = " + std::to_string(at);
  for (const DamageCase& d : damages) {
    SCOPED_TRACE(d.damage);
    Damage(std::string("UPDATE records SET data = ") + d.data + where);
    ASSERT_EQ(Open(a_, "D.DAT"), 0);
    for (const GetCase& g : gets) {
      SCOPED_TRACE(g.get);
      const Answer a = g.run();
      EXPECT_EQ(a.status, kStatusIoError);
      EXPECT_EQ(a.length, 8u);
      EXPECT_EQ(a.position, at);
      EXPECT_EQ(a.stored, d.stored);
    }
    // No room for the name, or a get that hands over no record: 2 alone.
    ASSERT_EQ(goTo(kDamagedId - 1), 0);
    const Answer small = get(kOpGetNext, {}, 7);
    EXPECT_EQ(small.status, kStatusIoError);
    EXPECT_EQ(small.length, 7u);
    ASSERT_EQ(goTo(kDamagedId - 1), 0);
    const Answer keyOnly = get(kOpGetNext + kKeyOnlyBias);
    EXPECT_EQ(keyOnly.status, kStatusIoError);
    EXPECT_EQ(keyOnly.length, 200u);
    Damage("UPDATE records SET data = X'" + originalHex + "'" + where);
    ASSERT_EQ(Open(a_, "D.DAT"), 0);
    int count = 0;
    EXPECT_EQ(WalkAll(false, count), kStatusEndOfFile);
  }
  // A record row removed (no record to name) answers 2 leaving the length as it came, also after a
  // record of a wrong length was named on the same open file.
  Damage("UPDATE records SET data = substr(data, 1, 3)" + where);
  ASSERT_EQ(Open(a_, "D.DAT"), 0);
  EXPECT_EQ(get(kOpGetDirect, {atByte}).length, 8u);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(PathOf("D.DAT").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, LoseRecordRowsSql(where).c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  // From the start of key 0: the walk counts its records against the file's count.
  key_.fill(0);
  const Answer walk = get(kOpGetFirst).status ? Answer{} : walkOn(kOpGetNext);
  EXPECT_EQ(walk.status, kStatusIoError);
  EXPECT_EQ(walk.length, 200u);
}

}  // namespace
}  // namespace recman::test
