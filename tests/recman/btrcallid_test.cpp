// Scenario tests of the record manager through its one entry point.
#include <sqlite3.h>

#include <fstream>

#include "foundation/text_helpers.h"

#include "recman_fixture.h"

namespace recman::test {
namespace {

// Key 0: unique integer id, modifiable. Key 1: duplicated name under the collating sequence.
std::vector<uint8_t> PeopleSpec() {
  return CreateBuffer(16, {{{1, 4, kKeyModifiable, kTypeInteger}},
                           {{5, 12, kKeyDuplicates | kKeyModifiable | kKeyAlternateSequence, kTypeZeroString}}});
}

class RecmanPeople : public RecmanTest {
 protected:
  void SetUp() override {
    RecmanTest::SetUp();
    ASSERT_EQ(Create("PEOPLE.DAT", PeopleSpec()), 0);
    ASSERT_EQ(Open(block_, "PEOPLE.DAT"), 0);
  }
  void Put(int32_t id, const std::string& name) {
    std::string r = Rec16(id, name);
    ASSERT_EQ(Insert(block_, r), 0) << id;
  }
  int16_t Find(uint16_t op, int8_t key, int32_t id, const std::string& name, std::string& out) {
    key_.fill(0);
    if (key == 0)
      std::memcpy(key_.data(), &id, 4);
    else
      std::memcpy(key_.data(), name.data(), name.size());
    return Get(op, block_, out, key);
  }
  // Walks key `key` from the current record and answers the ids met.
  std::vector<int32_t> Walk(uint16_t op, int8_t key, int limit = 100) {
    std::vector<int32_t> ids;
    std::string r;
    while (limit-- > 0 && Get(op, block_, r, key) == 0) ids.push_back(IdOf(r));
    return ids;
  }
  Block block_{};
};

TEST_F(RecmanTest, RecmanOpenAnswersStatusesForMissingBadAndForeignFiles) {
  Block b{};
  EXPECT_EQ(Open(b, "NONE.DAT"), kStatusFileNotFound);
  EXPECT_FALSE(std::filesystem::exists(PathOf("NONE.DAT")));  // Open never creates

  std::ofstream(PathOf("TEXT.DAT")) << "this is not a record file at all, just some text\n";
  EXPECT_EQ(Open(b, "TEXT.DAT"), kStatusNotARecordFile);

  // A SQLite database of another schema is foreign too.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(PathOf("OTHER.DAT").c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "CREATE TABLE t(x)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  EXPECT_EQ(Open(b, "OTHER.DAT"), kStatusNotARecordFile);

  // A record file of another format version (the key entries laid out differently) is refused
  // rather than misread.
  ASSERT_EQ(Create("OLD.DAT", PeopleSpec()), 0);
  ASSERT_EQ(sqlite3_open(PathOf("OLD.DAT").c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "PRAGMA user_version=1", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  EXPECT_EQ(Open(b, "OLD.DAT"), kStatusNotARecordFile);

  // A path that does not end inside the key buffer.
  std::array<uint8_t, 256> path;
  path.fill('a');
  uint32_t len = 0;
  EXPECT_EQ(Call(kOpOpen, b, nullptr, len, path.data(), 0), kStatusFileNameBad);

  // Operations on a block that was never opened.
  Block fresh{};
  std::string r;
  EXPECT_EQ(Get(kOpGetEqual, fresh, r, 0), kStatusFileNotOpen);
  EXPECT_EQ(Close(fresh), kStatusFileNotOpen);
}

TEST_F(RecmanTest, RecmanTruncatedFileAnswersAndChangesNothing) {
  ASSERT_EQ(Create("T.DAT", PeopleSpec()), 0);
  Block b{};
  ASSERT_EQ(Open(b, "T.DAT"), 0);
  for (int i = 1; i <= 300; ++i) {
    std::string r = Rec16(i, "name" + std::to_string(i));
    ASSERT_EQ(Insert(b, r), 0);
  }
  ASSERT_EQ(Close(b), 0);
  const auto size = std::filesystem::file_size(PathOf("T.DAT"));
  std::filesystem::resize_file(PathOf("T.DAT"), size / 3);
  int16_t st = Open(b, "T.DAT");
  if (st == 0) {
    // The header survived: reads of the lost pages answer a status.
    std::string r;
    key_.fill(0);
    int guard = 0;
    st = Get(kOpGetGreaterOrEqual, b, r, 0);
    while (st == 0 && guard++ < 400) st = Get(kOpGetNext, b, r, 0);
    EXPECT_NE(st, 0);
    Close(b);
  } else {
    EXPECT_TRUE(st == kStatusNotARecordFile || st == kStatusIoError) << st;
  }
}

TEST_F(RecmanTest, RecmanCreateRefusesBadSpecifications) {
  struct Case {
    const char* what;
    std::vector<uint8_t> spec;
    int16_t status;
  };
  auto truncated = PeopleSpec();
  truncated.resize(truncated.size() - 10);
  auto badAcs = PeopleSpec();
  badAcs[kFileSpecSize + 2 * kKeySpecSize] = 0x00;
  auto badLength = CreateBuffer(16, {{{1, 3, 0, kTypeInteger}}});
  auto outside = CreateBuffer(16, {{{10, 8, 0, kTypeInteger}}});
  auto badType = CreateBuffer(16, {{{1, 4, 0, 99}}});
  auto zeroRecord = CreateBuffer(0, {});
  auto mixedFlags = CreateBuffer(16, {{{1, 4, kKeyDuplicates, kTypeInteger}, {5, 4, 0, kTypeInteger}}});
  auto descending = CreateBuffer(16, {{{1, 4, 0x40, kTypeInteger}}});
  const Case cases[] = {
      {"acs cut short", truncated, kStatusDataLengthError},
      {"acs without signature", badAcs, kStatusInvalidAlternateSequence},
      {"integer of 3 bytes", badLength, kStatusInvalidKeyLength},
      {"segment past the record", outside, kStatusInvalidKeyPosition},
      {"unknown key type", badType, kStatusKeyTypeError},
      {"empty record", zeroRecord, kStatusInvalidRecordLength},
      {"flags differ between segments", mixedFlags, kStatusInconsistentKeyFlags},
      {"descending key", descending, kStatusInconsistentKeyFlags},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Create("BAD.DAT", c.spec), c.status) << c.what;
    EXPECT_FALSE(std::filesystem::exists(PathOf("BAD.DAT"))) << c.what;
  }
  EXPECT_EQ(Create("GOOD.DAT", PeopleSpec()), 0);
  EXPECT_EQ(Create("GOOD.DAT", PeopleSpec()), kStatusFileAlreadyExists);
  EXPECT_EQ(Create("GOOD.DAT", PeopleSpec(), 0), 0);  // replaces
}

TEST_F(RecmanPeople, RecmanKeyedGetsFindAndWriteBackTheKey) {
  for (int32_t id : {10, 20, 30, 40}) Put(id, "n" + std::to_string(id));
  struct Case {
    uint16_t op;
    int32_t id;
    int16_t status;
    int32_t found;
  };
  const Case cases[] = {
      {kOpGetEqual, 20, 0, 20},           {kOpGetEqual, 25, kStatusKeyNotFound, 0},
      {kOpGetGreater, 20, 0, 30},         {kOpGetGreater, 40, kStatusEndOfFile, 0},
      {kOpGetGreaterOrEqual, 20, 0, 20},  {kOpGetGreaterOrEqual, 21, 0, 30},
      {kOpGetLess, 20, 0, 10},            {kOpGetLess, 10, kStatusEndOfFile, 0},
      {kOpGetLessOrEqual, 25, 0, 20},     {kOpGetLessOrEqual, 40, 0, 40},
      {kOpGetGreaterOrEqual, -5, 0, 10},  {kOpGetLessOrEqual, 1000000, 0, 40},
  };
  for (const Case& c : cases) {
    std::string r;
    EXPECT_EQ(Find(c.op, 0, c.id, "", r), c.status) << c.op << " " << c.id;
    if (c.status == 0) {
      EXPECT_EQ(IdOf(r), c.found) << c.op << " " << c.id;
      int32_t k = 0;
      std::memcpy(&k, key_.data(), 4);
      EXPECT_EQ(k, c.found);
    }
  }
}

TEST_F(RecmanPeople, RecmanDuplicatesKeepInsertionOrderAndCompareThroughTheSequence) {
  Put(1, "beta");
  Put(2, "Alpha");
  Put(3, "BETA");
  Put(4, "alpha");
  Put(5, "Beta");
  std::string r;
  ASSERT_EQ(Find(kOpGetEqual, 1, 0, "ALPHA", r), 0);
  EXPECT_EQ(IdOf(r), 2);
  EXPECT_EQ(Walk(kOpGetNext, 1), (std::vector<int32_t>{4, 1, 3, 5}));
  ASSERT_EQ(Find(kOpGetLessOrEqual, 1, 0, "beta", r), 0);
  EXPECT_EQ(IdOf(r), 5);  // the last of its duplicates
  EXPECT_EQ(Walk(kOpGetPrevious, 1), (std::vector<int32_t>{3, 1, 4, 2}));
  ASSERT_EQ(Find(kOpGetGreater, 1, 0, "alpha", r), 0);
  EXPECT_EQ(IdOf(r), 1);
  ASSERT_EQ(Find(kOpGetLess, 1, 0, "Beta", r), 0);
  EXPECT_EQ(IdOf(r), 4);
  // A key of 0xFF bytes is past everything, whatever the collating sequence weighs.
  key_.fill(0xFF);
  ASSERT_EQ(Get(kOpGetLessOrEqual, block_, r, 1), 0);
  EXPECT_EQ(IdOf(r), 5);
}

TEST_F(RecmanPeople, RecmanGetFirstAndLastTakeTheEndsOfTheKeyAndFillTheKeyBuffer) {
  std::string r;
  for (uint16_t op : {kOpGetFirst, kOpGetLast})
    for (int8_t key : {0, 1}) EXPECT_EQ(Get(op, block_, r, key), kStatusEndOfFile) << op << " " << int(key);
  Put(30, "beta");
  Put(10, "Gamma");
  Put(40, "alpha");
  Put(20, "gamma");
  Put(50, "Alpha");
  struct Case {
    uint16_t op;
    int8_t key;
    int32_t found;
    std::vector<int32_t> then;  // the ids the matching step (Next after First) meets next
  };
  const Case cases[] = {
      {kOpGetFirst, 0, 10, {20, 30, 40, 50}},
      {kOpGetLast, 0, 50, {40, 30, 20, 10}},
      {kOpGetFirst, 1, 40, {50, 30, 10, 20}},  // duplicates in insertion order
      {kOpGetLast, 1, 20, {10, 30, 50, 40}},
  };
  for (const Case& c : cases) {
    key_.fill(0xEE);
    ASSERT_EQ(Get(c.op, block_, r, c.key), 0) << c.op << " " << int(c.key);
    EXPECT_EQ(IdOf(r), c.found) << c.op << " " << int(c.key);
    if (c.key == 0) {
      int32_t k = 0;
      std::memcpy(&k, key_.data(), 4);
      EXPECT_EQ(k, c.found);
    } else {
      EXPECT_EQ(std::memcmp(key_.data(), r.data() + 4, 12), 0);
    }
    EXPECT_EQ(Walk(c.op == kOpGetFirst ? kOpGetNext : kOpGetPrevious, c.key), c.then) << c.op << " " << int(c.key);
  }
  // Inside a transaction the client sees its own pending writes at the ends, others do not.
  const Client other = MakeClient('Z', 'Z');
  Block theirs{};
  ASSERT_EQ(Open(theirs, "PEOPLE.DAT", 0, "", &other), 0);
  Block scratch{};
  uint32_t len = 0;
  ASSERT_EQ(Call(kOpBeginTransaction, scratch, nullptr, len, nullptr, 0), 0);
  Put(60, "zeta");
  ASSERT_EQ(Find(kOpGetEqual, 0, 10, "", r), 0);
  len = 0;
  ASSERT_EQ(Call(kOpDelete, block_, nullptr, len, key_.data(), 0), 0);
  const std::pair<uint16_t, int8_t> ends[] = {{kOpGetFirst, 0}, {kOpGetLast, 0}, {kOpGetLast, 1}};
  const int32_t mine[] = {20, 60, 60}, committed[] = {10, 50, 20};
  for (size_t i = 0; i < std::size(ends); ++i) {
    ASSERT_EQ(Get(ends[i].first, block_, r, ends[i].second), 0);
    EXPECT_EQ(IdOf(r), mine[i]) << i;
    ASSERT_EQ(Get(ends[i].first, theirs, r, ends[i].second, &other), 0);
    EXPECT_EQ(IdOf(r), committed[i]) << i;
  }
  EXPECT_EQ(Walk(kOpGetPrevious, 1), (std::vector<int32_t>{20, 30, 50, 40}));
  ASSERT_EQ(Call(kOpAbortTransaction, scratch, nullptr, len, nullptr, 0), 0);
  ASSERT_EQ(Close(theirs, &other), 0);
}

TEST_F(RecmanTest, RecmanUniqueKeyUnderTheSequenceIgnoresCase) {
  ASSERT_EQ(Create("U.DAT", CreateBuffer(16, {{{5, 12, kKeyAlternateSequence, kTypeZeroString}}})), 0);
  Block b{};
  ASSERT_EQ(Open(b, "U.DAT"), 0);
  std::string r1 = Rec16(1, "Reykjavik"), r2 = Rec16(2, "REYKJAVIK"), r3 = Rec16(3, "Akureyri");
  EXPECT_EQ(Insert(b, r1), 0);
  const uint32_t first = Position(b);
  EXPECT_EQ(Insert(b, r2), kStatusDuplicateKey);
  EXPECT_EQ(Insert(b, r3), 0);
  // The duplicate refusal names the holder.
  uint8_t info[8] = {'E', 'x', 'S', 't', 3, 0, 0, 0};
  uint32_t len = 8;
  ASSERT_EQ(Call(kOpStatExtended, b, info, len, key_.data(), 0), 0);
  uint32_t holder;
  std::memcpy(&holder, info, 4);
  EXPECT_EQ(holder, first);
}

TEST_F(RecmanPeople, RecmanCurrencyFollowsDirectInsertUpdateAndDelete) {
  for (int32_t id = 1; id <= 6; ++id) Put(id * 10, "p" + std::to_string(id));
  std::string r;
  // Get Direct on a key, then Next on that key.
  ASSERT_EQ(Find(kOpGetEqual, 0, 30, "", r), 0);
  const uint32_t pos30 = Position(block_);
  ASSERT_EQ(Find(kOpGetEqual, 0, 60, "", r), 0);
  std::string direct(8192, '\0');
  std::memcpy(direct.data(), &pos30, 4);
  uint32_t len = 8192;
  ASSERT_EQ(Call(kOpGetDirect, block_, direct.data(), len, key_.data(), 0), 0);
  EXPECT_EQ(IdOf(direct), 30);
  EXPECT_EQ(Walk(kOpGetNext, 0, 1), std::vector<int32_t>{40});

  // Insert: currency on the new record.
  Put(35, "new");
  EXPECT_EQ(Walk(kOpGetNext, 0, 1), std::vector<int32_t>{40});

  // Update moving the key: currency on the record at its new place.
  ASSERT_EQ(Find(kOpGetEqual, 0, 20, "", r), 0);
  const uint32_t pos20 = Position(block_);
  std::string moved = Rec16(55, "p2");
  len = 16;
  ASSERT_EQ(Call(kOpUpdate, block_, moved.data(), len, key_.data(), 0), 0);
  EXPECT_EQ(Position(block_), pos20);  // positions survive updates
  EXPECT_EQ(Walk(kOpGetNext, 0, 1), std::vector<int32_t>{60});

  // Delete: Next gives the record after the deleted one, Previous the one before.
  ASSERT_EQ(Find(kOpGetEqual, 0, 40, "", r), 0);
  len = 0;
  ASSERT_EQ(Call(kOpDelete, block_, nullptr, len, key_.data(), 0), 0);
  EXPECT_EQ(Position(block_), 0u);
  EXPECT_EQ(Walk(kOpGetNext, 0, 1), std::vector<int32_t>{50});
  ASSERT_EQ(Find(kOpGetEqual, 0, 50, "", r), 0);
  len = 0;
  ASSERT_EQ(Call(kOpDelete, block_, nullptr, len, key_.data(), 0), 0);
  EXPECT_EQ(Walk(kOpGetPrevious, 0, 1), std::vector<int32_t>{35});

  // Next on another key than the one that set the position is refused (7) and moves nothing;
  // Get Direct on the other key sets the path, and the walk continues on it.
  ASSERT_EQ(Find(kOpGetEqual, 0, 10, "", r), 0);  // name "p1"
  EXPECT_EQ(Get(kOpGetNext, block_, r, 1), kStatusDifferentKeyNumber);
  EXPECT_EQ(Get(kOpGetPrevious, block_, r, 1), kStatusDifferentKeyNumber);
  const uint32_t pos10 = Position(block_);
  direct.assign(64, '\0');
  std::memcpy(direct.data(), &pos10, 4);
  len = 64;
  ASSERT_EQ(Call(kOpGetDirect, block_, direct.data(), len, key_.data(), 1), 0);
  EXPECT_EQ(Walk(kOpGetNext, 1, 2), (std::vector<int32_t>{55, 30}));  // p2, p3 by name

  // Get Direct with key number -1 reads the record and sets no key path: a walk may begin from
  // it on any key; other negative key numbers stay refused.
  for (int8_t walkKey : {int8_t(0), int8_t(1)}) {
    direct.assign(64, '\0');
    std::memcpy(direct.data(), &pos30, 4);
    len = 64;
    ASSERT_EQ(Call(kOpGetDirect, block_, direct.data(), len, key_.data(), -1), 0);
    EXPECT_EQ(IdOf(direct), 30);
    EXPECT_EQ(Walk(kOpGetNext, walkKey, 1), std::vector<int32_t>{walkKey == 0 ? 35 : 60});  // by id; by name p3 -> p6
  }
  std::memcpy(direct.data(), &pos30, 4);
  len = 64;
  EXPECT_EQ(Call(kOpGetDirect, block_, direct.data(), len, key_.data(), -2), kStatusInvalidKeyNumber);
}

TEST_F(RecmanPeople, RecmanPositionsAreNeverReusedAndStaleBookmarksAnswer43) {
  Put(1, "a");
  const uint32_t p1 = Position(block_);
  Put(2, "b");
  const uint32_t p2 = Position(block_);
  EXPECT_NE(p1, 0u);
  EXPECT_GT(p2, p1);
  std::string r;
  ASSERT_EQ(Find(kOpGetEqual, 0, 2, "", r), 0);
  uint32_t len = 0;
  ASSERT_EQ(Call(kOpDelete, block_, nullptr, len, key_.data(), 0), 0);
  Put(3, "c");
  EXPECT_GT(Position(block_), p2);
  std::string direct(64, '\0');
  std::memcpy(direct.data(), &p2, 4);
  len = 64;
  EXPECT_EQ(Call(kOpGetDirect, block_, direct.data(), len, key_.data(), 0), kStatusInvalidRecordAddress);
  for (uint32_t bad : {0u, 0x80000000u, 999999u}) {
    std::memcpy(direct.data(), &bad, 4);
    len = 64;
    EXPECT_EQ(Call(kOpGetDirect, block_, direct.data(), len, key_.data(), 0), kStatusInvalidRecordAddress);
  }
}

TEST_F(RecmanPeople, RecmanShortBuffersAnswerAndChangeNothing) {
  Put(1, "a");
  Put(2, "b");
  std::string r;
  ASSERT_EQ(Find(kOpGetEqual, 0, 1, "", r), 0);
  std::string small(8, '\0');
  uint32_t len = 8;
  EXPECT_EQ(Call(kOpGetNext, block_, small.data(), len, key_.data(), 0), kStatusDataLengthError);
  EXPECT_EQ(Walk(kOpGetNext, 0, 1), std::vector<int32_t>{2});  // still after record 1
  std::string shortRecord(10, 'x');
  len = 10;
  EXPECT_EQ(Call(kOpInsert, block_, shortRecord.data(), len, key_.data(), 0), kStatusDataLengthError);
  len = 0;
  EXPECT_EQ(Call(kOpStat, block_, small.data(), len, key_.data(), 0), kStatusDataLengthError);
  EXPECT_EQ(Call(kOpGetEqual, block_, small.data(), len, key_.data(), 7), kStatusInvalidKeyNumber);
  // A key buffer shorter than the key.
  r.assign(64, '\0');
  len = 64;
  EXPECT_EQ(BTRCALLID(kOpGetEqual, block_.data(), r.data(), &len, key_.data(), 2, 0, client_.data()),
            kStatusKeyBufferTooShort);
}

TEST_F(RecmanTest, RecmanAutoIncrementFillsZeroFromAPersistentHighWaterMark) {
  ASSERT_EQ(Create("A.DAT", CreateBuffer(16, {{{1, 4, 0, kTypeAutoIncrement}}})), 0);
  Block b{};
  ASSERT_EQ(Open(b, "A.DAT"), 0);
  std::string r = Rec16(0, "x");
  ASSERT_EQ(Insert(b, r), 0);
  EXPECT_EQ(IdOf(r), 1);  // written back into the caller's buffer
  r = Rec16(0, "y");
  ASSERT_EQ(Insert(b, r), 0);
  EXPECT_EQ(IdOf(r), 2);
  uint32_t len = 0;
  ASSERT_EQ(Call(kOpDelete, b, nullptr, len, key_.data(), 0), 0);  // deletes 2, the highest
  ASSERT_EQ(Close(b), 0);
  ASSERT_EQ(Open(b, "A.DAT"), 0);
  r = Rec16(0, "z");
  ASSERT_EQ(Insert(b, r), 0);
  EXPECT_EQ(IdOf(r), 3);
  r = Rec16(10, "w");
  ASSERT_EQ(Insert(b, r), 0);
  r = Rec16(0, "v");
  ASSERT_EQ(Insert(b, r), 0);
  EXPECT_EQ(IdOf(r), 11);
}

TEST_F(RecmanTest, RecmanVariableLengthRecordsReturnTheirActualLength) {
  ASSERT_EQ(Create("MEMO.DAT", CreateBuffer(8, {{{1, 4, 0, kTypeInteger}}}, true)), 0);
  Block b{};
  ASSERT_EQ(Open(b, "MEMO.DAT"), 0);
  struct Case {
    int32_t id;
    size_t memo;
    int16_t status;
  };
  const Case cases[] = {{1, 0, 0}, {2, 1, 0}, {3, 2000, 0}, {4, 2001, kStatusDataLengthError}};
  for (const Case& c : cases) {
    std::string r(8 + c.memo, 'm');
    std::memcpy(r.data(), &c.id, 4);
    EXPECT_EQ(Insert(b, r), c.status) << c.id;
  }
  for (const Case& c : cases) {
    if (c.status) continue;
    key_.fill(0);
    std::memcpy(key_.data(), &c.id, 4);
    std::string r;
    ASSERT_EQ(Get(kOpGetEqual, b, r, 0), 0);
    EXPECT_EQ(r.size(), 8 + c.memo) << c.id;
  }
  // Update to another length.
  std::string r(8 + 100, 'q');
  int32_t id = 1;
  std::memcpy(r.data(), &id, 4);
  key_.fill(0);
  std::memcpy(key_.data(), &id, 4);
  std::string old;
  ASSERT_EQ(Get(kOpGetEqual, b, old, 0), 0);
  uint32_t len = static_cast<uint32_t>(r.size());
  ASSERT_EQ(Call(kOpUpdate, b, r.data(), len, key_.data(), 0), 0);
  ASSERT_EQ(Get(kOpGetEqual, b, old, 0), 0);
  EXPECT_EQ(old.size(), 108u);
}

TEST_F(RecmanPeople, RecmanStatGivesCountAndCollatingSequence) {
  Put(1, "a");
  Put(2, "b");
  Put(3, "c");
  std::vector<uint8_t> stat(kStatSize);
  uint32_t len = kStatSize;
  ASSERT_EQ(Call(kOpStat, block_, stat.data(), len, key_.data(), 0), 0);
  EXPECT_EQ(len, kStatSize);
  EXPECT_EQ(stat[0] | (stat[1] << 8), 16);
  EXPECT_EQ(stat[4], 2);  // keys
  uint32_t count;
  std::memcpy(&count, stat.data() + 6, 4);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(stat[kStatSize - 1], 2);  // segments
  const auto acs = CaseFoldingAcs();
  EXPECT_EQ(std::memcmp(stat.data() + kStatAcsOffset, acs.data(), kAcsSize), 0);
  const uint16_t flags1 = stat[16 + 16 + 4] | (stat[16 + 16 + 5] << 8);
  EXPECT_EQ(flags1 & (kKeyDuplicates | kKeyAlternateSequence), kKeyDuplicates | kKeyAlternateSequence);

  std::vector<uint8_t> info(28, 0);
  std::memcpy(info.data(), "ExSt", 4);
  info[4] = 4;
  len = 28;
  ASSERT_EQ(Call(kOpStatExtended, block_, info.data(), len, key_.data(), 0), 0);
  EXPECT_EQ(len, 20u);
  uint32_t handles;
  std::memcpy(&handles, info.data() + 4, 4);
  EXPECT_EQ(handles, 1u);
}

TEST_F(RecmanPeople, RecmanSupplementalIndexesAreAddedAndDroppedWithRenumbering) {
  for (int32_t id = 1; id <= 5; ++id) Put(id, std::string(1, char('e' - id)));
  // Key 2: the id again, as a supplemental index; key 3: the name's first byte as unsigned.
  auto seg = [](uint16_t pos, uint16_t len, uint16_t flags, uint8_t type) {
    std::vector<uint8_t> s(kKeySpecSize, 0);
    s[0] = static_cast<uint8_t>(pos);
    s[2] = static_cast<uint8_t>(len);
    flags |= kKeyExtendedType;
    s[4] = static_cast<uint8_t>(flags);
    s[5] = static_cast<uint8_t>(flags >> 8);
    s[10] = type;
    return s;
  };
  auto acs = CaseFoldingAcs();
  for (auto s : {seg(1, 4, 0, kTypeInteger), seg(5, 1, kKeyDuplicates, kTypeUnsigned)}) {
    s.insert(s.end(), acs.begin(), acs.end());
    uint32_t len = static_cast<uint32_t>(s.size());
    std::array<uint8_t, 256> k{};
    ASSERT_EQ(Call(kOpCreateSupplementalIndex, block_, s.data(), len, k.data(),
                   static_cast<int8_t>(2 + (s[10] == kTypeUnsigned))),
              0);
  }
  // A wrong key number and a unique index over colliding values are refused.
  auto dup = seg(5, 1, 0, kTypeUnsigned);
  uint32_t len = static_cast<uint32_t>(dup.size());
  EXPECT_EQ(Call(kOpCreateSupplementalIndex, block_, dup.data(), len, key_.data(), 9), kStatusInvalidKeyNumber);
  Put(6, "a");  // same first byte as record 4 ("a")
  len = static_cast<uint32_t>(dup.size());
  EXPECT_EQ(Call(kOpCreateSupplementalIndex, block_, dup.data(), len, key_.data(), 4), kStatusDuplicateKey);

  std::string r;
  key_.fill(0);
  ASSERT_EQ(Get(kOpGetGreaterOrEqual, block_, r, 3), 0);
  EXPECT_EQ(IdOf(r), 5);  // "`" sorts before "a"
  EXPECT_EQ(Walk(kOpGetNext, 3), (std::vector<int32_t>{4, 6, 3, 2, 1}));

  // Dropping key 2 moves key 3 down to 2.
  len = 0;
  ASSERT_EQ(Call(kOpDropSupplementalIndex, block_, nullptr, len, key_.data(), 2), 0);
  std::vector<uint8_t> stat(kStatSize);
  len = kStatSize;
  ASSERT_EQ(Call(kOpStat, block_, stat.data(), len, key_.data(), 0), 0);
  EXPECT_EQ(stat[4], 3);
  key_.fill(0);
  ASSERT_EQ(Get(kOpGetGreaterOrEqual, block_, r, 2), 0);
  EXPECT_EQ(IdOf(r), 5);
  EXPECT_EQ(Walk(kOpGetNext, 2), (std::vector<int32_t>{4, 6, 3, 2, 1}));
  EXPECT_EQ(Get(kOpGetGreaterOrEqual, block_, r, 3), kStatusInvalidKeyNumber);
}

TEST_F(RecmanPeople, RecmanPercentagesFindAndPlace) {
  for (int32_t id = 0; id < 100; ++id) Put(id, "x");
  uint8_t pct[4];
  key_.fill(0);
  int32_t id = 25;
  std::memcpy(key_.data(), &id, 4);
  uint32_t len = 4;
  ASSERT_EQ(Call(kOpFindPercentage, block_, pct, len, key_.data(), 0), 0);
  uint32_t p;
  std::memcpy(&p, pct, 4);
  EXPECT_EQ(p, 2500u);
  std::string buf(64, '\0');
  p = 5000;
  std::memcpy(buf.data(), &p, 4);
  len = 64;
  ASSERT_EQ(Call(kOpGetByPercentage, block_, buf.data(), len, key_.data(), 0), 0);
  EXPECT_EQ(IdOf(buf), 50);
  EXPECT_EQ(Walk(kOpGetNext, 0, 1), std::vector<int32_t>{51});
}

TEST_F(RecmanTest, RecmanOpenModesOwnerAndExclusive) {
  ASSERT_EQ(Create("O.DAT", PeopleSpec()), 0);
  Block b{}, other{};
  ASSERT_EQ(Open(b, "O.DAT"), 0);
  std::string name = "PjUvEyTo";
  std::array<uint8_t, 256> k{};
  std::memcpy(k.data(), name.data(), 8);
  uint32_t len = 8;
  ASSERT_EQ(Call(kOpSetOwner, b, name.data(), len, k.data(), 0), 0);
  ASSERT_EQ(Close(b), 0);
  EXPECT_EQ(Open(b, "O.DAT", 0, "wrong"), kStatusInvalidOwner);
  EXPECT_EQ(Open(b, "O.DAT"), kStatusInvalidOwner);
  ASSERT_EQ(Open(b, "O.DAT", 0, "PjUvEyTo"), 0);

  const Client second = MakeClient('A', 'C');
  EXPECT_EQ(Open(other, "O.DAT", kOpenExclusive, "PjUvEyTo", &second), kStatusFileInUse);
  ASSERT_EQ(Close(b), 0);
  ASSERT_EQ(Open(other, "O.DAT", kOpenExclusive, "PjUvEyTo", &second), 0);
  EXPECT_EQ(Open(b, "O.DAT", 0, "PjUvEyTo"), kStatusFileInUse);
  ASSERT_EQ(Close(other, &second), 0);

  ASSERT_EQ(Open(b, "O.DAT", kOpenReadOnly, "PjUvEyTo"), 0);
  std::string r = Rec16(1, "a");
  EXPECT_EQ(Insert(b, r), kStatusAccessDenied);
}

TEST_F(RecmanPeople, RecmanClientsAreApartAndCopiedBlocksReachTheSameHandle) {
  Put(1, "a");
  Put(2, "b");
  // A copy of the position block is the same handle (the engine asks lock information that way).
  Block copy = block_;
  EXPECT_EQ(Position(copy), Position(block_));
  // Another client cannot use this client's block.
  const Client other = MakeClient('A', 'C');
  std::string r;
  EXPECT_EQ(Get(kOpGetNext, block_, r, 0, &other), kStatusFileNotOpen);
  // An update through a handle whose record was changed by another handle answers 80.
  Block second{};
  ASSERT_EQ(Open(second, "PEOPLE.DAT", 0, "", &other), 0);
  std::string mine;
  ASSERT_EQ(Find(kOpGetEqual, 0, 1, "", mine), 0);
  key_.fill(0);
  int32_t id = 1;
  std::memcpy(key_.data(), &id, 4);
  std::string theirs;
  ASSERT_EQ(Get(kOpGetEqual, second, theirs, 0, &other), 0);
  theirs[10] = 'z';
  uint32_t len = 16;
  ASSERT_EQ(Call(kOpUpdate, second, theirs.data(), len, key_.data(), 0, &other), 0);
  mine[10] = 'y';
  len = 16;
  EXPECT_EQ(Call(kOpUpdate, block_, mine.data(), len, key_.data(), 0), kStatusConflict);
  // Stop releases the other client's handles.
  len = 0;
  EXPECT_EQ(Call(kOpStop, second, nullptr, len, nullptr, 0, &other), 0);
  EXPECT_EQ(Position(second, &other), 0u);
  EXPECT_EQ(Get(kOpGetEqual, second, theirs, 0, &other), kStatusFileNotOpen);
}

TEST_F(RecmanPeople, RecmanModifiableFlagGuardsKeyChanges) {
  ASSERT_EQ(Create("F.DAT", CreateBuffer(16, {{{1, 4, 0, kTypeInteger}}})), 0);
  Block b{};
  ASSERT_EQ(Open(b, "F.DAT"), 0);
  std::string r = Rec16(1, "a");
  ASSERT_EQ(Insert(b, r), 0);
  r = Rec16(2, "a");
  uint32_t len = 16;
  EXPECT_EQ(Call(kOpUpdate, b, r.data(), len, key_.data(), 0), kStatusModifiableKeyError);
  r = Rec16(1, "changed");
  len = 16;
  EXPECT_EQ(Call(kOpUpdate, b, r.data(), len, key_.data(), 0), 0);
}

TEST_F(RecmanPeople, RecmanRecordFileIsPlainSqlite) {
  Put(7, "seven");
  ASSERT_EQ(Close(block_), 0);
  // Closed: one file, no write-ahead log left beside it.
  EXPECT_FALSE(std::filesystem::exists(PathOf("PEOPLE.DAT-wal")) &&
               std::filesystem::file_size(PathOf("PEOPLE.DAT-wal")) > 0);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(PathOf("PEOPLE.DAT").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  auto scalar = [&](const char* sql) {
    sqlite3_stmt* s = nullptr;
    int64_t v = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      v = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return v;
  };
  EXPECT_EQ(scalar("SELECT count(*) FROM records"), 1);
  // The record's row is stored under its key-0 entry; the second key's entry leads to it.
  EXPECT_EQ(scalar("SELECT count(*) FROM key_entries"), 1);
  EXPECT_EQ(scalar("SELECT count(*) FROM key_entries e JOIN records r ON r.entry = e.record"), 1);
  EXPECT_EQ(scalar("SELECT position FROM records"), 1);
  EXPECT_EQ(scalar("SELECT record_length FROM file_spec"), 16);
  EXPECT_EQ(scalar("SELECT count(*) FROM key_segments"), 2);
  EXPECT_EQ(scalar("SELECT record_count FROM file_spec"), -1);  // not kept: count(*) of records counts them
  EXPECT_EQ(scalar("PRAGMA user_version"), 5);
  sqlite3_close(db);
}

}  // namespace
}  // namespace recman::test

namespace recman::test {
namespace {

// The system's collating sequence is built from the foundation's Icelandic weight table; keys
// under it follow Icelandic alphabetical order without regard to case.
TEST_F(RecmanTest, RecmanIcelandicSequenceOrdersKeys) {
  auto spec = CreateBuffer(16, {{{5, 12, kKeyDuplicates | kKeyAlternateSequence, kTypeZeroString}}});
  std::memcpy(spec.data() + spec.size() - kAcsSize + 1, "ISLALTCO", 8);
  std::memcpy(spec.data() + spec.size() - 256, zv::kIcelandicWeights, 256);
  ASSERT_EQ(Create("IS.DAT", spec), 0);
  Block b{};
  ASSERT_EQ(Open(b, "IS.DAT"), 0);
  // Windows-1252: \xC1 Á, \xD0 Ð, \xF3 ó, \xDE Þ, \xC6 Æ, \xD6 Ö.
  const std::vector<std::string> names = {"\xD6rn", "\xC6sa", "Dagur", "\xDE\xF3r", "\xC1sa",
                                          "Bjarni", "Axel", "ari", "\xD0\xF3ra"};
  int32_t id = 0;
  for (const std::string& n : names) {
    std::string r = Rec16(++id, n);
    ASSERT_EQ(Insert(b, r), 0);
  }
  key_.fill(0);
  std::string r;
  std::vector<std::string> order;
  int16_t st = Get(kOpGetGreaterOrEqual, b, r, 0);
  while (st == 0) {
    order.push_back(NameOf(r));
    st = Get(kOpGetNext, b, r, 0);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"ari", "Axel", "\xC1sa", "Bjarni", "Dagur", "\xD0\xF3ra", "\xDE\xF3r",
                                             "\xC6sa", "\xD6rn"}));
}

}  // namespace
}  // namespace recman::test
