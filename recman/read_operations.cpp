// The reads: keyed gets, steps, positions and percentages.
#include "recman/read_operations.h"

#include <cstring>

#include "recman/key_encoding.h"
#include "recman/operations.h"
#include "recman/record_locks.h"
#include "recman/session_registry.h"
#include "recman/transaction_writes.h"

namespace recman {
namespace {

// Sets the currency on the row the handle's walk stands on and hands it to the caller: the one
// copy of the row is the caller's, the handle's image stays the walk's row until it moves.
void TakeWalkRow(Handle& h, const Call& c, int key, const KeyRow& row) {
  if (!c.keyOnly) {
    std::memcpy(c.data, row.data, row.size);
    c.SetLength(static_cast<uint32_t>(row.size));
  }
  ExtractKeyBuffer(h.file->Spec().keys[static_cast<size_t>(key)], row.data, c.key);
  h.key = key;
  h.position = row.position;
  h.entryPending = true;
  h.cursor->LendImage(h.image);
}

// Hands the row to the caller when it fits; a row longer than the buffer answers 22 and moves
// nothing. `walked`: the row is the handle's walk's own (not one of a transaction's merged view,
// which comes with its entry).
int16_t Deliver(Handle& h, const Call& c, int key, const KeyRow& row, bool walked, std::string_view entry) {
  if (!c.keyOnly && (c.data == nullptr || c.DataCapacity() < row.size)) {
    h.cursor->Stop();
    return kStatusDataLengthError;
  }
  if (walked)
    TakeWalkRow(h, c, key, row);
  else
    TakeRecord(h, c, key, entry, row.position, row.data, row.size);
  return 0;
}

}  // namespace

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
  if (!c.keyOnly) {
    std::memcpy(c.data, data, size);
    c.SetLength(static_cast<uint32_t>(size));
  }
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

int16_t DoKeyedGet(Handle& h, const Call& c) {
  if (int16_t st = CheckKey(h, c)) return st;
  const int key = c.keyNumber;
  const KeyDef& k = h.file->Spec().keys[static_cast<size_t>(key)];
  std::string& target = h.target;
  target.clear();
  EncodeKeyBuffer(k, c.key, h.file->Spec().acs, target);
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
    case kOpGetFirst:
      target.clear();  // every entry of the key is at or above the empty one
      seek = Seek::kGreaterOrEqual;
      break;
    case kOpGetLast:
      // Entries of a key have one fixed length, at most the key's plus a position: a longer run
      // of 0xFF lies above every one of them.
      target.assign(keyBytes + 5, '\xFF');
      seek = Seek::kLess;
      break;
  }
  KeyRow row;
  Found found;
  int16_t st;
  FileWrites* const w = WritesOf(h);
  if (w) {
    st = MergedSeek(h, *w, key, seek == Seek::kEqual ? Seek::kGreaterOrEqual : seek, target, found);
    row.position = found.position;
    row.data = found.data;
    row.size = found.size;
  } else {
    st = h.cursor->Start(key, seek, target, row);
  }
  if (c.operation == kOpGetEqual && st == 0 && (seek != Seek::kEqual || w)) {
    std::string found;
    EncodeRecordKey(k, row.data, h.file->Spec().acs, found);
    if (found.compare(0, keyBytes, target, 0, keyBytes) != 0) st = kStatusEndOfFile;
  }
  if (c.operation == kOpGetEqual) {
    if (st == kStatusEndOfFile) {
      h.cursor->Stop();
      return kStatusKeyNotFound;
    }
  }
  if (st) return st;
  return Deliver(h, c, key, row, w == nullptr, found.entry);
}

int16_t DoGetEqualRemembered(Handle& h, const Call& c) {
  if (int16_t st = CheckKey(h, c)) return st;
  const KeyDef& k = h.file->Spec().keys[static_cast<size_t>(c.keyNumber)];
  const std::string_view asked(reinterpret_cast<const char*>(c.key), k.Length());
  auto& last = h.lastEqual;
  const uint64_t unchanged = h.file->UnchangedSince();
  if (last.unchanged != 0 && last.unchanged == unchanged && last.key == c.keyNumber && last.keyBytes == asked &&
      WritesOf(h) == nullptr) {
    if (last.status != 0) return last.status;
    // The currency is still the record found: hand its image over again as the read did.
    if (c.data != nullptr && c.DataCapacity() >= h.image.size()) {
      std::memcpy(c.data, h.image.data(), h.image.size());
      c.SetLength(static_cast<uint32_t>(h.image.size()));
      ExtractKeyBuffer(k, reinterpret_cast<const uint8_t*>(h.image.data()), c.key);
      return 0;
    }
  }
  last.unchanged = 0;
  const int16_t st = DoKeyedGet(h, c);
  // Only an answer read in a kept snapshot of the stored records alone is remembered.
  if ((st == 0 || st == kStatusKeyNotFound) && WritesOf(h) == nullptr) {
    last.unchanged = h.file->UnchangedSince();
    last.key = c.keyNumber;
    last.status = st;
    last.keyBytes.assign(asked);
  }
  return st;
}

