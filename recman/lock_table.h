// Record locks that hold across processes. Each record file has a lock file beside it
// ("STEM.DAT-lock"); each locking client claims a slot there (a byte it holds an open-file-
// description write lock on, which the kernel frees when the process dies) and writes its identity
// into the slot's record of the lock file. Every record lock, explicit or implicit (a transaction's
// write), is a word per position in a table shared through the lock file, naming the holder's slot,
// the slot's generation and whether the lock is explicit; a word whose slot is no longer held (its
// process died) or was taken again since (another generation) is free. Taking or freeing a lock
// is an atomic exchange on its word, so it costs the same however many locks the file holds: the
// kernel keeps one lock a client, never one a record (its list of a file's locks is walked on every
// lock taken).
//
// Clients that wait for an explicit lock stand in a line: each draws a ticket from a counter in
// the lock file and writes it, with the position it waits for, into its slot's record. A record
// with a waiter goes to the waiter with the lowest ticket: a client that releases it and asks
// again stands behind those who waited, so one busy client cannot keep the record from the
// others. A waiter whose process died holds no slot and is passed over; a release wakes the
// waiters at once (a futex word in the lock file), a holder's death within their next look.
//
// A client that waits writes whom it waits for (the holder and the lock file of the record) into
// every lock file where it holds locks, in its slot's wait record: whoever meets one of its locks
// can read on from there to the next holder and its wait, across files, folders and processes, and
// so find a circle of waits that can never end.
//
// The lock file's previous format kept each explicit lock as a kernel lock of its own, which this
// one does not read: the clients of the two formats keep each other out of a file (see Prepare).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "recman/position_set.h"

namespace recman {

// The holder of a lock as other clients read it (Stat Extended sub-function 6).
struct LockHolder {
  uint8_t client[16] = {};
  int32_t pid = 0;
  int32_t flags = 0;           // lock kind bits of the lock-information record
  int64_t transactionStartMs = 0;  // 0: not in a transaction
  int32_t level = 0;
  char displayName[64] = {};
  // Set when a lock was refused only because a client that came first stands in the record's line
  // while nobody holds the record: that client takes it at its next look, so no wait for it can
  // close a circle.
  bool standingOnly = false;
  // Where the holder was met: its slot in the lock file and the slot's generation (-1: unknown).
  int32_t slot = -1;
  uint32_t generation = 0;
};

// A waiting client's wait as others read it: since when it waits (CLOCK_MONOTONIC, the same clock
// in every process of the machine, so that the newest waiter of a circle is found across
// processes), whom it waits for, and the lock file of the record it waits for.
struct WaitEdge {
  int64_t sinceNs = 0;
  LockHolder holder;
  std::string lockPath;
  uint32_t position = 0;  // the record waited for
};

// The wait of the client `holder` names (a holder met in the lock file `lockPath`), when that
// client waits now; false when it does not wait, is gone, or its record cannot be read whole.
// Opens the file for the look only; never throws.
bool ReadWait(const std::string& lockPath, const LockHolder& holder, WaitEdge& edge);

// True when `holder` (met in the lock file `lockPath`: its slot and generation) still holds a lock
// on `position` there, explicit or implicit. A waiter's record names the holder it met; once that
// holder lets go, the record stands until the waiter wakes and looks again, and meanwhile names a
// wait that is over. Opens the file for the look only; never throws.
bool HoldsNow(const std::string& lockPath, uint32_t position, const LockHolder& holder);

// Lock-information flag bits.
constexpr int32_t kLockImplicit = 0x0001;
constexpr int32_t kLockExplicit = 0x0002;
constexpr int32_t kLockRecord = 0x0040;
constexpr int32_t kLockSameProcess = 0x0800;

// What a lock file holds, each kind with an older format of its own to keep out: a record
// file's locks ("STEM.DAT-lock"), or the locks on values of a register's key ("STEM.DAT-keys", a
// position a value; its older format kept a kernel lock on one byte a value, anywhere below 2^62).
enum class LockFileKind { kRecords, kKeyValues };

// One client's locks on one record file: its own open file description of the lock file.
// Not thread-safe; the record manager's lock serialises calls.
class ClientLocks {
 public:
  ClientLocks(std::string lockPath, const LockHolder& identity, LockFileKind kind = LockFileKind::kRecords);
  ~ClientLocks();
  ClientLocks(const ClientLocks&) = delete;
  ClientLocks& operator=(const ClientLocks&) = delete;

