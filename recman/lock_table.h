// Record locks that hold across processes. Each record file has a lock file beside it
// ("STEM.DAT-lock"); a client locks a record by an open-file-description write lock on the byte
// at the record's position, so the kernel arbitrates between clients of every process and frees
// the locks of a process that dies. Who holds a lock the kernel cannot tell: each locking client
// claims a slot (a locked byte), writes its identity into the slot's record of the lock file, and
// marks every lock with a read lock on a byte that names the slot, where others can find it.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace recman {

// The holder of a lock as other clients read it (Stat Extended sub-function 6).
struct LockHolder {
  uint8_t client[16] = {};
  int32_t pid = 0;
  int32_t flags = 0;           // lock kind bits of the lock-information record
  int64_t transactionStartMs = 0;  // 0: not in a transaction
  int32_t level = 0;
  char displayName[64] = {};
};

// Lock-information flag bits.
constexpr int32_t kLockImplicit = 0x0001;
constexpr int32_t kLockExplicit = 0x0002;
constexpr int32_t kLockRecord = 0x0040;
constexpr int32_t kLockSameProcess = 0x0800;

// One client's locks on one record file: its own open file description of the lock file.
// Not thread-safe; the record manager's lock serialises calls.
class ClientLocks {
 public:
  ClientLocks(std::string lockPath, const LockHolder& identity);
  ~ClientLocks();
  ClientLocks(const ClientLocks&) = delete;
  ClientLocks& operator=(const ClientLocks&) = delete;

  // Takes the lock on `position` without waiting. Answers 0 (also when this client holds it
  // already), 84 when another client holds it (holder filled when it can be read), or 2.
  int16_t TryLock(uint32_t position, int32_t kind, LockHolder& holder);
  // Drops the kinds `kind` of the lock on `position`; the lock goes when no kind is left.
  void Release(uint32_t position, int32_t kind);
  // The kinds this client holds on `position` (0: none).
  int32_t Kind(uint32_t position) const;
  const std::map<uint32_t, int32_t>& Held() const { return held_; }
  // True when another client holds `position`; fills holder when it can be read.
  bool HeldByOther(uint32_t position, LockHolder& holder);
  bool Holds(uint32_t position) const { return held_.count(position) != 0; }
  bool Empty() const { return held_.empty(); }
  // Rewrites this client's identity record (transaction start, level).
  void UpdateIdentity(const LockHolder& identity);

 private:
  int16_t Prepare();
  bool ReadHolder(uint32_t position, LockHolder& holder);
  std::string path_;
  LockHolder identity_;
  int fd_ = -1;
  int slot_ = -1;
  std::map<uint32_t, int32_t> held_;  // position -> kind bits
};

}  // namespace recman
