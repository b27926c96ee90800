// The engine's only way to the record manager: the call wrapper, the client id it carries, the
// open and lock modes, the owner name files are opened under, and the records exchanged with
// Stat and Stat Extended. Nothing here raises, retries or interprets a status: the caller decides.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

// Operation codes the engine issues (lock biases and the concurrent-transaction offset included).
namespace rmop {
constexpr uint16_t Open = 0;
constexpr uint16_t Close = 1;
constexpr uint16_t Insert = 2;
constexpr uint16_t Update = 3;
constexpr uint16_t Delete = 4;
constexpr uint16_t GetEqual = 5;
constexpr uint16_t GetNext = 6;
constexpr uint16_t GetPrevious = 7;
constexpr uint16_t GetGreater = 8;
constexpr uint16_t GetGreaterOrEqual = 9;
constexpr uint16_t GetLess = 10;
constexpr uint16_t GetLessOrEqual = 11;
constexpr uint16_t Stat = 15;
constexpr uint16_t EndTransaction = 20;
constexpr uint16_t AbortTransaction = 21;
constexpr uint16_t GetPosition = 22;
constexpr uint16_t GetDirect = 23;
constexpr uint16_t Stop = 25;
constexpr uint16_t Unlock = 27;
constexpr uint16_t Reset = 28;
constexpr uint16_t CreateSupplementalIndex = 31;
constexpr uint16_t DropSupplementalIndex = 32;
constexpr uint16_t GetNextExtended = 36;
constexpr uint16_t GetPreviousExtended = 37;
constexpr uint16_t GetByPercentage = 44;
constexpr uint16_t FindPercentage = 45;
constexpr uint16_t StatExtended = 65;
constexpr uint16_t BeginConcurrentTransaction = 1019;
}  // namespace rmop

// Statuses the engine tests by value.
namespace rmstatus {
constexpr int16_t Success = 0;
constexpr int16_t FileNotOpen = 3;
constexpr int16_t KeyValueNotFound = 4;
constexpr int16_t DuplicateKey = 5;
constexpr int16_t EndOfFile = 9;
constexpr int16_t InvalidRecordAddress = 43;
constexpr int16_t RejectCountReached = 60;
constexpr int16_t OptimizeLimitReached = 64;
constexpr int16_t DeadLock = 78;
constexpr int16_t Conflict = 80;
constexpr int16_t RecordInUse = 84;
constexpr int16_t FileInUse = 85;
}  // namespace rmstatus

// Size of a position block (the record manager uses 128 of its bytes) and of a key buffer.
constexpr size_t kPositionBlockSize = 129;
constexpr size_t kKeyBufferSize = 256;
using PositionBlock = uint8_t[kPositionBlockSize];
using KeyBufferType = uint8_t[kKeyBufferSize];

#pragma pack(push, 1)

// The 16-byte client id of a connection: 12 zero bytes, a letter pair (A..Z each) and the low 16
// bits of the id of the thread that allocated it.
struct TTableClientID {
  uint8_t Filler[12];
  char ServiceAgentID[2];
  uint16_t ClientIdentifier;
};
static_assert(sizeof(TTableClientID) == 16);

// A record's physical position as Get Position answers it; 0 means no record.
union TzvTableBookmark {
  int32_t RecPtr;
  uint8_t RecByteArray[4];
};
static_assert(sizeof(TzvTableBookmark) == 4);

// The file description at the head of the Stat record. FileFlags bit 0: variable-length records.
struct TableSpecification {
  uint16_t RecordLength;
  uint16_t PageSize;
  uint8_t NumberOfIndexes;
  uint8_t FileVersion;
  uint8_t NotUsed[4];
  uint16_t FileFlags;
  uint8_t Reserved[2];
  uint16_t Allocation;
};
static_assert(sizeof(TableSpecification) == 16);

// One key segment; KeyPosition is 1-based.
struct KeySpecification {
  uint16_t KeyPosition;
  uint16_t KeyLength;
  uint16_t KeyFlags;
  uint8_t NotUsed[4];
  uint8_t ExtendedKeyType;
  uint8_t NullValue;
  uint8_t Reserved[4];
};
static_assert(sizeof(KeySpecification) == 16);

// The alternate collating sequence given to the record manager (see CreateAlternateCollSeq).
struct ACSType {
  uint8_t Flag;
  char Name[8];
  uint8_t Alt[256];
};
static_assert(sizeof(ACSType) == 265);

constexpr int kMaxKeySegments = 119;

