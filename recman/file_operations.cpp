// Operations on files as a whole: open, close, create, statistics, owner and supplemental
// indexes.
#include "recman/file_operations.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <thread>

#include "recman/btrcallid.h"
#include "recman/file_spec.h"
#include "recman/operations.h"
#include "recman/session_registry.h"
#include "recman/transaction_writes.h"
#include "recman/transactions.h"

namespace recman {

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
  const std::string canonical = CanonicalOpenPath(m, path);
  if (!m.settings.logFolder.empty()) ReplayPending(m, m.settings.logFolder);
  ReplayPending(m, FolderOf(canonical));
  std::shared_ptr<RecordFile> file = TakeIdle(m, canonical);
  if (!file) file = m.files[canonical].lock();
  if (!file) {
    std::unique_ptr<RecordFile> f;
    int16_t st = RecordFile::Open(canonical, f, InPrivateFolder(m, canonical), !readOnly);
    if (st) {
      m.files.erase(canonical);
      return st;
    }
    file = std::shared_ptr<RecordFile>(f.release());
    m.files[canonical] = file;
  } else {
    file->EndStaleSnapshot();
    if (int16_t st = file->Refresh()) return st;
    // Opened before only to be read, a file of format 4 is upgraded by the first open for writing.
    if (!readOnly)
      if (int16_t st = file->UpgradeForWriting()) return st;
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
  h->gate = GateOf(m, FolderOf(canonical));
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

int16_t DoClose(Manager& m, Handle* h, const Call& c) {
  CloseHandle(m, h);
  std::memset(c.block, 0, kBlockCurrencyOffset + 4);
  return 0;
}

int16_t DoCreate(Manager& m, const Call& c) {
  std::string path;
  if (!PathOf(c, path)) return kStatusFileNameBad;
  FileSpec spec;
  if (int16_t st = ParseCreateBuffer(c.data, c.DataCapacity(), spec)) return st;
  const std::string canonical = CanonicalOpenPath(m, path);
  CloseIdle(m, canonical);
  auto open = m.files.find(canonical);
  if (open != m.files.end() && !open->second.expired()) return kStatusFileInUse;
  // Key number -1 refuses to replace an existing file; any other value replaces it.
  const bool overwrite = c.keyNumber != -1;
  if (!InPrivateFolder(m, canonical)) return RecordFile::Create(path, spec, overwrite);
  // In the private folder nobody else opens a file between its making and the read of its bytes.
  const std::string description(reinterpret_cast<const char*>(c.data), c.DataCapacity());
  if (!m.lastMade.bytes.empty() && m.lastMade.description == description)
    return RecordFile::CreateCopy(path, m.lastMade.bytes, overwrite);
  m.lastMade = {};
  if (int16_t st = RecordFile::Create(path, spec, overwrite)) return st;
  std::string bytes;
  if (RecordFile::ReadMadeBytes(path, bytes)) m.lastMade = {description, std::move(bytes)};
  return 0;
}

int16_t DoReplace(Manager& m, const std::string& fromPath, const std::string& toPath) {
  const std::string from = Canonical(fromPath), to = Canonical(toPath);
  if (::access(from.c_str(), F_OK) != 0) return kStatusFileNotFound;
  // Files closed a moment ago stay open idle; their connections must not outlive the move.
  CloseIdle(m, from);
  CloseIdle(m, to);
  for (const std::string* path : {&from, &to}) {
    auto open = m.files.find(*path);
    if (open != m.files.end() && !open->second.expired()) return kStatusFileInUse;
  }
  // Other processes mark their use on the lock file; holding the exclusive mark over the move keeps
  // them from opening either the old file or the new one half-way.
  const int useFd = ::open((to + "-lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (useFd < 0) return kStatusIoError;
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 1;
  if (::fcntl(useFd, F_OFD_SETLK, &fl) != 0) {
    ::close(useFd);
    return kStatusFileInUse;
  }
  int16_t status = 0;
  if (::rename(from.c_str(), to.c_str()) != 0) {
    status = kStatusIoError;
  } else {
    // The old file was closed, so its log was folded into it: what is left by its name is stale
    // and would be read as the new file's.
    ::unlink((to + "-wal").c_str());
    ::unlink((to + "-shm").c_str());
    ::rename((from + "-wal").c_str(), (to + "-wal").c_str());
    ::unlink((from + "-shm").c_str());
  }
  ::close(useFd);
  return status;
}

int16_t DoStat(Handle& h, const Call& c) {
  const FileSpec& spec = h.file->Spec();
  // Exactly the fixed description's length is the engine's record, which it reads at every open:
  // it gets that layout and no per-key counts, which would cost a read of each key.
  const bool fixed = c.DataCapacity() == kStatSize;
  if (c.data == nullptr || c.DataCapacity() < (fixed ? kStatSize : VariableStatLength(spec)))
    return kStatusDataLengthError;
  uint32_t count = 0;
  if (int16_t st = h.file->RecordCount(count)) return st;
  if (FileWrites* w = WritesOf(h)) count = static_cast<uint32_t>(std::max<int64_t>(0, int64_t(count) + w->countDelta));
  if (fixed) {
    WriteStat(spec, count, c.data);
    c.SetLength(kStatSize);
    return 0;
  }
  h.cursor->Stop();
  std::vector<uint32_t> values(spec.keys.size(), 0);
  for (size_t k = 0; k < spec.keys.size(); ++k)
    if (int16_t st = h.file->CountKeyValues(static_cast<int>(k), values[k])) return st;
  WriteVariableStat(spec, count, values, c.data);
  c.SetLength(static_cast<uint32_t>(VariableStatLength(spec)));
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
  std::vector<Acs> added;
  if (int16_t st = ParseIndexBuffer(c.data, c.DataCapacity(), h.file->Spec(), key, added)) return st;
  (void)m;
  return h.file->AddKey(key, added);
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

}  // namespace recman
