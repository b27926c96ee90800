// The write set of a client transaction: merged reads and the writes that wait for End.
#include "recman/transaction_writes.h"

#include <algorithm>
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
  auto& own = w.EntriesOf(key);
  auto it = own.find(entry);
  uint32_t holder = 0;
  if (it != own.end() && it->second != position) {
    holder = it->second;
  } else {
    uint32_t stored = 0;
    // The transaction's run of writes checks in one read snapshot; End checks again under the
    // storage write lock, so a value taken meanwhile still answers 5 there.
    h.file->HoldSnapshot();
    int16_t st = h.file->EntryHolder(key, entry, stored);
    if (st != 0 && st != kStatusKeyNotFound) return st;
    if (st == 0 && stored != position && !w.records.count(stored)) holder = stored;
  }
  if (holder == 0) return 0;
  dup.key = key;
  dup.position = holder;
  return kStatusDuplicateKey;
}

// Stores a record image in the write set, replacing its entries. `entries`, when given, are the
// new image's entries per key, computed by the caller already.
void PutImage(Handle& h, FileWrites& w, uint32_t position, const std::string* oldImage,
              const std::optional<std::string>& image, std::vector<std::string>* entries = nullptr) {
  const size_t keys = h.file->Spec().keys.size();
  for (size_t k = 0; k < keys; ++k) {
    auto& own = w.EntriesOf(static_cast<int>(k));
    if (oldImage) own.erase(h.file->EntryOf(static_cast<int>(k), reinterpret_cast<const uint8_t*>(oldImage->data()), position));
    // A record whose null key is null has no entry on that key, here as in the file.
    if (!image || !h.file->Spec().keys[k].Indexes(reinterpret_cast<const uint8_t*>(image->data()))) continue;
    if (entries)
      own[std::move((*entries)[k])] = position;
    else
      own[h.file->EntryOf(static_cast<int>(k), reinterpret_cast<const uint8_t*>(image->data()), position)] = position;
  }
  w.records[position] = image;
}

}  // namespace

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

namespace {

// The first own entry of the transaction in the seek's direction from `from`, or end.
std::map<std::string, uint32_t>::iterator OwnFrom(std::map<std::string, uint32_t>& m, Seek seek,
                                                  std::string_view from) {
  const std::string f(from);
  std::map<std::string, uint32_t>::iterator it = m.end();
  switch (seek) {
    case Seek::kEqual:
    case Seek::kGreaterOrEqual:
      return m.lower_bound(f);
    case Seek::kGreater:
      return m.upper_bound(f);
    case Seek::kLessOrEqual:
      it = m.upper_bound(f);
      return it == m.begin() ? m.end() : std::prev(it);
    case Seek::kLess:
      it = m.lower_bound(f);
      return it == m.begin() ? m.end() : std::prev(it);
  }
  return it;
}

// Chooses between the stored walk's row (answer `st` of the walk, row when 0) and the
// transaction's first own entry in the seek's direction, and notes in the handle where the merged
// walk stands.
int16_t Merge(Handle& h, FileWrites& w, int key, Seek seek, std::string_view from, int16_t st, KeyRow& row,
              Found& out) {
  const bool forward = seek == Seek::kGreaterOrEqual || seek == Seek::kGreater || seek == Seek::kEqual;
  // Stored rows the transaction wrote are its own now (or gone).
  while (st == 0 && w.records.count(row.position)) st = h.cursor->Step(row);
  MergedWalk& mw = h.merged;
  mw.key = -1;
  if (st != 0 && st != kStatusEndOfFile) return st;
  auto& own = w.EntriesOf(key);
  auto it = OwnFrom(own, seek, from);
  const bool haveStored = st == 0;
  const bool haveOwn = it != own.end();
  if (!haveStored && !haveOwn) return kStatusEndOfFile;
  if (haveStored) out.entry = h.file->EntryOf(key, row.data, row.position);
  const bool takeOwn = haveOwn && (!haveStored || (forward ? it->first < out.entry : it->first > out.entry));
  if (takeOwn) {
    const std::string& image = *w.records.at(it->second);
    out.position = it->second;
    out.data = reinterpret_cast<const uint8_t*>(image.data());
    out.size = image.size();
    out.entry = it->first;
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
    auto it = w->records.find(position);
    if (it != w->records.end()) {
      if (!it->second) return kStatusInvalidRecordAddress;
      image = *it->second;
      return 0;
    }
  }
  return h.file->Read(position, image);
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
    // Positions are taken from the file now, so that a bookmark taken inside the transaction
    // stays right after End; an aborted transaction leaves a gap, never a reuse. Blocks grow
    // with the transaction's inserts (one commit per block) and End gives the unused rest back
    // when nobody reserved after it, so positions go to records, not to transactions; a
    // reservation lost to a concurrent one wastes at most as many as the transaction inserted.
    const uint32_t count = static_cast<uint32_t>(std::clamp<size_t>(w.created.size(), 1, kMaxReservation));
    if (int16_t st = h.file->ReservePositions(count, w.nextReserved, w.endReserved)) return st;
  }
  const uint32_t candidate = w.nextReserved;
  std::vector<std::string> entries(spec.keys.size());
  for (size_t k = 0; k < spec.keys.size(); ++k) {
    entries[k] = h.file->EntryOf(static_cast<int>(k), reinterpret_cast<const uint8_t*>(record.data()), candidate);
    if (int16_t st = CheckUniqueInTransaction(h, w, static_cast<int>(k), entries[k], candidate, record, h.duplicate))
      return st;
  }
  // A new record needs no lock: no other client can see or write it before End.
  ++w.nextReserved;
  // Reserved blocks climb, so this is an append (kept sorted should a block ever come lower).
  if (w.created.empty() || w.created.back() < candidate)
    w.created.push_back(candidate);
  else
    w.created.insert(std::lower_bound(w.created.begin(), w.created.end(), candidate), candidate);
  PutImage(h, w, candidate, nullptr, record, &entries);
  ++w.countDelta;
  position = candidate;
  return 0;
}

