// Who and where the process runs: user, computer, terminal (the remote-desktop client's machine
// in a remote session), the first network adapter's address, and the security questions. Nothing
// here throws: names come back empty and questions answer false when the system cannot tell.
// Any thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

// The login name of the process's user; empty when it cannot be found.
std::string GetWindowsUserName();

// The computer's short network name (at most 15 characters); empty when it cannot be read.
std::string GetComputerName();

// True when SESSIONNAME and CLIENTNAME are both set (after trimming) and not both "CONSOLE"
// (without regard to case).
bool RunningInRDC();

// In a remote session CLIENTNAME trimmed (its case kept), otherwise GetComputerName.
std::string GetTerminalName();

// Twelve upper-case hexadecimal digits of the six address bytes.
std::string MACAddressText(const std::array<uint8_t, 6>& address);

// The address of the first network adapter as MACAddressText gives it; empty when there is none.
std::string GetMACAddressString();

// Answers the process's rights. Administrator: runs as or with the superuser's group; elevated:
// runs with the superuser's rights now. Holds no state.
class TzvSecurityManager {
 public:
  TzvSecurityManager() = default;
  virtual ~TzvSecurityManager() = default;

  bool isAdministrator() const;
  bool isElevated() const;
  // This platform separates a user's rights from elevated rights, as the later systems do.
  bool isWindowsVistaOrLater() const { return true; }
  // True when the file exists and the process may access it as the mask asks: any of the generic
  // file read (0x120089), write (0x120116) or execute (0x1200A0) bits, or all (0x1F01FF).
  bool HasPermission(std::string_view fileName, uint32_t accessMask) const;
  // HasPermission with the generic file write mask.
  bool HasWritePermission(std::string_view fileName) const;
};

// The process-wide security manager.
TzvSecurityManager& zvSecurityManager();

}  // namespace zv
