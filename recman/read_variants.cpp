// Lock biases and key-only forms of the reads.
#include "recman/read_variants.h"

#include <cstring>
#include <string>

#include "recman/key_encoding.h"
#include "recman/operations.h"
#include "recman/record_locks.h"
#include "recman/session_registry.h"
#include "recman/transaction_writes.h"

namespace recman {
namespace {

// The reads that reach one record, and so may lock it.
bool ReadsARecord(uint16_t operation) {
  return (operation >= kOpGetEqual && operation <= kOpGetLast) || operation == kOpGetDirect ||
         operation == kOpStepNext || (operation >= kOpStepFirst && operation <= kOpStepPrevious);
}

// Where a handle stands, kept so that a refused lock leaves it there.
struct SavedCurrency {
  int key;
  std::string entry;
  bool entryPending;
  uint32_t position;
  std::string image;
  uint32_t deletedPosition;
};

SavedCurrency Save(const Handle& h) {
  return {h.key, h.entry, h.entryPending, h.position, h.image, h.deletedPosition};
}

void Restore(Handle& h, SavedCurrency&& s) {
  h.key = s.key;
  h.entry = std::move(s.entry);
  h.entryPending = s.entryPending;
  h.position = s.position;
  h.image = std::move(s.image);
  h.deletedPosition = s.deletedPosition;
}

}  // namespace

bool SplitReadVariants(uint16_t code, uint16_t& operation, uint16_t& lockBias, bool& keyOnly) {
  operation = code;
  lockBias = 0;
  keyOnly = false;
  if (code >= kSingleWaitLock && code < kMultipleNoWaitLock + 100) {
    lockBias = static_cast<uint16_t>(code - code % 100);
    operation = static_cast<uint16_t>(code % 100);
    return ReadsARecord(operation);
  }
  if (code >= kOpGetEqual + kKeyOnlyBias && code <= kOpGetLast + kKeyOnlyBias) {
    keyOnly = true;
    operation = static_cast<uint16_t>(code - kKeyOnlyBias);
  }
  return true;
}

int16_t RunRead(Manager& m, Handle* h, const Call& c, uint16_t lockBias, ReadHandler read) {
  if (lockBias == 0) return read(*h, c);
  SavedCurrency before = Save(*h);
  if (int16_t st = read(*h, c)) return st;
  const uint32_t position = h->position;
  // A wait lets others write; a live walk would keep showing the snapshot it started in.
  h->cursor->Stop();
  if (int16_t st = TakeExplicitLock(m, h, c, position, lockBias)) {
    if (st != kStatusFileNotOpen) Restore(*h, std::move(before));
    return st;
  }
  // Nor may any other snapshot kept from before the wait, of this file or of the others of its
  // folder, which the work the lock guards may have written (see DoGetDirect).
  StopFolderCursors(m, FolderOf(h->file->Path()));
  std::string now;
  if (int16_t st = CurrentImage(*h, WritesOf(*h), position, now)) {
    // Deleted while this client waited: no lock on a record that is gone.
    ReleaseExplicit(m, *h->session, *h, position);
    if (h->singleLock == position) h->singleLock = 0;
    h->multipleLocks.erase(position);
    Restore(*h, std::move(before));
    return st;
  }
  if (now == h->image) return 0;
  if (c.DataCapacity() < now.size()) return kStatusDataLengthError;
  std::memcpy(c.data, now.data(), now.size());
  c.SetLength(static_cast<uint32_t>(now.size()));
  h->image.swap(now);
  if (h->key >= 0) {
    h->entry.clear();
    h->entryPending = true;
    if (c.key && c.keyLength >= h->file->Spec().keys[static_cast<size_t>(h->key)].Length())
      ExtractKeyBuffer(h->file->Spec().keys[static_cast<size_t>(h->key)],
                       reinterpret_cast<const uint8_t*>(h->image.data()), c.key);
  }
  return 0;
}

}  // namespace recman
