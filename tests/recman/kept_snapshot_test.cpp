// Reads on one file between the steps of a walk on another (a table's looked-up fields while the
// table is read): the walk stays live, and a file keeps the read snapshot its lookups began in
// only while nothing is committed to it, so another process's commit shows at the next call.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "recman/session_registry.h"
#include "recman_fixture.h"

namespace recman::test {
namespace {

class RecmanKeptSnapshot : public RecmanTest {
 protected:
  void SetUp() override {
    RecmanTest::SetUp();
    for (const char* f : {"WALKED.DAT", "LOOKUP.DAT"})
      ASSERT_EQ(Create(f, CreateBuffer(16, {{{1, 4, 0, kTypeInteger}}})), 0);
    ASSERT_EQ(Open(walked_, "WALKED.DAT"), 0);
    ASSERT_EQ(Open(lookup_, "LOOKUP.DAT"), 0);
    for (int32_t id = 1; id <= 40; ++id) {
      std::string r = Rec16(id, "row");
      ASSERT_EQ(Insert(walked_, r), 0);
    }
    // The looked-up file holds the odd ids below 10.
    for (int32_t id = 1; id < 10; id += 2) {
      std::string r = Rec16(id, "first");
      ASSERT_EQ(Insert(lookup_, r), 0);
    }
  }
  void TearDown() override {
    Close(lookup_);
    Close(walked_);
    RecmanTest::TearDown();
  }
  // Get Equal of id on the looked-up file: its status, and the record's name when found.
  int16_t Lookup(int32_t id, std::string& name) {
    std::string r;
    key_.fill(0);
    std::memcpy(key_.data(), &id, 4);
    const int16_t st = Get(kOpGetEqual, lookup_, r, 0);
    name = st == 0 ? NameOf(r) : std::string();
    return st;
  }
  Block walked_{}, lookup_{};
};

TEST_F(RecmanKeptSnapshot, RecmanAWalkStaysLiveWhileAnotherFileIsReadBetweenItsSteps) {
  std::string r;
  std::vector<int32_t> ids;
  ASSERT_EQ(Get(kOpGetFirst, walked_, r, 0), 0);
  const uint64_t walk = HandleOfBlock(walked_).cursor->WalkNumber();
  int16_t st = 0;
  for (int32_t n = 0; st == 0; ++n) {
    ids.push_back(IdOf(r));
    // Found and missing ids in turn.
    std::string name;
    ASSERT_EQ(Lookup(n % 10, name), n % 2 ? 0 : kStatusKeyNotFound) << n;
    st = Get(kOpGetNext, walked_, r, 0);
  }
  EXPECT_EQ(st, kStatusEndOfFile);
  ASSERT_EQ(ids.size(), 40u);
  for (int32_t i = 0; i < 40; ++i) EXPECT_EQ(ids[static_cast<size_t>(i)], i + 1);
  // One walk from the first record to the end.
  EXPECT_EQ(HandleOfBlock(walked_).cursor->WalkNumber(), walk);
}

TEST_F(RecmanKeptSnapshot, RecmanLookupsSeeAnotherProcesssCommitAtTheirNextCall) {
  std::string name;
  ASSERT_EQ(Lookup(4, name), kStatusKeyNotFound);
  ASSERT_EQ(Lookup(3, name), 0);
  // The lookups' read snapshot is kept between the calls while nothing changes.
  EXPECT_TRUE(HandleOfBlock(lookup_).file->SnapshotKept());
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    // Another process adds id 4, renames id 3 and closes the file (folding its log into it).
    const Client c = MakeClient('C', 'H');
    Block b{};
    std::string four = Rec16(4, "added"), three;
    int code = Open(b, "LOOKUP.DAT", 0, "", &c) != 0 ? 1 : Insert(b, four, 0, &c) != 0 ? 2 : 0;
    std::memset(key_.data(), 0, key_.size());
    const int32_t id = 3;
    std::memcpy(key_.data(), &id, 4);
    if (code == 0 && Get(kOpGetEqual, b, three, 0, &c) != 0) code = 3;
    if (code == 0) {
      three = Rec16(3, "renamed");
      uint32_t len = 16;
      if (Call(kOpUpdate, b, three.data(), len, key_.data(), 0, &c) != 0) code = 4;
    }
    if (code == 0 && Close(b, &c) != 0) code = 5;
    _exit(code);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  // The other process's close did not wait for this one's kept snapshot (its storage's busy
  // timeout is 30 s).
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_EQ(Lookup(4, name), 0);
  EXPECT_EQ(name, "added");
  EXPECT_EQ(Lookup(3, name), 0);
  EXPECT_EQ(name, "renamed");
  EXPECT_EQ(Lookup(6, name), kStatusKeyNotFound);
  EXPECT_TRUE(HandleOfBlock(lookup_).file->SnapshotKept());
  // A write of this process ends the kept snapshot, and its own next read sees what it wrote.
  std::string six = Rec16(6, "mine");
  ASSERT_EQ(Insert(lookup_, six), 0);
  EXPECT_FALSE(HandleOfBlock(lookup_).file->SnapshotKept());
  EXPECT_EQ(Lookup(6, name), 0);
  EXPECT_EQ(name, "mine");
}

// A walk of the file live on another handle reads in the snapshot it began in; the lookup's call
// ends it once the file's log shows another process's commit, and reads the newest data, and the
// walk goes on from its row in that data.
TEST_F(RecmanKeptSnapshot, RecmanALookupSeesAnotherProcesssCommitWhileAWalkOfItsFileIsLive) {
  Block walker{};
  ASSERT_EQ(Open(walker, "LOOKUP.DAT"), 0);
  std::string r;
  key_.fill(0);
  ASSERT_EQ(Get(kOpGetFirst, walker, r, 0), 0);
  ASSERT_EQ(Get(kOpGetNext, walker, r, 0), 0);
  const pid_t child = fork();
  if (child == 0) {
    const Client c = MakeClient('C', 'W');
    Block b{};
    std::string four = Rec16(4, "added");
    int code = Open(b, "LOOKUP.DAT", 0, "", &c) != 0 ? 1 : Insert(b, four, 0, &c) != 0 ? 2 : 0;
    if (code == 0 && Close(b, &c) != 0) code = 3;
    _exit(code);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  std::string name;
  EXPECT_EQ(Lookup(4, name), 0);
  EXPECT_EQ(name, "added");
  // The walk, stood on 3, goes on in the newest data: 4 comes next, then 5.
  ASSERT_EQ(Get(kOpGetNext, walker, r, 0), 0);
  EXPECT_EQ(NameOf(r), "added");
  ASSERT_EQ(Get(kOpGetNext, walker, r, 0), 0);
  EXPECT_EQ(NameOf(r), "first");
  Close(walker);
}

}  // namespace
}  // namespace recman::test
