// Who holds which record lock through which handle, and the waits for locks others hold.
#include "recman/record_locks.h"

#include <time.h>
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

// 84 when another client holds a lock on the record (its writes and explicit locks alike), 2 when
// the file's locks cannot be read.
int16_t CheckNotLocked(Manager& m, Handle& h, uint32_t position) {
  LockHolder holder;
  const int16_t st = LocksOf(m, *h.session, *h.file).HeldByOther(position, holder);
  if (st == kStatusRecordInUse) h.lastConflict = holder;
  return st;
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

// A waiting client's wait as the clients that meet its locks read it (lock_table's wait records):
// written into every lock file where the client holds locks while it waits, taken back on every
// way out of the wait, found again through its session as PlaceInLine's.
class PublishedWait {
 public:
  PublishedWait(Manager& m, const ClientKey& client) : m_(m), client_(client) {}
  ~PublishedWait() {
    if (!published_) return;
    auto s = m_.sessions.find(client_);
    if (s == m_.sessions.end()) return;  // its lock files went with it
    for (auto& [path, locks] : s->second->locks) locks->ClearWait();
  }
  PublishedWait(const PublishedWait&) = delete;
  PublishedWait& operator=(const PublishedWait&) = delete;

  // The wait is now for `holder`, met on `position` in `lockPath`; written again only when that
  // changed.
  void WaitFor(Session& s, const LockHolder& holder, const std::string& lockPath, uint32_t position) {
    if (!published_) {
      timespec now{};
      ::clock_gettime(CLOCK_MONOTONIC, &now);
      edge_.sinceNs = int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
    } else if (edge_.lockPath == lockPath && edge_.position == position && edge_.holder.slot == holder.slot &&
               edge_.holder.generation == holder.generation) {
      return;
    }
    edge_.holder = holder;
    edge_.lockPath = lockPath;
    edge_.position = position;
    for (auto& [path, locks] : s.locks) locks->PublishWait(edge_);
    published_ = true;
  }
  const WaitEdge& Edge() const { return edge_; }

 private:
  Manager& m_;
  ClientKey client_;
  WaitEdge edge_;
  bool published_ = false;
};

// The order in which waits count as newer: their start, then the waiter, so that every client of
// a circle picks the same one.
bool Newer(int64_t sinceA, int32_t pidA, const uint8_t* clientA, int64_t sinceB, int32_t pidB,
           const uint8_t* clientB) {
  if (sinceA != sinceB) return sinceA > sinceB;
  if (pidA != pidB) return pidA > pidB;
  return std::memcmp(clientA, clientB, 16) > 0;
}

enum class Circle { kNone, kAnotherIsNewer, kThisIsNewest };

// Follows the waits from the holder this client waits for (`wait`), through the wait records of
// the lock files where each holder was met, back to this client or to a client that does not
// wait. A wait whose holder has let go of the record since is over, though its waiter may not
// have woken yet to take its record back: it closes no circle. A circle longer than any two users
// build is taken for none (its own clients find it).
Circle FindCircle(const Manager& m, const Session& s, const WaitEdge& wait) {
  constexpr int kLongestCircle = 64;
  int64_t newestSince = wait.sinceNs;
  int32_t newestPid = m.pid;
  const uint8_t* self = s.client.data();
  uint8_t newestClient[16];
  std::memcpy(newestClient, self, 16);
  LockHolder holder = wait.holder;
  std::string lockPath = wait.lockPath;
  for (int step = 0; step < kLongestCircle; ++step) {
    if (holder.pid == m.pid && std::memcmp(holder.client, self, 16) == 0)
      return newestPid == m.pid && std::memcmp(newestClient, self, 16) == 0 ? Circle::kThisIsNewest
                                                                            : Circle::kAnotherIsNewer;
    WaitEdge next;
    if (!ReadWait(lockPath, holder, next) || !HoldsNow(next.lockPath, next.position, next.holder))
      return Circle::kNone;
    if (Newer(next.sinceNs, holder.pid, holder.client, newestSince, newestPid, newestClient)) {
      newestSince = next.sinceNs;
      newestPid = holder.pid;
      std::memcpy(newestClient, holder.client, 16);
    }
    holder = next.holder;
    lockPath = next.lockPath;
  }
  return Circle::kNone;
}

}  // namespace

// Takes an explicit lock for a read with a lock bias. A waiting lock stands in the record's line
// (lock_table) and sleeps with the record manager's lock released, so the holder can go on, until
// a release or a short bound (a holder that died frees the record without a word); a holder that
// cannot go on while this client waits (one on the same thread, or one waiting, directly or
// through others, for this client) answers 78 at once, and the wait ends with 84 after the
// configured bound. A circle through other processes is found through the wait records of the
// lock files (lock_table): its newest waiter answers 78 within a pause or two. A lock without wait
// takes a free record even when others stand in its line: it never stands there itself, so a line
// that is never empty would keep it out for good.
int16_t TakeExplicitLock(Manager& m, Handle*& hp, const Call& c, uint32_t position, uint16_t bias) {
  const bool wait = bias == kSingleWaitLock || bias == kMultipleWaitLock;
  const bool single = bias == kSingleWaitLock || bias == kSingleNoWaitLock;
  if (single ? !hp->multipleLocks.empty() : hp->singleLock != 0) return 93;  // incompatible lock type
  const uint32_t handleId = hp->id;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m.settings.lockWaitMilliseconds);
  const std::string lockPath = hp->file->Path() + "-lock";
  PlaceInLine line(m, hp->session->client, lockPath);
  PublishedWait published(m, hp->session->client);
  int circleSeen = 0;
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
    // A circle through other processes: its newest waiter is refused, the others wait on for it
    // to let go. Found twice in a row, with a try between, so that the wait of a client that was
    // freed a moment ago and has not looked again yet closes no circle.
    if (!holder.standingOnly && holder.slot >= 0) {
      published.WaitFor(*h.session, holder, lockPath, position);
      const Circle circle = FindCircle(m, *h.session, published.Edge());
      circleSeen = circle == Circle::kThisIsNewest ? circleSeen + 1 : 0;
      if (circleSeen >= 2) {
        h.session->waitingFor = nullptr;
        return kStatusDeadlock;
      }
      if (circleSeen == 1) pause = 1;
    }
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
