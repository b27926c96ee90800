/*
 * Asks the C library and the kernel about the process's user, groups and file rights, and about
 * the machine's name and network hardware. The functions share no state and ask afresh at each
 * call, so a change of effective user shows in the next answer. Rights are judged by the effective
 * ids, not the real ones.
 */
#include "platform/machine.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/file_system.h"

namespace zv {

std::string EnvironmentVariable(std::string_view name) {
  const char* v = std::getenv(std::string(name).c_str());
  return v ? std::string(v) : std::string();
}

std::string ProcessUserName() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf may answer -1 for no fixed limit, hence the fallback size. The strings of entry lie in
  // this buffer, so the name must be copied out before it goes.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user id without an entry is no error to getpwuid_r: it returns 0 and leaves found null.
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_name) {
    return {};
  }
  return found->pw_name;
}

std::string HostComputerName() {
  // The zero fill and the size less one keep the text terminated even if gethostname cuts it.
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  std::string host(name);
  host = host.substr(0, host.find('.'));
  // "accounting-desktop-7.lan" first loses ".lan", then is cut to "accounting-desk".
  return host.substr(0, 15);
}

bool FirstAdapterAddress(std::array<uint8_t, 6>& address) {
  address.fill(0);
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
    // An interface can be listed several times, once per address, and may have no address at all.
    // Only the AF_PACKET entries carry the hardware address.
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET || (a->ifa_flags & IFF_LOOPBACK)) continue;
    const auto* ll = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
    if (ll->sll_halen != 6) continue;
    bool zero = true;
    for (int i = 0; i < 6; ++i) zero = zero && ll->sll_addr[i] == 0;
    if (zero) continue;
    for (int i = 0; i < 6; ++i) address[static_cast<size_t>(i)] = ll->sll_addr[i];
    found = true;
  }
  ::freeifaddrs(list);
  return found;
}

bool ProcessIsAdministrator() {
  if (::geteuid() == 0 || ::getegid() == 0) return true;
  int n = ::getgroups(0, nullptr);
  if (n <= 0) return false;
  std::vector<gid_t> groups(static_cast<size_t>(n));
  // If this second call fails, n is -1 and the loop does not run.
  n = ::getgroups(n, groups.data());
  for (int i = 0; i < n; ++i) {
    if (groups[static_cast<size_t>(i)] == 0) return true;
  }
  return false;
}

bool ProcessIsElevated() { return ::geteuid() == 0; }

bool ProcessMayAccess(std::string_view path, bool read, bool write, bool execute) {
  if (path.empty() || IsNetworkSharePath(path)) return false;
  int mode = (read ? R_OK : 0) | (write ? W_OK : 0) | (execute ? X_OK : 0);
  std::string native = ResolvePathNoCase(path).string();
  if (::faccessat(AT_FDCWD, native.c_str(), F_OK, AT_EACCESS) != 0) return false;
  // With no kind asked, existence alone is enough.
  return mode == 0 || ::faccessat(AT_FDCWD, native.c_str(), mode, AT_EACCESS) == 0;
}

}  // namespace zv
