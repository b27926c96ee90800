// The write set of a client transaction: merged reads and the writes that wait for End.
#include "recman/transaction_writes.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>

#include "recman/key_encoding.h"
#include "recman/operations.h"
#include "recman/record_locks.h"

namespace recman {
namespace {

// The largest block of positions one reservation takes.
constexpr size_t kMaxReservation = 4096;

// 5 when `entry` of a unique key belongs to another record in the client's merged view.
int16_t CheckUniqueInTransaction(Handle& h, FileWrites& w, int key, const std::string& entry, uint32_t position,
                                 const std::string& image, DuplicateInfo& dup) {
  const KeyDef& k = h.file->Spec().keys[static_cast<size_t>(key)];
  if (k.Duplicates() || !k.Indexes(reinterpret_cast<const uint8_t*>(image.data()))) return 0;
  uint32_t holder = 0;
  uint32_t own = 0;
  if (w.set.EntryHolder(key, entry, own) && own != position) {
    holder = own;
  } else {
    uint32_t stored = 0;
    // The transaction's run of writes checks in one read snapshot; End checks again under the
    // storage write lock, so a value taken meanwhile still answers 5 there.
    h.file->HoldSnapshot();
    int16_t st = h.file->EntryHolder(key, entry, stored);
    if (st != 0 && st != kStatusKeyNotFound) return st;
    if (st == 0 && stored != position && !w.set.Has(stored)) holder = stored;
  }
  if (holder == 0) return 0;
  dup.key = key;
  dup.position = holder;
  return kStatusDuplicateKey;
}

// Stores a record image in the write set, replacing its entries. `entries`, when given, are the
// new image's entries per key, computed by the caller already (none needed of a key the set does
// not keep); those of the keys after key 0 are moved out. 0 or a storage status of the write
// set's private database.
int16_t PutImage(Handle& h, FileWrites& w, uint32_t position, WriteSet::First first, const std::string* oldImage,
                 const std::optional<std::string>& image, std::vector<std::string>* entries = nullptr) {
  const size_t keys = h.file->Spec().keys.size();
  const std::string* keyZero = nullptr;
  for (size_t k = 0; k < keys; ++k) {
    const int key = static_cast<int>(k);
    if (!w.set.KeepsEntries(key)) continue;
    if (oldImage)
      if (int16_t st = w.set.EraseEntry(key, h.file->EntryOf(key, reinterpret_cast<const uint8_t*>(oldImage->data()), position)))
        return st;
    // A record whose null key is null has no entry on that key, here as in the file.
    if (!image || !h.file->Spec().keys[k].Indexes(reinterpret_cast<const uint8_t*>(image->data()))) continue;
    std::string entry;
    if (!entries)
      entry = h.file->EntryOf(key, reinterpret_cast<const uint8_t*>(image->data()), position);
    else if (k == 0)
      entry = (*entries)[0];  // kept: the set stores it again as the record's primary entry
    else
      entry = std::move((*entries)[k]);
    if (int16_t st = w.set.PutEntry(key, std::move(entry), position)) return st;
    if (k == 0 && entries) keyZero = &(*entries)[0];
  }
  return w.set.Put(position, image, first, keyZero);
}

}  // namespace

// The session's transaction writes to the handle's file, or null when there are none.
FileWrites* WritesOf(Handle& h) {
  if (!h.session->transaction) return nullptr;
  auto it = h.session->transaction->files.find(h.file->Path());
  if (it == h.session->transaction->files.end() || it->second.set.Empty()) return nullptr;
  return &it->second;
}

FileWrites& EnsureWrites(Handle& h) {
  FileWrites& w = h.session->transaction->files[h.file->Path()];
  if (!w.file) {
    w.file = h.file;
    w.set.SetFile(*w.file);
  }
  return w;
}

namespace {

// Moves the stored walk, standing on a row the transaction wrote, past that row and every
// following one the transaction wrote too, jumping over runs met before (WrittenRuns). Answers the
// walk's status, row when 0.
int16_t SkipWrittenRows(Handle& h, FileWrites& w, int key, bool forward, KeyRow& row) {
  // A jump only saves work past a few rows; shorter runs are stepped over.
  constexpr size_t kRunWorthKeeping = 4;
  WrittenRuns& runs = w.runs;
  const unsigned version = h.file->DataVersion();
  if (version != runs.dataVersion) {
    runs.jumps.clear();
    runs.dataVersion = version;
  }
  auto& jumps = runs.jumps[{key, forward}];
  std::vector<std::string> starts;  // the run's first row and every row a jump went from
  size_t passed = 0;
  int16_t st = 0;
  do {
    std::string entry = h.file->EntryOf(key, row.data, row.position);
    const auto it = jumps.find(entry);
    if (passed == 0 || it != jumps.end()) starts.push_back(std::move(entry));
    if (it == jumps.end()) {
      st = h.cursor->Step(row);
      ++passed;
    } else if (!it->second) {
      st = kStatusEndOfFile;
    } else {
      const std::string to = *it->second;
      st = h.cursor->Start(key, forward ? Seek::kGreaterOrEqual : Seek::kLessOrEqual, to, row);
      passed += kRunWorthKeeping;
    }
  } while (st == 0 && w.set.Has(row.position));
  if ((st == 0 || st == kStatusEndOfFile) && passed >= kRunWorthKeeping) {
    std::optional<std::string> end;
    if (st == 0) end = h.file->EntryOf(key, row.data, row.position);
    for (std::string& s : starts) jumps[std::move(s)] = end;
  }
  return st;
}

// Chooses between the stored walk's row (answer `st` of the walk, row when 0) and the
// transaction's first own entry in the seek's direction, and notes in the handle where the merged
// walk stands.
int16_t Merge(Handle& h, FileWrites& w, int key, Seek seek, std::string_view from, int16_t st, KeyRow& row,
              Found& out) {
  const bool forward = seek == Seek::kGreaterOrEqual || seek == Seek::kGreater || seek == Seek::kEqual;
  // Stored rows the transaction wrote are its own now (or gone).
  if (st == 0 && w.set.Has(row.position)) st = SkipWrittenRows(h, w, key, forward, row);
  MergedWalk& mw = h.merged;
  mw.key = -1;
  if (st != 0 && st != kStatusEndOfFile) return st;
  std::string ownEntry;
  uint32_t ownPosition = 0;
  const bool haveStored = st == 0;
  const bool haveOwn = w.set.SeekEntry(key, seek, from, ownEntry, ownPosition);
  if (!haveStored && !haveOwn) return kStatusEndOfFile;
  if (haveStored) out.entry = h.file->EntryOf(key, row.data, row.position);
  const bool takeOwn = haveOwn && (!haveStored || (forward ? ownEntry < out.entry : ownEntry > out.entry));
  if (takeOwn) {
    const std::string& image = w.set.ImageAt(ownPosition);
    out.position = ownPosition;
    out.data = reinterpret_cast<const uint8_t*>(image.data());
    out.size = image.size();
    out.entry = std::move(ownEntry);
  } else {
    out.position = row.position;
    out.data = row.data;
    out.size = row.size;
  }
  if (haveStored) {
    mw.key = key;
    mw.forward = forward;
    mw.walk = h.cursor->WalkNumber();
    mw.storedPending = takeOwn;
    mw.last = out.entry;
  }
  return 0;
}

}  // namespace

int16_t MergedSeek(Handle& h, FileWrites& w, int key, Seek seek, std::string_view from, Found& out) {
  KeyRow row;
  const int16_t st = h.cursor->Start(key, seek, from, row);
  return Merge(h, w, key, seek, from, st, row, out);
}

int16_t MergedStep(Handle& h, FileWrites& w, int key, bool forward, std::string_view from, Found& out) {
  const MergedWalk& mw = h.merged;
  KeyRow row;
  int16_t st;
  if (mw.key == key && mw.forward == forward && h.cursor->WalkNumber() == mw.walk &&
      h.cursor->LiveFor(key, forward) && mw.last == from)
    st = mw.storedPending ? h.cursor->Current(row) : h.cursor->Step(row);
  else
    st = h.cursor->Start(key, forward ? Seek::kGreater : Seek::kLess, from, row);
  return Merge(h, w, key, forward ? Seek::kGreater : Seek::kLess, from, st, row, out);
}

// The record as the client sees it now: 0, or 43 when it is gone.
int16_t CurrentImage(Handle& h, FileWrites* w, uint32_t position, std::string& image) {
  if (w) {
    switch (w->set.Find(position, image)) {
      case WriteSet::Own::kDeleted:
        return kStatusInvalidRecordAddress;
      case WriteSet::Own::kImage:
        return 0;
      case WriteSet::Own::kNone:
        break;
    }
  }
  return h.file->Read(position, image);
}

int16_t TransactionInsert(Handle& h, std::string& record, uint32_t& position, std::vector<std::string>& entries) {
  FileWrites& w = EnsureWrites(h);
  const FileSpec& spec = h.file->Spec();
  // Auto-increment: above both the stored high-water mark and what this transaction gave out,
  // the mark raised at once past the values reserved, so that another transaction inserting
  // meanwhile goes above them.
  for (size_t k = 0; k < spec.keys.size(); ++k) {
    const int i = spec.keys[k].AutoIncrementSegment();
    if (i < 0) continue;
    const Segment& g = spec.keys[k].segments[static_cast<size_t>(i)];
    auto* p = reinterpret_cast<uint8_t*>(record.data()) + g.position - 1;
    int64_t value = static_cast<int64_t>(ReadUnsigned(p, g.length));
    int64_t& given = w.autoIncrement[{static_cast<int>(k), i}];
    if (value == 0) {
      // Values are reserved in blocks that grow with the transaction's inserts (a storage commit
      // per block, not per record); End gives the rest back when nobody reserved after it.
      auto& [next, end] = w.autoIncrementReserved[{static_cast<int>(k), i}];
      if (next == end || next <= given) {
        const int64_t count = static_cast<int64_t>(std::clamp<size_t>(w.set.CreatedCount(), 1, kMaxReservation));
        if (int16_t st = h.file->ReserveAutoIncrement(static_cast<int>(k), i, g.length, given, count, next, end))
          return st;
      }
      value = next++;
      for (int b = 0; b < g.length; ++b) p[b] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * b));
    }
    given = std::max(given, value);
  }
  if (w.nextReserved == w.endReserved) {
    // Positions are taken from the file now, so that a bookmark taken inside the transaction
    // stays right after End; an aborted transaction leaves a gap, never a reuse. Blocks grow
    // with the transaction's inserts (one commit per block) and End gives the unused rest back
    // when nobody reserved after it, so positions go to records, not to transactions; a
    // reservation lost to a concurrent one wastes at most as many as the transaction inserted.
    const uint32_t count = static_cast<uint32_t>(std::clamp<size_t>(w.set.CreatedCount(), 1, kMaxReservation));
    if (int16_t st = h.file->ReservePositions(count, w.nextReserved, w.endReserved)) return st;
  }
  const uint32_t candidate = w.nextReserved;
  entries.assign(spec.keys.size(), std::string());
  for (size_t k = 0; k < spec.keys.size(); ++k) {
    // A key the set works out needs its entry neither for a unique check (it allows duplicates)
    // nor for the set.
    if (!w.set.KeepsEntries(static_cast<int>(k))) continue;
    entries[k] = h.file->EntryOf(static_cast<int>(k), reinterpret_cast<const uint8_t*>(record.data()), candidate);
    if (int16_t st = CheckUniqueInTransaction(h, w, static_cast<int>(k), entries[k], candidate, record, h.duplicate))
      return st;
  }
  // A new record needs no lock: no other client can see or write it before End.
  ++w.nextReserved;
  w.set.EveryKeyChanged();
  if (int16_t st = PutImage(h, w, candidate, WriteSet::First::kCreated, nullptr, record, &entries)) return st;
  ++w.countDelta;
  position = candidate;
  return 0;
}

