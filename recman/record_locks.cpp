// Who holds which record lock through which handle, and the waits for locks others hold.
#include "recman/record_locks.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

#include "recman/call_scope.h"
#include "recman/operations.h"
#include "recman/session_registry.h"

namespace recman {

// What other clients read about this client when they meet its locks.
LockHolder Identity(const Manager& m, const Session& s) {
  LockHolder h;
  std::memcpy(h.client, s.client.data(), 16);
  h.pid = m.pid;
  h.transactionStartMs = s.transaction ? s.transaction->startMs : 0;
  h.level = s.transaction ? 1 : 0;
  std::strncpy(h.displayName, m.settings.displayName.c_str(), sizeof h.displayName - 1);
  return h;
}

ClientLocks& LocksOf(Manager& m, Session& s, const RecordFile& f) {
  const std::string path = f.Path() + "-lock";
  auto& l = s.locks[path];
  if (!l) l = std::make_unique<ClientLocks>(path, Identity(m, s));
  return *l;
}

// Drops the explicit lock on `position` unless another handle of the session on the same file
// still holds it.
void ReleaseExplicit(Manager& m, Session& s, Handle& h, uint32_t position) {
  for (auto& [id, other] : s.handles) {
    if (other.get() == &h || other->file != h.file) continue;
    if (other->singleLock == position || other->multipleLocks.count(position)) return;
  }
  LocksOf(m, s, *h.file).Release(position, kLockExplicit);
}

void ReleaseHandleLocks(Manager& m, Handle& h) {
  if (h.singleLock) ReleaseExplicit(m, *h.session, h, h.singleLock);
  for (uint32_t p : h.multipleLocks) ReleaseExplicit(m, *h.session, h, p);
  h.singleLock = 0;
  h.multipleLocks.clear();
}

// Takes the implicit lock of a record the transaction writes; 84 when another client holds it.
int16_t LockForWrite(Manager& m, Handle& h, uint32_t position) {
  LockHolder holder;
  int16_t st = LocksOf(m, *h.session, *h.file).TryLock(position, kLockImplicit, holder);
  if (st == kStatusRecordInUse) h.lastConflict = holder;
  return st;
}

// 84 when another client holds a lock on the record (its writes and explicit locks alike).
int16_t CheckNotLocked(Manager& m, Handle& h, uint32_t position) {
  LockHolder holder;
  if (LocksOf(m, *h.session, *h.file).HeldByOther(position, holder)) {
    h.lastConflict = holder;
    return kStatusRecordInUse;
  }
  return 0;
}

namespace {

// A waiting client's place in the line for a record: it leaves the line on every way out of the
// wait, found again through its session (a wait releases the manager's lock, and another thread
// of the client may close the handle or end the session meanwhile).
class PlaceInLine {
 public:
  PlaceInLine(Manager& m, const ClientKey& client, std::string lockPath)
      : m_(m), client_(client), path_(std::move(lockPath)) {}
  ~PlaceInLine() {
    if (!standing_) return;
    auto s = m_.sessions.find(client_);
    if (s == m_.sessions.end()) return;  // its locks went with it, and took it out of the line
    auto l = s->second->locks.find(path_);
    if (l != s->second->locks.end()) l->second->Leave(!taken_);
  }
  PlaceInLine(const PlaceInLine&) = delete;
  PlaceInLine& operator=(const PlaceInLine&) = delete;

  void Stand(ClientLocks& locks, uint32_t position) {
    if (!standing_) standing_ = locks.Stand(position);
  }
  void Taken() { taken_ = true; }

