// The extended gets: many records, filtered and cut to fields, in one call.
#include "recman/extended_get_operation.h"

#include <algorithm>
#include <cstring>

#include "recman/extended_get.h"
#include "recman/key_encoding.h"
#include "recman/operations.h"
#include "recman/read_operations.h"
#include "recman/transaction_writes.h"

namespace recman {
namespace {

// The request's terms as the walk's filter inside SQLite: a row that fails them is counted as
// rejected and passed over there, unless it is the one that reaches the reject bound, which comes
// out (marked) so that the handle can stand on it.
class TermFilter : public RowFilter {
 public:
  TermFilter(const ExtendedRequest& request, const uint8_t* acsMap, uint32_t& rejected)
      : request_(request), acsMap_(acsMap), rejected_(rejected) {}
  bool Pass(const uint8_t* data, size_t size) override {
    met = true;
    bound = false;
    if (MatchesTerms(request_, data, size, acsMap_)) return true;
    bound = ++rejected_ >= request_.maxReject;
    return bound;
  }
  bool met = false;    // the walk met a row in this call
  bool bound = false;  // the row that came out reached the reject bound

 private:
  const ExtendedRequest& request_;
  const uint8_t* acsMap_;
  uint32_t& rejected_;
};

// The cursor's filter is the caller's local: it is taken back however the call ends.
struct FilterHold {
  KeyCursor& cursor;
  ~FilterHold() { cursor.SetFilter(nullptr); }
};

// One extended get's walk: the reply written so far, the records turned down, the record the
// handle is to stand on, and the status the walk ended with.
struct ExtendedWalk {
  Handle& h;
  const ExtendedRequest& request;
  const uint8_t* acsMap;
  uint8_t* reply;
  int key;
  bool forward;
  size_t used = 2;
  uint16_t returned = 0;
  uint32_t rejected = 0;
  std::string lastImage{};
  uint32_t lastPosition = 0;
  const uint8_t* standing = nullptr;  // the walk's row the handle ends on, while the walk stands there
  int16_t status = 0;
  int16_t step = 0;  // the last step of the walk: 0, the end of the key, or an error

  // Copies a passing row's fields into the reply; false once the requested count is reached.
  bool Take(const KeyRow& row) {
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
  }

  // Tests a row met by the walk against the terms and takes it; false: stop.
  bool Consider(const KeyRow& row) {
    lastPosition = row.position;
    CopyInto(lastImage, row.data, row.size);  // the walk moves on: the record is kept aside
    if (!MatchesTerms(request, row.data, row.size, acsMap)) {
      if (++rejected >= request.maxReject) {
        status = kStatusRejectCountReached;
        return false;
      }
      return true;
    }
    return Take(row);
  }

  // The current record, as stored now, examined first (the walk then goes on past it); false: stop.
  bool ConsiderCurrent() {
    std::string currentImage;
    if (!request.useCurrent || h.position == 0 || CurrentImage(h, WritesOf(h), h.position, currentImage) != 0)
      return true;
    KeyRow current;
    current.position = h.position;
    current.data = reinterpret_cast<const uint8_t*>(currentImage.data());
    current.size = currentImage.size();
    return Consider(current);
  }

  // Inside a transaction with writes to this file: seeks the merged view record by record.
  // Returns an error of the walk, else 0.
  int16_t WalkMerged() {
    FileWrites& w = *WritesOf(h);
    std::string from = h.CurrentEntry();
    Found found;
    while ((step = MergedStep(h, w, key, forward, from, found)) == 0) {
      from = found.entry;
      KeyRow r;
      r.position = found.position;
      r.data = found.data;
      r.size = found.size;
      if (!Consider(r)) break;
    }
    return EndOfWalk();
  }

