// The commit gate of a folder: what makes a commit that spans several record files atomic for
// readers in other processes. SQLite makes each file's storage transaction atomic, but such a
// commit applies its files one after another; between two applications another process could
// read one file as it is after the commit and another as it was before.
//
// The gate is one small file per folder (".recman-commit", never removed), mapped into every
// process that uses the folder. It holds a commit sequence number that a writer makes odd before
// it applies the first file and even after the last, and the folder of the writer's transaction
// log. Writers hold an open-file-description write lock on the gate's first byte while they
// apply, which the kernel drops when a writer dies. A reader loads the number once per call: an
// unchanged, even number costs no system call. An odd one is waited out through a read lock on
// the same byte; still odd under that lock, its writer died half-way and the log is replayed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace recman {

// One process's view of one folder's gate: an open description of the gate file, its mapping,
// and the number this process's reads last passed. Not copyable. Not thread-safe: the record
// manager's lock serialises its use.
class CommitGate {
 public:
  // Opens the gate of `folder`, creating its file when there is none. Null when the folder does
  // not let this process write there (no writer can commit there either).
  static std::unique_ptr<CommitGate> Open(const std::string& folder);
  ~CommitGate();
  CommitGate(const CommitGate&) = delete;
  CommitGate& operator=(const CommitGate&) = delete;

  const std::string& Folder() const { return folder_; }

  // True when the number is the one this process's reads last passed: nothing was committed
  // over several files of the folder since, and no such commit is being applied. One load, no
  // system call.
  bool Unchanged() const { return Number() == seen_; }
  // The number now (odd while a writer applies, or after one died applying).
  uint64_t Number() const;
  // The number this process's reads passed last (always even), and its update once they pass a
  // newer one.
  uint64_t Seen() const { return seen_; }
  void SetSeen(uint64_t number) { seen_ = number; }

  // The gate's lock: shared (readers waiting out a writer) or exclusive (a writer, or a replay).
  // Each waits until it is granted and answers false only when the system refuses the lock.
  bool LockShared();
  bool LockExclusive();
  void Unlock();

  // Under the exclusive lock only: advances the number by one (even to odd as a writer begins to
  // apply, odd to even when it is done or a dead writer's commit was finished).
  void Advance();
  // Under the exclusive lock only: the folder of the transaction log of the commit being applied
  // (before the number is made odd), and what a replayer reads back; empty when none was kept.
  void SetLogFolder(const std::string& folder);
  std::string LogFolder() const;

 private:
  CommitGate() = default;
  bool Lock(short type);

  std::string folder_;
  int fd_ = -1;
  unsigned char* map_ = nullptr;
  uint64_t seen_ = 0;
};

}  // namespace recman
