// Whether the record manager syncs what it writes to disk, and the one place every sync of
// recman/ goes through: the record files (through SQLite's synchronous level), the transaction
// logs and their folders.
#pragma once

namespace recman {

// Turns the record manager's disk syncs on or off for the whole process. On by default, and the
// programs never turn them off: without syncs a crash of the machine can lose or tear committed
// work. Tests that build throw-away data turn them off to save the time the syncs cost; crash and
// durability tests leave them on. Thread-safe; a record file already open follows the change
// from its next write.
void SetRecordManagerSyncs(bool enabled);

// True while syncs are on (the default).
bool RecordManagerSyncs();

// What a sync must make durable: a file's data (and its size), or everything about it, which a
// folder needs for an entry made or renamed in it.
enum class SyncKind { kData, kEverything };

// Syncs the open file `fd` as `kind` says, or does nothing while syncs are off. True when synced
// or skipped, false when the system refused.
bool SyncToDisk(int fd, SyncKind kind);

// A test's hook into every sync SyncToDisk makes: runs just before the system is asked, with the
// file's descriptor, so that a test can tell which files were synced and what stood on disk then.
// None is set by default and the programs never set one.
using SyncProbe = void (*)(int fd);
void SetSyncProbe(SyncProbe probe);

// The statement that sets a record file's SQLite connection to sync as the setting says: at the
// given level (full: every commit; otherwise at checkpoints), or never while syncs are off.
const char* SyncPragma(bool full);

}  // namespace recman