namespace {

// The stored record at the handle's position as a read of it now finds it. While the handle's walk
// stands on that record it is the walk's row: a read by position would read in the walk's own
// snapshot (the connection's, kept by the walk's statement) and find the same bytes, after a seek.
int16_t ReadStoredNow(Handle& h, std::string& record) {
  KeyRow row;
  if (h.cursor->Current(row) == 0 && row.position == h.position) {
    record.assign(reinterpret_cast<const char*>(row.data), row.size);
    return 0;
  }
  return h.file->Read(h.position, record);
}

// The record as the client sees it, compared with the image the handle read, under the write
// lock of the record: a commit of another client between the read and the lock shows here and
// answers 80, never a later overwrite. A lock taken only for this check goes again when it fails.
// `mine` tells whether the transaction wrote the record before (then it holds its lock already).
int16_t LockUnchanged(Manager& m, Handle& h, FileWrites& w, std::string& current, bool& mine) {
  const WriteSet::Own own = w.set.Find(h.position, current);
  mine = own != WriteSet::Own::kNone;
  if (int16_t st = LockForWrite(m, h, h.position)) return st;
  int16_t st = own == WriteSet::Own::kDeleted ? int16_t(kStatusInvalidRecordAddress)
               : own == WriteSet::Own::kImage ? int16_t(0)
                                              : ReadStoredNow(h, current);
  if (st == 0 && current != h.image) st = kStatusConflict;
  if (st != 0 && !mine) LocksOf(m, *h.session, *h.file).Release(h.position, kLockImplicit);
  return st;
}

// Notes the stored image of a record on the transaction's first write to it (End compares). A
// record the transaction inserted is in its set from the insert on, so it is never noted.
int16_t NoteRead(FileWrites& w, uint32_t position, bool mine, const std::string& current) {
  return mine ? int16_t(0) : w.set.NoteRead(position, current);
}

}  // namespace

