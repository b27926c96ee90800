// The process's registry of sessions and handles: which client has which record file open
// through which position block, the record files shared by those handles, and the settings the
// record manager runs with. One Manager serves the process; every call runs under its mutex.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "recman/call.h"
#include "recman/call_mutex.h"
#include "recman/commit_gate.h"
#include "recman/operations.h"
#include "recman/session.h"

namespace recman {

// Marks a position block that this process's record manager filled at Open.
constexpr uint8_t kBlockMark[4] = {'Z', 'v', 'R', 'm'};

// The record manager's state in this process. Not thread-safe by itself: callers hold `mutex`.
struct Manager {
  CallMutex mutex;
  // The process's id, asked once: a child made by fork gets a manager of its own.
  const int32_t pid = static_cast<int32_t>(::getpid());
  std::map<ClientKey, std::unique_ptr<Session>> sessions;
  std::unordered_map<uint32_t, Handle*> handles;
  // The handles again by the slot their position block names, so that a call finds its handle
  // by one index instead of a search; freed slots are used again.
  std::vector<Handle*> slots;
  std::vector<uint32_t> freeSlots;
  std::map<std::string, std::weak_ptr<RecordFile>> files;
  uint32_t nextHandle = 1;
  RecordManagerSettings settings;
  // Folders whose transaction logs were looked at: the folder's change time then, and whether a
  // log was left there (a live writer's, or one that could not be applied yet). A folder is read
  // again when it changed or held a log, so that a writer that died after this process started
  // has its commit finished before this process reads the files.
  struct ScannedFolder {
    struct timespec changed {};
    bool pending = false;
  };
  std::map<std::string, ScannedFolder> scannedFolders;
  // The commit gates of the folders this process has used, by folder; null where a folder has
  // none. Handles point into it: entries are never removed.
  std::map<std::string, std::unique_ptr<CommitGate>> gates;
  // The file whose read snapshot a run of transaction writes holds for its unique checks
  // (RecordFile::HoldSnapshot): any other call lets it go first, so that reads see what they saw
  // without it.
  std::weak_ptr<RecordFile> held;
  // Files that no handle has open any more, kept open a while, the longest idle first, so that a
  // file closed and soon opened again (a table opened for one lookup) costs no new connection
  // and no new statements. Each with the file's state on disk when it went idle: changed since
  // (replaced, written by another program), it is opened anew. KeepIdle and TakeIdle.
  struct IdleFile {
    std::shared_ptr<RecordFile> file;
    struct stat disk {};
  };
  std::vector<IdleFile> idle;
  // The folder (canonical, ending in "/") whose record files open as private files: those of an
  // installation being made, which nobody else uses before it is finished. Empty: none.
  std::string privateFolder;
  // The bytes of the last file made in the private folder, as made, and the description it was
  // made from: the next file of that description there (the same table of the next company) is
  // written as a copy of them instead of being made anew. Dropped when the folder is given back.
  struct MadeFile {
    std::string description, bytes;
  };
  MadeFile lastMade;
};

// The process's manager, made at the first call. A child made by fork gets a fresh one.
Manager& TheManager();

// True when the canonical path lies in the manager's private folder (SetPrivateRecordFolder).
bool InPrivateFolder(const Manager& m, const std::string& canonicalPath);

// The canonical form of a path a call names (Canonical), found without looking at the disk for a
// plain path below the private folder.
std::string CanonicalOpenPath(const Manager& m, const std::string& path);

// The session of `client`, made when it has none yet.
Session& SessionOf(Manager& m, const ClientKey& client);

// The handle named by the call's position block (mark, handle number, slot) when it belongs to
// the calling client; null for a stale, foreign or forged block.
Handle* HandleOf(Manager& m, const Call& c);

// Closes a handle: releases the locks taken through it and, with its last handle, the file.
void CloseHandle(Manager& m, Handle* h);

// Keeps a file whose last handle closed open and idle while other handles of the process are
// open, its log folded into it and its use mark given up (as a closed file's), up to a few files;
// closes the longest idle beyond them. Once no handle is open, every idle file closes, so that a
// process that closed its files leaves each of them one file.
void KeepIdle(Manager& m, std::shared_ptr<RecordFile> file);
// The idle file of the canonical path, taken back for a new handle; null when none, or when the
// file on disk changed since it went idle (that one is closed).
std::shared_ptr<RecordFile> TakeIdle(Manager& m, const std::string& path);
// Closes the idle file of the canonical path, if there is one.
void CloseIdle(Manager& m, const std::string& path);

// Ends the live walks and kept snapshots of every file of `folder` this process has open: what
// they show was read before a commit that a read now must see.
void StopFolderCursors(Manager& m, const std::string& folder);

// Ends a client's session: its transaction is aborted, its locks freed, its handles closed.
void CloseSession(Manager& m, const ClientKey& client);

// The zero-terminated path in the key buffer, or false when none fits in it.
bool PathOf(const Call& c, std::string& path);

// The path with links and dots resolved, or the path as given when it does not exist.
std::string Canonical(const std::string& path);

// Milliseconds since 1970.
int64_t NowMs();

// The folder of a file's path ("." for a bare name).
std::string FolderOf(const std::string& path);

}  // namespace recman
