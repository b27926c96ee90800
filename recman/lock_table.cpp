// The lock file's layout. Its data: kRecordSize bytes per slot at s * kRecordSize, the slot
// holder's identity, the slot's generation and the position and ticket it stands in line for; at
// kLineAt the line's ticket counter, its count of standing clients and its count of releases; from
// kWaitBase kWaitRecordSize bytes per slot, the wait of the slot's holder (see WaitRecord); from
// kTableBase a 4-byte word per position, the record lock's holder (kExplicit when the lock is
// explicit, generation << kSlotBits | slot, 0 when free). The table is mapped and allocated by
// chunks as positions are locked, so a file holds only the chunks its clients touched. Its
// open-file-description locks (they need no data there):
//   byte 0                                   a process's mark that it has the record file open
//   kPreviousSlots .. + kSlots               read-locked by every client of this format
//   kSlotBase + s                            slot s taken by a live client
// A key-value lock file has the same layout, a position a value, and no open marks; its clients
// read-lock every byte below kOlderValueFormatEnd but the slots (see KeepOlderFormatOut).
#include "recman/lock_table.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>

#include "recman/operations.h"

namespace recman {
namespace {

constexpr int kSlotBits = 10;
constexpr int kSlots = 1 << kSlotBits;
// The previous format took its slots here and kept each explicit lock as a kernel lock at its
// position, with a mark lock per holder above 2^33: it cannot read this format's table words, nor
// this format its kernel locks. Its client takes a slot with a write lock on one of these bytes,
// which every client of this format holds a read lock over: whichever of the two comes second to
// a file finds no slot and answers 2. A later format keeps this one out the same way, over
// kSlotBase's bytes.
constexpr off_t kPreviousSlots = off_t(1) << 32;
constexpr off_t kSlotBase = off_t(1) << 42;  // above every byte the previous format locked
// The older format of a key-value lock file locked one byte a value, below this, at a place
// hashed from the value.
constexpr off_t kOlderValueFormatEnd = off_t(1) << 62;
constexpr size_t kRecordSize = 128;
constexpr off_t kGenerationAt = 96;  // in the slot's record
constexpr off_t kWaitPositionAt = 100;  // in the slot's record: the position it stands in line for
constexpr off_t kWaitTicketAt = 104;    // and its ticket (0: it does not stand)
constexpr off_t kLineAt = off_t(kSlots) * off_t(kRecordSize);  // past the slot records
constexpr off_t kNextTicketAt = kLineAt;
constexpr off_t kStandingAt = kLineAt + 8;
constexpr off_t kReleasesAt = kLineAt + 12;  // the previous format counted explicit locks at +16
constexpr size_t kLineBytes = size_t(kLineAt) + 4096;
// A table word's top bit: the lock is explicit. Readers report it; the holder keeps its kinds.
constexpr uint32_t kExplicit = uint32_t(1) << 31;
constexpr uint32_t kGenerations = uint32_t(1) << (31 - kSlotBits);
// The wait records lie between the line and the table.
constexpr off_t kWaitBase = off_t(kLineBytes);
constexpr size_t kWaitRecordSize = 512;
constexpr off_t kTableBase = off_t(1) << 20;  // past the slot records, page aligned
constexpr int kChunkBits = 18;                  // positions per mapped chunk: 1 MiB of words
constexpr size_t kChunkBytes = size_t(4) << kChunkBits;
static_assert(kWaitBase + off_t(kSlots) * off_t(kWaitRecordSize) <= kTableBase);

// A wait record: a checksum of the rest (a reader may meet a record half written, which then
// counts as no wait until its next look), the waiter's slot generation (0: no wait), the wait's
// start, the holder waited for, the lock file it was met in and, after that file's name, the
// position of the record waited for (a record without it, of an earlier build, fails the
// checksum and counts as no wait).
struct WaitRecord {
  static constexpr size_t kChecksumAt = 0;
  static constexpr size_t kGenerationAt = 4;
  static constexpr size_t kSinceAt = 8;
  static constexpr size_t kHolderPidAt = 16;
  static constexpr size_t kHolderClientAt = 20;
  static constexpr size_t kHolderSlotAt = 36;
  static constexpr size_t kHolderGenerationAt = 40;
  static constexpr size_t kPathLengthAt = 44;
  static constexpr size_t kPathAt = 46;
  static constexpr size_t kMaxPath = kWaitRecordSize - kPathAt;
};

uint32_t WaitChecksum(const uint8_t* record, size_t length) {
  uint32_t h = 2166136261u;
  for (size_t i = WaitRecord::kGenerationAt; i < length; ++i) h = (h ^ record[i]) * 16777619u;
  return h;
}

off_t WaitAt(uint32_t slot) { return kWaitBase + off_t(slot) * off_t(kWaitRecordSize); }
bool Lock(int fd, short type, off_t start, off_t length, bool wait = false) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = length;
  return ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0;
}

// The start of the first lock in the range that conflicts with a write lock, or -1.
off_t FirstConflict(int fd, off_t start, off_t length) {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = length;
  if (::fcntl(fd, F_OFD_GETLK, &fl) != 0 || fl.l_type == F_UNLCK) return -1;
  return fl.l_start;
}

void Encode(const LockHolder& h, uint8_t* out) {
  std::memset(out, 0, kRecordSize);
  std::memcpy(out, h.client, 16);
  std::memcpy(out + 16, &h.pid, 4);
  std::memcpy(out + 20, &h.transactionStartMs, 8);
  std::memcpy(out + 28, &h.level, 4);
  std::memcpy(out + 32, h.displayName, 64);
}

uint32_t Generation(int fd, uint32_t slot) {
  uint32_t g = 0;
  if (::pread(fd, &g, 4, off_t(slot) * off_t(kRecordSize) + kGenerationAt) != 4) return 0;
  return g;
}

void Decode(const uint8_t* in, LockHolder& h) {
  std::memcpy(h.client, in, 16);
  std::memcpy(&h.pid, in + 16, 4);
  std::memcpy(&h.transactionStartMs, in + 20, 8);
  std::memcpy(&h.level, in + 28, 4);
  std::memcpy(h.displayName, in + 32, 64);
  h.displayName[63] = '\0';
}

// A table word as it is now; a word that does not exist yet is free.
uint32_t Load(uint32_t* w) { return w ? std::atomic_ref<uint32_t>(*w).load() : 0; }

uint32_t SlotOf(uint32_t word) { return word & (kSlots - 1); }

// The lock-information flags of a table word's lock.
int32_t KindOf(uint32_t word) { return kLockRecord | ((word & kExplicit) ? kLockExplicit : kLockImplicit); }

template <typename T>
std::atomic_ref<T> At(uint8_t* line, off_t at) {
  return std::atomic_ref<T>(*reinterpret_cast<T*>(line + at));
}

off_t SlotAt(uint32_t slot) { return off_t(slot) * off_t(kRecordSize); }

}  // namespace

