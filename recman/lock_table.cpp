// Open-file-description locks on the lock file. Byte layout of the lock file's lock space (locks
// need no data there; the file itself stays small):
//   position p (1 .. 2^31-1)                         the record lock
//   kSlotBase + s                                    slot s taken by a live client
//   kMarkBase + p * kSlots + s                        client in slot s holds position p
//   kImplicitMarkBase + p * kSlots + s                the same for a lock of a transaction's write
// and its data: kRecordSize bytes per slot at s * kRecordSize, the slot holder's identity.
#include "recman/lock_table.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "recman/operations.h"

namespace recman {
namespace {

constexpr int kSlots = 1024;
constexpr off_t kSlotBase = off_t(1) << 32;
constexpr off_t kMarkBase = off_t(1) << 33;
constexpr off_t kImplicitMarkBase = off_t(1) << 42;
constexpr size_t kRecordSize = 128;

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

void Decode(const uint8_t* in, LockHolder& h) {
  std::memcpy(h.client, in, 16);
  std::memcpy(&h.pid, in + 16, 4);
  std::memcpy(&h.transactionStartMs, in + 20, 8);
  std::memcpy(&h.level, in + 28, 4);
  std::memcpy(h.displayName, in + 32, 64);
  h.displayName[63] = '\0';
}

}  // namespace

ClientLocks::ClientLocks(std::string lockPath, const LockHolder& identity)
    : path_(std::move(lockPath)), identity_(identity) {}

ClientLocks::~ClientLocks() {
  if (fd_ >= 0) ::close(fd_);  // closing the description frees every lock it holds
}

int16_t ClientLocks::Prepare() {
  if (fd_ >= 0) return 0;
  fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) return kStatusIoError;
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
  UpdateIdentity(identity_);
  return 0;
}

void ClientLocks::UpdateIdentity(const LockHolder& identity) {
  identity_ = identity;
  if (fd_ < 0) return;
  uint8_t record[kRecordSize];
  Encode(identity_, record);
  (void)!::pwrite(fd_, record, kRecordSize, off_t(slot_) * kRecordSize);
}

int16_t ClientLocks::TryLock(uint32_t position, int32_t kind, LockHolder& holder) {
  if (int16_t st = Prepare()) return st;
  auto it = held_.find(position);
  if (it == held_.end()) {
    if (!Lock(fd_, F_WRLCK, position, 1)) {
      if (errno != EAGAIN && errno != EACCES) return kStatusIoError;
      ReadHolder(position, holder);
      return kStatusRecordInUse;
    }
    it = held_.emplace(position, 0).first;
  }
  const int32_t added = kind & ~it->second;
  if (added & kLockExplicit) Lock(fd_, F_RDLCK, kMarkBase + off_t(position) * kSlots + slot_, 1);
  if (added & kLockImplicit) Lock(fd_, F_RDLCK, kImplicitMarkBase + off_t(position) * kSlots + slot_, 1);
  it->second |= kind;
  return 0;
}

int32_t ClientLocks::Kind(uint32_t position) const {
  auto it = held_.find(position);
  return it == held_.end() ? 0 : it->second;
}

void ClientLocks::Release(uint32_t position, int32_t kind) {
  auto it = held_.find(position);
  if (it == held_.end()) return;
  const int32_t dropped = kind & it->second;
  if (dropped & kLockExplicit) Lock(fd_, F_UNLCK, kMarkBase + off_t(position) * kSlots + slot_, 1);
  if (dropped & kLockImplicit) Lock(fd_, F_UNLCK, kImplicitMarkBase + off_t(position) * kSlots + slot_, 1);
  it->second &= ~kind;
  if (it->second == 0) {
    Lock(fd_, F_UNLCK, position, 1);
    held_.erase(it);
  }
}


bool ClientLocks::HeldByOther(uint32_t position, LockHolder& holder) {
  if (Prepare() != 0) return false;
  if (held_.count(position)) return false;
  if (FirstConflict(fd_, position, 1) < 0) return false;
  ReadHolder(position, holder);
  return true;
}

bool ClientLocks::ReadHolder(uint32_t position, LockHolder& holder) {
  holder = LockHolder{};
  int32_t flags = kLockRecord | kLockExplicit;
  off_t base = kMarkBase + off_t(position) * kSlots;
  off_t mark = FirstConflict(fd_, base, kSlots);
  if (mark < 0) {
    flags = kLockRecord | kLockImplicit;
    base = kImplicitMarkBase + off_t(position) * kSlots;
    mark = FirstConflict(fd_, base, kSlots);
  }
  if (mark < 0) return false;
  const off_t slot = mark - base;
  uint8_t record[kRecordSize];
  if (::pread(fd_, record, kRecordSize, slot * off_t(kRecordSize)) != static_cast<ssize_t>(kRecordSize)) return false;
  Decode(record, holder);
  holder.flags = flags;
  if (holder.pid == ::getpid()) holder.flags |= kLockSameProcess;
  return true;
}

}  // namespace recman
