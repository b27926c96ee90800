/*
 * Pins the text LockInfoText builds from a lock record: holder and client number, then time, lock
 * kinds and index. One record is reused from step to step, so a field not reassigned keeps its
 * earlier value.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/db_error.h"
#include "engine/record_manager_call.h"
#include "foundation/amounts.h"

namespace zv {
namespace {

TEST(LockInfoText, HolderTimeAndLockKinds) {
  TzvLockInformation zero{};
  EXPECT_EQ(LockInfoText(zero), " User/Task Number: /0");

  TzvLockInformation info{};
  std::strcpy(info.DisplayName, "jon@VINNSLA");
  info.ClientID.ClientIdentifier = 513;
  info.TimeInTransaction = 61500;
  info.Flags = 0x0010 | 0x0040;
  EXPECT_EQ(LockInfoText(info), " User/Task Number: jon@VINNSLA/513 Time: " +
                                    FormattedMilliSeconds(61500, false, false) +
                                    ". File Lock,Record Lock,");

  // A zero time drops the time part together with its ". " separator, so the first lock kind
  // follows 513 directly.
  info.TimeInTransaction = 0;
  info.Flags = 0xFFFF;
  info.KeyNumber = 3;
  EXPECT_EQ(LockInfoText(info),
            " User/Task Number: jon@VINNSLA/513Implicit Lock,Explicit Lock,File Lock,Page Lock,"
            "Record Lock,Data Page,Variable Page,Same Process,Write No Wait,Write Hold,Read No Wait,"
            "Read Multiple,Key Page, Index: 3");

  // The name is single-byte text: \xF0 is ð.
  std::strcpy(info.DisplayName, "Gu\xF0r\xFAn");
  // KeyNumber is still 3 here, so this also shows that the index is written only when flags call
  // for it.
  info.Flags = 0;
  EXPECT_EQ(LockInfoText(info), " User/Task Number: Guðrún/513");

  // A display name filling all 64 bytes has no terminating zero.
  std::memset(info.DisplayName, 'x', sizeof info.DisplayName);
  info.Flags = 0;
  EXPECT_EQ(LockInfoText(info), " User/Task Number: " + std::string(64, 'x') + "/513");
}

}  // namespace
}  // namespace zv
