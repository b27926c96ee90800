// Crash safety of commits that span several files: a child commits transactions over three files
// and is killed (SIGKILL) at random moments; after each kill a fresh process replays the
// transaction log and every transaction is wholly there or wholly absent in all three files, and
// each file passes SQLite's integrity check. A replayed commit is on disk in every file before its
// log goes.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <set>
#include <thread>

#include "child_process.h"
#include "recman/sync_setting.h"
#include "recman/transactions.h"
#include "recman_fixture.h"

namespace recman::test {
namespace {

const char* const kFiles[] = {"ONE.DAT", "TWO.DAT", "THREE.DAT"};

// Runs transactions until killed: transaction t writes records t*10+1 .. t*10+n into every file
// (n differs per file), and from the second on also updates one record of the first.
[[noreturn]] void Committer(const std::string& dir, int firstTransaction, int readyPipe) {
  const Client c = MakeClient('C', 'R');
  Block blocks[3] = {};
  std::array<uint8_t, 256> key{};
  for (int f = 0; f < 3; ++f) {
    const std::string p = dir + "/" + kFiles[f];
    std::memset(key.data(), 0, key.size());
    std::memcpy(key.data(), p.c_str(), p.size());
    uint32_t len = 0;
    if (BTRCALLID(kOpOpen, blocks[f].data(), nullptr, &len, key.data(), 255, 0, c.data()) != 0) _exit(3);
  }
  for (int t = firstTransaction;; ++t) {
    uint8_t d[4] = {};
    uint32_t len = 4;
    Block scratch{};
    if (BTRCALLID(kOpBeginTransaction + kConcurrentTransactionBias, scratch.data(), d, &len, key.data(), 255, 0, c.data()))
      _exit(4);
    for (int f = 0; f < 3; ++f) {
      for (int i = 1; i <= f + 2; ++i) {
        std::string r = Rec16(t * 10 + i, "t" + std::to_string(t));
        len = 16;
        if (BTRCALLID(kOpInsert, blocks[f].data(), r.data(), &len, key.data(), 255, 0, c.data())) _exit(5);
      }
    }
    len = 4;
    if (BTRCALLID(kOpEndTransaction, scratch.data(), d, &len, key.data(), 255, 0, c.data())) _exit(6);
    // The kill is timed from the first commit, so it lands among later ones however slow the
    // machine is, and every round leaves at least one whole transaction to find.
    if (t == firstTransaction) (void)!write(readyPipe, "R", 1);
  }
}

// In a fresh process: opens the three files (which replays pending logs) and checks that each
// transaction's records are in all files or in none. Exit 0 when consistent; writes the highest
// transaction found to the pipe.
[[noreturn]] void Checker(const std::string& dir, int pipeOut) {
  const Client c = MakeClient('C', 'K');
  std::map<int, std::set<int>> seen;  // transaction -> files holding it
  std::map<std::pair<int, int>, int> counts;
  for (int f = 0; f < 3; ++f) {
    const std::string p = dir + "/" + kFiles[f];
    Block b{};
    std::array<uint8_t, 256> key{};
    std::memcpy(key.data(), p.c_str(), p.size());
    uint32_t len = 0;
    if (BTRCALLID(kOpOpen, b.data(), nullptr, &len, key.data(), 255, 0, c.data()) != 0) _exit(10);
    key.fill(0);
    std::string r(64, '\0');
    len = 64;
    int16_t st = BTRCALLID(kOpGetGreaterOrEqual, b.data(), r.data(), &len, key.data(), 255, 0, c.data());
    while (st == 0) {
      const int id = IdOf(r);
      seen[id / 10].insert(f);
      ++counts[{id / 10, f}];
      len = 64;
      st = BTRCALLID(kOpGetNext, b.data(), r.data(), &len, key.data(), 255, 0, c.data());
    }
    if (st != kStatusEndOfFile) _exit(11);
    len = 0;
    BTRCALLID(kOpClose, b.data(), nullptr, &len, key.data(), 255, 0, c.data());
  }
  int highest = 0;
  for (auto& [t, files] : seen) {
    if (files.size() != 3) _exit(12);
    for (int f = 0; f < 3; ++f)
      if (counts[{t, f}] != f + 2) _exit(13);
    highest = std::max(highest, t);
  }
  (void)!write(pipeOut, &highest, sizeof highest);
  _exit(0);
}

bool IntegrityOk(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return false;
  sqlite3_stmt* s = nullptr;
  bool ok = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW &&
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) == "ok";
  sqlite3_finalize(s);
  sqlite3_close(db);
  return ok;
}

// What a replay synced: each synced file's path, and whether a transaction log still stood in the
// folder at that moment.
std::string gSyncFolder;
std::vector<std::pair<std::string, bool>> gSynced;

bool LogInFolder(const std::string& folder) {
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string n = e.path().filename().string();
    if (n.rfind("recman-", 0) == 0 && n.find(".txlog") != std::string::npos) return true;
  }
  return false;
}