ClientLocks::ClientLocks(std::string lockPath, const LockHolder& identity, LockFileKind kind)
    : path_(std::move(lockPath)), identity_(identity), kind_(kind) {}

// The words are freed before the slot goes: once it went they would name nobody all the same, but
// the waiters are woken to words that are free already.
ClientLocks::~ClientLocks() {
  const bool heldExplicit = !explicit_.empty();
  PublishAll(implicit_);
  PublishAll(explicit_);
  for (uint32_t* c : chunks_)
    if (c) ::munmap(c, kChunkBytes);
  Leave(true);
  if (fd_ >= 0) ::close(fd_);  // closing the description frees its slot
  if (line_) {
    if (heldExplicit) WakeWaiters();
    ::munmap(line_, kLineBytes);
  }
}

void ClientLocks::Abandon() {
  for (uint32_t* c : chunks_)
    if (c) ::munmap(c, kChunkBytes);
  chunks_.clear();
  if (line_) ::munmap(line_, kLineBytes);
  line_ = nullptr;
  // Closing the inherited description frees none of its kernel locks: the parent holds it open.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  explicit_.clear();
  implicit_.Clear();
  ticket_ = 0;
  waitPublished_ = false;
}

// Held as long as the slot: no client of the older format locks there meanwhile, and none holds
// a lock there now when the slot is taken. A record file's older clients took their slots at
// kPreviousSlots; a key-value file's locked a byte a value anywhere below 2^62, so every byte
// there but this format's slots is read-locked (an older client that hashes a value onto a slot
// byte either waits for that slot's holder or keeps the slot from this format's clients, who take
// another).
bool ClientLocks::KeepOlderFormatOut() {
  if (kind_ == LockFileKind::kRecords) return Lock(fd_, F_RDLCK, kPreviousSlots, kSlots);
  const off_t aboveSlots = kSlotBase + kSlots;
  return Lock(fd_, F_RDLCK, 0, kSlotBase) && Lock(fd_, F_RDLCK, aboveSlots, kOlderValueFormatEnd - aboveSlots);
}

