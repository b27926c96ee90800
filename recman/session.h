// Sessions and handles: who has which record file open, and where each handle stands. A session
// is a client id within this process; it owns its handles, each with its currency.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "recman/lock_table.h"
#include "recman/record_file.h"
#include "recman/write_set.h"

namespace recman {

struct Session;
class CommitGate;

// Where a handle's walk through its client transaction's merged view (stored rows and the
// transaction's own) stands between calls, so that the next step moves the stored walk on instead
// of seeking it again: the walk it rides on, and whether that walk's current row is still to be
// delivered (a row of the transaction's own came before it).
struct MergedWalk {
  int key = -1;
  bool forward = true;
  uint64_t walk = 0;  // the stored walk's number (KeyCursor::WalkNumber)
  bool storedPending = false;
  std::string last;  // the entry delivered last
};

// One open of a record file through one position block. The position block carries the handle's
// number, so a copy of the block reaches the same handle.
struct Handle {
  uint32_t id = 0;
  uint32_t slot = 0;  // index in the manager's slot table, also kept in the position block
  Session* session = nullptr;
  std::shared_ptr<RecordFile> file;
  std::unique_ptr<KeyCursor> cursor;  // declared after file: destroyed first
  CommitGate* gate = nullptr;         // the gate of the file's folder (owned by the manager)
  bool readOnly = false;
  bool exclusive = false;

  // Currency. key >= 0 with entry set: a logical position on that key; position != 0: the current
  // record (its image as last read or written, to detect changes by others). After a delete the
  // entry stays and position is 0, so Next and Previous continue from where the record was.
  int key = -1;
  std::string entry;
  bool entryPending = false;  // entry not yet computed from image and position
  uint32_t position = 0;
  std::string image;
  uint32_t deletedPosition = 0;  // where the deleted current record stood: Steps go on from there
  std::string target;  // the encoded key of the latest keyed get (kept to reuse its buffer)
  MergedWalk merged;
  DuplicateInfo duplicate;
  // The handle's last plain Get Equal, while no other call on the handle came after it: the key
  // number and key bytes asked, its answer (0 or 4; a found record is the currency's image), and
  // the file's UnchangedSince when it was read (0: nothing remembered).
  struct {
    uint64_t unchanged = 0;
    int key = -1;
    int16_t status = 0;
    std::string keyBytes;
  } lastEqual;

  // Explicit locks taken through this handle: one single-record lock, or several multiple ones.
  uint32_t singleLock = 0;
  std::set<uint32_t> multipleLocks;
  LockHolder lastConflict;  // holder of the last lock met (Stat Extended sub-function 6)

  // The key entry of the currency, computed when first needed (walks that stay live never need
  // it).
  const std::string& CurrentEntry() {
    if (entryPending) {
      entry = file->EntryOf(key, reinterpret_cast<const uint8_t*>(image.data()), position);
      entryPending = false;
    }
    return entry;
  }

  Handle() = default;
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
};

using ClientKey = std::array<uint8_t, 16>;

// A client transaction's writes to one file: the final image of every record it wrote (none for
// a deleted one) and, per key, the entries of the records it wrote that exist, so that the
// client's own reads merge them with the stored data in key order. The stored image each record
// the transaction rewrites had when the transaction first wrote it is kept too: End compares the
// file against it under the storage write lock, so that a commit of another client in between
// answers a conflict instead of being overwritten.
// Where merged seeks that met a run of stored rows the transaction wrote (rewrote or deleted) came
// out, per key and direction: the entry of the run's first row, to the entry of the stored row
// after the run (none: the end of the key). A seek that meets the run again goes past it with one
// seek instead of a step per row it wrote, which a transaction deleting many rows of one range
// would pay on every seek into that range. Such a jump holds while the stored rows are those it
// was found on (the file's data version) and the set only grows, so that every row of the run is
// still the transaction's own.
struct WrittenRuns {
  unsigned dataVersion = 0;
  std::map<std::pair<int, bool>, std::map<std::string, std::optional<std::string>, std::less<>>> jumps;
};

struct FileWrites {
  std::shared_ptr<RecordFile> file;
  WriteSet set;
  WrittenRuns runs;
  std::map<std::pair<int, int>, int64_t> autoIncrement;  // (key, segment) -> highest value given
  // (key, segment) -> auto-increment values reserved and not yet given: [first, second)
  std::map<std::pair<int, int>, std::pair<int64_t, int64_t>> autoIncrementReserved;
  int64_t countDelta = 0;
  uint32_t nextReserved = 0;  // positions reserved for inserts: [nextReserved, endReserved)
  uint32_t endReserved = 0;
};

struct Transaction {
  std::map<std::string, FileWrites> files;  // by file path, so that commits go in one order
  int64_t startMs = 0;
};

struct Session {
  ClientKey client{};
  std::map<uint32_t, std::unique_ptr<Handle>> handles;
  std::unique_ptr<Transaction> transaction;
  std::map<std::string, std::unique_ptr<ClientLocks>> locks;  // by lock-file path
  std::thread::id thread;            // thread of the latest call
  const Session* waitingFor = nullptr;  // holder this session waits on (same process)
};

}  // namespace recman