namespace {

// The record as the client sees it, compared with the image the handle read, under the write
// lock of the record: a commit of another client between the read and the lock shows here and
// answers 80, never a later overwrite. A lock taken only for this check goes again when it fails.
int16_t LockUnchanged(Manager& m, Handle& h, FileWrites& w, std::string& current) {
  // A record the transaction wrote before is locked already.
  const bool held = w.records.count(h.position) != 0;
  if (int16_t st = LockForWrite(m, h, h.position)) return st;
  int16_t st = CurrentImage(h, &w, h.position, current);
  if (st == 0 && current != h.image) st = kStatusConflict;
  if (st != 0 && !held) LocksOf(m, *h.session, *h.file).Release(h.position, kLockImplicit);
  return st;
}

// Notes the stored image of a record on the transaction's first write to it (End compares).
void NoteRead(FileWrites& w, uint32_t position, const std::string& current) {
  if (w.records.count(position) == 0 && !std::binary_search(w.created.begin(), w.created.end(), position))
    w.read.emplace(position, current);
}

}  // namespace

int16_t TransactionUpdate(Manager& m, Handle& h, const std::string& record) {
  FileWrites& w = EnsureWrites(h);
  // Checked against the image read: the record is the same or the write answers 80 below.
  if (int16_t st = h.file->CheckModifiable(reinterpret_cast<const uint8_t*>(h.image.data()),
                                           reinterpret_cast<const uint8_t*>(record.data()), h.position))
    return st;
  const FileSpec& spec = h.file->Spec();
  const auto* image = reinterpret_cast<const uint8_t*>(h.image.data());
  std::vector<std::string> entries(spec.keys.size());
  for (size_t k = 0; k < spec.keys.size(); ++k) {
    entries[k] = h.file->EntryOf(static_cast<int>(k), reinterpret_cast<const uint8_t*>(record.data()), h.position);
    // A unique value the record keeps is its own in the client's view (the image read, which
    // LockUnchanged holds it to below): no other record can hold it.
    if (!spec.keys[k].Duplicates() && spec.keys[k].Indexes(image) &&
        entries[k] == h.file->EntryOf(static_cast<int>(k), image, h.position))
      continue;
    if (int16_t st = CheckUniqueInTransaction(h, w, static_cast<int>(k), entries[k], h.position, record, h.duplicate))
      return st;
  }
  std::string current;
  if (int16_t st = LockUnchanged(m, h, w, current)) return st;
  const bool mine = w.records.count(h.position) != 0;
  NoteRead(w, h.position, current);
  PutImage(h, w, h.position, mine ? &current : nullptr, record, &entries);
  return 0;
}

int16_t TransactionDelete(Manager& m, Handle& h) {
  FileWrites& w = EnsureWrites(h);
  std::string current;
  if (int16_t st = LockUnchanged(m, h, w, current)) return st;
  const bool mine = w.records.count(h.position) != 0;
  NoteRead(w, h.position, current);
  PutImage(h, w, h.position, mine ? &current : nullptr, std::nullopt);
  --w.countDelta;
  return 0;
}

}  // namespace recman