int16_t ClientLocks::Prepare() {
  if (fd_ >= 0) return 0;
  keptOut_ = false;
  fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) return kStatusIoError;
  if (!KeepOlderFormatOut()) {
    keptOut_ = errno == EAGAIN || errno == EACCES;
    ::close(fd_);
    fd_ = -1;
    return kStatusIoError;
  }
  for (int s = 0; s < kSlots; ++s) {
    if (Lock(fd_, F_WRLCK, kSlotBase + s, 1)) {
      slot_ = s;
      break;
    }
  }
  if (slot_ < 0) {
    ::close(fd_);
    fd_ = -1;
    return kStatusIoError;
  }
  // A new generation, so that table words a dead holder of the slot left name nobody.
  generation_ = Generation(fd_, static_cast<uint32_t>(slot_)) + 1;
  if (generation_ >= kGenerations) generation_ = 1;
  word_ = generation_ << kSlotBits | static_cast<uint32_t>(slot_);
  // A dead holder of the slot may have stood in a line: this client does not.
  const uint8_t notStanding[kRecordSize - kWaitPositionAt] = {};
  (void)!::pwrite(fd_, notStanding, sizeof notStanding, SlotAt(slot_) + kWaitPositionAt);
  WriteIdentity();
  MapLine();  // unmapped, the client keeps no line and sleeps its bound between tries
  return 0;
}

void ClientLocks::UpdateIdentity(const LockHolder& identity) {
  identity_ = identity;
  identityStale_ = true;
  if (fd_ >= 0 && !Empty()) WriteIdentity();
}

// The slot's generation is written with it: a stale record would name an older one. Its place in
// a line is not: the client may stand there now.
void ClientLocks::WriteIdentity() {
  uint8_t record[kRecordSize];
  Encode(identity_, record);
  std::memcpy(record + kGenerationAt, &generation_, 4);
  (void)!::pwrite(fd_, record, kWaitPositionAt, SlotAt(slot_));
  identityStale_ = false;
}

int16_t ClientLocks::TryLock(uint32_t position, int32_t kind, LockHolder& holder, bool line) {
  if (int16_t st = Prepare()) return st;
  // Before the lock, so that whoever meets it reads who holds it now.
  if (identityStale_) WriteIdentity();
  // A record this client holds already, by a lock or by its transaction's write, is its own: a
  // waiter in the record's line waits for this client, so this client never waits behind it.
  const bool own = Holds(position);
  if ((kind & kLockExplicit) && !own && MapLine() && line && WaiterBefore(position, holder))
    return kStatusRecordInUse;
  const bool isExplicit = (kind & kLockExplicit) || explicit_.count(position) != 0;
  if (int16_t st = Claim(position, word_ | (isExplicit ? kExplicit : 0), holder)) return st;
  if (kind & kLockImplicit) implicit_.Insert(position);
  if (kind & kLockExplicit) explicit_.insert(position);
  return 0;
}

// One exchange decides between two clients racing for a record, whatever kinds they ask for. A
// word that names this client's slot in another generation is its slot's dead predecessor's.
int16_t ClientLocks::Claim(uint32_t position, uint32_t mine, LockHolder& holder) {
  uint32_t* w = Word(position, true);
  if (w == nullptr) return kStatusIoError;
  std::atomic_ref<uint32_t> word(*w);
  uint32_t v = word.load();
  do {
    if (v != 0 && (v & ~kExplicit) != word_ && HeldByLiveOther(v)) {
      ReadSlot(SlotOf(v), KindOf(v), holder);
      return kStatusRecordInUse;
    }
  } while (!word.compare_exchange_weak(v, mine));
  return 0;
}

// Writes the word of `position` as this client holds it now: its kinds, or free.
void ClientLocks::Publish(uint32_t position) {
  uint32_t* w = Word(position, false);
  if (w == nullptr) return;
  std::atomic_ref<uint32_t> word(*w);
  uint32_t v = word.load();
  if ((v & ~kExplicit) != word_) return;
  const uint32_t now = explicit_.count(position) ? (word_ | kExplicit) : implicit_.Contains(position) ? word_ : 0;
  word.compare_exchange_strong(v, now);
}

