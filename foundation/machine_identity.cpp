/*
 * Turns what the platform layer reports into names and yes-or-no answers about rights. The
 * terminal name depends on the remote-session test, which asks for two environment variables on
 * each call; outside such a session the computer name stands in. A file permission question is
 * reduced from an access mask to read, write and execute flags before the platform is asked.
 */
#include "foundation/machine_identity.h"

#include "foundation/format.h"
#include "platform/machine.h"
#include "platform/name_compare.h"

namespace zv {

namespace {

// Removes blanks only, not tabs; a text of nothing but blanks becomes empty.
std::string TrimmedBlanks(std::string s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

// The platform's generic file rights, told apart by their specific bits: read data and extended
// attributes; write data, append, write extended attributes and attributes; execute.
constexpr uint32_t kFileWrite = 0x120116;
// These sets leave out the bits that the generic masks share, 0x120000 and 0x80. Otherwise the
// write mask 0x120116 would also count as asking to read.
constexpr uint32_t kReadBits = 0x009;
constexpr uint32_t kWriteBits = 0x116;
constexpr uint32_t kExecuteBits = 0x020;

bool Asks(uint32_t mask, uint32_t bits) { return (mask & bits) != 0; }

}  // namespace

std::string GetWindowsUserName() {
  std::string name = ProcessUserName();
  size_t b = name.find_first_not_of('\0');
  if (b == std::string::npos) return {};
  return name.substr(b, name.find_last_not_of('\0') - b + 1);
}

std::string GetComputerName() { return HostComputerName(); }

bool RunningInRDC() {
  std::string session = UpperNameCase(TrimmedBlanks(EnvironmentVariable("SESSIONNAME")));
  std::string client = UpperNameCase(TrimmedBlanks(EnvironmentVariable("CLIENTNAME")));
  if (session.empty() || client.empty()) return false;
  // One name other than "CONSOLE" is enough: "CONSOLE" with the client "LAPTOP" counts as remote.
  return session != "CONSOLE" || client != "CONSOLE";
}

std::string GetTerminalName() {
  if (RunningInRDC()) return TrimmedBlanks(EnvironmentVariable("CLIENTNAME"));
  return GetComputerName();
}

std::string MACAddressText(const std::array<uint8_t, 6>& a) {
  return Format("%2.2x%2.2x%2.2x%2.2x%2.2x%2.2x", a[0], a[1], a[2], a[3], a[4], a[5]);
}

std::string GetMACAddressString() {
  std::array<uint8_t, 6> address{};
  if (!FirstAdapterAddress(address)) return {};
  return MACAddressText(address);
}

bool TzvSecurityManager::isAdministrator() const { return ProcessIsAdministrator(); }

bool TzvSecurityManager::isElevated() const {
  return isWindowsVistaOrLater() ? ProcessIsElevated() : isAdministrator();
}

bool TzvSecurityManager::HasPermission(std::string_view fileName, uint32_t accessMask) const {
  return ProcessMayAccess(fileName, Asks(accessMask, kReadBits), Asks(accessMask, kWriteBits),
                          Asks(accessMask, kExecuteBits));
}

bool TzvSecurityManager::HasWritePermission(std::string_view fileName) const {
  return HasPermission(fileName, kFileWrite);
}

TzvSecurityManager& zvSecurityManager() {
  static TzvSecurityManager manager;
  return manager;
}

}  // namespace zv