  // Takes the lock on `position` without waiting. Answers 0 (also when this client holds it
  // already), 84 when another client holds it (holder filled when it can be read), or 2 (also
  // while a client of the lock file's previous format holds a slot in it). An
  // explicit lock taken with `line` set is refused (84) while a live client that stands in the
  // line for the position came before this one: any standing client when this one does not stand
  // there itself (see Stand).
  int16_t TryLock(uint32_t position, int32_t kind, LockHolder& holder, bool line = false);
  // Puts this client in the line for the explicit lock on `position`, behind every client
  // standing there now (a client stands for one position at a time). False when the line cannot
  // be kept (the lock file's line cannot be mapped); the client then waits without one.
  bool Stand(uint32_t position);
  // Takes this client out of the line; `wake` when it leaves without the lock, so that those
  // behind it look again.
  void Leave(bool wake);
  // The word counting the releases of explicit locks while clients stand in the file's line
  // (null before this client's first explicit lock): read it before a try and hand both to
  // AwaitRelease. It lives as long as this object.
  const uint32_t* ReleaseWord() const;
  // Drops the kinds `kind` of the lock on `position`; the lock goes when no kind is left.
  void Release(uint32_t position, int32_t kind);
  // Drops every implicit lock this client holds (its transaction ended).
  void ReleaseAllImplicit();
  // The kinds this client holds on `position` (0: none).
  int32_t Kind(uint32_t position) const;
  // 84 when another client holds `position` (holder filled when it can be read), 0 when none
  // does, 2 when the lock file cannot be used (as TryLock).
  int16_t HeldByOther(uint32_t position, LockHolder& holder);
  bool Holds(uint32_t position) const { return explicit_.count(position) != 0 || implicit_.Contains(position); }
  bool Empty() const { return explicit_.empty() && implicit_.Empty(); }
  // Takes this client's identity (transaction start, level) for its record. Only a client that
  // holds a lock here can be met by others, so the record is written now while locks are held,
  // else before the next lock is taken.
  void UpdateIdentity(const LockHolder& identity);
  // Writes this client's wait into its wait record, where clients that meet its locks here read
  // it; nothing while it holds no lock here (nobody can wait for it here then). False when the
  // edge cannot be written (a lock path too long for the record).
  bool PublishWait(const WaitEdge& edge);
  // Takes the wait record back (the wait ended, however).
  void ClearWait();
  // True when the last answer 2 came from a client of the lock file's older format holding it:
  // that client's session or transaction may end, where a file that cannot be used stays so.
  bool KeptOut() const { return keptOut_; }
  // In a process made by fork from the one that took these locks: lets go of this object's
  // description and mappings without touching the lock file, whose words, slot and records stay
  // the parent's (the destructor then frees nothing).
  void Abandon();

 private:
  int16_t Prepare();
  bool KeepOlderFormatOut();
  int16_t Claim(uint32_t position, uint32_t mine, LockHolder& holder);
  void Publish(uint32_t position);
  void PublishAll(std::unordered_set<uint32_t>& positions);
  void PublishAll(PositionSet& positions);
  uint32_t* Word(uint32_t position, bool grow);
  bool HeldByLiveOther(uint32_t word);
  bool ReadSlot(uint32_t slot, int32_t flags, LockHolder& holder);
  bool OtherHolder(uint32_t position, LockHolder& holder);
  void WriteIdentity();
  bool MapLine();
  bool WaiterBefore(uint32_t position, LockHolder& holder);
  void WakeWaiters();
  std::string path_;
  LockHolder identity_;
  LockFileKind kind_;
  bool keptOut_ = false;
  bool identityStale_ = false;  // identity_ differs from the record in the file
  int fd_ = -1;
  int slot_ = -1;
  uint32_t generation_ = 0;
  uint32_t word_ = 0;  // this client's table word: slot and generation
  // The positions whose table word is this client's, by kind (a position may be in both). A
  // transaction's writes may reach every record of a file, so their set is kept as bitmaps.
  std::unordered_set<uint32_t> explicit_;
  PositionSet implicit_;
  std::vector<uint32_t*> chunks_;  // mapped parts of the table, by chunk number
  uint8_t* line_ = nullptr;  // the slot records and the line's counters, mapped with the slot
  uint64_t ticket_ = 0;      // this client's place in the line, 0 when it does not stand there
  bool waitPublished_ = false;  // the wait record holds this client's wait
};

// Sleeps until the release word no longer holds `seen` or for `boundMilliseconds`, whichever is
// first (a null word: for the bound). It touches no object, only the word, so it may run with the
// record manager's lock released while another thread drops the locks that map it.
void AwaitRelease(const uint32_t* releases, uint32_t seen, int boundMilliseconds);

}  // namespace recman
