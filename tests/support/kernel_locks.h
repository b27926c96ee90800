// How many locks the kernel keeps on a file, of every process and open description: read from
// /proc/locks, where a file is named by its device and inode.
#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace zv::testing {

// The count of the kernel's locks on `path`, -1 when there is no such file. The kernel's list is
// read a piece at a time: while the other processes of a busy machine take and give back locks,
// one reading can skip or repeat a line. Two readings that agree are believed.
inline int KernelLocksOn(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return -1;
  char id[64];
  std::snprintf(id, sizeof id, " %02x:%02x:%lu ", major(st.st_dev), minor(st.st_dev),
                static_cast<unsigned long>(st.st_ino));
  auto count = [&] {
    std::ifstream in("/proc/locks");
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(id) != std::string::npos;
    return n;
  };
  int last = count();
  for (int i = 0; i < 50; ++i) {
    const int now = count();
    if (now == last) return now;
    last = now;
  }
  return last;
}

}  // namespace zv::testing
