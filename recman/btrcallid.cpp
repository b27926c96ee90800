// The record manager's entry point: decodes the call, finds the session and handle, and carries
// out the operation. Every call runs under one process-wide lock; nothing here throws past
// BTRCALLID.
#include "recman/btrcallid.h"

#include <pthread.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <mutex>
#include <thread>
#include <new>
#include <unordered_map>
#include <vector>

#include "recman/extended_get.h"
#include "recman/file_spec.h"
#include "recman/key_encoding.h"
#include "recman/operations.h"
#include "recman/session.h"
#include "recman/transaction_log.h"

namespace recman {
namespace {

// Marks a position block that this process's record manager filled at Open.
constexpr uint8_t kBlockMark[4] = {'Z', 'v', 'R', 'm'};

struct Manager {
  std::mutex mutex;
  std::map<ClientKey, std::unique_ptr<Session>> sessions;
  std::unordered_map<uint32_t, Handle*> handles;
  // The handles again by the slot their position block names, so that a call finds its handle
  // by one index instead of a search; freed slots are used again.
  std::vector<Handle*> slots;
  std::vector<uint32_t> freeSlots;
  std::map<std::string, std::weak_ptr<RecordFile>> files;
  uint32_t nextHandle = 1;
  RecordManagerSettings settings;
  // Folders whose transaction logs were looked at: the folder's change time then, and whether a
  // log was left there (a live writer's, or one that could not be applied yet). A folder is read
  // again when it changed or held a log, so that a writer that died after this process started
  // has its commit finished before this process reads the files.
  struct ScannedFolder {
    struct timespec changed {};
    bool pending = false;
  };
  std::map<std::string, ScannedFolder> scannedFolders;
};

// The calling thread's hold on the manager's mutex, released while a lock is waited for.
thread_local std::unique_lock<std::mutex>* tCallLock = nullptr;

Manager* NewManager() {
  auto* m = new Manager();
  if (const char* user = ::getenv("USER")) m->settings.displayName = user;
  return m;
}

// The manager lives for the process (handles may still close at exit). A child made by fork gets
// a fresh one: the parent's SQLite connections must not be used across fork, so they are left
// untouched, and a lock held by another thread at the fork is not inherited.
Manager* theManager = nullptr;

Manager& TheManager() {
  static std::once_flag once;
  std::call_once(once, [] {
    theManager = NewManager();
    pthread_atfork(nullptr, nullptr, [] { theManager = NewManager(); });
  });
  return *theManager;
}

// The arguments of one call, checked for presence once.
struct Call {
  uint16_t operation;
  uint8_t* block;
  uint8_t* data;
  uint32_t* dataLength;
  uint8_t* key;
  uint8_t keyLength;
  int8_t keyNumber;
  ClientKey client;

  uint32_t DataCapacity() const { return (data && dataLength) ? *dataLength : 0; }
  void SetLength(uint32_t n) const {
    if (dataLength) *dataLength = n;
  }
};

void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t GetU32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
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
  if (h == nullptr || h->id != GetU32(c.block + 4) || h->session->client != c.client) return nullptr;
  return h;
}

void ReleaseHandleLocks(Manager& m, Handle& h);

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
    m.files.erase(file->Path());
  } else if (wasExclusive) {
    bool still = false;
    for (auto& [id, other] : m.handles) still = still || (other->file == file && other->exclusive);
    if (!still) file->SetProcessUse(false);
  }
  // The last reference goes here: the file checkpoints and closes.
}

