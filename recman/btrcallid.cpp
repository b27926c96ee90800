// The record manager's entry point: decodes the call, finds the session and handle, and carries
// out the operation. Every call runs under one process-wide lock; nothing here throws past
// BTRCALLID.
#include "recman/btrcallid.h"

#include <stdlib.h>

#include <climits>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

#include "recman/extended_get.h"
#include "recman/file_spec.h"
#include "recman/key_encoding.h"
#include "recman/operations.h"
#include "recman/session.h"

namespace recman {
namespace {

// Marks a position block that this process's record manager filled at Open.
constexpr uint8_t kBlockMark[4] = {'Z', 'v', 'R', 'm'};

struct Manager {
  std::mutex mutex;
  std::map<ClientKey, std::unique_ptr<Session>> sessions;
  std::unordered_map<uint32_t, Handle*> handles;
  std::map<std::string, std::weak_ptr<RecordFile>> files;
  uint32_t nextHandle = 1;
  RecordManagerSettings settings;
};

Manager& TheManager() {
  static Manager* m = new Manager();  // lives for the process; handles may close at exit
  return *m;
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

// The handle named by the position block, when it belongs to this client.
Handle* HandleOf(Manager& m, const Call& c) {
  if (c.block == nullptr || std::memcmp(c.block, kBlockMark, 4) != 0) return nullptr;
  auto it = m.handles.find(GetU32(c.block + 4));
  if (it == m.handles.end() || it->second->session->client != c.client) return nullptr;
  return it->second;
}

void CloseHandle(Manager& m, Handle* h) {
  std::shared_ptr<RecordFile> file = h->file;
  Session* s = h->session;
  m.handles.erase(h->id);
  s->handles.erase(h->id);  // destroys the handle and its cursor
  if (file.use_count() == 1) m.files.erase(file->Path());
  // The last reference goes here: the file checkpoints and closes.
}

void CloseSession(Manager& m, const ClientKey& client) {
  auto it = m.sessions.find(client);
  if (it == m.sessions.end()) return;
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

int16_t CheckKey(const Handle& h, const Call& c) {
  if (c.keyNumber < 0 || static_cast<size_t>(c.keyNumber) >= h.file->Spec().keys.size())
    return kStatusInvalidKeyNumber;
  if (c.key == nullptr || c.keyLength < h.file->Spec().keys[static_cast<size_t>(c.keyNumber)].Length())
    return kStatusKeyBufferTooShort;
  return 0;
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
  h.image.assign(reinterpret_cast<const char*>(data), size);
  h.entry.assign(entry);
  h.entryPending = entry.empty() && key >= 0;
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
  // An exclusive open shuts out every other client; the same client may open again.
  for (auto& [id, other] : m.handles) {
    if (other->file != file || other->session->client == c.client) continue;
    if (other->exclusive || exclusive) return kStatusFileInUse;
  }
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
  auto h = std::make_unique<Handle>();
  h->id = m.nextHandle++;
  if (m.nextHandle == 0) m.nextHandle = 1;
  h->session = &s;
  h->file = file;
  h->cursor = std::make_unique<KeyCursor>(*file);
  h->readOnly = readOnly || !file->Writable();
  h->exclusive = exclusive;
  std::memset(c.block, 0, kPositionBlockSize);
  std::memcpy(c.block, kBlockMark, 4);
  PutU32(c.block + 4, h->id);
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
    case 6:  // lock holder: no record locks are held by this record manager
      if (n < 104) return kStatusDataLengthError;
      std::memset(c.data, 0, 104);
      c.SetLength(104);
      return 0;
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
  if (int16_t st = h.file->Insert(record, position, h.duplicate)) return st;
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

int16_t DoUpdate(Handle& h, const Call& c) {
  if (h.readOnly) return kStatusAccessDenied;
  const auto& spec = h.file->Spec();
  if (h.position == 0) return kStatusPositionNotSet;
  if (c.keyNumber >= 0 && static_cast<size_t>(c.keyNumber) >= spec.keys.size()) return kStatusInvalidKeyNumber;
  if (c.data == nullptr || c.dataLength == nullptr) return kStatusDataLengthError;
  uint32_t length = *c.dataLength;
  if (!spec.VariableLength() && length > spec.recordLength) length = spec.recordLength;
  if (int16_t st = h.file->CheckLength(length)) return st;
  std::string record(reinterpret_cast<const char*>(c.data), length);
  if (int16_t st = h.file->Update(h.position, h.image, record, h.duplicate)) return st;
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

int16_t DoDelete(Handle& h, const Call&) {
  if (h.readOnly) return kStatusAccessDenied;
  if (h.position == 0) return kStatusPositionNotSet;
  if (int16_t st = h.file->Delete(h.position, h.image)) return st;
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
  std::string target;
  EncodeKeyBuffer(k, c.key, AcsMap(h.file->Spec()), target);
  const size_t keyBytes = target.size();
  // Duplicates carry their position after the key: a bound past every position of a value.
  auto pastValue = [&] {
    if (k.Duplicates()) target.append(4, '\xFF');
  };
  Seek seek = Seek::kGreaterOrEqual;
  switch (c.operation) {
    case kOpGetEqual:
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
  int16_t st = h.cursor->Start(key, seek, target, row);
  if (c.operation == kOpGetEqual && st == 0) {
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
  int16_t st;
  if (h.cursor->LiveFor(key, forward))
    st = h.cursor->Step(row);
  else
    st = h.cursor->Start(key, forward ? Seek::kGreater : Seek::kLess, h.CurrentEntry(), row);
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

int16_t DoGetDirect(Handle& h, const Call& c) {
  if (c.DataCapacity() < 4) return kStatusDataLengthError;
  if (int16_t st = CheckKey(h, c)) return st;
  const uint32_t position = GetU32(c.data);
  std::string record;
  if (int16_t st = h.file->Read(position, record)) return st;
  if (c.DataCapacity() < record.size()) return kStatusDataLengthError;
  h.cursor->Stop();
  const int key = c.keyNumber;
  std::string entry = h.file->EntryOf(key, reinterpret_cast<const uint8_t*>(record.data()), position);
  TakeRecord(h, c, key, entry, position, reinterpret_cast<const uint8_t*>(record.data()), record.size());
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
  // The reply overwrites the request, so it is built aside and copied at the end.
  std::vector<uint8_t> reply(2 + size_t(request.records) * (6 + request.recordBytes));
  size_t used = 2;
  uint16_t returned = 0;
  uint32_t rejected = 0;
  std::string lastImage;
  uint32_t lastPosition = 0;
  int16_t status = 0;

  auto consider = [&](const KeyRow& row) -> bool {  // false: stop
    lastPosition = row.position;
    lastImage.assign(reinterpret_cast<const char*>(row.data), row.size);
    if (!MatchesTerms(request, row.data, row.size, acsMap)) {
      if (++rejected >= request.maxReject) {
        status = kStatusRejectCountReached;
        return false;
      }
      return true;
    }
    uint8_t* out = reply.data() + used;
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
  if (request.useCurrent && h.position != 0) {
    // The current record is examined first; the walk then goes on past it.
    KeyRow current;
    current.position = h.position;
    current.data = reinterpret_cast<const uint8_t*>(h.image.data());
    current.size = h.image.size();
    more = consider(current);
    h.cursor->Stop();
  }
  if (more) {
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
    h.image = lastImage;
    h.entryPending = true;
    if (c.key && c.keyLength >= h.file->Spec().keys[static_cast<size_t>(key)].Length())
      ExtractKeyBuffer(h.file->Spec().keys[static_cast<size_t>(key)],
                       reinterpret_cast<const uint8_t*>(lastImage.data()), c.key);
  }
  reply[0] = static_cast<uint8_t>(returned);
  reply[1] = static_cast<uint8_t>(returned >> 8);
  std::memcpy(c.data, reply.data(), used);
  c.SetLength(static_cast<uint32_t>(used));
  return status;
}

// ---------------------------------------------------------------------------------------------

int16_t Dispatch(Manager& m, const Call& c) {
  switch (c.operation) {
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
  if (int16_t st = h->file->Refresh()) return st;
  if (h->key >= 0 && static_cast<size_t>(h->key) >= h->file->Spec().keys.size()) {
    h->key = -1;  // the key went away in another process
    h->entry.clear();
    h->entryPending = false;
  }
  switch (c.operation) {
    case kOpClose:
      CloseHandle(m, h);
      std::memset(c.block, 0, 8);
      return 0;
    case kOpInsert:
      return DoInsert(*h, c);
    case kOpUpdate:
      return DoUpdate(*h, c);
    case kOpDelete:
      return DoDelete(*h, c);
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
      return DoGetDirect(*h, c);
    case kOpUnlock:
      return 0;  // nothing is locked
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
  m.settings = settings;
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
    std::lock_guard<std::mutex> lock(m.mutex);
    return Dispatch(m, c);
  } catch (const std::bad_alloc&) {
    return kStatusNoMemory;
  } catch (...) {
    return kStatusIoError;
  }
}

}  // namespace recman
