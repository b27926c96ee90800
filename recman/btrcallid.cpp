// The record manager's entry point: decodes the call, finds the session and handle, and hands the
// operation to its handler (sessions, transactions, locks and the handlers live in files of their
// own). Every call runs under one process-wide lock inside a CallScope; nothing throws past
// BTRCALLID.
#include "recman/btrcallid.h"

#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "recman/call_scope.h"
#include "recman/commit_gate.h"
#include "recman/extended_get_operation.h"
#include "recman/file_operations.h"
#include "recman/operations.h"
#include "recman/record_file.h"
#include "recman/read_operations.h"
#include "recman/read_variants.h"
#include "recman/record_locks.h"
#include "recman/session_registry.h"
#include "recman/step_operations.h"
#include "recman/transactions.h"
#include "recman/write_operations.h"

namespace recman {
namespace {

// Finds the call's session or handle and hands the operation to its handler, which sees the plain
// operation in `c` (the variants travel beside it); `handle` is the handle the call found and that
// is still open after it, if any. Runs inside the call's scope; a handler's exception goes through to
// BTRCALLID.
int16_t Dispatch(Manager& m, Call& c, Handle*& handle) {
  // A plain Get Next or Previous, while no snapshot is held for a run of writes: a live walk reads
  // in its own snapshot until it stops, so its step needs no look at the file's kept snapshot or
  // description; only a commit over several files of the folder (one load) sends it the long
  // way, which stops the walk.
  if ((c.operation == kOpGetNext || c.operation == kOpGetPrevious) && m.held.expired()) {
    Handle* h = HandleOf(m, c);
    if (h && (h->gate == nullptr || h->gate->Unchanged()) && LiveStepFits(*h, c)) {
      handle = h;
      h->session->thread = std::this_thread::get_id();
      if (CallProbe probe = CurrentCallProbe()) probe(m, c);
      h->lastEqual.unchanged = 0;
      h->file->ForgetDamage();
      return DoLiveStep(*h, c);
    }
  }
  // Get Position answers the handle's currency and reads nothing of the file: it needs neither
  // the look at the file's snapshot nor the image a live step lent (a reader asks it after every
  // record it takes).
  if (c.operation == kOpGetPosition && m.held.expired()) {
    if (Handle* h = HandleOf(m, c)) {
      h->session->thread = std::this_thread::get_id();
      if (CallProbe probe = CurrentCallProbe()) probe(m, c);
      return DoGetPosition(*h, c);
    }
  }
  uint16_t operation = c.operation;
  uint16_t bias = 0;
  bool keyOnly = false;
  if (!SplitReadVariants(c.operation, operation, bias, keyOnly)) return kStatusInvalidFunction;
  c.operation = operation;
  c.keyOnly = keyOnly;
  std::shared_ptr<RecordFile> held = m.held.lock();
  m.held.reset();
  const bool write = operation == kOpInsert || operation == kOpUpdate || operation == kOpDelete;
  if (held && !write) {
    held->ReleaseSnapshot();
    held.reset();  // a close must see the file's own references only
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
  Handle* h = handle = HandleOf(m, c);
  if (held && (h == nullptr || h->file != held || !h->session->transaction)) held->ReleaseSnapshot();
  held.reset();
  if (h == nullptr) return kStatusFileNotOpen;
  // The handlers read the currency's image: a live step may have left it in the walk's row.
  h->cursor->SettleImage();
  h->session->thread = std::this_thread::get_id();
  h->file->ForgetDamage();
  // Before anything of the file is read: one load while no commit over several files of the
  // folder came between.
  if (h->gate && !h->gate->Unchanged()) PassGate(m, *h->gate);
  // A snapshot kept from earlier reads serves this call only while no commit changed the file.
  h->file->EndStaleSnapshot();
  if (int16_t st = h->file->Refresh()) return st;
  if (h->key >= 0 && static_cast<size_t>(h->key) >= h->file->Spec().keys.size()) {
    h->key = -1;  // the key went away in another process
    h->entry.clear();
    h->entryPending = false;
  }
  if (CallProbe probe = CurrentCallProbe()) probe(m, c);
  const bool plainEqual = operation == kOpGetEqual && bias == 0 && !keyOnly;
  // Any other call that may move the handle ends what its last Get Equal answered.
  if (!plainEqual && operation != kOpGetPosition && operation != kOpStat && operation != kOpStatExtended)
    h->lastEqual.unchanged = 0;
  switch (operation) {
    case kOpClose:
      handle = nullptr;  // gone with the close
      return DoClose(m, h, c);
    case kOpInsert:
    case kOpUpdate:
    case kOpDelete: {
      const int16_t st = operation == kOpInsert ? DoInsert(*h, c)
                         : operation == kOpUpdate ? DoUpdate(m, *h, c)
                                                  : DoDelete(m, *h, c);
      if (h->file->SnapshotHeld()) m.held = h->file;
      return st;
    }
    case kOpGetEqual:
      if (plainEqual) return DoGetEqualRemembered(*h, c);
      return RunRead(m, h, c, bias, DoKeyedGet);
    case kOpGetGreater:
    case kOpGetGreaterOrEqual:
    case kOpGetLess:
    case kOpGetLessOrEqual:
    case kOpGetFirst:
    case kOpGetLast:
      return RunRead(m, h, c, bias, DoKeyedGet);
    case kOpGetNext:
      return RunRead(m, h, c, bias, [](Handle& x, const Call& y) { return DoStep(x, y, true); });
    case kOpGetPrevious:
      return RunRead(m, h, c, bias, [](Handle& x, const Call& y) { return DoStep(x, y, false); });
    case kOpStepFirst:
    case kOpStepNext:
    case kOpStepPrevious:
    case kOpStepLast:
      return RunRead(m, h, c, bias, DoStepOperation);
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


// The gets: their data buffer is theirs to fill, also when they fail.
bool IsGet(uint16_t operation) {
  switch (operation) {
    case kOpGetEqual:
    case kOpGetNext:
    case kOpGetPrevious:
    case kOpGetGreater:
    case kOpGetGreaterOrEqual:
    case kOpGetLess:
    case kOpGetLessOrEqual:
    case kOpGetFirst:
    case kOpGetLast:
    case kOpGetDirect:
    case kOpStepNext:
    case kOpStepFirst:
    case kOpStepLast:
    case kOpStepPrevious:
    case kOpGetNextExtended:
    case kOpGetPreviousExtended:
    case kOpGetByPercentage:
      return true;
    default:
      return false;
  }
}

// A get that answered 2 for a stored record it could not hand over names that record in the
// data buffer (see btrcallid.h), so that its caller can say which record of the file is damaged.
void NameDamagedRecord(Manager& m, const Call& c) {
  if (!IsGet(c.operation) || c.keyOnly || c.DataCapacity() < 8) return;
  const Handle* h = HandleOf(m, c);
  if (h == nullptr) return;
  const RecordFile::DamagedRecord& d = h->file->DamageMet();
  if (d.position == 0) return;
  PutU32(c.data, d.position);
  PutU32(c.data + 4, d.length);
  c.SetLength(8);
}


}  // namespace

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
  // The scope is gone (lock released, call state reset) before any status is chosen below.
  try {
    CallScope scope(m, c);
    Handle* handle = nullptr;
    const int16_t status = Dispatch(m, c, handle);
    // The handle's current record as Get Position answers it, for the caller (kBlockCurrencyOffset).
    if (handle) PutU32(c.block + kBlockCurrencyOffset, handle->position);
    if (status == kStatusIoError) NameDamagedRecord(m, c);
    scope.Answered();
    return status;
  } catch (const std::bad_alloc&) {
    return kStatusNoMemory;
  } catch (const std::system_error&) {
    // What the operating system refused (this covers the stream and filesystem failures too).
    return kStatusIoError;
  } catch (...) {
    // Anything else is a fault of the record manager's own logic, not of the disk: answering 2
    // would send the caller looking for a disk problem that is not there.
    return kStatusProgrammingError;
  }
}

int16_t ReplaceRecordFile(const char* from, const char* to) {
  if (from == nullptr || to == nullptr) return kStatusFileNameBad;
  Manager& m = TheManager();
  try {
    std::lock_guard<CallMutex> lock(m.mutex);
    return DoReplace(m, from, to);
  } catch (const std::bad_alloc&) {
    return kStatusNoMemory;
  } catch (const std::system_error&) {
    return kStatusIoError;
  } catch (...) {
    return kStatusProgrammingError;
  }
}

bool OlderRecordFileFormat(const char* path) { return path != nullptr && RecordFile::OlderFormat(path); }
bool NewerRecordFileFormat(const char* path) { return path != nullptr && RecordFile::NewerFormat(path); }

}  // namespace recman