void CloseSession(Manager& m, const ClientKey& client) {
  auto it = m.sessions.find(client);
  if (it == m.sessions.end()) return;
  for (auto& [k, other] : m.sessions)
    if (other->waitingFor == it->second.get()) other->waitingFor = nullptr;
  it->second->transaction.reset();  // an open transaction is aborted
  it->second->locks.clear();        // closing the descriptions frees every lock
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

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// What other clients read about this client when they meet its locks.
LockHolder Identity(const Manager& m, const Session& s) {
  LockHolder h;
  std::memcpy(h.client, s.client.data(), 16);
  h.pid = static_cast<int32_t>(::getpid());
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

// The session's transaction writes to the handle's file, or null when there are none.
FileWrites* WritesOf(Handle& h) {
  if (!h.session->transaction) return nullptr;
  auto it = h.session->transaction->files.find(h.file->Path());
  if (it == h.session->transaction->files.end() || it->second.records.empty()) return nullptr;
  return &it->second;
}

FileWrites& EnsureWrites(Handle& h) {
  FileWrites& w = h.session->transaction->files[h.file->Path()];
  if (!w.file) w.file = h.file;
  return w;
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

// Applies a logged file's writes unless the file has them already (replay after a crash).
int16_t ApplyLogged(Manager& m, const std::string& id, const LoggedFile& logged) {
  std::shared_ptr<RecordFile> file;
  auto it = m.files.find(logged.path);
  if (it != m.files.end()) file = it->second.lock();
  std::unique_ptr<RecordFile> own;
  if (!file) {
    int16_t st = RecordFile::Open(logged.path, own);
    if (st == kStatusFileNotFound) return 0;  // the file was removed since: nothing to restore
    if (st) return st;
  }
  RecordFile& f = file ? *file : *own;
  if (f.IsApplied(id)) return 0;
  if (int16_t st = f.BeginWrite()) return st;
  DuplicateInfo dup;
  for (const LoggedWrite& w : logged.writes) {
    std::string stored;
    const bool exists = f.Read(w.position, stored) == 0;
    int16_t st = 0;
    if (w.erase)
      st = exists ? f.RemoveAt(w.position) : 0;
    else
      st = exists ? f.ReplaceAt(w.position, w.record, dup) : f.InsertAt(w.position, w.record, dup);
    if (st) {
      f.RollbackWrite();
      return st;
    }
  }
  if (int16_t st = f.MarkApplied(id)) {
    f.RollbackWrite();
    return st;
  }
  return f.CommitWrite();
}

void ReplayPending(Manager& m, const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return;
  auto known = m.scannedFolders.find(folder);
  if (known != m.scannedFolders.end() && !known->second.pending &&
      known->second.changed.tv_sec == st.st_mtim.tv_sec && known->second.changed.tv_nsec == st.st_mtim.tv_nsec)
    return;
  const bool pending =
      ReplayLogs(folder, [&m](const std::string& id, const LoggedFile& f) { return ApplyLogged(m, id, f); });
  // Taken after the replay, whose deletions change the folder.
  if (::stat(folder.c_str(), &st) != 0) return;
  m.scannedFolders[folder] = {st.st_mtim, pending};
}

int16_t CheckKey(const Handle& h, const Call& c) {
  if (c.keyNumber < 0 || static_cast<size_t>(c.keyNumber) >= h.file->Spec().keys.size())
    return kStatusInvalidKeyNumber;
  if (c.key == nullptr || c.keyLength < h.file->Spec().keys[static_cast<size_t>(c.keyNumber)].Length())
    return kStatusKeyBufferTooShort;
  return 0;
}

// Copies bytes into a string that usually holds as many already (the previous record of a walk).
void CopyInto(std::string& to, const uint8_t* data, size_t size) {
  if (to.size() != size) to.resize(size);
  if (size) std::memcpy(to.data(), data, size);
}

// Sets the currency on a record and hands it to the caller: data, length and key buffer. The
// caller has checked that the data buffer holds it.
void TakeRecord(Handle& h, const Call& c, int key, std::string_view entry, uint32_t position,
                const uint8_t* data, size_t size) {
  std::memcpy(c.data, data, size);
  c.SetLength(static_cast<uint32_t>(size));
  if (key >= 0) ExtractKeyBuffer(h.file->Spec().keys[static_cast<size_t>(key)], data, c.key);
  h.key = key;
  h.position = position;
  CopyInto(h.image, data, size);
  if (entry.empty())
    h.entry.clear();
  else
    h.entry.assign(entry);
  h.entryPending = entry.empty() && key >= 0;
}


// ---------------------------------------------------------------------------------------------
// Reading through a transaction's writes

// A row found by a merged seek; the data is owned when it came from the stored file.
struct Found {
  uint32_t position = 0;
  const uint8_t* data = nullptr;
  size_t size = 0;
  std::string owned;
};

// Seeks key `key` from `from` in the client's merged view: stored rows the transaction rewrote
// are skipped, the transaction's own entries take their place. Answers 0 or 9.
int16_t MergedSeek(Handle& h, FileWrites& w, int key, Seek seek, std::string_view from, Found& out) {
  const bool forward = seek == Seek::kGreaterOrEqual || seek == Seek::kGreater || seek == Seek::kEqual;
  KeyRow row;
  int16_t st = h.cursor->Start(key, seek, from, row);
  while (st == 0 && w.records.count(row.position)) st = h.cursor->Step(row);
  if (st != 0 && st != kStatusEndOfFile) return st;
  std::string storedEntry;
  if (st == 0) {
    out.owned.assign(reinterpret_cast<const char*>(row.data), row.size);
    out.position = row.position;
    storedEntry = h.file->EntryOf(key, row.data, row.position);
  }
  h.cursor->Stop();
  auto& m = w.EntriesOf(key);
  const std::string f(from);
  std::map<std::string, uint32_t>::iterator it = m.end();
  switch (seek) {
    case Seek::kEqual:
    case Seek::kGreaterOrEqual:
      it = m.lower_bound(f);
      break;
    case Seek::kGreater:
      it = m.upper_bound(f);
      break;
    case Seek::kLessOrEqual:
      it = m.upper_bound(f);
      it = it == m.begin() ? m.end() : std::prev(it);
      break;
    case Seek::kLess:
      it = m.lower_bound(f);
      it = it == m.begin() ? m.end() : std::prev(it);
      break;
  }
  const bool haveStored = st == 0;
  const bool haveOwn = it != m.end();
  if (!haveStored && !haveOwn) return kStatusEndOfFile;
  const bool takeOwn = haveOwn && (!haveStored || (forward ? it->first < storedEntry : it->first > storedEntry));
  if (takeOwn) {
    const std::string& image = *w.records.at(it->second);
    out.owned = image;
    out.position = it->second;
  }
  out.data = reinterpret_cast<const uint8_t*>(out.owned.data());
  out.size = out.owned.size();
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Writes inside a transaction

// 5 when `entry` of a unique key belongs to another record in the client's merged view.
int16_t CheckUniqueInTransaction(Handle& h, FileWrites& w, int key, const std::string& entry, uint32_t position,
                                 DuplicateInfo& dup) {
  if (h.file->Spec().keys[static_cast<size_t>(key)].Duplicates()) return 0;
  auto& own = w.EntriesOf(key);
  auto it = own.find(entry);
  uint32_t holder = 0;
  if (it != own.end() && it->second != position) {
    holder = it->second;
  } else {
    uint32_t stored = 0;
    int16_t st = h.file->EntryHolder(key, entry, stored);
    if (st != 0 && st != kStatusKeyNotFound) return st;
    if (st == 0 && stored != position && !w.records.count(stored)) holder = stored;
  }
  if (holder == 0) return 0;
  dup.key = key;
  dup.position = holder;
  return kStatusDuplicateKey;
}

// The record as the client sees it now: 0, or 43 when it is gone.
int16_t CurrentImage(Handle& h, FileWrites* w, uint32_t position, std::string& image) {
  if (w) {
    auto it = w->records.find(position);
    if (it != w->records.end()) {
      if (!it->second) return kStatusInvalidRecordAddress;
      image = *it->second;
      return 0;
    }
  }
  return h.file->Read(position, image);
}

// Takes the implicit lock of a record the transaction writes; 84 when another client holds it.
int16_t LockForWrite(Manager& m, Handle& h, uint32_t position) {
  LockHolder holder;
  int16_t st = LocksOf(m, *h.session, *h.file).TryLock(position, kLockImplicit, holder);
  if (st == kStatusRecordInUse) h.lastConflict = holder;
  return st;
}

// Stores a record image in the write set, replacing its entries. `entries`, when given, are the
// new image's entries per key, computed by the caller already.
void PutImage(Handle& h, FileWrites& w, uint32_t position, const std::string* oldImage,
              const std::optional<std::string>& image, std::vector<std::string>* entries = nullptr) {
  const size_t keys = h.file->Spec().keys.size();
  for (size_t k = 0; k < keys; ++k) {
    auto& own = w.EntriesOf(static_cast<int>(k));
    if (oldImage) own.erase(h.file->EntryOf(static_cast<int>(k), reinterpret_cast<const uint8_t*>(oldImage->data()), position));
    if (!image) continue;
    if (entries)
      own[std::move((*entries)[k])] = position;
    else
      own[h.file->EntryOf(static_cast<int>(k), reinterpret_cast<const uint8_t*>(image->data()), position)] = position;
  }
  w.records[position] = image;
}

int16_t TransactionInsert(Handle& h, std::string& record, uint32_t& position) {
  FileWrites& w = EnsureWrites(h);
  const FileSpec& spec = h.file->Spec();
  // Auto-increment: above both the stored high-water mark and what this transaction gave out.
  for (size_t k = 0; k < spec.keys.size(); ++k) {
    const int i = spec.keys[k].AutoIncrementSegment();
    if (i < 0) continue;
    const Segment& g = spec.keys[k].segments[static_cast<size_t>(i)];
    auto* p = reinterpret_cast<uint8_t*>(record.data()) + g.position - 1;
    int64_t value = static_cast<int64_t>(ReadUnsigned(p, g.length));
    int64_t& given = w.autoIncrement[{static_cast<int>(k), i}];
    if (value == 0) {
      int64_t high = 0;
      if (int16_t st = h.file->AutoIncrementHigh(static_cast<int>(k), i, high)) return st;
      value = std::max(high, given) + 1;
      for (int b = 0; b < g.length; ++b) p[b] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * b));
    }
    given = std::max(given, value);
  }
  if (w.nextReserved == w.endReserved) {
    // Positions are taken from the file now, in blocks, so that a bookmark taken inside the
    // transaction stays right after End; an aborted transaction leaves a gap, never a reuse.
    if (int16_t st = h.file->ReservePositions(256, w.nextReserved)) return st;
    w.endReserved = w.nextReserved + 256;
  }
  const uint32_t candidate = w.nextReserved;
  std::vector<std::string> entries(spec.keys.size());
  for (size_t k = 0; k < spec.keys.size(); ++k) {
    entries[k] = h.file->EntryOf(static_cast<int>(k), reinterpret_cast<const uint8_t*>(record.data()), candidate);
    if (int16_t st = CheckUniqueInTransaction(h, w, static_cast<int>(k), entries[k], candidate, h.duplicate)) return st;
  }
  // A new record needs no lock: no other client can see or write it before End.
  ++w.nextReserved;
  w.created.insert(candidate);
  PutImage(h, w, candidate, nullptr, record, &entries);
  ++w.countDelta;
  position = candidate;
  return 0;
}

int16_t TransactionUpdate(Manager& m, Handle& h, const std::string& record) {
  FileWrites& w = EnsureWrites(h);
  std::string current;
  if (int16_t st = CurrentImage(h, &w, h.position, current)) return st;
  if (current != h.image) return kStatusConflict;
  if (int16_t st = h.file->CheckModifiable(reinterpret_cast<const uint8_t*>(current.data()),
                                           reinterpret_cast<const uint8_t*>(record.data()), h.position))
    return st;
  for (size_t k = 0; k < h.file->Spec().keys.size(); ++k) {
    std::string e = h.file->EntryOf(static_cast<int>(k), reinterpret_cast<const uint8_t*>(record.data()), h.position);
    if (int16_t st = CheckUniqueInTransaction(h, w, static_cast<int>(k), e, h.position, h.duplicate)) return st;
  }
  if (int16_t st = LockForWrite(m, h, h.position)) return st;
  const bool mine = w.records.count(h.position) != 0;
  PutImage(h, w, h.position, mine ? &current : nullptr, record);
  return 0;
}

int16_t TransactionDelete(Manager& m, Handle& h) {
  FileWrites& w = EnsureWrites(h);
  std::string current;
  if (int16_t st = CurrentImage(h, &w, h.position, current)) return st;
  if (current != h.image) return kStatusConflict;
  if (int16_t st = LockForWrite(m, h, h.position)) return st;
  const bool mine = w.records.count(h.position) != 0;
  PutImage(h, w, h.position, mine ? &current : nullptr, std::nullopt);
  --w.countDelta;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Transactions

void ReleaseImplicitLocks(Manager& m, Session& s) {
  if (!s.transaction) return;
  for (auto& [path, w] : s.transaction->files) {
    ClientLocks& l = LocksOf(m, s, *w.file);
    for (auto& [position, image] : w.records)
      if (l.Kind(position) & kLockImplicit) l.Release(position, kLockImplicit);
  }
}

void EndTransactionState(Manager& m, Session& s) {
  ReleaseImplicitLocks(m, s);
  s.transaction.reset();
  for (auto& [path, l] : s.locks) l->UpdateIdentity(Identity(m, s));
}

int16_t DoBegin(Manager& m, Session& s) {
  if (s.transaction) return kStatusTransactionIsActive;
  s.transaction = std::make_unique<Transaction>();
  s.transaction->startMs = NowMs();
  for (auto& [path, l] : s.locks) l->UpdateIdentity(Identity(m, s));
  return 0;
}

int16_t DoAbort(Manager& m, Session& s) {
  if (!s.transaction) return kStatusTransactionError;
  EndTransactionState(m, s);
  return 0;
}

// Applies the write set: storage transactions on every written file (in path order), then, when
// more than one file is written, the transaction log is written and synced before the first
// commit, so a crash between the commits is completed at the next start.
int16_t CommitWrites(Manager& m, Session& s) {
  std::vector<FileWrites*> files;
  for (auto& [path, w] : s.transaction->files)
    if (!w.records.empty()) files.push_back(&w);
  if (files.empty()) return 0;
  size_t begun = 0;
  auto rollback = [&](int16_t st) {
    for (size_t i = 0; i < begun; ++i) files[i]->file->RollbackWrite();
    return st;
  };
  const std::string id = files.size() > 1 ? TransactionLog::NewId() : std::string();
  for (FileWrites* w : files) {
    if (int16_t st = w->file->BeginWrite()) return rollback(st);
    ++begun;
    DuplicateInfo dup;
    for (auto& [position, image] : w->records) {
      std::string stored;
      const bool exists = !w->created.count(position) && w->file->Read(position, stored) == 0;
      int16_t st = 0;
      if (!image)
        st = exists ? w->file->RemoveAt(position) : 0;
      else
        st = exists ? w->file->ReplaceAt(position, *image, dup) : w->file->InsertAt(position, *image, dup);
      if (st) return rollback(st);
    }
    if (!id.empty()) {
      if (int16_t st = w->file->MarkApplied(id)) return rollback(st);
    }
  }
  TransactionLog log;
  if (!id.empty()) {
    std::vector<LoggedFile> logged;
    for (FileWrites* w : files) {
      LoggedFile lf;
      lf.path = w->file->Path();
      for (auto& [position, image] : w->records) {
        LoggedWrite lw;
        lw.position = position;
        lw.erase = !image;
        if (image) lw.record = *image;
        lf.writes.push_back(std::move(lw));
      }
      logged.push_back(std::move(lf));
    }
    const std::string folder = m.settings.logFolder.empty() ? FolderOf(files.front()->file->Path()) : m.settings.logFolder;
    if (int16_t st = log.Write(folder, id, logged)) return rollback(st);
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (int16_t st = files[i]->file->CommitWrite()) {
      if (i == 0 || id.empty()) {
        for (size_t j = i + 1; j < files.size(); ++j) files[j]->file->RollbackWrite();
        log.Remove();
        return st;
      }
      // Some files have it: the rest comes from the log, now (the log stays for the next start
      // should this fail too).
      for (size_t j = i + 1; j < files.size(); ++j) files[j]->file->RollbackWrite();
      log.Abandon();
      m.scannedFolders.clear();
      ReplayPending(m, m.settings.logFolder.empty() ? FolderOf(files.front()->file->Path()) : m.settings.logFolder);
      return 0;
    }
  }
  log.Remove();
  return 0;
}

int16_t DoEnd(Manager& m, Session& s) {
  if (!s.transaction) return kStatusEndTransactionError;
  const int16_t st = CommitWrites(m, s);
  // A failed End leaves no transaction open: its writes are dropped.
  EndTransactionState(m, s);
  return st;
}

// ---------------------------------------------------------------------------------------------
// Files

int16_t DoOpen(Manager& m, const Call& c) {
  std::string path;
  if (!PathOf(c, path)) return kStatusFileNameBad;
  if (c.block == nullptr) return kStatusPositionBlockLength;
  bool readOnly = false, exclusive = false;
  switch (c.keyNumber) {
    case kOpenNormal:
    case kOpenAccelerated:
      break;
    case kOpenReadOnly:
      readOnly = true;
      break;
    case kOpenExclusive:
      exclusive = true;
      break;
    default:
      return kStatusInvalidFunction;
  }
  const std::string canonical = Canonical(path);
  if (!m.settings.logFolder.empty()) ReplayPending(m, m.settings.logFolder);
  ReplayPending(m, FolderOf(canonical));
  std::shared_ptr<RecordFile> file = m.files[canonical].lock();
  if (!file) {
    std::unique_ptr<RecordFile> f;
    int16_t st = RecordFile::Open(canonical, f);
    if (st) {
      m.files.erase(canonical);
      return st;
    }
    file = std::shared_ptr<RecordFile>(f.release());
    m.files[canonical] = file;
  } else if (int16_t st = file->Refresh()) {
    return st;
  }
  // An exclusive open shuts out every other client; the same client may open again. Other
  // processes are told by a lock on the lock file (shared, or exclusive while such a handle is
  // open).
  bool processExclusive = exclusive;
  for (auto& [id, other] : m.handles) {
    if (other->file != file) continue;
    processExclusive = processExclusive || other->exclusive;
    if (other->session->client == c.client) continue;
    if (other->exclusive || exclusive) return kStatusFileInUse;
  }
  if (int16_t st = file->SetProcessUse(processExclusive)) return st;
  if (!file->OwnerName().empty()) {
    std::string given;
    if (c.data && c.dataLength) {
      given.assign(reinterpret_cast<const char*>(c.data), *c.dataLength);
      given.resize(strnlen(given.c_str(), given.size()));
    }
    if (given != file->OwnerName()) {
      // Owner modes 1 and 3 let a client without the name read.
      if (file->OwnerMode() == 1 || file->OwnerMode() == 3)
        readOnly = true;
      else
        return kStatusInvalidOwner;
    }
  }
  Session& s = SessionOf(m, c.client);
  s.thread = std::this_thread::get_id();
  auto h = std::make_unique<Handle>();
  h->id = m.nextHandle++;
  if (m.nextHandle == 0) m.nextHandle = 1;
  h->session = &s;
  h->file = file;
  h->cursor = std::make_unique<KeyCursor>(*file);
  h->readOnly = readOnly || !file->Writable();
  h->exclusive = exclusive;
  std::memset(c.block, 0, kPositionBlockSize);
  if (m.freeSlots.empty()) {
    h->slot = static_cast<uint32_t>(m.slots.size());
    m.slots.push_back(nullptr);
  } else {
    h->slot = m.freeSlots.back();
    m.freeSlots.pop_back();
  }
  std::memcpy(c.block, kBlockMark, 4);
  PutU32(c.block + 4, h->id);
  PutU32(c.block + 8, h->slot);
  m.slots[h->slot] = h.get();
  m.handles[h->id] = h.get();
  s.handles[h->id] = std::move(h);
  return 0;
}

int16_t DoCreate(Manager& m, const Call& c) {
  std::string path;
  if (!PathOf(c, path)) return kStatusFileNameBad;
  FileSpec spec;
  if (int16_t st = ParseCreateBuffer(c.data, c.DataCapacity(), spec)) return st;
  if (m.files.count(Canonical(path)) && !m.files[Canonical(path)].expired()) return kStatusFileInUse;
  // Key number -1 refuses to replace an existing file; any other value replaces it.
  return RecordFile::Create(path, spec, c.keyNumber != -1);
}

int16_t DoStat(Handle& h, const Call& c) {
  if (c.DataCapacity() < kStatSize) return kStatusDataLengthError;
  uint32_t count = 0;
  if (int16_t st = h.file->RecordCount(count)) return st;
  if (FileWrites* w = WritesOf(h)) count = static_cast<uint32_t>(std::max<int64_t>(0, int64_t(count) + w->countDelta));
  WriteStat(h.file->Spec(), count, c.data);
  c.SetLength(kStatSize);
  return 0;
}

int16_t DoStatExtended(Manager& m, Handle& h, const Call& c) {
  const uint32_t n = c.DataCapacity();
  if (n < 8 || std::memcmp(c.data, "ExSt", 4) != 0) return kStatusInvalidFunction;
  const uint32_t sub = GetU32(c.data + 4);
  switch (sub) {
    case 3:  // the last duplicate-key refusal of this handle
      PutU32(c.data, h.duplicate.position);
      PutU32(c.data + 4, h.duplicate.position ? static_cast<uint32_t>(h.duplicate.key) : 0);
      c.SetLength(8);
      return 0;
    case 4: {  // file information
      if (n < 20) return kStatusDataLengthError;
      uint32_t handles = 0, mine = 0;
      for (auto& [id, other] : m.handles) {
        if (other->file != h.file) continue;
        ++handles;
        if (other->session == h.session) ++mine;
      }
      PutU32(c.data, h.file->FileId());
      PutU32(c.data + 4, handles);
      PutU32(c.data + 8, h.file->OpenedAt());
      PutU32(c.data + 12, mine);
      PutU32(c.data + 16, h.file->Spec().fileFlags);
      c.SetLength(20);
      return 0;
    }
    case 6: {  // the holder of the lock this handle met last
      if (n < 104) return kStatusDataLengthError;
      const LockHolder& l = h.lastConflict;
      std::memset(c.data, 0, 104);
      std::memcpy(c.data, l.client, 16);
      PutU32(c.data + 16, static_cast<uint32_t>(l.flags));
      if (l.transactionStartMs) PutU32(c.data + 20, static_cast<uint32_t>(std::max<int64_t>(0, NowMs() - l.transactionStartMs)));
      PutU32(c.data + 28, static_cast<uint32_t>(l.level));
      std::memcpy(c.data + 40, l.displayName, strnlen(l.displayName, sizeof l.displayName));
      c.SetLength(104);
      return 0;
    }
    default:
      return kStatusInvalidFunction;
  }
}

int16_t DoSetOwner(Handle& h, const Call& c) {
  if (h.readOnly) return kStatusAccessDenied;
  if (c.DataCapacity() == 0 || c.key == nullptr) return kStatusInvalidOwner;
  std::string name(reinterpret_cast<const char*>(c.data), c.DataCapacity());
  name.resize(strnlen(name.c_str(), name.size()));
  if (name.empty() || name.size() > 8 || c.keyLength < name.size() ||
      std::memcmp(c.key, name.data(), name.size()) != 0)
    return kStatusInvalidOwner;
  if (c.keyNumber < 0 || c.keyNumber > 3) return kStatusInvalidFunction;
  return h.file->SetOwner(name, c.keyNumber);
}

int16_t DoCreateIndex(Manager& m, Handle& h, const Call& c) {
  if (h.readOnly) return kStatusAccessDenied;
  const size_t count = h.file->Spec().keys.size();
  if (c.keyNumber >= 0 && static_cast<size_t>(c.keyNumber) != count) return kStatusInvalidKeyNumber;
  KeyDef key;
  std::optional<std::array<uint8_t, kAcsSize>> acs;
  if (int16_t st = ParseIndexBuffer(c.data, c.DataCapacity(), h.file->Spec(), key, acs)) return st;
  (void)m;
  return h.file->AddKey(key, acs);
}

int16_t DoDropIndex(Manager& m, Handle& h, const Call& c) {
  if (h.readOnly) return kStatusAccessDenied;
  const int k = c.keyNumber;
  if (int16_t st = h.file->DropKey(k)) return st;
  // Handles on this file follow the renumbering; one standing on the dropped key keeps only its
  // record.
  for (auto& [id, other] : m.handles) {
    if (other->file != h.file) continue;
    if (other->key == k) {
      other->key = -1;
      other->entry.clear();
      other->entryPending = false;
    } else if (other->key > k) {
      --other->key;
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Writes

int16_t DoInsert(Handle& h, const Call& c) {
  if (h.readOnly) return kStatusAccessDenied;
  const auto& spec = h.file->Spec();
  if (c.keyNumber >= 0 && static_cast<size_t>(c.keyNumber) >= spec.keys.size()) return kStatusInvalidKeyNumber;
  if (c.data == nullptr || c.dataLength == nullptr) return kStatusDataLengthError;
  uint32_t length = *c.dataLength;
  if (!spec.VariableLength() && length > spec.recordLength) length = spec.recordLength;
  if (int16_t st = h.file->CheckLength(length)) return st;
  std::string record(reinterpret_cast<const char*>(c.data), length);
  uint32_t position = 0;
  if (h.session->transaction) {
    if (int16_t st = TransactionInsert(h, record, position)) return st;
  } else if (int16_t st = h.file->Insert(record, position, h.duplicate)) {
    return st;
  }
  h.cursor->Stop();
  std::memcpy(c.data, record.data(), record.size());  // auto-increment values filled in
  const int key = c.keyNumber >= 0 ? c.keyNumber : -1;
  std::string entry = key >= 0 ? h.file->EntryOf(key, reinterpret_cast<const uint8_t*>(record.data()), position) : "";
  if (key >= 0 && (c.key == nullptr || c.keyLength < spec.keys[static_cast<size_t>(key)].Length())) {
    // The record is stored; only the key cannot be handed back.
    h.key = key;
    h.entry = entry;
    h.entryPending = false;
    h.position = position;
    h.image = record;
    return kStatusKeyBufferTooShort;
  }
  TakeRecord(h, c, key, entry, position, reinterpret_cast<const uint8_t*>(record.data()), record.size());
  return 0;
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

int16_t DoUpdate(Manager& m, Handle& h, const Call& c) {
  if (h.readOnly) return kStatusAccessDenied;
  const auto& spec = h.file->Spec();
  if (h.position == 0) return kStatusPositionNotSet;
  if (c.keyNumber >= 0 && static_cast<size_t>(c.keyNumber) >= spec.keys.size()) return kStatusInvalidKeyNumber;
  if (c.data == nullptr || c.dataLength == nullptr) return kStatusDataLengthError;
  uint32_t length = *c.dataLength;
  if (!spec.VariableLength() && length > spec.recordLength) length = spec.recordLength;
  if (int16_t st = h.file->CheckLength(length)) return st;
  std::string record(reinterpret_cast<const char*>(c.data), length);
  if (h.session->transaction) {
    if (int16_t st = TransactionUpdate(m, h, record)) return st;
  } else {
    if (int16_t st = CheckNotLocked(m, h, h.position)) return st;
    if (int16_t st = h.file->Update(h.position, h.image, record, h.duplicate)) return st;
  }
  if (h.singleLock == h.position) {  // a single lock ends with the write of its record
    ReleaseExplicit(m, *h.session, h, h.singleLock);
    h.singleLock = 0;
  }
  h.cursor->Stop();
  const int key = c.keyNumber >= 0 ? c.keyNumber : h.key;
  std::string entry = key >= 0 ? h.file->EntryOf(key, reinterpret_cast<const uint8_t*>(record.data()), h.position) : "";
  h.key = key;
  h.entry = entry;
  h.entryPending = false;
  h.image = record;
  if (key >= 0 && c.key && c.keyLength >= spec.keys[static_cast<size_t>(key)].Length())
    ExtractKeyBuffer(spec.keys[static_cast<size_t>(key)], reinterpret_cast<const uint8_t*>(record.data()), c.key);
  return 0;
}

int16_t DoDelete(Manager& m, Handle& h, const Call&) {
  if (h.readOnly) return kStatusAccessDenied;
  if (h.position == 0) return kStatusPositionNotSet;
  if (h.session->transaction) {
    if (int16_t st = TransactionDelete(m, h)) return st;
  } else {
    if (int16_t st = CheckNotLocked(m, h, h.position)) return st;
    if (int16_t st = h.file->Delete(h.position, h.image)) return st;
  }
  // A single lock on the written record ends with the write.
  if (h.singleLock == h.position) {
    ReleaseExplicit(m, *h.session, h, h.singleLock);
    h.singleLock = 0;
  }
  h.cursor->Stop();
  if (h.key >= 0) h.CurrentEntry();  // Next and Previous go on from where the record was
  h.position = 0;
  h.image.clear();
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Reads

// Hands the row to the caller when it fits; a row longer than the buffer answers 22 and moves
// nothing.
int16_t Deliver(Handle& h, const Call& c, int key, const KeyRow& row) {
  if (c.data == nullptr || c.DataCapacity() < row.size) {
    h.cursor->Stop();
    return kStatusDataLengthError;
  }
  TakeRecord(h, c, key, {}, row.position, row.data, row.size);
  return 0;
}

int16_t DoKeyedGet(Handle& h, const Call& c) {
  if (int16_t st = CheckKey(h, c)) return st;
  const int key = c.keyNumber;
  const KeyDef& k = h.file->Spec().keys[static_cast<size_t>(key)];
  std::string& target = h.target;
  target.clear();
  EncodeKeyBuffer(k, c.key, AcsMap(h.file->Spec()), target);
  const size_t keyBytes = target.size();
  // Duplicates carry their position after the key: a bound past every position of a value.
  auto pastValue = [&] {
    if (k.Duplicates()) target.append(4, '\xFF');
  };
  Seek seek = Seek::kGreaterOrEqual;
  switch (c.operation) {
    case kOpGetEqual:
      seek = k.Duplicates() ? Seek::kGreaterOrEqual : Seek::kEqual;
      break;
    case kOpGetGreaterOrEqual:
      seek = Seek::kGreaterOrEqual;
      break;
    case kOpGetGreater:
      pastValue();
      seek = Seek::kGreater;
      break;
    case kOpGetLess:
      seek = Seek::kLess;
      break;
    case kOpGetLessOrEqual:
      pastValue();
      seek = Seek::kLessOrEqual;
      break;
  }
  KeyRow row;
  Found found;
  int16_t st;
  if (FileWrites* w = WritesOf(h)) {
    st = MergedSeek(h, *w, key, seek == Seek::kEqual ? Seek::kGreaterOrEqual : seek, target, found);
    row.position = found.position;
    row.data = found.data;
    row.size = found.size;
  } else {
    st = h.cursor->Start(key, seek, target, row);
  }
  if (c.operation == kOpGetEqual && st == 0 && (seek != Seek::kEqual || WritesOf(h))) {
    std::string found;
    EncodeRecordKey(k, row.data, AcsMap(h.file->Spec()), found);
    if (found.compare(0, keyBytes, target, 0, keyBytes) != 0) st = kStatusEndOfFile;
  }
  if (c.operation == kOpGetEqual) {
    if (st == kStatusEndOfFile) {
      h.cursor->Stop();
      return kStatusKeyNotFound;
    }
  }
  if (st) return st;
  return Deliver(h, c, key, row);
}

int16_t DoStep(Handle& h, const Call& c, bool forward) {
  if (int16_t st = CheckKey(h, c)) return st;
  const int key = c.keyNumber;
  if (h.key < 0 && h.position == 0) return kStatusPositionNotSet;
  if (h.key != key) {
    // Walking another key than the current one starts from the current record on that key.
    if (h.position == 0) return kStatusDifferentKeyNumber;
    h.cursor->Stop();
    h.key = key;
    h.entryPending = true;
  }
  KeyRow row;
  Found found;
  int16_t st;
  if (FileWrites* w = WritesOf(h)) {
    st = MergedSeek(h, *w, key, forward ? Seek::kGreater : Seek::kLess, h.CurrentEntry(), found);
    row.position = found.position;
    row.data = found.data;
    row.size = found.size;
  } else if (h.cursor->LiveFor(key, forward)) {
    st = h.cursor->Step(row);
  } else {
    st = h.cursor->Start(key, forward ? Seek::kGreater : Seek::kLess, h.CurrentEntry(), row);
  }
  if (st) return st;
  return Deliver(h, c, key, row);
}

int16_t DoGetPosition(Handle& h, const Call& c) {
  if (h.position == 0) return kStatusPositionNotSet;
  if (c.DataCapacity() < 4) return kStatusDataLengthError;
  PutU32(c.data, h.position);
  c.SetLength(4);
  return 0;
}

// Takes an explicit lock for a read with a lock bias. Waiting locks poll with the record
// manager's lock released, so the holder can go on; a holder that cannot go on while this client
// waits (one on the same thread, or one waiting, directly or through others, for this client)
// answers 78 at once, and the wait ends with 84 after the configured bound.
int16_t TakeExplicitLock(Manager& m, Handle*& hp, const Call& c, uint32_t position, uint16_t bias) {
  const bool wait = bias == kSingleWaitLock || bias == kMultipleWaitLock;
  const bool single = bias == kSingleWaitLock || bias == kSingleNoWaitLock;
  if (single ? !hp->multipleLocks.empty() : hp->singleLock != 0) return 93;  // incompatible lock type
  const uint32_t handleId = hp->id;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m.settings.lockWaitMilliseconds);
  int pause = 1;
  for (;;) {
    Handle& h = *hp;
    LockHolder holder;
    int16_t st = LocksOf(m, *h.session, *h.file).TryLock(position, kLockExplicit, holder);
    if (st == 0) {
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
    if (holder.pid == ::getpid()) {
      ClientKey k;
      std::memcpy(k.data(), holder.client, 16);
      auto it = m.sessions.find(k);
      if (it != m.sessions.end()) other = it->second.get();
    }
    if (other) {
      if (other->thread == std::this_thread::get_id()) return kStatusDeadlock;
      for (const Session* s = other; s; s = s->waitingFor)
        if (s == h.session) return kStatusDeadlock;
    }
    h.session->waitingFor = other;
    tCallLock->unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    tCallLock->lock();
    pause = std::min(pause * 2, 50);
    hp = HandleOf(m, c);
    if (hp == nullptr || hp->id != handleId) return kStatusFileNotOpen;
  }
}

int16_t DoGetDirect(Manager& m, Handle* h, const Call& c, uint16_t bias) {
  if (c.DataCapacity() < 4) return kStatusDataLengthError;
  if (int16_t st = CheckKey(*h, c)) return st;
  const uint32_t position = GetU32(c.data);
  std::string record;
  if (int16_t st = CurrentImage(*h, WritesOf(*h), position, record)) return st;
  if (c.DataCapacity() < record.size()) return kStatusDataLengthError;
  if (bias) {
    if (int16_t st = TakeExplicitLock(m, h, c, position, bias)) return st;
    // The record may have changed while this client waited.
    if (int16_t st = CurrentImage(*h, WritesOf(*h), position, record)) return st;
    if (c.DataCapacity() < record.size()) return kStatusDataLengthError;
  }
  h->cursor->Stop();
  const int key = c.keyNumber;
  std::string entry = h->file->EntryOf(key, reinterpret_cast<const uint8_t*>(record.data()), position);
  TakeRecord(*h, c, key, entry, position, reinterpret_cast<const uint8_t*>(record.data()), record.size());
  return 0;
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

int16_t DoGetByPercentage(Handle& h, const Call& c) {
  if (c.DataCapacity() < 4) return kStatusDataLengthError;
  if (int16_t st = CheckKey(h, c)) return st;
  const uint32_t percent = GetU32(c.data);
  if (percent > 10000) return kStatusInvalidRecordAddress;
  uint32_t count = 0;
  if (int16_t st = h.file->RecordCount(count)) return st;
  if (count == 0) return kStatusEndOfFile;
  uint32_t offset = static_cast<uint32_t>(uint64_t(count) * percent / 10000);
  if (offset >= count) offset = count - 1;
  std::string entry, record;
  uint32_t position = 0;
  h.cursor->Stop();
  if (int16_t st = h.file->RowAt(c.keyNumber, offset, entry, position, record)) return st;
  if (c.DataCapacity() < record.size()) return kStatusDataLengthError;
  TakeRecord(h, c, c.keyNumber, entry, position, reinterpret_cast<const uint8_t*>(record.data()), record.size());
  return 0;
}

int16_t DoFindPercentage(Handle& h, const Call& c) {
  if (c.DataCapacity() < 4) return kStatusDataLengthError;
  if (int16_t st = CheckKey(h, c)) return st;
  uint32_t count = 0;
  if (int16_t st = h.file->RecordCount(count)) return st;
  if (count == 0) return kStatusEndOfFile;
  std::string target;
  EncodeKeyBuffer(h.file->Spec().keys[static_cast<size_t>(c.keyNumber)], c.key, AcsMap(h.file->Spec()), target);
  uint32_t before = 0;
  h.cursor->Stop();
  if (int16_t st = h.file->CountBefore(c.keyNumber, target, before)) return st;
  if (before > count) before = count;
  PutU32(c.data, static_cast<uint32_t>(uint64_t(before) * 10000 / count));
  c.SetLength(4);
  return 0;
}

// Extended get: walks the key from the current record, keeps the records passing the terms, and
// stops at the requested count (0), the reject bound (60) or the end of the key (9). The handle
// stands on the last record examined.
int16_t DoExtendedGet(Handle& h, const Call& c) {
  const bool forward = c.operation == kOpGetNextExtended;
  if (c.keyNumber < 0 || static_cast<size_t>(c.keyNumber) >= h.file->Spec().keys.size())
    return kStatusInvalidKeyNumber;
  const int key = c.keyNumber;
  ExtendedRequest request;
  if (int16_t st = ParseExtendedRequest(c.data, c.DataCapacity(), h.file->Spec(), c.DataCapacity(), request))
    return st;
  if (h.key < 0 && h.position == 0) return kStatusPositionNotSet;
  if (h.key != key) {
    if (h.position == 0) return kStatusDifferentKeyNumber;
    h.cursor->Stop();
    h.key = key;
    h.entryPending = true;
  }
  const uint8_t* acsMap = AcsMap(h.file->Spec());
  // The request is parsed whole, and the parse made sure the reply fits the buffer, so the reply
  // is written over the request in place.
  uint8_t* const reply = c.data;
  size_t used = 2;
  uint16_t returned = 0;
  uint32_t rejected = 0;
  std::string lastImage;
  uint32_t lastPosition = 0;
  int16_t status = 0;

  auto consider = [&](const KeyRow& row) -> bool {  // false: stop
    lastPosition = row.position;
    CopyInto(lastImage, row.data, row.size);  // the walk moves on: the record is kept aside
    if (!MatchesTerms(request, row.data, row.size, acsMap)) {
      if (++rejected >= request.maxReject) {
        status = kStatusRejectCountReached;
        return false;
      }
      return true;
    }
    uint8_t* out = reply + used;
    uint32_t produced = 0;
    for (size_t i = 0; i < request.fields.size(); ++i) {
      const ExtractField& f = request.fields[i];
      size_t avail = f.offset < row.size ? std::min<size_t>(f.length, row.size - f.offset) : 0;
      if (avail) std::memcpy(out + 6 + produced, row.data + f.offset, avail);
      if (avail < f.length) std::memset(out + 6 + produced + avail, 0, f.length - avail);
      // A field reaching past a variable-length record's end returns what there is when it is
      // the last field; earlier fields keep their width so that the fields stay in place.
      produced += (i + 1 == request.fields.size()) ? static_cast<uint32_t>(avail) : f.length;
    }
    out[0] = static_cast<uint8_t>(produced);
    out[1] = static_cast<uint8_t>(produced >> 8);
    PutU32(out + 2, row.position);
    used += 6 + produced;
    ++returned;
    return returned < request.records;
  };

  KeyRow row;
  int16_t st = 0;
  bool more = true;
  std::string currentImage;
  if (request.useCurrent && h.position != 0 &&
      CurrentImage(h, WritesOf(h), h.position, currentImage) == 0) {
    // The current record, as stored now, is examined first; the walk then goes on past it.
    KeyRow current;
    current.position = h.position;
    current.data = reinterpret_cast<const uint8_t*>(currentImage.data());
    current.size = currentImage.size();
    more = consider(current);
    h.cursor->Stop();
  }
  if (more && WritesOf(h)) {
    // Inside a transaction with writes to this file: seek the merged view record by record.
    FileWrites& w = *WritesOf(h);
    std::string from = h.CurrentEntry();
    Found found;
    while ((st = MergedSeek(h, w, key, forward ? Seek::kGreater : Seek::kLess, from, found)) == 0) {
      from = h.file->EntryOf(key, found.data, found.position);
      KeyRow r;
      r.position = found.position;
      r.data = found.data;
      r.size = found.size;
      if (!consider(r)) break;
    }
    if (st == kStatusEndOfFile)
      status = kStatusEndOfFile;
    else if (st != 0)
      return st;
  } else if (more) {
    if (h.cursor->LiveFor(key, forward) && !request.useCurrent)
      st = h.cursor->Step(row);
    else
      st = h.cursor->Start(key, forward ? Seek::kGreater : Seek::kLess, h.CurrentEntry(), row);
    while (st == 0 && consider(row)) st = h.cursor->Step(row);
    if (st == kStatusEndOfFile)
      status = kStatusEndOfFile;
    else if (st != 0)
      return st;
  }
  if (status == 0 && returned < request.records && st != 0) status = kStatusEndOfFile;
  if (lastPosition != 0) {
    h.key = key;
    h.position = lastPosition;
    h.image.swap(lastImage);
    h.entryPending = true;
    if (c.key && c.keyLength >= h.file->Spec().keys[static_cast<size_t>(key)].Length())
      ExtractKeyBuffer(h.file->Spec().keys[static_cast<size_t>(key)],
                       reinterpret_cast<const uint8_t*>(h.image.data()), c.key);
  }
  reply[0] = static_cast<uint8_t>(returned);
  reply[1] = static_cast<uint8_t>(returned >> 8);
  c.SetLength(static_cast<uint32_t>(used));
  return status;
}

// ---------------------------------------------------------------------------------------------

int16_t Dispatch(Manager& m, const Call& c) {
  uint16_t operation = c.operation;
  uint16_t bias = 0;
  if (operation >= 100 && operation < 500) {
    // Locks are taken by Get Direct (the only locking read the engine issues).
    if (operation % 100 != kOpGetDirect) return kStatusInvalidFunction;
    bias = static_cast<uint16_t>(operation - kOpGetDirect);
    operation = kOpGetDirect;
  }
  // Calls without a handle find their session by client id; the others through the handle.
  auto known = m.sessions.end();
  if (operation == kOpEndTransaction || operation == kOpAbortTransaction) {
    known = m.sessions.find(c.client);
    if (known != m.sessions.end()) known->second->thread = std::this_thread::get_id();
  }
  switch (operation) {
    case kOpBeginTransaction:
    case kOpBeginTransaction + kConcurrentTransactionBias: {
      Session& s = SessionOf(m, c.client);
      s.thread = std::this_thread::get_id();
      return DoBegin(m, s);
    }
    case kOpEndTransaction:
      return known == m.sessions.end() ? int16_t(kStatusEndTransactionError) : DoEnd(m, *known->second);
    case kOpAbortTransaction:
      return known == m.sessions.end() ? int16_t(kStatusTransactionError) : DoAbort(m, *known->second);
    case kOpOpen:
      return DoOpen(m, c);
    case kOpCreate:
      return DoCreate(m, c);
    case kOpStop:
    case kOpReset:
      CloseSession(m, c.client);
      return 0;
    default:
      break;
  }
  Handle* h = HandleOf(m, c);
  if (h == nullptr) return kStatusFileNotOpen;
  h->session->thread = std::this_thread::get_id();
  if (int16_t st = h->file->Refresh()) return st;
  if (h->key >= 0 && static_cast<size_t>(h->key) >= h->file->Spec().keys.size()) {
    h->key = -1;  // the key went away in another process
    h->entry.clear();
    h->entryPending = false;
  }
  switch (operation) {
    case kOpClose:
      CloseHandle(m, h);
      std::memset(c.block, 0, 12);
      return 0;
    case kOpInsert:
      return DoInsert(*h, c);
    case kOpUpdate:
      return DoUpdate(m, *h, c);
    case kOpDelete:
      return DoDelete(m, *h, c);
    case kOpGetEqual:
    case kOpGetGreater:
    case kOpGetGreaterOrEqual:
    case kOpGetLess:
    case kOpGetLessOrEqual:
      return DoKeyedGet(*h, c);
    case kOpGetNext:
      return DoStep(*h, c, true);
    case kOpGetPrevious:
      return DoStep(*h, c, false);
    case kOpStat:
      return DoStat(*h, c);
    case kOpGetPosition:
      return DoGetPosition(*h, c);
    case kOpGetDirect:
      return DoGetDirect(m, h, c, bias);
    case kOpUnlock:
      return DoUnlock(m, *h, c);
    case kOpSetOwner:
      return DoSetOwner(*h, c);
    case kOpCreateSupplementalIndex:
      return DoCreateIndex(m, *h, c);
    case kOpDropSupplementalIndex:
      return DoDropIndex(m, *h, c);
    case kOpGetNextExtended:
    case kOpGetPreviousExtended:
      return DoExtendedGet(*h, c);
    case kOpGetByPercentage:
      return DoGetByPercentage(*h, c);
    case kOpFindPercentage:
      return DoFindPercentage(*h, c);
    case kOpStatExtended:
      return DoStatExtended(m, *h, c);
    default:
      return kStatusInvalidFunction;
  }
}

}  // namespace

void ConfigureRecordManager(const RecordManagerSettings& settings) {
  Manager& m = TheManager();
  std::lock_guard<std::mutex> lock(m.mutex);
  const std::string name = m.settings.displayName;
  m.settings = settings;
  if (m.settings.displayName.empty()) m.settings.displayName = name;
  m.scannedFolders.clear();  // a new log folder is replayed at the next open
}

RecordManagerSettings CurrentRecordManagerSettings() {
  Manager& m = TheManager();
  std::lock_guard<std::mutex> lock(m.mutex);
  return m.settings;
}

int16_t BTRCALLID(uint16_t operation, void* positionBlock, void* dataBuffer, uint32_t* dataLength,
                  void* keyBuffer, uint8_t keyLength, int8_t keyNumber, const void* clientId) {
  Call c;
  c.operation = operation;
  c.block = static_cast<uint8_t*>(positionBlock);
  c.data = static_cast<uint8_t*>(dataBuffer);
  c.dataLength = dataLength;
  c.key = static_cast<uint8_t*>(keyBuffer);
  c.keyLength = keyBuffer ? keyLength : 0;
  c.keyNumber = keyNumber;
  c.client.fill(0);
  if (clientId) std::memcpy(c.client.data(), clientId, c.client.size());
  Manager& m = TheManager();
  try {
    std::unique_lock<std::mutex> lock(m.mutex);
    tCallLock = &lock;
    const int16_t st = Dispatch(m, c);
    tCallLock = nullptr;
    return st;
  } catch (const std::bad_alloc&) {
    return kStatusNoMemory;
  } catch (...) {
    return kStatusIoError;
  }
}

}  // namespace recman
