// The sync setting: on unless a test turns it off, and with it off the record manager still
// commits, logs and reads back everything it wrote.
#include "recman/sync_setting.h"
#include "recman/wal_frames.h"

#include <optional>

#include "recman_fixture.h"

namespace recman::test {
namespace {

// Turns syncs off for one test and back on after it, whatever the test does.
class SyncsOff {
 public:
  SyncsOff() { SetRecordManagerSyncs(false); }
  ~SyncsOff() { SetRecordManagerSyncs(true); }
  SyncsOff(const SyncsOff&) = delete;
  SyncsOff& operator=(const SyncsOff&) = delete;
};

TEST(RecmanSyncSetting, RecmanSyncsAreOnByDefault) { EXPECT_TRUE(RecordManagerSyncs()); }

TEST_F(RecmanTest, RecmanWithoutSyncsCommitsOverTwoFilesAndReadsThemBack) {
  const std::vector<uint8_t> spec = CreateBuffer(16, {{{1, 4, 0, kTypeInteger}}});
  ASSERT_EQ(Create("A.DAT", spec), 0);
  Block a{}, b{};
  ASSERT_EQ(Open(a, "A.DAT"), 0);  // opened while syncs were on: follows the change at its next write
  {
    SyncsOff off;
    ASSERT_EQ(Create("B.DAT", spec), 0);
    ASSERT_EQ(Open(b, "B.DAT"), 0);
    Block scratch{};
    uint32_t len = 0;
    ASSERT_EQ(Call(kOpBeginTransaction, scratch, nullptr, len, key_.data(), 0), 0);
    for (int32_t id = 1; id <= 3; ++id) {
      std::string ra = Rec16(id, "a"), rb = Rec16(id, "b");
      ASSERT_EQ(Insert(a, ra), 0);
      ASSERT_EQ(Insert(b, rb), 0);
    }
    ASSERT_EQ(Call(kOpEndTransaction, scratch, nullptr, len, key_.data(), 0), 0);
    ASSERT_EQ(Close(a), 0);
    ASSERT_EQ(Close(b), 0);
  }
  for (const char* name : {"A.DAT", "B.DAT"}) {
    SCOPED_TRACE(name);
    Block x{};
    ASSERT_EQ(Open(x, name), 0);
    std::vector<int32_t> ids;
    key_.fill(0);
    std::string r;
    for (int16_t st = Get(kOpGetGreaterOrEqual, x, r, 0); st == 0; st = Get(kOpGetNext, x, r, 0))
      ids.push_back(IdOf(r));
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3}));
    // Syncs back on: a file opened without them writes with them again.
    std::string more = Rec16(4, "on");
    EXPECT_EQ(Insert(x, more), 0);
    ASSERT_EQ(Close(x), 0);
  }
}

// The files of a commit over several files commit without a sync of their own; the transaction
// log, synced, is what finishes such a commit after a machine crash, so it may be cleared only
// when each file's log holds the commit on disk. A commit on one file alone syncs nothing more.
TEST_F(RecmanTest, RecmanACommitOverTwoFilesIsSyncedInEachFileBeforeItsLogGoes) {
  const std::vector<uint8_t> spec = CreateBuffer(16, {{{1, 4, 0, kTypeInteger}}});
  ASSERT_EQ(Create("A.DAT", spec), 0);
  ASSERT_EQ(Create("B.DAT", spec), 0);
  Block a{}, b{};
  ASSERT_EQ(Open(a, "A.DAT"), 0);
  ASSERT_EQ(Open(b, "B.DAT"), 0);
  Block scratch{};
  uint32_t len = 0;
  struct Case {
    const char* name;
    bool syncs;
    bool bothFiles;
    uint64_t least;
    uint64_t most;
  };
  const Case cases[] = {
      {"two files", true, true, 2, 2},
      {"one file", true, false, 0, 0},
      {"two files, syncs off", false, true, 0, 0},
  };
  // SQLite syncs a log's header when it begins the log anew; the first commit begins both.
  ASSERT_EQ(Call(kOpBeginTransaction, scratch, nullptr, len, key_.data(), 0), 0);
  std::string ra0 = Rec16(100, "a"), rb0 = Rec16(100, "b");
  ASSERT_EQ(Insert(a, ra0), 0);
  ASSERT_EQ(Insert(b, rb0), 0);
  ASSERT_EQ(Call(kOpEndTransaction, scratch, nullptr, len, key_.data(), 0), 0);
  int32_t id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<SyncsOff> off;
    if (!c.syncs) off.emplace();
    const uint64_t before = LogSyncsSoFar();
    ASSERT_EQ(Call(kOpBeginTransaction, scratch, nullptr, len, key_.data(), 0), 0);
    ++id;
    std::string ra = Rec16(id, "a"), rb = Rec16(id, "b");
    ASSERT_EQ(Insert(a, ra), 0);
    if (c.bothFiles) ASSERT_EQ(Insert(b, rb), 0);
    ASSERT_EQ(Call(kOpEndTransaction, scratch, nullptr, len, key_.data(), 0), 0);
    const uint64_t synced = LogSyncsSoFar() - before;
    EXPECT_GE(synced, c.least);
    EXPECT_LE(synced, c.most);
  }
  ASSERT_EQ(Close(a), 0);
  ASSERT_EQ(Close(b), 0);
}

}  // namespace
}  // namespace recman::test
