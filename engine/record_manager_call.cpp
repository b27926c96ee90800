// The call wrapper over the record manager's entry point, and the owner-name setting.
#include "engine/record_manager_call.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "engine/block_currency.h"
#include "engine/record_file_status.h"
#include "recman/btrcallid.h"

namespace zv {
namespace {

// Null stands for the real entry point: BTRVID picks it at each call, so nothing has to be set
// before the first one.
std::atomic<RecordManagerEntry> gEntry{nullptr};

std::mutex& OwnerMutex() {
  static std::mutex m;
  return m;
}

// Hands out a reference to the shared string, so callers hold OwnerMutex for as long as they use
// it.
std::string& OwnerName() {
  static std::string owner(kDefaultPervasiveOwner);
  return owner;
}

}  // namespace

// A value outside the enumeration leaves the switch and opens as omNORMAL does, with 0.
int16_t OpenModeKeyNumber(TzvOpenModes mode) {
  switch (mode) {
    case omNORMAL: return 0;
    case omACCELERATED: return -1;
    case omEXCLUSIVE: return -4;
    case omMINUSONE: return -1;
    case omREADONLY: return -2;
  }
  return 0;
}

// The bias is added to the operation code: Get Direct (23) with lmS_NOWAIT_LOCK goes out as 223.
uint16_t LockModeBias(TzvLockModes mode) {
  switch (mode) {
    case lmNONE: return 0;
    case lmS_WAIT_LOCK: return 100;
    case lmS_NOWAIT_LOCK: return 200;
    case lmM_WAIT_LOCK: return 300;
    case lmM_NOWAIT_LOCK: return 400;
  }
  return 0;
}

// The return value is copied while the lock is still held, so a later SetPervasiveOwner cannot
// change it under the caller.
std::string PervasiveOwner() {
  std::lock_guard<std::mutex> lock(OwnerMutex());
  return OwnerName();
}

void SetPervasiveOwner(std::string_view owner) {
  std::lock_guard<std::mutex> lock(OwnerMutex());
  OwnerName().assign(owner);
}

void SetRecordManagerEntry(RecordManagerEntry entry) { gEntry.store(entry); }

int16_t ReplaceRecordFile(const std::string& from, const std::string& to) {
  return recman::ReplaceRecordFile(from.c_str(), to.c_str());
}

bool OlderRecordFileFormat(const std::string& path) { return recman::OlderRecordFileFormat(path.c_str()); }
bool NewerRecordFileFormat(const std::string& path) { return recman::NewerRecordFileFormat(path.c_str()); }

int16_t BTRVID(uint16_t operation, void* positionBlock, void* dataBuffer, uint16_t& dataLength,
               void* keyBuffer, int16_t keyNumber, const TTableClientID& clientId) {
  uint32_t length = dataLength;
  RecordManagerEntry entry = gEntry.load();
  if (entry == nullptr) entry = &recman::BTRCALLID;
  // The mask and casts keep the low byte and its sign: -1 becomes 255 and arrives as -1, while 200
  // would arrive as -56.
  int16_t status = entry(operation, positionBlock, dataBuffer, &length, keyBuffer, 255,
                         static_cast<int8_t>(static_cast<uint8_t>(keyNumber & 0xFF)), &clientId);
  // A length of 65540 comes back as 4.
  dataLength = static_cast<uint16_t>(length & 0xFFFF);
  return status;
}

int32_t BlockCurrencyPosition(const void* positionBlock) {
  // Copied bytewise because the position block is a plain byte array with no alignment promised
  // for an int32_t.
  int32_t position;
  std::memcpy(&position, static_cast<const uint8_t*>(positionBlock) + recman::kBlockCurrencyOffset, 4);
  return position;
}

int16_t ACallPervasive(uint16_t operation, void* positionBlock, void* dataBuffer,
                       uint16_t& dataLength, void* keyBuffer, int16_t keyNumber,
                       const TTableClientID& clientId) {
  return BTRVID(operation, positionBlock, dataBuffer, dataLength, keyBuffer, keyNumber, clientId);
}

int16_t StatExtended(void* positionBlock, const TTableClientID& clientId, int32_t subFunction,
                     void* record, uint16_t recordLength) {
  auto* bytes = static_cast<uint8_t*>(record);
  std::memset(bytes, 0, recordLength);
  // A record shorter than 8 bytes has no room for the request head and is sent all zero.
  if (recordLength >= 8) {
    std::memcpy(bytes, "ExSt", 4);
    std::memcpy(bytes + 4, &subFunction, 4);
  }
  KeyBufferType key{};
  // The call overwrites this copy; recordLength keeps the full size for the clearing below.
  uint16_t length = recordLength;
  int16_t status = ACallPervasive(rmop::StatExtended, positionBlock, record, length, key, 0,
                                  clientId);
  // Without this a refused call would leave the request's signature to be read as the reply's
  // first field, such as FileID.
  if (status != rmstatus::Success) std::memset(bytes, 0, recordLength);
  return status;
}

}  // namespace zv
