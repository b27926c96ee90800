// Test support for the record manager's tests across processes: a child and its parent tell each
// other where they are through a pipe, and a commit can be stopped between its files.
#pragma once

#include <unistd.h>

#include <csignal>
#include <cstddef>

namespace recman::test {

inline void Send(int fd, int value) { (void)!write(fd, &value, sizeof value); }

// -2 when the other end died before it wrote.
inline int Receive(int fd) {
  int value = -2;
  (void)!read(fd, &value, sizeof value);
  return value;
}

// A commit hook that stops the process after a commit's first file, for a parent to kill it there.
inline void StopBetweenFiles(size_t, size_t) { raise(SIGSTOP); }

}  // namespace recman::test