  // The terms run inside SQLite: the rows they turn down never leave the walk's statement, and
  // only the row the handle ends on is kept aside. Returns an error of the walk, else 0.
  int16_t WalkFiltered() {
    KeyRow row;
    TermFilter filter(request, acsMap, rejected);
    FilterHold hold{*h.cursor};
    if (h.cursor->LiveFilteredFor(key, forward) && !request.useCurrent) {
      h.cursor->SetFilter(&filter);
      step = h.cursor->Step(row);
    } else {
      step = h.cursor->StartFiltered(key, forward ? Seek::kGreater : Seek::kLess, h.CurrentEntry(), filter, row);
    }
    uint32_t lastTaken = 0;
    std::string takenImage;
    // Where the loop stops on a row, the handle stands on the walk's row itself. Where the walk
    // runs to its end, the last row met is read again where it reads as the walk met it
    // (KeyCursor::RowsReadAgainAsMet), else the rows taken are copied aside as they go.
    const bool readAgain = h.cursor->RowsReadAgainAsMet();
    while (step == 0) {
      lastPosition = row.position;
      if (filter.bound) {
        status = kStatusRejectCountReached;
        standing = row.data;
        break;
      }
      if (!Take(row)) {
        standing = row.data;
        break;
      }
      if (!readAgain) CopyInto(takenImage, row.data, row.size);
      lastTaken = row.position;
      step = h.cursor->Step(row);
    }
    if (step != kStatusEndOfFile) return step;
    status = kStatusEndOfFile;
    // The handle stands on the last row met, read again (the walk that met it is over), or on
    // the last one taken.
    if (lastTaken != 0 && !readAgain) {
      lastPosition = lastTaken;
      lastImage.swap(takenImage);
    }
    if (filter.met && (readAgain || h.cursor->MetPosition() != lastTaken)) {
      std::string met;
      uint32_t at = 0;
      if (const int16_t again = h.cursor->ReadLastMet(key, forward, at, met); again == 0) {
        lastPosition = at;
        lastImage.swap(met);
      } else if (readAgain && lastTaken != 0) {
        return again;  // nothing taken was kept aside to stand on instead
      }
    }
    return 0;
  }

  // Without terms: the key's rows as they come. Returns an error of the walk, else 0.
  int16_t WalkPlain() {
    KeyRow row;
    if (h.cursor->LiveFor(key, forward) && !request.useCurrent)
      step = h.cursor->Step(row);
    else
      step = h.cursor->Start(key, forward ? Seek::kGreater : Seek::kLess, h.CurrentEntry(), row);
    while (step == 0 && Consider(row)) step = h.cursor->Step(row);
    return EndOfWalk();
  }

  // The end of the key ends the walk with its status; any other error of a step is the call's.
  int16_t EndOfWalk() {
    if (step == kStatusEndOfFile) {
      status = kStatusEndOfFile;
      return 0;
    }
    return step;
  }

  // The handle stands on the last record examined, the key buffer holds its key, and the reply
  // its count and length.
  void Finish(const Call& c) {
    if (status == 0 && returned < request.records && step != 0) status = kStatusEndOfFile;
    if (lastPosition != 0) {
      h.key = key;
      h.position = lastPosition;
      if (standing) {
        h.cursor->LendImage(h.image);  // copied when the walk's row goes
      } else {
        h.image.swap(lastImage);
        standing = reinterpret_cast<const uint8_t*>(h.image.data());
      }
      h.entryPending = true;
      if (c.key && c.keyLength >= h.file->Spec().keys[static_cast<size_t>(key)].Length())
        ExtractKeyBuffer(h.file->Spec().keys[static_cast<size_t>(key)], standing, c.key);
    }
    reply[0] = static_cast<uint8_t>(returned);
    reply[1] = static_cast<uint8_t>(returned >> 8);
    c.SetLength(static_cast<uint32_t>(used));
  }
};

}  // namespace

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
  // The request is parsed whole, and the parse made sure the reply fits the buffer, so the reply
  // is written over the request in place.
  ExtendedWalk walk{h, request, AcsMap(h.file->Spec()), c.data, key, forward};
  if (walk.ConsiderCurrent()) {
    int16_t error = 0;
    if (WritesOf(h))
      error = walk.WalkMerged();
    else if (!request.terms.empty())
      error = walk.WalkFiltered();
    else
      error = walk.WalkPlain();
    if (error != 0) return error;
  }
  walk.Finish(c);
  return walk.status;
}

}  // namespace recman
