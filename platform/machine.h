// What the operating system says about this process and machine: environment, user, computer,
// network adapter and file access. Every function answers empty or false when the system call
// fails; none throws. Any thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

// The environment variable's value; empty when it is not set.
std::string EnvironmentVariable(std::string_view name);

// The login name of the process's effective user; empty when it cannot be found.
std::string ProcessUserName();

// The machine's name as a short network name: the host name up to its first full stop, at most
// 15 characters; empty when it cannot be read.
std::string HostComputerName();

// The hardware address of the first network adapter that has one (loopback and all-zero
// addresses skipped), in the order the system lists its interfaces. False when there is none.
bool FirstAdapterAddress(std::array<uint8_t, 6>& address);

// True when the process runs as the superuser or belongs to the superuser's group.
bool ProcessIsAdministrator();

// True when the process runs with the superuser's rights now.
bool ProcessIsElevated();

// True when the file exists and the process's effective user may read, write and/or execute it
// as asked (all the asked kinds). A file that does not exist answers false.
bool ProcessMayAccess(std::string_view path, bool read, bool write, bool execute);

}  // namespace zv
