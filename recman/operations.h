// Operation codes, lock biases, statuses and process-wide settings of the embedded record manager.
// The engine's call layer and the installation tool name operations and statuses through these.
#pragma once

#include <cstdint>
#include <string>

namespace recman {

// Operation codes accepted by BTRCALLID (a lock bias may be added to the gets).
enum Operation : uint16_t {
  kOpOpen = 0,
  kOpClose = 1,
  kOpInsert = 2,
  kOpUpdate = 3,
  kOpDelete = 4,
  kOpGetEqual = 5,
  kOpGetNext = 6,
  kOpGetPrevious = 7,
  kOpGetGreater = 8,
  kOpGetGreaterOrEqual = 9,
  kOpGetLess = 10,
  kOpGetLessOrEqual = 11,
  kOpGetFirst = 12,
  kOpGetLast = 13,
  kOpCreate = 14,  // data: file spec, key segments, collating sequence; key number -1 keeps an
                   // existing file (59), any other value replaces it
  kOpStat = 15,
  kOpBeginTransaction = 19,
  kOpEndTransaction = 20,
  kOpAbortTransaction = 21,
  kOpGetPosition = 22,
  kOpGetDirect = 23,
  kOpStepNext = 24,
  kOpStop = 25,
  kOpUnlock = 27,
  kOpReset = 28,
  kOpSetOwner = 29,  // data and key buffer: the owner name; key number: 0-3 (1 and 3 let
                     // clients without the name read)
  kOpCreateSupplementalIndex = 31,
  kOpDropSupplementalIndex = 32,
  kOpStepFirst = 33,
  kOpStepLast = 34,
  kOpStepPrevious = 35,
  kOpGetNextExtended = 36,
  kOpGetPreviousExtended = 37,
  kOpGetByPercentage = 44,
  kOpFindPercentage = 45,
  kOpStatExtended = 65,
};

// Added to an operation: a concurrent transaction (1019), a key-only get (55-63: Get Equal to
// Get Last answering the key without the record) and record locks.
constexpr uint16_t kConcurrentTransactionBias = 1000;
constexpr uint16_t kKeyOnlyBias = 50;
constexpr uint16_t kSingleWaitLock = 100;
constexpr uint16_t kSingleNoWaitLock = 200;
constexpr uint16_t kMultipleWaitLock = 300;
constexpr uint16_t kMultipleNoWaitLock = 400;

// Key numbers of Open that select the open mode.
constexpr int8_t kOpenNormal = 0;
constexpr int8_t kOpenAccelerated = -1;
constexpr int8_t kOpenReadOnly = -2;
constexpr int8_t kOpenExclusive = -4;

// Statuses answered by BTRCALLID (the published numbers).
enum Status : int16_t {
  kStatusSuccess = 0,
  kStatusInvalidFunction = 1,
  kStatusIoError = 2,
  kStatusFileNotOpen = 3,
  kStatusKeyNotFound = 4,
  kStatusDuplicateKey = 5,
  kStatusInvalidKeyNumber = 6,
  kStatusDifferentKeyNumber = 7,
  kStatusPositionNotSet = 8,
  kStatusEndOfFile = 9,
  kStatusModifiableKeyError = 10,
  kStatusFileNameBad = 11,
  kStatusFileNotFound = 12,
  kStatusKeyBufferTooShort = 21,
  kStatusDataLengthError = 22,
  kStatusPositionBlockLength = 23,
  kStatusCreateIoError = 25,
  kStatusNumberOfKeys = 26,
  kStatusInvalidKeyPosition = 27,
  kStatusInvalidRecordLength = 28,
  kStatusInvalidKeyLength = 29,
  kStatusNotARecordFile = 30,
  kStatusTransactionError = 36,
  kStatusTransactionIsActive = 37,
  kStatusEndTransactionError = 39,
  kStatusOperationNotAllowed = 41,
  kStatusInvalidRecordAddress = 43,
  kStatusInconsistentKeyFlags = 45,
  kStatusAccessDenied = 46,
  kStatusInvalidAlternateSequence = 48,
  kStatusKeyTypeError = 49,
  kStatusOwnerAlreadySet = 50,
  kStatusInvalidOwner = 51,
  kStatusFileAlreadyExists = 59,
  kStatusRejectCountReached = 60,
  kStatusSmallExtendedBuffer = 61,
  kStatusInvalidGetExpression = 62,
  kStatusOptimizeLimitReached = 64,
  kStatusDeadlock = 78,
  // The record manager's own logic failed (a broken invariant, a bug), not the caller's request
  // nor the disk: a handler threw something other than an I/O failure (2) or a failed
  // allocation (101). The call's state is reset; the client's next call runs normally.
  kStatusProgrammingError = 79,
  kStatusConflict = 80,
  kStatusRecordInUse = 84,
  kStatusFileInUse = 85,
  kStatusNoMemory = 101,
  kStatusFileFull = 132,
};

// Largest variable part a variable-length record may carry after its fixed part.
constexpr uint32_t kMaxVariablePart = 2000;

// Process-wide settings of the record manager. Call before the first file is opened; later calls
// apply to what starts afterwards. Thread-safe.
struct RecordManagerSettings {
  std::string logFolder;            // transaction log folder; empty: the data directory's root
  // Bound of a waiting lock before 84 is answered: a user at a till or a front desk sees a refusal
  // in words after it, never a screen that stays frozen.
  uint32_t lockWaitMilliseconds = 20000;
  std::string displayName;          // shown to clients that meet this process's locks
};
void ConfigureRecordManager(const RecordManagerSettings& settings);
RecordManagerSettings CurrentRecordManagerSettings();

// Makes the record files in `folder` and below it, from their next open, this process's alone
// while it keeps them open (RecordFile::Open's private files), for work on files that no other
// process may use until it ends, such as an installation being made; empty: no folder. Setting
// another folder or none closes the idle files of the one before; a file a handle still has open
// stays private until its last handle closes. Another process that opens such a file meanwhile
// waits for it and is refused. Thread-safe.
void SetPrivateRecordFolder(const std::string& folder);

}  // namespace recman