// Drops every lock of `positions` (a set of this client's kinds) and empties it.
void ClientLocks::PublishAll(std::unordered_set<uint32_t>& positions) {
  std::unordered_set<uint32_t> dropped;
  dropped.swap(positions);
  for (uint32_t position : dropped) Publish(position);
}

void ClientLocks::PublishAll(PositionSet& positions) {
  PositionSet dropped;
  dropped.Swap(positions);
  dropped.ForEach([&](uint32_t position) { Publish(position); });
}

void ClientLocks::ReleaseAllImplicit() { PublishAll(implicit_); }

// The table word of `position`, its chunk mapped at the first use; null when the chunk does not
// exist yet and `grow` is false (no client has locked there), or when it cannot be made.
uint32_t* ClientLocks::Word(uint32_t position, bool grow) {
  const size_t chunk = position >> kChunkBits;
  if (chunk >= chunks_.size()) chunks_.resize(chunk + 1, nullptr);
  if (chunks_[chunk] == nullptr) {
    const off_t at = kTableBase + off_t(chunk) * off_t(kChunkBytes);
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return nullptr;
    if (st.st_size < at + off_t(kChunkBytes)) {
      // fallocate grows the file without touching what other clients wrote meanwhile.
      if (!grow || ::fallocate(fd_, 0, at, off_t(kChunkBytes)) != 0) return nullptr;
    }
    void* p = ::mmap(nullptr, kChunkBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, at);
    if (p == MAP_FAILED) return nullptr;
    chunks_[chunk] = static_cast<uint32_t*>(p);
  }
  return chunks_[chunk] + (position & ((uint32_t(1) << kChunkBits) - 1));
}

// True when the word names another client that still holds its slot in the same generation.
bool ClientLocks::HeldByLiveOther(uint32_t word) {
  const uint32_t slot = SlotOf(word);
  if (slot == static_cast<uint32_t>(slot_)) return false;  // this client, or its slot's dead predecessor
  if (FirstConflict(fd_, kSlotBase + slot, 1) < 0) return false;
  return Generation(fd_, slot) == (word & ~kExplicit) >> kSlotBits;
}

int32_t ClientLocks::Kind(uint32_t position) const {
  return (explicit_.count(position) ? kLockExplicit : 0) | (implicit_.Contains(position) ? kLockImplicit : 0);
}

void ClientLocks::Release(uint32_t position, int32_t kind) {
  const bool implicitGone = (kind & kLockImplicit) && implicit_.Erase(position);
  const bool explicitGone = (kind & kLockExplicit) && explicit_.erase(position);
  if (!implicitGone && !explicitGone) return;
  Publish(position);
  if (explicitGone && line_ && At<uint32_t>(line_, kStandingAt).load() != 0) WakeWaiters();
}