void NoteSync(int fd) {
  char path[4096] = {};
  const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
  gSynced.emplace_back(n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string(), LogInFolder(gSyncFolder));
}

size_t gStopAfter = 0;
void StopAfterFiles(size_t committed, size_t) {
  if (committed == gStopAfter) raise(SIGSTOP);
}

// A writer killed after some of its files' commits (the first, or every one before they were
// synced) leaves a log; the replay that finishes the commit brings every file's commit to disk,
// the ones the dead writer made too, before the log is deleted. Without the syncs a power cut
// after the delete could lose a file's part of a commit whose log is gone.
TEST_F(RecmanTest, RecmanAReplayedCommitIsOnDiskInEveryFileBeforeItsLogGoes) {
  const char* const names[] = {"A.DAT", "B.DAT"};
  for (const char* f : names) ASSERT_EQ(Create(f, CreateBuffer(16, {{{1, 4, 0, kTypeInteger}}})), 0);
  for (const size_t stopAfter : {size_t(1), size_t(2)}) {
    SCOPED_TRACE("killed after file " + std::to_string(stopAfter));
    const int32_t id = static_cast<int32_t>(stopAfter);
    pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      const Client c = MakeClient('S', 'W');
      Block blocks[2] = {};
      for (int f = 0; f < 2; ++f)
        if (Open(blocks[f], names[f], 0, "", &c) != 0) _exit(3);
      if (Tx(kOpBeginTransaction, c) != 0) _exit(4);
      for (Block& b : blocks) {
        std::string r = Rec16(id, "synced");
        if (Insert(b, r, 0, &c) != 0) _exit(5);
      }
      gStopAfter = stopAfter;
      SetCommitProbe(StopAfterFiles);
      Tx(kOpEndTransaction, c);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, WUNTRACED), writer);
    ASSERT_TRUE(WIFSTOPPED(status)) << status;
    kill(writer, SIGKILL);
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(LogInFolder(dir_.string()));

    gSyncFolder = dir_.string();
    gSynced.clear();
    SetSyncProbe(NoteSync);
    Block blocks[2] = {};
    for (int f = 0; f < 2; ++f) ASSERT_EQ(Open(blocks[f], names[f]), 0);  // the first open replays
    SetSyncProbe(nullptr);
    EXPECT_FALSE(LogInFolder(dir_.string()));
    for (int f = 0; f < 2; ++f) {
      std::string r;
      std::memcpy(key_.data(), &id, 4);
      EXPECT_EQ(Get(kOpGetEqual, blocks[f], r, 0), 0) << names[f];
      ASSERT_EQ(Close(blocks[f]), 0);
    }
    for (const char* f : names)
      for (const std::string& path : {PathOf(f), PathOf(f) + "-wal"}) {
        const auto synced = std::find(gSynced.begin(), gSynced.end(), std::make_pair(path, true));
        EXPECT_NE(synced, gSynced.end()) << path << " not synced while the log stood";
      }
  }
}

// The kills of the test below: a few dozen in every run, many more on request
// (ZV_RECMAN_KILL_ROUNDS); a count, not a time, so a busy machine runs the same rounds.
int KillRounds() {
  const char* text = std::getenv("ZV_RECMAN_KILL_ROUNDS");
  const int asked = text ? std::atoi(text) : 0;
  return asked > 0 ? asked : 30;
}

TEST_F(RecmanTest, RecmanCommitsOverThreeFilesSurviveKillsAtRandomPoints) {
  for (const char* f : kFiles) ASSERT_EQ(Create(f, CreateBuffer(16, {{{1, 4, 0, kTypeInteger}}})), 0);
  std::mt19937 rng(2024);
  const int wanted = KillRounds();
  int rounds = 0, highest = 0;
  for (; rounds < wanted; ++rounds) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t committer = fork();
    ASSERT_GE(committer, 0);
    if (committer == 0) Committer(dir_.string(), highest + 1 + rounds * 1000, ready[1]);
    close(ready[1]);  // a committer that dies before it is ready ends the read
    char r = 0;
    (void)!read(ready[0], &r, 1);
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 40000));
    kill(committer, SIGKILL);
    int status = 0;
    waitpid(committer, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "committer stopped by itself: " << WEXITSTATUS(status);

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t checker = fork();
    ASSERT_GE(checker, 0);
    if (checker == 0) Checker(dir_.string(), fds[1]);
    waitpid(checker, &status, 0);
    int found = 0;
    close(fds[1]);
    (void)!read(fds[0], &found, sizeof found);
    close(fds[0]);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "round " << rounds << ": inconsistent files, checker status " << WEXITSTATUS(status);
    for (const char* f : kFiles) ASSERT_TRUE(IntegrityOk(PathOf(f))) << f << " round " << rounds;
    highest = std::max(highest, found);
  }
  EXPECT_GT(highest, 0);  // some transactions did complete
}

}  // namespace
}  // namespace recman::test
