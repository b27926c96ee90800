// The session registry: the process's manager, sessions found by client id, handles found by
// their position block, and the record manager's process-wide settings.
#include "recman/session_registry.h"

#include <pthread.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <iterator>

#include "recman/record_locks.h"

namespace recman {
namespace {

Manager* NewManager() {
  auto* m = new Manager();
  if (const char* user = ::getenv("USER")) m->settings.displayName = user;
  return m;
}

// The manager lives for the process (handles may still close at exit). A child made by fork gets
// a fresh one: the parent's SQLite connections must not be used across fork, so they are left
// untouched, and a lock held by another thread at the fork is not inherited.
Manager* theManager = nullptr;

}  // namespace

Manager& TheManager() {
  // Every call asks for it: a static's guard is one load, where call_once costs a library call.
  static const bool made = [] {
    theManager = NewManager();
    pthread_atfork(nullptr, nullptr, [] { theManager = NewManager(); });
    return true;
  }();
  (void)made;
  return *theManager;
}

Session& SessionOf(Manager& m, const ClientKey& client) {
  auto& s = m.sessions[client];
  if (!s) {
    s = std::make_unique<Session>();
    s->client = client;
  }
  return *s;
}

// The handle named by the position block (mark, handle number, slot), when it belongs to this
// client. A stale or forged block names an empty slot or another number and finds nothing.
Handle* HandleOf(Manager& m, const Call& c) {
  if (c.block == nullptr || std::memcmp(c.block, kBlockMark, 4) != 0) return nullptr;
  const uint32_t slot = GetU32(c.block + 8);
  if (slot >= m.slots.size()) return nullptr;
  Handle* h = m.slots[slot];
  if (h == nullptr || h->id != GetU32(c.block + 4)) return nullptr;
  // The client id as two words (every call asks): no library call.
  uint64_t own[2], asking[2];
  std::memcpy(own, h->session->client.data(), sizeof own);
  std::memcpy(asking, c.client.data(), sizeof asking);
  return own[0] == asking[0] && own[1] == asking[1] ? h : nullptr;
}

void CloseHandle(Manager& m, Handle* h) {
  ReleaseHandleLocks(m, *h);
  std::shared_ptr<RecordFile> file = h->file;
  Session* s = h->session;
  m.handles.erase(h->id);
  m.slots[h->slot] = nullptr;
  m.freeSlots.push_back(h->slot);
  const bool wasExclusive = h->exclusive;
  s->handles.erase(h->id);  // destroys the handle and its cursor
  if (file.use_count() == 1) {
    KeepIdle(m, std::move(file));
  } else if (wasExclusive) {
    bool still = false;
    for (auto& [id, other] : m.handles) still = still || (other->file == file && other->exclusive);
    if (!still) file->SetProcessUse(false);
  }
  // Unless the file was kept idle, the last reference goes here: the file checkpoints and closes.
}

namespace {

// Files kept idle at most: enough for the tables a program opens for a lookup and closes again.
constexpr size_t kIdleFiles = 96;

bool SameOnDisk(const struct stat& a, const struct stat& b) {
  return a.st_ino == b.st_ino && a.st_dev == b.st_dev && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// Closes an idle file: its last reference goes, unless a walk of the manager holds it a moment.
void CloseIdleAt(Manager& m, size_t at) {
  std::shared_ptr<RecordFile> file = std::move(m.idle[at].file);
  m.idle.erase(m.idle.begin() + static_cast<long>(at));
  if (file.use_count() == 1) m.files.erase(file->Path());
}

}  // namespace

void KeepIdle(Manager& m, std::shared_ptr<RecordFile> file) {
  if (m.handles.empty()) {
    while (!m.idle.empty()) CloseIdleAt(m, 0);
    m.files.erase(file->Path());
    return;
  }
  // A private file whose folder was given back meanwhile closes, so others may open it.
  if (file->Private() && !InPrivateFolder(m, file->Path())) {
    m.files.erase(file->Path());
    return;
  }
  file->GoIdle();
  Manager::IdleFile idle;
  if (::stat(file->Path().c_str(), &idle.disk) != 0) {
    m.files.erase(file->Path());
    return;
  }
  idle.file = std::move(file);
  m.idle.push_back(std::move(idle));
  if (m.idle.size() > kIdleFiles) CloseIdleAt(m, 0);
}

std::shared_ptr<RecordFile> TakeIdle(Manager& m, const std::string& path) {
  for (size_t i = 0; i < m.idle.size(); ++i) {
    if (m.idle[i].file->Path() != path) continue;
    struct stat now;
    if (::stat(path.c_str(), &now) != 0 || !SameOnDisk(now, m.idle[i].disk)) {
      CloseIdleAt(m, i);
      return nullptr;
    }
    std::shared_ptr<RecordFile> file = std::move(m.idle[i].file);
    m.idle.erase(m.idle.begin() + static_cast<long>(i));
    return file;
  }
  return nullptr;
}

void CloseIdle(Manager& m, const std::string& path) {
  for (size_t i = 0; i < m.idle.size(); ++i)
    if (m.idle[i].file->Path() == path) return CloseIdleAt(m, i);
}

void CloseSession(Manager& m, const ClientKey& client) {
  auto it = m.sessions.find(client);
  if (it == m.sessions.end()) return;
  for (auto& [k, other] : m.sessions)
    if (other->waitingFor == it->second.get()) other->waitingFor = nullptr;
  it->second->transaction.reset();  // an open transaction is aborted
  it->second->locks.clear();        // frees every lock, and the slots with their descriptions
  while (!it->second->handles.empty()) CloseHandle(m, it->second->handles.begin()->second.get());
  m.sessions.erase(it);
}

// The zero-terminated path in the key buffer, or false when none fits in it.
bool PathOf(const Call& c, std::string& path) {
  if (c.key == nullptr || c.keyLength == 0) return false;
  const void* z = std::memchr(c.key, 0, c.keyLength);
  if (z == nullptr) return false;
  path.assign(reinterpret_cast<const char*>(c.key), static_cast<const uint8_t*>(z) - c.key);
  return !path.empty();
}

std::string Canonical(const std::string& path) {
  char* r = ::realpath(path.c_str(), nullptr);
  if (r == nullptr) return path;
  std::string s(r);
  ::free(r);
  return s;
}

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void StopFolderCursors(Manager& m, const std::string& folder) {
  for (auto& [path, weak] : m.files)
    if (FolderOf(path) == folder)
      if (std::shared_ptr<RecordFile> file = weak.lock()) file->StopCursors();
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

void ConfigureRecordManager(const RecordManagerSettings& settings) {
  Manager& m = TheManager();
  std::lock_guard<CallMutex> lock(m.mutex);
  const std::string name = m.settings.displayName;
  m.settings = settings;
  if (m.settings.displayName.empty()) m.settings.displayName = name;
  m.scannedFolders.clear();  // a new log folder is replayed at the next open
}

void SetPrivateRecordFolder(const std::string& folder) {
  std::string canonical;
  if (!folder.empty()) {
    canonical = Canonical(folder);
    if (canonical.back() != '/') canonical += '/';
  }
  Manager& m = TheManager();
  std::lock_guard<CallMutex> lock(m.mutex);
  if (!m.privateFolder.empty() && m.privateFolder != canonical) {
    // Idle, they would keep the files shut to other processes until this one ends.
    for (size_t i = m.idle.size(); i-- > 0;)
      if (m.idle[i].file->Private()) CloseIdleAt(m, i);
    // Files still open go back to write-ahead logging now (those inside a transaction at their
    // close), so that the finished folder's files are all in it when it is synced.
    for (auto& [path, weak] : m.files)
      if (std::shared_ptr<RecordFile> file = weak.lock(); file && file->Private()) file->LeaveMemoryJournal();
    // Its folders were read for others' logs only once; from now on others may write there.
    for (auto it = m.scannedFolders.begin(); it != m.scannedFolders.end();)
      it = InPrivateFolder(m, it->first + "/") ? m.scannedFolders.erase(it) : std::next(it);
  }
  if (m.privateFolder != canonical) m.lastMade = {};
  m.privateFolder = canonical;
}

std::string CanonicalOpenPath(const Manager& m, const std::string& path) {
  // Below the private folder, which this process made and alone writes in, no name is a link to
  // elsewhere: a path there without "." or ".." parts is its canonical form once doubled slashes
  // are made single, which spares the look at every part of it that the canonical form costs.
  if (InPrivateFolder(m, path) && path.back() != '/' && path.find("/./") == std::string::npos &&
      path.find("/../") == std::string::npos && !path.ends_with("/.") && !path.ends_with("/..")) {
    std::string plain;
    plain.reserve(path.size());
    for (char c : path)
      if (c != '/' || plain.empty() || plain.back() != '/') plain += c;
    return plain;
  }
  return Canonical(path);
}

bool InPrivateFolder(const Manager& m, const std::string& canonicalPath) {
  return !m.privateFolder.empty() && canonicalPath.compare(0, m.privateFolder.size(), m.privateFolder) == 0;
}

RecordManagerSettings CurrentRecordManagerSettings() {
  Manager& m = TheManager();
  std::lock_guard<CallMutex> lock(m.mutex);
  return m.settings;
}

}  // namespace recman
