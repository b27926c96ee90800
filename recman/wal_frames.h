// The SQLite file system the record files are opened through: the system's own, but for the
// write-ahead log, each of whose frames SQLite writes as two calls (the frame's 24-byte header,
// then its page). Here a short write is held back until the next call on the file; when that is
// the write that goes on where it ends (the page after its header), both go to the system as one
// write, so a commit makes one system call a page instead of two. Any other call on the log first
// writes what was held back, so every frame is written whole before SQLite publishes it in the
// log's shared index (which it does only after the frame's write has come back).
#pragma once

#include <cstdint>

namespace recman {

// The name to open record files with (sqlite3_open_v2's last argument); registered at the first
// call. Null when it could not be registered: the system's own is used then.
const char* RecordFileSystem();

// How many syncs of a record file's write-ahead log this process has asked the system for
// (SQLite's at checkpoints and full-sync commits, and those of commits over several files).
uint64_t LogSyncsSoFar();

}  // namespace recman
