// Gate file layout (4096 bytes): the commit sequence number (64 bits, at offset 0, changed only
// through atomic operations on the mapping), the length of the log folder's path (32 bits) and
// the path. The lock guards byte 0. Nothing here is synced: after a machine crash no process is
// left that could read a half-applied commit, and every process replays the logs of a folder when
// it opens a file there.
#include "recman/commit_gate.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace recman {
namespace {

constexpr size_t kGateSize = 4096;
constexpr size_t kPathAt = 12;
constexpr char kGateName[] = "/.recman-commit";

static_assert(std::atomic_ref<uint64_t>::is_always_lock_free,
              "the number is shared with other processes through the mapping");

}  // namespace

std::unique_ptr<CommitGate> CommitGate::Open(const std::string& folder) {
  const std::string path = folder + kGateName;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat st {};
  // Growing it is harmless when another process does so at the same moment: the size is the same
  // and the bytes stay.
  if (::fstat(fd, &st) != 0 || (st.st_size < static_cast<off_t>(kGateSize) && ::ftruncate(fd, kGateSize) != 0)) {
    ::close(fd);
    return nullptr;
  }
  void* map = ::mmap(nullptr, kGateSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (map == MAP_FAILED) {
    ::close(fd);
    return nullptr;
  }
  std::unique_ptr<CommitGate> g(new CommitGate());
  g->folder_ = folder;
  g->fd_ = fd;
  g->map_ = static_cast<unsigned char*>(map);
  // An odd number is not passed yet: the first read finds it changed and waits it out.
  g->seen_ = g->Number() & ~uint64_t(1);
  return g;
}

CommitGate::~CommitGate() {
  if (map_) ::munmap(map_, kGateSize);
  if (fd_ >= 0) ::close(fd_);
}

uint64_t CommitGate::Number() const {
  return std::atomic_ref<uint64_t>(*reinterpret_cast<uint64_t*>(map_)).load(std::memory_order_acquire);
}

void CommitGate::Advance() {
  std::atomic_ref<uint64_t>(*reinterpret_cast<uint64_t*>(map_)).fetch_add(1, std::memory_order_acq_rel);
}

bool CommitGate::Lock(short type) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 1;
  while (::fcntl(fd_, F_OFD_SETLKW, &fl) != 0)
    if (errno != EINTR) return false;
  return true;
}

bool CommitGate::LockShared() { return Lock(F_RDLCK); }
bool CommitGate::LockExclusive() { return Lock(F_WRLCK); }
void CommitGate::Unlock() { Lock(F_UNLCK); }

void CommitGate::SetLogFolder(const std::string& folder) {
  const uint32_t n = folder.size() <= kGateSize - kPathAt ? static_cast<uint32_t>(folder.size()) : 0;
  std::memcpy(map_ + kPathAt, folder.data(), n);
  std::memcpy(map_ + 8, &n, 4);
}

std::string CommitGate::LogFolder() const {
  uint32_t n = 0;
  std::memcpy(&n, map_ + 8, 4);
  if (n > kGateSize - kPathAt) return std::string();  // damaged: the folder's own logs are replayed
  return std::string(reinterpret_cast<const char*>(map_ + kPathAt), n);
}

}  // namespace recman