int16_t TransactionUpdate(Manager& m, Handle& h, const std::string& record) {
  FileWrites& w = EnsureWrites(h);
  const FileSpec& spec = h.file->Spec();
  const auto* image = reinterpret_cast<const uint8_t*>(h.image.data());
  // Each key's entry of the new record, worked out once, and whether the image read had the same
  // (checked against the image read: the record is the same or the write answers 80 below). A
  // key whose bytes the update leaves as they were keeps its entry and its null state; only the
  // others' entries of the image read are worked out.
  std::vector<std::string> entries(spec.keys.size());
  std::vector<bool> kept(spec.keys.size());
  // Keys whose entry the update changes (a null key's entry comes or goes with its value).
  std::vector<int> changed;
  const auto* newImage = reinterpret_cast<const uint8_t*>(record.data());
  auto sameBytes = [&](const KeyDef& key) {
    for (const Segment& g : key.segments) {
      const size_t end = static_cast<size_t>(g.position) - 1 + g.length;
      if (g.position == 0 || end > h.image.size() || end > record.size() ||
          std::memcmp(image + g.position - 1, newImage + g.position - 1, g.length) != 0)
        return false;
    }
    return true;
  };
  for (size_t k = 0; k < spec.keys.size(); ++k) {
    entries[k] = h.file->EntryOf(static_cast<int>(k), newImage, h.position);
    kept[k] = sameBytes(spec.keys[k]) || h.file->EntryOf(static_cast<int>(k), image, h.position) == entries[k];
    if (!spec.keys[k].Modifiable() && !kept[k]) return kStatusModifiableKeyError;
    if (!kept[k] || spec.keys[k].Indexes(image) != spec.keys[k].Indexes(newImage))
      changed.push_back(static_cast<int>(k));
  }
  for (size_t k = 0; k < spec.keys.size(); ++k) {
    // A unique value the record keeps is its own in the client's view (the image read, which
    // LockUnchanged holds it to below): no other record can hold it.
    if (!spec.keys[k].Duplicates() && spec.keys[k].Indexes(image) && kept[k]) continue;
    if (int16_t st = CheckUniqueInTransaction(h, w, static_cast<int>(k), entries[k], h.position, record, h.duplicate))
      return st;
  }
  std::string current;
  bool mine = false;
  if (int16_t st = LockUnchanged(m, h, w, current, mine)) return st;
  if (int16_t st = NoteRead(w, h.position, mine, current)) return st;
  // Every other key's entry leads to the record's key-0 entry: a changed key 0 changes them all.
  if (!changed.empty() && changed.front() == 0) w.set.EveryKeyChanged();
  for (int k : changed) w.set.EntriesChanged(k);
  if (!changed.empty()) w.set.RecordEntriesChanged(h.position);
  return PutImage(h, w, h.position, mine ? WriteSet::First::kNo : WriteSet::First::kStored, mine ? &current : nullptr,
                  record, &entries);
}

int16_t TransactionDelete(Manager& m, Handle& h) {
  FileWrites& w = EnsureWrites(h);
  std::string current;
  bool mine = false;
  if (int16_t st = LockUnchanged(m, h, w, current, mine)) return st;
  if (int16_t st = NoteRead(w, h.position, mine, current)) return st;
  if (int16_t st = PutImage(h, w, h.position, mine ? WriteSet::First::kNo : WriteSet::First::kStored,
                            mine ? &current : nullptr, std::nullopt))
    return st;
  w.set.EveryKeyChanged();
  --w.countDelta;
  return 0;
}

}  // namespace recman
