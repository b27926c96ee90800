// Log file layout: "ZVTXLOG2", the whole log's length (32 bits), the transaction id (length and
// bytes), file count, per file (path, writes: erase flag, position, record), a 64-bit FNV-1a
// checksum of everything before it, "ZVTXEND1"; bytes after the end are left-overs of an earlier,
// longer log. A log's writer holds an open-file-description lock on it, which the kernel drops
// when the writer dies. Each process keeps one log file per folder and writes every commit into
// it in place (published the first time under a ".tmp" name, synced and renamed): a commit then
// pays one data sync and no directory change. Between commits the file's magic is cleared, so a
// replayer finds nothing to do in it.
#include "recman/transaction_log.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "recman/operations.h"
#include "recman/sync_setting.h"

namespace recman {
namespace {

constexpr char kMagic[] = "ZVTXLOG2";
constexpr char kEnd[] = "ZVTXEND1";
constexpr char kSuffix[] = ".txlog";

uint64_t Fnv(const std::string& s, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) {
    h ^= static_cast<uint8_t>(s[i]);
    h *= 1099511628211ull;
  }
  return h;
}

void Put32(std::string& s, uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); }

std::atomic<LogMadeProbe> gLogMadeProbe{nullptr};

// How many log files one commit makes at most when replayers of other processes keep taking them.
constexpr int kLogMakeAttempts = 8;

bool TryLockWhole(int fd) {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool SyncDirectory(const std::string& folder) {
  int d = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0) return false;
  const bool ok = SyncToDisk(d, SyncKind::kEverything);
  ::close(d);
  return ok;
}