 private:
  Manager& m_;
  ClientKey client_;
  std::string path_;
  bool standing_ = false;
  bool taken_ = false;
};

}  // namespace

// Takes an explicit lock for a read with a lock bias. A waiting lock stands in the record's line
// (lock_table) and sleeps with the record manager's lock released, so the holder can go on, until
// a release or a short bound (a holder that died frees the record without a word); a holder that
// cannot go on while this client waits (one on the same thread, or one waiting, directly or
// through others, for this client) answers 78 at once, and the wait ends with 84 after the
// configured bound. A lock without wait takes a free record even when others stand in its line:
// it never stands there itself, so a line that is never empty would keep it out for good.
int16_t TakeExplicitLock(Manager& m, Handle*& hp, const Call& c, uint32_t position, uint16_t bias) {
  const bool wait = bias == kSingleWaitLock || bias == kMultipleWaitLock;
  const bool single = bias == kSingleWaitLock || bias == kSingleNoWaitLock;
  if (single ? !hp->multipleLocks.empty() : hp->singleLock != 0) return 93;  // incompatible lock type
  const uint32_t handleId = hp->id;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m.settings.lockWaitMilliseconds);
  PlaceInLine line(m, hp->session->client, hp->file->Path() + "-lock");
  int pause = 1;
  for (;;) {
    Handle& h = *hp;
    LockHolder holder;
    ClientLocks& locks = LocksOf(m, *h.session, *h.file);
    const uint32_t* releases = locks.ReleaseWord();
    const uint32_t seen = releases ? std::atomic_ref<const uint32_t>(*releases).load() : 0;
    int16_t st = locks.TryLock(position, kLockExplicit, holder, wait);
    if (st == 0) {
      line.Taken();
      if (single) {
        if (h.singleLock && h.singleLock != position) ReleaseExplicit(m, *h.session, h, h.singleLock);
        h.singleLock = position;
      } else {
        h.multipleLocks.insert(position);
      }
      h.session->waitingFor = nullptr;
      return 0;
    }
    if (st != kStatusRecordInUse) return st;
    h.lastConflict = holder;
    if (!wait || std::chrono::steady_clock::now() >= deadline) {
      h.session->waitingFor = nullptr;
      return kStatusRecordInUse;
    }
    // A holder in this process: find its session.
    const Session* other = nullptr;
    if (holder.pid == m.pid && !holder.standingOnly) {
      ClientKey k;
      std::memcpy(k.data(), holder.client, 16);
      auto it = m.sessions.find(k);
      if (it != m.sessions.end()) other = it->second.get();
    }
    if (other) {
      bool circle = other->thread == std::this_thread::get_id();
      for (const Session* s = other; s && !circle; s = s->waitingFor) circle = s == h.session;
      if (circle) {
        h.session->waitingFor = nullptr;
        return kStatusDeadlock;
      }
    }
    h.session->waitingFor = other;
    line.Stand(locks, position);
    // The word was read before the try: a release since then ends the sleep at once.
    if (releases == nullptr) releases = locks.ReleaseWord();
    PauseCall([releases, seen, pause] { AwaitRelease(releases, seen, pause); });
    pause = std::min(pause * 2, 50);
    hp = HandleOf(m, c);
    if (hp == nullptr || hp->id != handleId) return kStatusFileNotOpen;
  }
}

// Unlock: key number -1 frees the multiple lock on the position in the data buffer, -2 every
// multiple lock of the handle, any other the single lock. A lock that is not held answers 0.
int16_t DoUnlock(Manager& m, Handle& h, const Call& c) {
  if (c.keyNumber == -1) {
    if (c.DataCapacity() < 4) return kStatusDataLengthError;
    const uint32_t position = GetU32(c.data);
    if (h.multipleLocks.erase(position)) ReleaseExplicit(m, *h.session, h, position);
    else if (h.singleLock == position) {
      ReleaseExplicit(m, *h.session, h, position);
      h.singleLock = 0;
    }
    return 0;
  }
  if (c.keyNumber == -2) {
    for (uint32_t p : std::set<uint32_t>(h.multipleLocks)) {
      h.multipleLocks.erase(p);
      ReleaseExplicit(m, *h.session, h, p);
    }
    return 0;
  }
  if (h.singleLock) {
    ReleaseExplicit(m, *h.session, h, h.singleLock);
    h.singleLock = 0;
  }
  return 0;
}

}  // namespace recman
