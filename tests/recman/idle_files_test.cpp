// A file whose last handle closed while the process has other files open stays open, idle, for a
// quick reopen; to everyone else it must look closed, and what happened to it meanwhile must show.
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "recman_fixture.h"

namespace recman::test {
namespace {

class RecmanIdleFiles : public RecmanTest {
 protected:
  void SetUp() override {
    RecmanTest::SetUp();
    for (const char* f : {"KEPT.DAT", "T.DAT"}) ASSERT_EQ(Create(f, CreateBuffer(16, {{{1, 4, 0, kTypeInteger}}})), 0);
    // A handle on another file keeps the process's files open, so that T.DAT goes idle.
    ASSERT_EQ(Open(kept_, "KEPT.DAT"), 0);
    Block b{};
    ASSERT_EQ(Open(b, "T.DAT"), 0);
    for (int32_t id : {1, 2}) {
      std::string r = Rec16(id, "first");
      ASSERT_EQ(Insert(b, r), 0);
    }
    ASSERT_EQ(Close(b), 0);
  }
  void TearDown() override {
    Close(kept_);
    RecmanTest::TearDown();
  }
  // The status of reading id from T.DAT (or file) opened again.
  int16_t Read(int32_t id, const char* file = "T.DAT") {
    Block b{};
    if (int16_t st = Open(b, file)) return st;
    std::string r;
    key_.fill(0);
    std::memcpy(key_.data(), &id, 4);
    const int16_t st = Get(kOpGetEqual, b, r, 0);
    Close(b);
    return st;
  }
  // Runs fn in a child process with a client of its own and answers its exit code.
  template <class Fn>
  int InChild(Fn fn) {
    const pid_t child = fork();
    if (child == 0) _exit(fn(MakeClient('C', 'H')));
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  Block kept_{};
};

TEST_F(RecmanIdleFiles, RecmanAnIdleFileLooksClosedToOtherProcesses) {
  // Its writes are folded into the file: the log beside it is empty.
  EXPECT_TRUE(!std::filesystem::exists(PathOf("T.DAT-wal")) || std::filesystem::file_size(PathOf("T.DAT-wal")) == 0);
  // Another process may open it exclusively, and reads what was written.
  EXPECT_EQ(InChild([&](const Client& c) {
              Block b{};
              if (Open(b, "T.DAT", kOpenExclusive, "", &c) != 0) return 1;
              std::string r;
              key_.fill(0);
              const int32_t id = 2;
              std::memcpy(key_.data(), &id, 4);
              return Get(kOpGetEqual, b, r, 0, &c) == 0 ? 0 : 2;
            }),
            0);
  EXPECT_EQ(Read(1), 0);
}

TEST_F(RecmanIdleFiles, RecmanAFileChangedWhileIdleOpensAsItIsNow) {
  // Written by another process: the new record shows.
  EXPECT_EQ(InChild([&](const Client& c) {
              Block b{};
              if (Open(b, "T.DAT", 0, "", &c) != 0) return 1;
              std::string r = Rec16(3, "theirs");
              return Insert(b, r, 0, &c) == 0 ? 0 : 2;
            }),
            0);
  EXPECT_EQ(Read(3), 0);
  // Made anew by another process: the old records are gone, the new one shows.
  EXPECT_EQ(InChild([&](const Client& c) {
              (void)c;
              if (Create("T.DAT", CreateBuffer(16, {{{1, 4, 0, kTypeInteger}}}), 0) != 0) return 1;
              Block b{};
              if (Open(b, "T.DAT", 0, "", &c) != 0) return 2;
              std::string r = Rec16(7, "new");
              return Insert(b, r, 0, &c) == 0 ? 0 : 3;
            }),
            0);
  EXPECT_EQ(Read(1), kStatusKeyNotFound);
  EXPECT_EQ(Read(7), 0);
  // Made anew by this process: the same.
  ASSERT_EQ(Create("T.DAT", CreateBuffer(16, {{{1, 4, 0, kTypeInteger}}}), 0), 0);
  EXPECT_EQ(Read(7), kStatusKeyNotFound);
  // Overwritten with something else: it answers as a foreign file.
  ASSERT_EQ(Read(7), kStatusKeyNotFound);  // idle again
  std::ofstream(PathOf("T.DAT"), std::ios::trunc) << "no longer a record file\n";
  EXPECT_EQ(Read(7), kStatusNotARecordFile);
}

// A closed file put in the place of an idle one is what the next open reads, its stale side
// files gone; a file open here or in another process is not replaced.
TEST_F(RecmanIdleFiles, RecmanAReplacedIdleFileIsReadAnewAndAFileInUseStays) {
  ASSERT_EQ(Create("NEW.DAT", CreateBuffer(16, {{{1, 4, 0, kTypeInteger}}})), 0);
  {
    Block b{};
    ASSERT_EQ(Open(b, "NEW.DAT"), 0);
    std::string r = Rec16(9, "new");
    ASSERT_EQ(Insert(b, r), 0);
    ASSERT_EQ(Close(b), 0);
  }
  Block open{};
  ASSERT_EQ(Open(open, "T.DAT"), 0);
  EXPECT_EQ(ReplaceRecordFile(PathOf("NEW.DAT").c_str(), PathOf("T.DAT").c_str()), kStatusFileInUse);
  ASSERT_EQ(Close(open), 0);
  // Another process working in the file keeps it too.
  int toChild[2], toParent[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(toParent), 0);
  const pid_t child = fork();
  if (child == 0) {
    Block b{};
    const Client other = MakeClient('C', 'H');
    char c = Open(b, "T.DAT", 0, "", &other) == 0 ? 'y' : 'n';
    if (write(toParent[1], &c, 1) != 1 || read(toChild[0], &c, 1) != 1) _exit(2);
    _exit(0);
  }
  char opened = 0;
  ASSERT_EQ(read(toParent[0], &opened, 1), 1);
  EXPECT_EQ(opened, 'y');
  EXPECT_EQ(ReplaceRecordFile(PathOf("NEW.DAT").c_str(), PathOf("T.DAT").c_str()), kStatusFileInUse);
  const char go = 'g';
  EXPECT_EQ(write(toChild[1], &go, 1), 1);
  int status = 0;
  waitpid(child, &status, 0);
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
  EXPECT_EQ(Read(1), 0);

  EXPECT_EQ(ReplaceRecordFile(PathOf("NEW.DAT").c_str(), PathOf("T.DAT").c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(PathOf("NEW.DAT")));
  EXPECT_EQ(Read(9), 0);
  EXPECT_EQ(Read(1), kStatusKeyNotFound);
  EXPECT_EQ(ReplaceRecordFile(PathOf("NEW.DAT").c_str(), PathOf("T.DAT").c_str()), kStatusFileNotFound);
}

// The files of a private folder (an installation being made) are this process's alone while
// open: no shared index beside them. Given back, every one of them closes as soon as no handle has
// it, so that another process may open it at once with all that was written.
TEST_F(RecmanIdleFiles, RecmanAPrivateFolderIsGivenBackWithItsFilesClosed) {
  struct GiveBack {
    ~GiveBack() { SetPrivateRecordFolder({}); }
  } giveBack;
  SetPrivateRecordFolder(dir_.string());
  for (const char* f : {"P.DAT", "Q.DAT"}) ASSERT_EQ(Create(f, CreateBuffer(16, {{{1, 4, 0, kTypeInteger}}})), 0);
  Block held{};
  ASSERT_EQ(Open(held, "Q.DAT"), 0);
  {
    Block b{};
    ASSERT_EQ(Open(b, "P.DAT"), 0);
    std::string r = Rec16(5, "private");
    ASSERT_EQ(Insert(b, r), 0);
    ASSERT_EQ(Close(b), 0);
  }
  EXPECT_EQ(Read(5, "P.DAT"), 0);  // idle and taken again
  EXPECT_EQ(Read(5, "./P.DAT"), 0);  // the same file by another name: no second connection shut out
  for (const char* f : {"P.DAT-shm", "Q.DAT-shm"}) EXPECT_FALSE(std::filesystem::exists(PathOf(f))) << f;

  SetPrivateRecordFolder({});
  const auto openInChild = [&](const char* file) {
    return InChild([&](const Client& c) {
      Block b{};
      if (Open(b, file, kOpenExclusive, "", &c) != 0) return 1;
      std::string r;
      key_.fill(0);
      const int32_t id = 5;
      std::memcpy(key_.data(), &id, 4);
      const int16_t st = Get(kOpGetEqual, b, r, 0, &c);
      return st == 0 || (st == kStatusKeyNotFound && std::string(file) == "Q.DAT") ? 0 : 2;
    });
  };
  EXPECT_EQ(openInChild("P.DAT"), 0);  // was idle: closed when the folder was given back
  ASSERT_EQ(Close(held), 0);
  EXPECT_EQ(openInChild("Q.DAT"), 0);  // was open: closed with its last handle, not kept idle
  // Opened again, the files are shared as any other.
  Block b{};
  ASSERT_EQ(Open(b, "P.DAT"), 0);
  EXPECT_TRUE(std::filesystem::exists(PathOf("P.DAT-shm")));
  ASSERT_EQ(Close(b), 0);
}

// In the private folder a file keeps its rollback journal in memory (no log beside it); a refused
// write is still undone whole, and whichever way a file leaves the folder (closed, idle, held
// open, held inside a transaction) it is back in write-ahead logging, one file on disk.
TEST_F(RecmanIdleFiles, RecmanAPrivateFileIsBackInItsLogModeWhenGivenBack) {
  struct GiveBack {
    ~GiveBack() { SetPrivateRecordFolder({}); }
  } giveBack;
  // The file's header bytes 18 and 19: 2 in write-ahead logging, 1 with a rollback journal.
  const auto logMode = [&](const char* f) {
    std::ifstream in(PathOf(f), std::ios::binary);
    char header[20] = {};
    in.read(header, sizeof header);
    return in && header[18] == 2 && header[19] == 2;
  };
  const auto besides = [&](const char* f) {
    int n = 0;
    for (const char* end : {"-wal", "-shm", "-journal"}) n += std::filesystem::exists(PathOf(std::string(f) + end));
    return n;
  };
  SetPrivateRecordFolder(dir_.string());
  // Key 1 unique, so that a record refused on it has its row on key 0 undone.
  const std::vector<uint8_t> spec = CreateBuffer(16, {{{1, 4, 0, kTypeInteger}}, {{5, 4, 0, kTypeInteger}}});
  for (const char* f : {"P.DAT", "Q.DAT", "R.DAT", "S.DAT"}) ASSERT_EQ(Create(f, spec), 0);
  const auto writeTwins = [&](const char* f) {
    Block b{};
    ASSERT_EQ(Open(b, f), 0);
    std::string r = Rec16(5, "private"), twin = Rec16(6, "private");
    ASSERT_EQ(Insert(b, r), 0);
    EXPECT_EQ(Insert(b, twin), kStatusDuplicateKey);
    ASSERT_EQ(Close(b), 0);
  };
  // With no other handle of this test open, S.DAT closes at its last handle (or goes idle where
  // another test's handle is still open): back in its log mode at the latest with the folder.
  ASSERT_EQ(Close(kept_), 0);
  writeTwins("S.DAT");
  ASSERT_EQ(Open(kept_, "KEPT.DAT"), 0);
  Block held{}, inTx{};
  ASSERT_EQ(Open(held, "Q.DAT"), 0);
  ASSERT_EQ(Open(inTx, "R.DAT"), 0);
  writeTwins("P.DAT");  // kept idle
  std::string r = Rec16(5, "held");
  ASSERT_EQ(Insert(held, r), 0);
  for (const char* f : {"P.DAT", "Q.DAT"}) {
    EXPECT_FALSE(logMode(f)) << f;  // a rollback journal, kept in memory
    EXPECT_EQ(besides(f), 0) << f;
  }
  ASSERT_EQ(Tx(kOpBeginTransaction, client_), 0);
  r = Rec16(5, "in a transaction");
  ASSERT_EQ(Insert(inTx, r), 0);

  SetPrivateRecordFolder({});
  for (const char* f : {"P.DAT", "Q.DAT"}) EXPECT_TRUE(logMode(f)) << f;  // idle (closed) and held open
  ASSERT_EQ(Tx(kOpEndTransaction, client_), 0);
  for (Block* b : {&held, &inTx}) ASSERT_EQ(Close(*b), 0);
  for (const char* f : {"P.DAT", "Q.DAT", "R.DAT", "S.DAT"}) {
    EXPECT_TRUE(logMode(f)) << f;
    EXPECT_EQ(besides(f), 0) << f;
    // Another process reads the file as written: the record of id 5, none of id 6.
    const int read = InChild([&](const Client& c) {
      Block b{};
      if (Open(b, f, kOpenExclusive, "", &c) != 0) return 1;
      std::string got;
      key_.fill(0);
      int32_t id = 5;
      std::memcpy(key_.data(), &id, 4);
      if (Get(kOpGetEqual, b, got, 0, &c) != 0) return 2;
      id = 6;
      std::memcpy(key_.data(), &id, 4);
      return Get(kOpGetEqual, b, got, 0, &c) == kStatusKeyNotFound ? 0 : 3;
    });
    EXPECT_EQ(read, 0) << f;
  }
}

// In the private folder a file is made as a copy of the last file made there when their
// descriptions are the same: the copy must be the empty file as made, not the first file as it
// is now, and a file of another description, or one refused, must not be a copy.
TEST_F(RecmanIdleFiles, RecmanAFileOfTheSameDescriptionIsMadeEmptyAsTheFirstWas) {
  struct GiveBack {
    ~GiveBack() { SetPrivateRecordFolder({}); }
  } giveBack;
  SetPrivateRecordFolder(dir_.string());
  const std::vector<uint8_t> spec = CreateBuffer(16, {{{1, 4, 0, kTypeInteger}}});
  ASSERT_EQ(Create("P.DAT", spec), 0);
  {
    Block b{};
    ASSERT_EQ(Open(b, "P.DAT"), 0);
    std::string r = Rec16(5, "first");
    ASSERT_EQ(Insert(b, r), 0);
    ASSERT_EQ(Close(b), 0);
  }
  ASSERT_EQ(Create("R.DAT", spec), 0);
  EXPECT_EQ(Read(5, "R.DAT"), kStatusKeyNotFound);  // empty, as P.DAT was when made
  EXPECT_EQ(Read(5, "P.DAT"), 0);
  EXPECT_EQ(Create("R.DAT", spec), kStatusFileAlreadyExists);
  // Replacing a file that has records gives an empty one again.
  {
    Block b{};
    ASSERT_EQ(Open(b, "R.DAT"), 0);
    std::string r = Rec16(7, "second");
    ASSERT_EQ(Insert(b, r), 0);
    ASSERT_EQ(Close(b), 0);
  }
  ASSERT_EQ(Create("R.DAT", spec, 0), 0);
  EXPECT_EQ(Read(7, "R.DAT"), kStatusKeyNotFound);
  // A copy is a record file like any other: written, read, its key kept unique.
  {
    Block b{};
    ASSERT_EQ(Open(b, "R.DAT"), 0);
    std::string r = Rec16(5, "copy");
    ASSERT_EQ(Insert(b, r), 0);
    std::string again = Rec16(5, "again");
    EXPECT_EQ(Insert(b, again), kStatusDuplicateKey);
    ASSERT_EQ(Close(b), 0);
  }
  EXPECT_EQ(Read(5, "R.DAT"), 0);
  // Another description: a file of its own (its record length shows in the stat).
  ASSERT_EQ(Create("S.DAT", CreateBuffer(20, {{{1, 4, 0, kTypeInteger}}})), 0);
  Block b{};
  ASSERT_EQ(Open(b, "S.DAT"), 0);
  std::array<uint8_t, 4096> stat{};
  uint32_t length = static_cast<uint32_t>(stat.size());
  ASSERT_EQ(Call(kOpStat, b, stat.data(), length, key_.data(), 0), 0);
  EXPECT_EQ(stat[0] | (stat[1] << 8), 20);
  ASSERT_EQ(Close(b), 0);
}

}  // namespace
}  // namespace recman::test