// The slot records are mapped with the line's counters, so that a client finds who stands for a
// position by reading memory: the line is looked at on every lock taken while anyone stands.
bool ClientLocks::MapLine() {
  if (line_) return true;
  if (fd_ < 0) return false;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return false;
  if (st.st_size < off_t(kLineBytes) && ::fallocate(fd_, 0, 0, off_t(kLineBytes)) != 0) return false;
  void* p = ::mmap(nullptr, kLineBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
  if (p == MAP_FAILED) return false;
  line_ = static_cast<uint8_t*>(p);
  return true;
}

bool ClientLocks::Stand(uint32_t position) {
  if (!MapLine()) return false;
  uint8_t* mine = line_ + SlotAt(slot_);
  if (ticket_ != 0) {
    if (At<uint32_t>(mine, kWaitPositionAt).load() == position) return true;
    Leave(true);
  }
  // The ticket goes in before the position, and a reader reads the position first: whoever
  // finds this client standing reads its ticket.
  ticket_ = At<uint64_t>(line_, kNextTicketAt).fetch_add(1) + 1;
  At<uint64_t>(mine, kWaitTicketAt).store(ticket_);
  At<uint32_t>(mine, kWaitPositionAt).store(position);
  At<uint32_t>(line_, kStandingAt).fetch_add(1);
  return true;
}

void ClientLocks::Leave(bool wake) {
  if (ticket_ == 0 || !line_) return;
  uint8_t* mine = line_ + SlotAt(slot_);
  At<uint32_t>(mine, kWaitPositionAt).store(0);
  At<uint64_t>(mine, kWaitTicketAt).store(0);
  At<uint32_t>(line_, kStandingAt).fetch_sub(1);
  ticket_ = 0;
  if (wake) WakeWaiters();
}

// True when a live client other than this one stands in line for `position` ahead of this one;
// fills holder with the record's holder, else with that client. A standing client that died holds
// no slot any more; its count stays in kStandingAt, which only makes later locks look.
bool ClientLocks::WaiterBefore(uint32_t position, LockHolder& holder) {
  if (At<uint32_t>(line_, kStandingAt).load() == 0) return false;
  for (uint32_t s = 0; s < uint32_t(kSlots); ++s) {
    if (s == static_cast<uint32_t>(slot_)) continue;
    uint8_t* record = line_ + SlotAt(s);
    if (At<uint32_t>(record, kWaitPositionAt).load() != position) continue;
    const uint64_t ticket = At<uint64_t>(record, kWaitTicketAt).load();
    if (ticket == 0 || (ticket_ != 0 && ticket >= ticket_)) continue;
    if (FirstConflict(fd_, kSlotBase + s, 1) < 0) continue;
    if (!OtherHolder(position, holder)) {
      ReadSlot(s, kLockRecord | kLockExplicit, holder);
      holder.standingOnly = true;
    }
    return true;
  }
  return false;
}

void ClientLocks::WakeWaiters() {
  uint32_t* releases = reinterpret_cast<uint32_t*>(line_ + kReleasesAt);
  std::atomic_ref<uint32_t>(*releases).fetch_add(1);
  ::syscall(SYS_futex, releases, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

const uint32_t* ClientLocks::ReleaseWord() const {
  return line_ ? reinterpret_cast<const uint32_t*>(line_ + kReleasesAt) : nullptr;
}

void AwaitRelease(const uint32_t* releases, uint32_t seen, int boundMilliseconds) {
  timespec bound{boundMilliseconds / 1000, long(boundMilliseconds % 1000) * 1000000L};
  if (releases == nullptr) {
    ::nanosleep(&bound, nullptr);
    return;
  }
  // The kernel compares the word with `seen` before it sleeps: a release since then returns at
  // once. A word unmapped meanwhile (the client's locks were dropped) answers EFAULT at once.
  ::syscall(SYS_futex, releases, FUTEX_WAIT, seen, &bound, nullptr, 0);
}

int16_t ClientLocks::HeldByOther(uint32_t position, LockHolder& holder) {
  if (int16_t st = Prepare()) return st;
  if (Holds(position) || !OtherHolder(position, holder)) return 0;
  return kStatusRecordInUse;
}

// True when a live client other than this one holds `position`; fills holder when it can be read.
bool ClientLocks::OtherHolder(uint32_t position, LockHolder& holder) {
  holder = LockHolder{};
  const uint32_t v = Load(Word(position, false));
  if (v == 0 || (v & ~kExplicit) == word_ || !HeldByLiveOther(v)) return false;
  ReadSlot(SlotOf(v), KindOf(v), holder);
  return true;
}

bool ClientLocks::ReadSlot(uint32_t slot, int32_t flags, LockHolder& holder) {
  holder = LockHolder{};
  uint8_t record[kRecordSize];
  if (::pread(fd_, record, kRecordSize, off_t(slot) * off_t(kRecordSize)) != static_cast<ssize_t>(kRecordSize)) return false;
  Decode(record, holder);
  holder.slot = static_cast<int32_t>(slot);
  std::memcpy(&holder.generation, record + kGenerationAt, 4);
  holder.flags = flags;
  if (holder.pid == ::getpid()) holder.flags |= kLockSameProcess;
  return true;
}

bool ClientLocks::PublishWait(const WaitEdge& edge) {
  if (fd_ < 0 || Empty()) return true;
  const std::string& path = edge.lockPath;
  if (path.size() + 4 > WaitRecord::kMaxPath) return false;
  uint8_t record[kWaitRecordSize] = {};
  const uint16_t length = static_cast<uint16_t>(path.size());
  std::memcpy(record + WaitRecord::kGenerationAt, &generation_, 4);
  std::memcpy(record + WaitRecord::kSinceAt, &edge.sinceNs, 8);
  std::memcpy(record + WaitRecord::kHolderPidAt, &edge.holder.pid, 4);
  std::memcpy(record + WaitRecord::kHolderClientAt, edge.holder.client, 16);
  std::memcpy(record + WaitRecord::kHolderSlotAt, &edge.holder.slot, 4);
  std::memcpy(record + WaitRecord::kHolderGenerationAt, &edge.holder.generation, 4);
  std::memcpy(record + WaitRecord::kPathLengthAt, &length, 2);
  std::memcpy(record + WaitRecord::kPathAt, path.data(), path.size());
  std::memcpy(record + WaitRecord::kPathAt + path.size(), &edge.position, 4);
  const size_t used = WaitRecord::kPathAt + path.size() + 4;
  const uint32_t sum = WaitChecksum(record, used);
  std::memcpy(record + WaitRecord::kChecksumAt, &sum, 4);
  if (::pwrite(fd_, record, used, WaitAt(static_cast<uint32_t>(slot_))) != static_cast<ssize_t>(used)) return false;
  waitPublished_ = true;
  return true;
}

void ClientLocks::ClearWait() {
  if (!waitPublished_ || fd_ < 0) return;
  const uint8_t none[8] = {};
  (void)!::pwrite(fd_, none, sizeof none, WaitAt(static_cast<uint32_t>(slot_)));
  waitPublished_ = false;
}

bool ReadWait(const std::string& lockPath, const LockHolder& holder, WaitEdge& edge) {
  if (holder.slot < 0 || holder.slot >= kSlots || holder.generation == 0) return false;
  const int fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const uint32_t slot = static_cast<uint32_t>(holder.slot);
  uint8_t record[kWaitRecordSize] = {};
  // The slot still held, by the client met there (its generation): a record of a client that went
  // is no wait. The file ends where the last record written ends.
  ssize_t got = -1;
  if (FirstConflict(fd, kSlotBase + slot, 1) >= 0 && Generation(fd, slot) == holder.generation)
    got = ::pread(fd, record, kWaitRecordSize, WaitAt(slot));
  ::close(fd);
  if (got < static_cast<ssize_t>(WaitRecord::kPathAt)) return false;
  uint32_t generation = 0, sum = 0;
  uint16_t length = 0;
  std::memcpy(&generation, record + WaitRecord::kGenerationAt, 4);
  std::memcpy(&sum, record + WaitRecord::kChecksumAt, 4);
  std::memcpy(&length, record + WaitRecord::kPathLengthAt, 2);
  const size_t used = WaitRecord::kPathAt + length + 4;
  if (generation != holder.generation || length == 0 || used > size_t(got)) return false;
  if (WaitChecksum(record, used) != sum) return false;
  edge = WaitEdge{};
  std::memcpy(&edge.sinceNs, record + WaitRecord::kSinceAt, 8);
  std::memcpy(&edge.holder.pid, record + WaitRecord::kHolderPidAt, 4);
  std::memcpy(edge.holder.client, record + WaitRecord::kHolderClientAt, 16);
  std::memcpy(&edge.holder.slot, record + WaitRecord::kHolderSlotAt, 4);
  std::memcpy(&edge.holder.generation, record + WaitRecord::kHolderGenerationAt, 4);
  edge.lockPath.assign(reinterpret_cast<const char*>(record + WaitRecord::kPathAt), length);
  std::memcpy(&edge.position, record + WaitRecord::kPathAt + length, 4);
  return true;
}

bool HoldsNow(const std::string& lockPath, uint32_t position, const LockHolder& holder) {
  if (holder.slot < 0 || holder.slot >= kSlots || holder.generation == 0 || position == 0) return false;
  const int fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const uint32_t slot = static_cast<uint32_t>(holder.slot);
  bool holds = false;
  // The slot still the holder's (its generation), and the position's table word naming it (an
  // explicit lock or an implicit one).
  if (FirstConflict(fd, kSlotBase + slot, 1) >= 0 && Generation(fd, slot) == holder.generation) {
    uint32_t word = 0;
    if (::pread(fd, &word, 4, kTableBase + off_t(position) * 4) == 4)
      holds = (word & ~kExplicit) == (holder.generation << kSlotBits | slot);
  }
  ::close(fd);
  return holds;
}

}  // namespace recman
