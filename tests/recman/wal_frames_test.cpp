// The write-ahead log of a record file written a frame to a system call (its header and page
// together), and every committed frame whole on disk when its writer dies without closing.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "recman_fixture.h"

namespace recman::test {
namespace {

// Write calls this process has made so far (the kernel's count, pwrite included).
long WriteCallsSoFar() {
  std::ifstream io("/proc/self/io");
  std::string name;
  long value = 0;
  while (io >> name >> value)
    if (name == "syscw:") return value;
  return -1;
}

TEST_F(RecmanTest, RecmanLogFramesAreWrittenWholeInOneCallEach) {
  ASSERT_EQ(Create("W.DAT", CreateBuffer(16, {{{1, 4, 0, kTypeInteger}}, {{5, 8, kKeyDuplicates, kTypeString}}})), 0);
  Block b{};
  ASSERT_EQ(Open(b, "W.DAT"), 0);
  std::string first = Rec16(1, "first");
  ASSERT_EQ(Insert(b, first), 0);  // the log is made
  const long frames = FramesInLog(PathOf("W.DAT")), calls = WriteCallsSoFar();
  ASSERT_GE(calls, 0) << "no write count for this process";
  constexpr int kCommits = 40;
  for (int32_t id = 2; id < 2 + kCommits; ++id) {
    std::string r = Rec16(id, "n" + std::to_string(id % 7));
    ASSERT_EQ(Insert(b, r), 0);
  }
  const long written = FramesInLog(PathOf("W.DAT")) - frames, madeCalls = WriteCallsSoFar() - calls;
  // Each commit writes a few pages (the record, its entries, the file's counts); a header and
  // its page as two calls made twice as many calls as frames.
  EXPECT_GE(written, 2 * kCommits);
  EXPECT_LE(madeCalls, written + kCommits) << written << " frames";
  ASSERT_EQ(Close(b), 0);

  // A writer that dies without closing leaves every frame it committed whole: the next opener,
  // alone on the file, reads the log back from its frames (checking each one's header) up to
  // the last commit.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const Client c = MakeClient('W', 'K');
    Block own{};
    if (Open(own, "W.DAT", 0, "", &c) != 0) _exit(3);
    for (int32_t id = 100; id < 130; ++id) {
      std::string r = Rec16(id, "child");
      if (Insert(own, r, 0, &c) != 0) _exit(4);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(PathOf("W.DAT").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM records", -1, &s, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(s, 0), 1 + kCommits + 30);
  sqlite3_finalize(s);
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "ok");
  sqlite3_finalize(s);
  sqlite3_close(db);
}

// A file's write begins from the read snapshot it kept when that is still the newest; when
// another process committed since, SQLite refuses it and the write begins afresh: nothing of
// either commit is lost.
TEST_F(RecmanTest, RecmanAWriteAfterAnotherProcesssCommitKeepsBothCommits) {
  ASSERT_EQ(Create("K.DAT", CreateBuffer(16, {{{1, 4, 0, kTypeInteger}}})), 0);
  Block b{};
  ASSERT_EQ(Open(b, "K.DAT"), 0);
  std::string r = Rec16(1, "one");
  ASSERT_EQ(Insert(b, r), 0);
  for (const bool otherCommits : {false, true}) {
    SCOPED_TRACE(otherCommits ? "another process commits before End" : "nothing between");
    const int32_t base = otherCommits ? 200 : 100;
    std::string read;
    std::memset(key_.data(), 0, key_.size());
    ASSERT_EQ(Get(kOpGetGreaterOrEqual, b, read, 0), 0);  // the file keeps this read's snapshot
    ASSERT_EQ(Tx(kOpBeginTransaction, client_), 0);
    std::string mine = Rec16(base + 1, "mine");
    ASSERT_EQ(Insert(b, mine), 0);
    if (otherCommits) {
      pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        const Client c = MakeClient('K', 'O');
        Block own{};
        if (Open(own, "K.DAT", 0, "", &c) != 0) _exit(3);
        std::string theirs = Rec16(base + 2, "theirs");
        if (Insert(own, theirs, 0, &c) != 0) _exit(4);
        _exit(Close(own, &c) == 0 ? 0 : 5);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    ASSERT_EQ(Tx(kOpEndTransaction, client_), 0);
    std::vector<int32_t> ids;
    std::memset(key_.data(), 0, key_.size());
    for (int16_t st = Get(kOpGetGreaterOrEqual, b, read, 0); st == 0; st = Get(kOpGetNext, b, read, 0))
      ids.push_back(IdOf(read));
    std::vector<int32_t> expected{1, 101};
    if (otherCommits) expected = {1, 101, 201, 202};
    EXPECT_EQ(ids, expected);
  }
  ASSERT_EQ(Close(b), 0);
}

// A rewrite that changes neither the count of records nor the highest position (nor raises an
// auto-increment mark) leaves the file's description rows alone: its commit writes the pages of
// what it changed and no more.
TEST_F(RecmanTest, RecmanARewriteCommitsOnlyThePagesOfWhatItChanged) {
  const struct {
    const char* what;
    bool inTransaction;
    std::string name;
    long pages;  // the records' page, and key 1's when its entry moves
  } cases[] = {
      {"bytes outside the keys", false, "n5", 1},
      {"the same in a transaction of its own", true, "n5", 1},
      {"key 1's value", false, "m5", 2},
      {"key 1's value in a transaction of its own", true, "k5", 2},
  };
  for (const uint8_t keyType : {kTypeInteger, kTypeAutoIncrement}) {
    const std::string file = "R" + std::to_string(keyType) + ".DAT";
    ASSERT_EQ(Create(file, CreateBuffer(16, {{{1, 4, 0, keyType}},
                                             {{5, 8, kKeyDuplicates | kKeyModifiable, kTypeString}}})),
              0);
    Block b{};
    ASSERT_EQ(Open(b, file), 0);
    for (int32_t id = 1; id <= 5; ++id) {
      std::string r = Rec16(id, "n" + std::to_string(id));
      ASSERT_EQ(Insert(b, r), 0);
    }
    int flip = 0;
    for (const auto& c : cases) {
      std::string r = Rec16(5, c.name);
      r[15] = static_cast<char>(++flip);  // past the name's terminator: in no key
      const long before = FramesInLog(PathOf(file));
      if (c.inTransaction) ASSERT_EQ(Tx(kOpBeginTransaction, client_), 0) << c.what;
      uint32_t len = 16;
      ASSERT_EQ(Call(kOpUpdate, b, r.data(), len, key_.data(), 0), 0) << c.what;
      if (c.inTransaction) ASSERT_EQ(Tx(kOpEndTransaction, client_), 0) << c.what;
      EXPECT_EQ(FramesInLog(PathOf(file)) - before, c.pages) << c.what << ", key 0 of type " << int(keyType);
    }
    ASSERT_EQ(Close(b), 0);
  }
}
}  // namespace
}  // namespace recman::test