bool WriteAll(int fd, const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    ssize_t n = ::write(fd, s.data() + done, s.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// This process's id, asked of the system once per process (a commit asked it twice).
pid_t LogOwnPid() {
  static pid_t pid = [] {
    ::pthread_atfork(nullptr, nullptr, [] { pid = ::getpid(); });
    return ::getpid();
  }();
  return pid;
}

// This process's log file of each folder, kept open and locked between commits.
struct PooledLog {
  int fd = -1;
  std::string path;
  pid_t pid = 0;
  bool inUse = false;
};

std::mutex& PoolMutex() {
  static std::mutex m;
  return m;
}

// Deletes, at a clean exit, each reusable log of this process that holds no commit (it is cleared
// and still locked, so no replayer can be reading it): a closed installation keeps no log files.
void RemoveIdleLogsAtExit();

// This process's reusable logs, one per folder. Never destroyed, so that a record file closed by
// another object's destructor at exit still finds it.
std::map<std::string, PooledLog>& Pool() {
  static auto* pool = [] {
    std::atexit(RemoveIdleLogsAtExit);
    return new std::map<std::string, PooledLog>;
  }();
  return *pool;
}

void RemoveIdleLogsAtExit() {
  std::lock_guard<std::mutex> lock(PoolMutex());
  auto& pool = Pool();
  for (auto it = pool.begin(); it != pool.end();) {
    if (it->second.pid != LogOwnPid() || it->second.inUse) {
      ++it;
      continue;
    }
    ::unlink(it->second.path.c_str());
    ::close(it->second.fd);
    it = pool.erase(it);
  }
}

bool WriteAllAt(int fd, const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    ssize_t n = ::pwrite(fd, s.data() + done, s.size() - done, static_cast<off_t>(done));
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Parses a whole log (the id and the files); false when it is incomplete, damaged or cleared.
bool Parse(const std::string& s, std::string& id, std::vector<LoggedFile>& files) {
  const size_t tail = 8 + 8;
  if (s.size() < 8 + 4 || s.compare(0, 8, kMagic) != 0) return false;
  uint32_t total;
  std::memcpy(&total, s.data() + 8, 4);
  if (total > s.size() || total < 8 + 4 + 4 + 4 + tail) return false;
  const size_t n = total;  // bytes after it are left over from an earlier, longer log
  if (s.compare(n - 8, 8, kEnd) != 0) return false;
  uint64_t sum;
  std::memcpy(&sum, s.data() + n - tail, 8);
  if (sum != Fnv(s, n - tail)) return false;
  size_t at = 12;
  const size_t end = n - tail;
  auto get32 = [&](uint32_t& v) {
    if (at + 4 > end) return false;
    std::memcpy(&v, s.data() + at, 4);
    at += 4;
    return true;
  };
  uint32_t idLength;
  if (!get32(idLength) || at + idLength > end || idLength == 0) return false;
  id.assign(s, at, idLength);
  at += idLength;
  uint32_t count;
  if (!get32(count)) return false;
  for (uint32_t f = 0; f < count; ++f) {
    LoggedFile file;
    uint32_t len, writes;
    if (!get32(len) || at + len > end) return false;
    file.path.assign(s, at, len);
    at += len;
    if (!get32(writes)) return false;
    for (uint32_t w = 0; w < writes; ++w) {
      LoggedWrite lw;
      uint32_t erase, rlen;
      if (!get32(erase) || !get32(lw.position) || !get32(rlen) || at + rlen > end) return false;
      lw.erase = erase != 0;
      lw.record.assign(s, at, rlen);
      at += rlen;
      file.writes.push_back(std::move(lw));
    }
    files.push_back(std::move(file));
  }
  return at == end;
}

}  // namespace

TransactionLog::~TransactionLog() { Abandon(); }

namespace {

// "recman-" and the nanoseconds since 1970 in 16 hex digits: ids sort by the time they were made.
std::string LogIdTimePrefix(int64_t nanoseconds) {
  char text[32];
  std::snprintf(text, sizeof text, "recman-%016llx", static_cast<unsigned long long>(nanoseconds < 0 ? 0 : nanoseconds));
  return text;
}

int64_t LogIdClockNanoseconds() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

}  // namespace

void SetLogMadeProbe(LogMadeProbe probe) { gLogMadeProbe.store(probe); }

std::string TransactionLog::NewId() {
  static std::atomic<uint64_t> counter{0};
  return LogIdTimePrefix(LogIdClockNanoseconds()) + "-" + std::to_string(LogOwnPid()) + "-" + std::to_string(++counter);
}

std::string TransactionLog::IdBefore(int64_t seconds) { return LogIdTimePrefix(LogIdClockNanoseconds() - seconds * 1000000000); }

int16_t TransactionLog::Write(const std::string& folder, const std::string& id, const std::vector<LoggedFile>& files) {
  std::string s(kMagic, 8);
  Put32(s, 0);  // the length, filled in below
  Put32(s, static_cast<uint32_t>(id.size()));
  s += id;
  Put32(s, static_cast<uint32_t>(files.size()));
  for (const LoggedFile& f : files) {
    Put32(s, static_cast<uint32_t>(f.path.size()));
    s += f.path;
    Put32(s, static_cast<uint32_t>(f.writes.size()));
    for (const LoggedWrite& w : f.writes) {
      Put32(s, w.erase ? 1 : 0);
      Put32(s, w.position);
      Put32(s, static_cast<uint32_t>(w.record.size()));
      s += w.record;
    }
  }
  const uint32_t total = static_cast<uint32_t>(s.size() + 16);
  std::memcpy(s.data() + 8, &total, 4);
  const uint64_t sum = Fnv(s, s.size());
  s.append(reinterpret_cast<const char*>(&sum), 8);
  s.append(kEnd, 8);

  std::lock_guard<std::mutex> lock(PoolMutex());
  auto pooled = Pool().find(folder);
  // A log file inherited across a fork belongs to the parent: leave it to the parent.
  if (pooled != Pool().end() && pooled->second.pid != LogOwnPid()) {
    Pool().erase(pooled);
    pooled = Pool().end();
  }
  if (pooled != Pool().end() && !pooled->second.inUse) {
    PooledLog& p = pooled->second;
    if (WriteAllAt(p.fd, s) && SyncToDisk(p.fd, SyncKind::kData)) {
      p.inUse = true;
      fd_ = p.fd;
      path_ = p.path;
      folder_ = folder;
      return 0;
    }
    // The file failed us: it goes, and the commit is refused.
    ::unlink(p.path.c_str());
    ::close(p.fd);
    Pool().erase(pooled);
    return kStatusIoError;
  }

  const std::string final = folder + "/" + id + kSuffix;
  // The file is seen under its passing name before it is locked: another process replaying the
  // folder that moment finds it unlocked, takes it for one a writer left that died before
  // publishing it, and deletes it. Once locked and still linked it is this writer's; otherwise a
  // new one is made under another name.
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    if (attempt == kLogMakeAttempts) return kStatusIoError;
    temp = final + (attempt > 0 ? "." + std::to_string(attempt) : std::string()) + ".tmp";
    fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return kStatusIoError;
    if (LogMadeProbe probe = gLogMadeProbe.load()) probe(temp);
    struct stat made {};
    if (!TryLockWhole(fd) || ::fstat(fd, &made) != 0 || made.st_nlink == 0) {
      ::close(fd);  // the replayer holding it deletes it
      fd = -1;
    }
  }
  if (!WriteAll(fd, s) || !SyncToDisk(fd, SyncKind::kData) || ::rename(temp.c_str(), final.c_str()) != 0 ||
      !SyncDirectory(folder)) {
    ::unlink(temp.c_str());
    ::close(fd);
    return kStatusIoError;
  }
  fd_ = fd;
  path_ = final;
  if (pooled == Pool().end()) {
    Pool()[folder] = PooledLog{fd, final, LogOwnPid(), true};
    folder_ = folder;
  }
  return 0;
}

void TransactionLog::Remove() {
  if (fd_ < 0) return;
  std::lock_guard<std::mutex> lock(PoolMutex());
  auto pooled = folder_.empty() ? Pool().end() : Pool().find(folder_);
  if (pooled != Pool().end() && pooled->second.fd == fd_) {
    // Cleared in place for the next commit; still locked, so no replayer reads it meanwhile.
    static const char kCleared[8] = {};
    if (::pwrite(fd_, kCleared, 8, 0) == 8) {
      pooled->second.inUse = false;
      fd_ = -1;
      return;
    }
    Pool().erase(pooled);
  }
  ::unlink(path_.c_str());  // unlinked while still locked: no replayer can take it up
  ::close(fd_);
  fd_ = -1;
}

void TransactionLog::Abandon() {
  if (fd_ < 0) return;
  {
    // The log is needed as it stands: it leaves the pool and its lock goes with the close.
    std::lock_guard<std::mutex> lock(PoolMutex());
    auto pooled = folder_.empty() ? Pool().end() : Pool().find(folder_);
    if (pooled != Pool().end() && pooled->second.fd == fd_) Pool().erase(pooled);
  }
  ::close(fd_);
  fd_ = -1;
}

bool ReplayLogs(const std::string& folder,
                const std::function<int16_t(const std::string& id, const LoggedFile& file)>& apply) {
  DIR* d = ::opendir(folder.c_str());
  if (d == nullptr) return false;
  bool left = false;
  std::vector<std::string> names;
  while (dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    if (n.rfind("recman-", 0) == 0 && n.find(kSuffix) != std::string::npos) names.push_back(n);
  }
  ::closedir(d);
  std::string ownLog;
  {
    std::lock_guard<std::mutex> lock(PoolMutex());
    auto pooled = Pool().find(folder);
    if (pooled != Pool().end() && pooled->second.pid == LogOwnPid()) ownLog = pooled->second.path;
  }
  for (const std::string& n : names) {
    const std::string path = folder + "/" + n;
    if (path == ownLog) continue;  // this process's own log, cleared or being committed
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) continue;
    if (!TryLockWhole(fd)) {  // its writer is alive
      ::close(fd);
      left = true;
      continue;
    }
    const bool temp = n.size() > 4 && n.compare(n.size() - 4, 4, ".tmp") == 0;
    if (temp) {  // a writer died before publishing: nothing was applied
      ::unlink(path.c_str());
      ::close(fd);
      continue;
    }
    struct stat st {};
    std::string s;
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
      s.resize(static_cast<size_t>(st.st_size));
      if (::pread(fd, s.data(), s.size(), 0) != static_cast<ssize_t>(s.size())) s.clear();
    }
    std::vector<LoggedFile> files;
    std::string id;
    bool done = true;
    if (Parse(s, id, files))
      for (const LoggedFile& f : files) done = apply(id, f) == 0 && done;
    if (done)
      ::unlink(path.c_str());
    else
      left = true;
    ::close(fd);
  }
  return left;
}

}  // namespace recman
