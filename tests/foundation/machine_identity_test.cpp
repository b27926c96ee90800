/*
 * Tests how the machine and its session are identified: remote-session detection and terminal name
 * from environment variables, the network adapter address as text, and file permissions and
 * elevation of the current user. Results that depend on the host are checked by shape or branched
 * on the effective user, so the tests hold on different machines and accounts.
 */
#include "foundation/machine_identity.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "tests/platform/temp_folder.h"

namespace zv {
namespace {

TEST(MachineIdentity, RemoteSessionAndTerminalName) {
  struct Case {
    const char* session;  // nullptr: not set
    const char* client;
    bool remote;
    const char* terminal;  // nullptr: the computer name
  } cases[] = {
      {"Console", nullptr, false, nullptr},
      {"RDP-Tcp#3", " LAPTOP7 ", true, "LAPTOP7"},
      {"console", "console", false, nullptr},
      {"Console", "Laptop8", true, "Laptop8"},  // case of the client's name kept
      {"  ", "LAPTOP9", false, nullptr},         // a blank session name is no session
      {nullptr, nullptr, false, nullptr},
  };
  const char* oldSession = ::getenv("SESSIONNAME");
  const char* oldClient = ::getenv("CLIENTNAME");
  // The old values are copied before the loop overwrites the variables, because getenv's pointers
  // need not survive that.
  std::string keptSession = oldSession ? oldSession : "";
  std::string keptClient = oldClient ? oldClient : "";
  for (const Case& c : cases) {
    if (c.session) ::setenv("SESSIONNAME", c.session, 1); else ::unsetenv("SESSIONNAME");
    if (c.client) ::setenv("CLIENTNAME", c.client, 1); else ::unsetenv("CLIENTNAME");
    EXPECT_EQ(RunningInRDC(), c.remote) << (c.session ? c.session : "-") << "/" << (c.client ? c.client : "-");
    // A null terminal in the table means the answer must fall back to the computer name; the
    // second row also shows the client name being trimmed.
    EXPECT_EQ(GetTerminalName(), c.terminal ? std::string(c.terminal) : GetComputerName());
  }
  EXPECT_FALSE(GetComputerName().empty());
  if (oldSession) ::setenv("SESSIONNAME", keptSession.c_str(), 1); else ::unsetenv("SESSIONNAME");
  if (oldClient) ::setenv("CLIENTNAME", keptClient.c_str(), 1); else ::unsetenv("CLIENTNAME");
}

TEST(MachineIdentity, AdapterAddressText) {
  // Two digits per byte without separators, so 0x0A must come out as 0A and not A.
  EXPECT_EQ(MACAddressText({0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}), "001A2B3C4D5E");
  EXPECT_EQ(MACAddressText({0xFF, 0x0A, 0xB0, 0x01, 0x10, 0xC3}), "FF0AB00110C3");
  std::string mac = GetMACAddressString();  // empty on a machine without an adapter address
  if (!mac.empty()) {
    EXPECT_EQ(mac.size(), 12u);
    EXPECT_EQ(mac.find_first_not_of("0123456789ABCDEF"), std::string::npos) << mac;
  }
}

TEST(MachineIdentity, SecurityManager) {
  testing::TempFolder dir;
  dir.Write("rw.txt", "x");
  dir.Write("ro.txt", "x");
  ::chmod((dir / "ro.txt").c_str(), 0444);
  TzvSecurityManager& s = zvSecurityManager();
  EXPECT_TRUE(s.HasWritePermission(dir / "rw.txt"));
  EXPECT_FALSE(s.HasWritePermission(dir / "missing.txt"));
  // The file has mode 0444, so this mask is granted without write permission.
  EXPECT_TRUE(s.HasPermission(dir / "ro.txt", 0x120089));
  EXPECT_FALSE(s.HasPermission(dir / "rw.txt", 0x1200A0));  // not executable
  // Root bypasses the permission bits, so the refusal on ro.txt can be expected only from other
  // users.
  if (::geteuid() != 0) {
    EXPECT_FALSE(s.HasWritePermission(dir / "ro.txt"));
    EXPECT_FALSE(s.isElevated());
  } else {
    EXPECT_TRUE(s.isAdministrator());
    EXPECT_TRUE(s.isElevated());
  }
  EXPECT_TRUE(s.isWindowsVistaOrLater());
}

}  // namespace
}  // namespace zv