// The data buffer of Stat: the file, its key segments in key order, its collating sequence.
struct PervasiveTableDescription {
  TableSpecification TableDescription;
  KeySpecification KeyDescription[kMaxKeySegments];
  ACSType AlternateCollSeq;
  uint8_t NumberOfKeyFields;
};
static_assert(sizeof(PervasiveTableDescription) == 2186);

// Stat Extended sub-function 4. OpenSince is filled by the engine from OpenTimeStamp.
struct TzvFileInformation {
  int32_t FileID;
  int32_t NumberOfHandles;
  uint32_t OpenTimeStamp;
  int32_t FileUsageCount;
  int32_t Flags;
  double OpenSince;
};
static_assert(sizeof(TzvFileInformation) == 28);

// Stat Extended sub-function 3: where a duplicate key value lies.
struct TzvDuplicateconflictInformation {
  TzvTableBookmark DuplicateRecordAddress;
  int32_t KeyNumber;
};
static_assert(sizeof(TzvDuplicateconflictInformation) == 8);

// Stat Extended sub-function 6: who holds a lock. DisplayName ends at its first zero byte.
struct TzvLockInformation {
  TTableClientID ClientID;
  int32_t Flags;
  uint32_t TimeInTransaction;
  int32_t KeyNumber;
  int32_t TransactionLevel;
  uint8_t Reserved[8];
  char DisplayName[64];
};
static_assert(sizeof(TzvLockInformation) == 104);

#pragma pack(pop)

// Stat Extended sub-functions; a request begins with the four bytes "ExSt" and the number.
constexpr int32_t kStatExDuplicateConflict = 3;
constexpr int32_t kStatExFileInformation = 4;
constexpr int32_t kStatExLockInformation = 6;

// How a table opens its file; the key number each mode passes at Open is OpenModeKeyNumber.
enum TzvOpenModes : uint8_t { omNORMAL, omACCELERATED, omEXCLUSIVE, omMINUSONE, omREADONLY };
int16_t OpenModeKeyNumber(TzvOpenModes mode);

// How a table locks its current record; LockModeBias is added to Get Direct (23).
enum TzvLockModes : uint8_t { lmNONE, lmS_WAIT_LOCK, lmS_NOWAIT_LOCK, lmM_WAIT_LOCK, lmM_NOWAIT_LOCK };
uint16_t LockModeBias(TzvLockModes mode);

// The owner name every record file is opened under, read at each Open. It is a setting: the
// installation may set its own at start-up (SetPervasiveOwner); a table that guards its file under
// a name of its own sets it just before its open and restores the saved name right after, on the
// opening thread. The default is kDefaultPervasiveOwner.
constexpr std::string_view kDefaultPervasiveOwner = "PjUvEyTo";
std::string PervasiveOwner();
void SetPervasiveOwner(std::string_view owner);

// Calls the record manager. dataLength is 16 bits in and out (a longer answer keeps its low 16
// bits); the key number travels as one signed byte (-1 as 255) and the key length is always 255.
// Answers the status unchanged; never throws. Re-entrant: every call carries its own buffers.
int16_t BTRVID(uint16_t operation, void* positionBlock, void* dataBuffer, uint16_t& dataLength,
               void* keyBuffer, int16_t keyNumber, const TTableClientID& clientId);

// The engine's wrapper: forwards to BTRVID. The connection calls it for transactions, engine stop
// and the lock test; tables call it through their own CallPervasive with their database's id.
int16_t ACallPervasive(uint16_t operation, void* positionBlock, void* dataBuffer,
                       uint16_t& dataLength, void* keyBuffer, int16_t keyNumber,
                       const TTableClientID& clientId);

// The record manager's entry point as the call layer sees it. Tests put a recording double in
// its place to watch what reaches the record manager; SetRecordManagerEntry(nullptr) restores the
// real one. Not for use while other threads call the record manager.
using RecordManagerEntry = int16_t (*)(uint16_t operation, void* positionBlock, void* dataBuffer,
                                       uint32_t* dataLength, void* keyBuffer, uint8_t keyLength,
                                       int8_t keyNumber, const void* clientId);
void SetRecordManagerEntry(RecordManagerEntry entry);

// Stat Extended: asks sub-function for the file of positionBlock under clientId; record is the
// request and reply (its first 8 bytes are overwritten with the signature and sub-function).
// A failed call leaves the record all zero; nothing is raised. Answers the status.
int16_t StatExtended(void* positionBlock, const TTableClientID& clientId, int32_t subFunction,
                     void* record, uint16_t recordLength);

}  // namespace zv
