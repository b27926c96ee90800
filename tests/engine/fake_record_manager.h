// A recording stand-in for the record manager's entry point: tests see every call that reaches
// it and choose the statuses it answers.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/record_manager_call.h"

namespace zv::testing {

struct RecordedCall {
  uint16_t Operation;
  uint8_t KeyLength;
  int8_t KeyNumber;
  uint32_t DataLength;
  TTableClientID ClientId;
  std::string Key;  // the key buffer up to its first zero byte
};

class FakeRecordManager {
public:
  FakeRecordManager() {
    Instance() = this;
    SetRecordManagerEntry(&Entry);
  }
  ~FakeRecordManager() {
    SetRecordManagerEntry(nullptr);
    Instance() = nullptr;
  }
  FakeRecordManager(const FakeRecordManager&) = delete;
  FakeRecordManager& operator=(const FakeRecordManager&) = delete;

  std::vector<RecordedCall> Calls;
  std::map<uint16_t, int16_t> Status;  // status answered per operation; 0 when absent
  // Called for each call before it answers; may fill the data buffer and change its length.
  std::function<void(uint16_t op, void* data, uint32_t* length)> OnCall;

  int Count(uint16_t operation) const {
    int n = 0;
    for (const auto& c : Calls) n += c.Operation == operation;
    return n;
  }
  std::vector<uint16_t> Operations() const {
    std::vector<uint16_t> ops;
    for (const auto& c : Calls) ops.push_back(c.Operation);
    return ops;
  }

private:
  static FakeRecordManager*& Instance() {
    static FakeRecordManager* instance = nullptr;
    return instance;
  }
  static int16_t Entry(uint16_t operation, void*, void* dataBuffer, uint32_t* dataLength,
                       void* keyBuffer, uint8_t keyLength, int8_t keyNumber, const void* clientId) {
    FakeRecordManager& self = *Instance();
    RecordedCall call{operation, keyLength, keyNumber, *dataLength, {}, {}};
    std::memcpy(&call.ClientId, clientId, sizeof call.ClientId);
    if (keyBuffer != nullptr) {
      const char* key = static_cast<const char*>(keyBuffer);
      call.Key.assign(key, strnlen(key, kKeyBufferSize));
    }
    self.Calls.push_back(call);
    if (self.OnCall) self.OnCall(operation, dataBuffer, dataLength);
    auto it = self.Status.find(operation);
    return it == self.Status.end() ? 0 : it->second;
  }
};

}  // namespace zv::testing
