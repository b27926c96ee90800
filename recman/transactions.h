// Client transactions: Begin, End and Abort, the commit of a write set into its files (made
// atomic over several files by the transaction log, and for readers by the folders' commit
// gates) and the replay of logs a crashed writer left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "recman/session.h"

namespace recman {

struct Manager;
class CommitGate;

// Begin (19 or 1019): 0, or 37 when the session is in a transaction already.
int16_t DoBegin(Manager& m, Session& s);

// Abort: drops the write set and the implicit locks. 0, or 36 when there is no transaction.
int16_t DoAbort(Manager& m, Session& s);

// End: commits the write set. 0, 39 when there is no transaction, or the status of a failed
// commit (80 when a record it rewrites was changed by another client since the transaction read
// it, 5 when its final state holds a unique value twice); either way the session is out of its
// transaction afterwards, and a failed commit kept nothing.
int16_t DoEnd(Manager& m, Session& s);

// Finishes the commits that the transaction logs in `folder` hold and that their writers, now
// gone, left unfinished. Folders read before are read again only when they changed or held a log.
void ReplayPending(Manager& m, const std::string& folder);

// The commit gate of `folder` for this process, opened at its first use; null when the folder
// has none (this process cannot write there). Owned by the manager.
CommitGate* GateOf(Manager& m, const std::string& folder);

// Called before a call reads or writes a file of the gate's folder when the gate's number is not
// the one passed last (CommitGate::Unchanged is false): waits until a commit over several files
// that another process applies there is applied whole, finishes one whose writer died half-way
// (replaying its log), and ends the live walks on the folder's files, whose read snapshots may
// predate such a commit. Never waits for the calling process itself: its own commits are applied
// inside one call.
void PassGate(Manager& m, CommitGate& gate);

// A test's hook into the commit of a write set over several files: runs after each file's
// storage commit, with the number of files committed and of files in all, so that a test can stop
// or kill the writer between two of them, or after the last (its files not yet synced, its log
// not yet cleared). None is set by default and the programs
// never set one.
using CommitProbe = void (*)(size_t committed, size_t files);
void SetCommitProbe(CommitProbe probe);

}  // namespace recman
