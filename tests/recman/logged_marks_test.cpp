// The marks a record file keeps of the logged commits over several files applied to it, by which a
// replay after a crash leaves alone the files that have a commit already: found by id (also the
// marks an earlier build kept in its list of applied transactions), pruned after a week, and one
// page of the write-ahead log for each further mark.
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "recman/record_file.h"
#include "recman/transaction_log.h"
#include "recman_fixture.h"

namespace recman::test {
namespace {

// Runs statements on the file through a connection of its own.
void RunOnMarkedFile(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

int16_t MarkOneLoggedCommit(RecordFile& f, const std::string& id) {
  if (int16_t st = f.BeginWrite()) return st;
  if (int16_t st = f.MarkApplied(id)) {
    f.RollbackWrite();
    return st;
  }
  return f.CommitWrite();
}

TEST_F(RecmanTest, RecmanLoggedCommitMarksAreFoundByIdKeptAWeekAndCostAPageEach) {
  ASSERT_EQ(Create("F.DAT", CreateBuffer(16, {{{1, 4, 0, kTypeInteger}}})), 0);
  const std::string path = PathOf("F.DAT");
  // An earlier build's list, holding one mark.
  RunOnMarkedFile(path,
      "CREATE TABLE applied_transactions(id TEXT PRIMARY KEY, applied_at INTEGER NOT NULL);"
      "CREATE INDEX applied_transactions_at ON applied_transactions(applied_at);"
      "INSERT INTO applied_transactions VALUES ('recman-4242-17000000001234-7', strftime('%s','now'));");
  const std::string first = TransactionLog::NewId(), second = TransactionLog::NewId();
  // Ids sort by the time they were made; what a week back gives sorts before both.
  EXPECT_LT(first, second);
  EXPECT_LT(TransactionLog::IdBefore(604800), first);
  const std::string eightDaysOld = TransactionLog::IdBefore(8 * 86400) + "-1-1";
  const std::string sixDaysOld = TransactionLog::IdBefore(6 * 86400) + "-1-1";
  {
    std::unique_ptr<RecordFile> f;
    ASSERT_EQ(RecordFile::Open(path, f), 0);
    ASSERT_EQ(MarkOneLoggedCommit(*f, first), 0);
    // Every further mark writes one page: the list's own, at its right-hand edge.
    const long before = FramesInLog(path);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(MarkOneLoggedCommit(*f, TransactionLog::NewId()), 0);
    EXPECT_EQ(FramesInLog(path) - before, 20);
    EXPECT_TRUE(f->IsApplied(first));
  }
  RunOnMarkedFile(path, "INSERT INTO logged_commits VALUES ('" + eightDaysOld + "'), ('" + sixDaysOld + "');");
  // The first mark after an open prunes what is older than a week.
  std::unique_ptr<RecordFile> f;
  ASSERT_EQ(RecordFile::Open(path, f), 0);
  ASSERT_EQ(MarkOneLoggedCommit(*f, second), 0);
  const struct {
    std::string id;
    bool applied;
  } cases[] = {
      {first, true},
      {second, true},
      {"recman-4242-17000000001234-7", true},  // marked by an earlier build
      {sixDaysOld, true},
      {eightDaysOld, false},  // pruned
      {TransactionLog::NewId(), false},
      {"recman-4242-17000000001234-8", false},
  };
  for (const auto& c : cases) EXPECT_EQ(f->IsApplied(c.id), c.applied) << c.id;
}

// A process's first log of a folder is made under a passing name before it is locked: another
// process replaying the folder at that moment took it for one a writer left that died before
// publishing it, and deleted it, and the commit failed with 2. The replay is put in between here.
int gReplays = 0;

TEST_F(RecmanTest, RecmanAFirstLogIsNeverTakenForADeadWritersByAReplayerAtTheSameMoment) {
  gReplays = 0;
  SetLogMadeProbe([](const std::string& path) {
    if (gReplays++ > 0) return;
    // What another process's replay does with a passing log it can lock (its writer died before
    // publishing it), on a description of its own: the new file is not locked yet.
    const pid_t replayer = fork();
    if (replayer == 0) {
      const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
      struct flock whole {};
      whole.l_type = F_WRLCK;
      whole.l_whence = SEEK_SET;
      const bool taken = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &whole) == 0 && ::unlink(path.c_str()) == 0;
      _exit(taken ? 0 : 1);
    }
    int status = 0;
    waitpid(replayer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the replay did not take the file";
  });
  std::vector<LoggedFile> files(2);
  files[0].path = PathOf("A.DAT");
  files[1].path = PathOf("B.DAT");
  TransactionLog log;
  const int16_t st = log.Write(dir_.string(), TransactionLog::NewId(), files);
  SetLogMadeProbe(nullptr);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(gReplays, 2);  // the first file went to the replayer, the second is the log
  log.Remove();
}

}  // namespace
}  // namespace recman::test
