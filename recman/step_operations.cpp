// Step operations: the neighbour by position, the stored file merged with the client's own
// uncommitted writes.
#include "recman/step_operations.h"

#include <iterator>
#include <string>

#include "recman/operations.h"
#include "recman/read_operations.h"
#include "recman/transaction_writes.h"

namespace recman {
namespace {

// Above every position a record can have (positions are 31-bit).
constexpr uint32_t kPastLastPosition = 0x80000000u;

// The record nearest to `from` in the direction asked, as the client sees the file: stored
// records the transaction rewrote or deleted give way to its own images.
int16_t Neighbour(Handle& h, uint32_t from, bool forward, uint32_t& position, std::string& record) {
  FileWrites* w = WritesOf(h);
  uint32_t at = from;
  int16_t st;
  for (;;) {
    st = h.file->NeighbourByPosition(at, forward, position, record);
    if (st != 0 || w == nullptr || !w->set.Has(position)) break;
    at = position;
  }
  if (st != 0 && st != kStatusEndOfFile) return st;
  if (w == nullptr) return st;
  // The transaction's own nearest live image in the same direction.
  uint32_t ownPosition = 0;
  std::string own;
  if (!w->set.Neighbour(from, forward, ownPosition, own)) return st;
  if (st == 0 && (forward ? position < ownPosition : position > ownPosition)) return 0;
  position = ownPosition;
  record = std::move(own);
  return 0;
}

}  // namespace

int16_t DoStepOperation(Handle& h, const Call& c) {
  bool forward = true;
  uint32_t from = 0;
  switch (c.operation) {
    case kOpStepFirst:
      break;
    case kOpStepLast:
      forward = false;
      from = kPastLastPosition;
      break;
    case kOpStepNext:
    case kOpStepPrevious:
      forward = c.operation == kOpStepNext;
      from = h.position ? h.position : h.deletedPosition;
      if (from == 0) return kStatusPositionNotSet;
      break;
    default:
      return kStatusInvalidFunction;
  }
  // A live walk holds an older read snapshot of the file; a step reads the file as it is now.
  h.cursor->Stop();
  uint32_t position = 0;
  std::string record;
  if (int16_t st = Neighbour(h, from, forward, position, record)) return st;
  if (c.data == nullptr || c.DataCapacity() < record.size()) return kStatusDataLengthError;
  TakeRecord(h, c, -1, {}, position, reinterpret_cast<const uint8_t*>(record.data()), record.size());
  return 0;
}

}  // namespace recman
