/*
 * Drives the record manager's call layer against a fake that notes the arguments of each call,
 * returns the status set for an operation and can change data and length through OnCall. Each of
 * these tests makes its fake first, sends operations through BTRVID, ACallPervasive or
 * StatExtended, and then compares what reached the fake with what the caller got back. The mapping
 * of open and lock modes to numbers is checked without any call. The owner name is shared state,
 * so its test must put the default back.
 */
#include "engine/record_manager_call.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/engine/fake_record_manager.h"

namespace zv {
namespace {

using testing::FakeRecordManager;

TEST(RecordManagerCall, KeyNumberTravelsAsOneByteAndKeyLengthIs255) {
  FakeRecordManager rm;
  TTableClientID id{};
  id.ServiceAgentID[0] = 'A';
  id.ServiceAgentID[1] = 'B';
  id.ClientIdentifier = 77;
  PositionBlock pos{};
  KeyBufferType key{};
  for (int16_t keyNumber : {0, 3, -1, -2, -4}) {
    uint16_t length = 10;
    uint8_t data[10] = {};
    EXPECT_EQ(BTRVID(rmop::GetEqual, pos, data, length, key, keyNumber, id), 0);
    const auto& call = rm.Calls.back();
    EXPECT_EQ(static_cast<uint8_t>(call.KeyNumber), static_cast<uint8_t>(keyNumber & 0xFF));
    EXPECT_EQ(call.KeyLength, 255);
    EXPECT_EQ(call.DataLength, 10u);
    EXPECT_EQ(int{call.ClientId.ClientIdentifier}, 77);
  }
  // Calls keep the order of the loop, so index 2 is key number -1. Its low byte is 0xFF, or 255;
  // -2 gives 254 and -4 gives 252.
  EXPECT_EQ(static_cast<uint8_t>(rm.Calls[2].KeyNumber), 255);
  EXPECT_EQ(static_cast<uint8_t>(rm.Calls[3].KeyNumber), 254);
  EXPECT_EQ(static_cast<uint8_t>(rm.Calls[4].KeyNumber), 252);
}

TEST(RecordManagerCall, StatusAndLengthComeBackUnchangedButCutTo16Bits) {
  FakeRecordManager rm;
  rm.Status[rmop::GetNext] = 9;
  // 0x10005 does not fit the caller's 16-bit length: the upper part is dropped and 5 is left.
  rm.OnCall = [](uint16_t, void*, uint32_t* length) { *length = 0x10005; };
  TTableClientID id{};
  PositionBlock pos{};
  KeyBufferType key{};
  uint8_t data[8] = {};
  uint16_t length = 8;
  EXPECT_EQ(ACallPervasive(rmop::GetNext, pos, data, length, key, 0, id), 9);
  EXPECT_EQ(length, 5);
}

TEST(RecordManagerCall, FailedStatExtendedLeavesTheRecordZero) {
  FakeRecordManager rm;
  TTableClientID id{};
  PositionBlock pos{};
  TzvLockInformation info;
  // Filled with a pattern first, so the zeros found later can only have been written by
  // StatExtended.
  std::memset(&info, 0x5A, sizeof info);
  rm.OnCall = [](uint16_t, void* data, uint32_t*) { std::memset(data, 0x11, 104); };
  rm.Status[rmop::StatExtended] = 41;
  EXPECT_EQ(StatExtended(pos, id, kStatExLockInformation, &info, sizeof info), 41);
  TzvLockInformation zero{};
  EXPECT_EQ(std::memcmp(&info, &zero, sizeof info), 0);
  EXPECT_EQ(rm.Calls.back().DataLength, 104u);

  // The request carries the signature and the sub-function.
  rm.Status.clear();
  uint8_t seen[8] = {};
  // The request is copied during the call, before an answer could overwrite the buffer it travels
  // in.
  rm.OnCall = [&](uint16_t, void* data, uint32_t*) { std::memcpy(seen, data, 8); };
  TzvFileInformation file{};
  EXPECT_EQ(StatExtended(pos, id, kStatExFileInformation, &file, 28), 0);
  EXPECT_EQ(std::memcmp(seen, "ExSt\x04\0\0\0", 8), 0);
}

TEST(RecordManagerCall, OpenAndLockModes) {
  struct Case {
    TzvOpenModes mode;
    int16_t keyNumber;
  };
  for (const Case& c : {Case{omNORMAL, 0}, Case{omACCELERATED, -1}, Case{omEXCLUSIVE, -4},
                        Case{omMINUSONE, -1}, Case{omREADONLY, -2}})
    EXPECT_EQ(OpenModeKeyNumber(c.mode), c.keyNumber);
  // The lock is added to the operation code in steps of 100, so 23 with lmM_NOWAIT_LOCK becomes 23
  // + 400 = 423.
  EXPECT_EQ(rmop::GetDirect + LockModeBias(lmNONE), 23);
  EXPECT_EQ(rmop::GetDirect + LockModeBias(lmS_WAIT_LOCK), 123);
  EXPECT_EQ(rmop::GetDirect + LockModeBias(lmS_NOWAIT_LOCK), 223);
  EXPECT_EQ(rmop::GetDirect + LockModeBias(lmM_WAIT_LOCK), 323);
  EXPECT_EQ(rmop::GetDirect + LockModeBias(lmM_NOWAIT_LOCK), 423);
}

TEST(RecordManagerCall, OwnerNameIsASettingWithTheBuiltInDefault) {
  EXPECT_EQ(PervasiveOwner(), "PjUvEyTo");
  SetPervasiveOwner("Another1");
  EXPECT_EQ(PervasiveOwner(), "Another1");
  SetPervasiveOwner(kDefaultPervasiveOwner);
  EXPECT_EQ(PervasiveOwner(), "PjUvEyTo");
}

}  // namespace
}  // namespace zv