bool LiveStepFits(Handle& h, const Call& c) {
  h.cursor->CheckAfterOwnWrite();
  const int key = c.keyNumber;
  if (key < 0 || h.key != key || !h.cursor->LiveFor(key, c.operation == kOpGetNext)) return false;
  if (c.key == nullptr || c.keyLength < h.cursor->LiveKeyLength()) return false;
  const FileSpec& spec = h.file->Spec();
  if (c.DataCapacity() < spec.recordLength + (spec.VariableLength() ? kMaxVariablePart : 0)) return false;
  return !h.session->transaction || WritesOf(h) == nullptr;
}

int16_t DoLiveStep(Handle& h, const Call& c) {
  KeyRow row;
  if (int16_t st = h.cursor->StepLent(row, h.image)) return st;
  TakeWalkRow(h, c, h.key, row);
  return 0;
}

int16_t DoStep(Handle& h, const Call& c, bool forward) {
  if (int16_t st = CheckKey(h, c)) return st;
  const int key = c.keyNumber;
  if (h.key < 0 && h.position == 0) return kStatusPositionNotSet;
  // A walk goes on along the key path that set the position; another key is the caller's
  // mistake. Only a record reached without a key (a Step, an Insert with no key) may start a
  // walk on any key from where it stands.
  if (h.key >= 0 && h.key != key) return kStatusDifferentKeyNumber;
  if (h.key != key) {
    h.cursor->Stop();
    h.key = key;
    h.entryPending = true;
  }
  KeyRow row;
  Found found;
  int16_t st;
  FileWrites* const w = WritesOf(h);
  if (w) {
    st = MergedStep(h, *w, key, forward, h.CurrentEntry(), found);
    row.position = found.position;
    row.data = found.data;
    row.size = found.size;
  } else if (h.cursor->LiveFor(key, forward)) {
    st = h.cursor->Step(row);
  } else {
    st = h.cursor->Start(key, forward ? Seek::kGreater : Seek::kLess, h.CurrentEntry(), row);
  }
  if (st) return st;
  return Deliver(h, c, key, row, w == nullptr, found.entry);
}

int16_t DoGetPosition(Handle& h, const Call& c) {
  if (h.position == 0) return kStatusPositionNotSet;
  if (c.DataCapacity() < 4) return kStatusDataLengthError;
  PutU32(c.data, h.position);
  c.SetLength(4);
  return 0;
}

int16_t DoGetDirect(Manager& m, Handle* h, const Call& c, uint16_t bias) {
  if (c.DataCapacity() < 4) return kStatusDataLengthError;
  // Key number -1 reads the record without a key path, as a Step does: a walk may then begin
  // from it on any key.
  const bool noKey = c.keyNumber == -1;
  if (!noKey)
    if (int16_t st = CheckKey(*h, c)) return st;
  const uint32_t position = GetU32(c.data);
  std::string record;
  if (int16_t st = CurrentImage(*h, WritesOf(*h), position, record)) return st;
  if (c.DataCapacity() < record.size()) return kStatusDataLengthError;
  if (bias) {
    if (int16_t st = TakeExplicitLock(m, h, c, position, bias)) return st;
    // The record may have changed while this client waited: read past every snapshot kept from
    // before (the holder's commit is what the lock waited for). The work the lock guards may have
    // written other files of the folder than this one (a member's careers under his record's
    // lock), and a holder may have committed just before this client came, so every file of the
    // folder is read anew, whether this client waited or not.
    StopFolderCursors(m, FolderOf(h->file->Path()));
    if (int16_t st = CurrentImage(*h, WritesOf(*h), position, record)) return st;
    if (c.DataCapacity() < record.size()) return kStatusDataLengthError;
  }
  h->cursor->Stop();
  const int key = c.keyNumber;
  std::string entry =
      noKey ? std::string() : h->file->EntryOf(key, reinterpret_cast<const uint8_t*>(record.data()), position);
  TakeRecord(*h, c, key, entry, position, reinterpret_cast<const uint8_t*>(record.data()), record.size());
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
  EncodeKeyBuffer(h.file->Spec().keys[static_cast<size_t>(c.keyNumber)], c.key, h.file->Spec().acs, target);
  uint32_t before = 0;
  h.cursor->Stop();
  if (int16_t st = h.file->CountBefore(c.keyNumber, target, before)) return st;
  if (before > count) before = count;
  PutU32(c.data, static_cast<uint32_t>(uint64_t(before) * 10000 / count));
  c.SetLength(4);
  return 0;
}

}  // namespace recman
