// Insert, Update and Delete.
#include "recman/write_operations.h"

#include <cstring>

#include "recman/key_encoding.h"
#include "recman/operations.h"
#include "recman/read_operations.h"
#include "recman/record_locks.h"
#include "recman/transaction_writes.h"

namespace recman {
namespace {

// The key a write hands back and stands on: the call's key number; none for a negative one, nor
// on a file without keys, where there is no key to name and callers pass whatever they pass.
int WriteKey(const FileSpec& spec, const Call& c) { return spec.keys.empty() ? -1 : c.keyNumber; }

// A key number the file lacks answers 6 and a key buffer too short for the key 21, both before
// anything is written, so that a call answering an error has changed nothing.
int16_t CheckWriteKey(const FileSpec& spec, const Call& c) {
  if (WriteKey(spec, c) < 0) return 0;
  if (static_cast<size_t>(c.keyNumber) >= spec.keys.size()) return kStatusInvalidKeyNumber;
  if (c.key == nullptr || c.keyLength < spec.keys[static_cast<size_t>(c.keyNumber)].Length())
    return kStatusKeyBufferTooShort;
  return 0;
}

}  // namespace

int16_t DoInsert(Handle& h, const Call& c) {
  if (h.readOnly) return kStatusAccessDenied;
  const auto& spec = h.file->Spec();
  if (int16_t st = CheckWriteKey(spec, c)) return st;
  if (c.data == nullptr || c.dataLength == nullptr) return kStatusDataLengthError;
  uint32_t length = *c.dataLength;
  if (!spec.VariableLength() && length > spec.recordLength) length = spec.recordLength;
  if (int16_t st = h.file->CheckLength(length)) return st;
  std::string record(reinterpret_cast<const char*>(c.data), length);
  uint32_t position = 0;
  std::vector<std::string> entries;
  if (h.session->transaction) {
    if (int16_t st = TransactionInsert(h, record, position, entries)) return st;
  } else if (int16_t st = h.file->Insert(record, position, h.duplicate)) {
    return st;
  }
  h.cursor->Stop();
  std::memcpy(c.data, record.data(), record.size());  // auto-increment values filled in
  const int key = WriteKey(spec, c) >= 0 ? c.keyNumber : -1;
  // The transaction's insert worked key 0's entry out already.
  std::string entry;
  if (key >= 0 && static_cast<size_t>(key) < entries.size() && !entries[static_cast<size_t>(key)].empty())
    entry = std::move(entries[static_cast<size_t>(key)]);
  else if (key >= 0)
    entry = h.file->EntryOf(key, reinterpret_cast<const uint8_t*>(record.data()), position);
  TakeRecord(h, c, key, entry, position, reinterpret_cast<const uint8_t*>(record.data()), record.size());
  return 0;
}

int16_t DoUpdate(Manager& m, Handle& h, const Call& c) {
  if (h.readOnly) return kStatusAccessDenied;
  const auto& spec = h.file->Spec();
  if (h.position == 0) return kStatusPositionNotSet;
  if (int16_t st = CheckWriteKey(spec, c)) return st;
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
  // Inside a transaction nothing stored changed: a merged walk may go on from the record.
  if (!h.session->transaction) h.cursor->Stop();
  const int key = WriteKey(spec, c) >= 0 ? c.keyNumber : h.key;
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
    // The handle's walk, where it stands on the record, goes on past it; every other walk of the
    // file stops.
    if (int16_t st = h.file->Delete(h.position, h.image, *h.cursor)) return st;
  }
  // A single lock on the written record ends with the write.
  if (h.singleLock == h.position) {
    ReleaseExplicit(m, *h.session, h, h.singleLock);
    h.singleLock = 0;
  }
  if (h.key >= 0) h.CurrentEntry();  // Next and Previous go on from where the record was
  h.deletedPosition = h.position;
  h.position = 0;
  h.image.clear();
  return 0;
}

}  // namespace recman
