// Begin, End and Abort of client transactions, and the commit of their write sets.
#include "recman/transactions.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <set>
#include <vector>

#include "recman/commit_gate.h"
#include "recman/operations.h"
#include "recman/record_locks.h"
#include "recman/session_registry.h"
#include "recman/transaction_log.h"

namespace recman {
namespace {

// One record of a commit or of a logged one being replayed: its final image (none: erased),
// whether the transaction made it, the stored image it found (none: no comparison), and whether
// the final image is known to keep every key entry of that one.
struct FinalWrite {
  uint32_t position;
  const std::string* image;
  bool created;
  const std::string* expected;
  bool sameEntries = false;
};

// The writes of one file's commit, visited in the same order each time they are asked for.
using WriteVisit = std::function<int16_t(const FinalWrite&)>;
using WriteSource = std::function<int16_t(const WriteVisit&)>;

// Writes a transaction's records into its file's open storage transaction. Each record with an
// expected image must still be stored so (else 80: another client committed in between).
// Uniqueness holds for the final state: every changed entry is taken out before any is written,
// so that records swapping or shifting key values do not meet half-way. The writes are visited
// twice. (A write set in its private database is written by set statements instead.)
int16_t ApplyWrites(RecordFile& f, const WriteSource& each) {
  // What each write does once every changed entry is out: nothing more (a delete, or a record
  // gone), an insert, or an attach of what its detach took out. Only the rewrites keep detached
  // entries, so that a transaction of inserts costs a byte a record here.
  enum : uint8_t { kDone, kInsert, kAttach };
  std::vector<uint8_t> then;
  std::vector<RecordFile::Detached> detached;
  RecordFile::Detached d;
  int16_t st = each([&](const FinalWrite& w) -> int16_t {
    then.push_back(kDone);
    // A rewrite that keeps every key entry takes nothing out and puts nothing in: one statement
    // compares the stored record with the image first read and writes the new one (most rewrites).
    if (w.expected && w.image && !w.created && (w.sameEntries || f.SameEntries(w.position, *w.expected, *w.image))) {
      const int16_t st = f.RewriteInPlace(w.position, *w.expected, *w.image);
      return st == kStatusInvalidRecordAddress ? int16_t(kStatusConflict) : st;
    }
    // A delete of a record read compares it as it deletes it.
    if (w.expected && !w.image && !w.created) {
      const int16_t st = f.RemoveUnchanged(w.position, *w.expected);
      return st == kStatusInvalidRecordAddress ? int16_t(kStatusConflict) : st;
    }
    // One read gives the stored record both for the comparison and for its detach.
    const int16_t read = w.created ? int16_t(kStatusInvalidRecordAddress) : f.ReadStored(w.position, d.stored, d.primary);
    if (read != 0 && read != kStatusInvalidRecordAddress) return read;
    if (w.expected && (read != 0 || d.stored != *w.expected)) return kStatusConflict;
    if (read != 0) {
      if (w.image) then.back() = kInsert;
    } else if (!w.image) {
      if (int16_t st = f.RemoveStored(w.position, d.stored, d.primary)) return st;
    } else {
      if (int16_t st = f.DetachStored(w.position, *w.image, d)) return st;
      then.back() = kAttach;
      detached.push_back(std::move(d));
      d = RecordFile::Detached();
    }
    return 0;
  });
  if (st) return st;
  DuplicateInfo dup;
  size_t i = 0;
  size_t attached = 0;
  return each([&](const FinalWrite& w) -> int16_t {
    switch (then[i++]) {
      case kInsert:
        return f.InsertAt(w.position, *w.image, dup);
      case kAttach:
        return f.Attach(w.position, *w.image, detached[attached++], dup);
      default:
        return 0;
    }
  });
}

// Applies a logged file's writes unless the file has them already (replay after a crash).
int16_t ApplyLogged(Manager& m, const std::string& id, const LoggedFile& logged) {
  std::shared_ptr<RecordFile> file;
  auto it = m.files.find(logged.path);
  if (it != m.files.end()) file = it->second.lock();
  std::unique_ptr<RecordFile> own;
  if (!file) {
    int16_t st = RecordFile::Open(logged.path, own);
    if (st == kStatusFileNotFound) return 0;  // the file was removed since: nothing to restore
    if (st) return st;
  }
  RecordFile& f = file ? *file : *own;
  // The log is deleted once every file answers 0, so each file's part must be on disk by then,
  // also where a writer that died committed it (its commits were not synced).
  if (f.IsApplied(id)) return f.SyncStored();
  if (int16_t st = f.BeginWrite()) return st;
  const WriteSource each = [&logged](const WriteVisit& visit) -> int16_t {
    for (const LoggedWrite& w : logged.writes)
      if (int16_t st = visit({w.position, w.erase ? nullptr : &w.record, false, nullptr})) return st;
    return 0;
  };
  if (int16_t st = ApplyWrites(f, each)) {
    f.RollbackWrite();
    return st;
  }
  if (int16_t st = f.MarkApplied(id)) {
    f.RollbackWrite();
    return st;
  }
  if (int16_t st = f.CommitWrite()) return st;
  return f.SyncStored();
}

std::atomic<CommitProbe> gCommitProbe{nullptr};

// Under the gate's exclusive lock, with its number odd: the writer that made it odd died before
// it applied every file. Its log is replayed (the gate names the log's folder; the gate's own
// folder and the configured one are looked at too), and the number is made even also when a log
// cannot be applied yet: that log stays and the next open tries again, as after any crash.
void FinishDeadCommit(Manager& m, CommitGate& g) {
  std::set<std::string> folders{g.Folder()};
  if (std::string f = g.LogFolder(); !f.empty()) folders.insert(f);
  if (!m.settings.logFolder.empty()) folders.insert(m.settings.logFolder);
  for (const std::string& f : folders) {
    // The dead writer's log may be a reused file written in place, which leaves the folder as it
    // was: it is read again whatever it looked like before.
    m.scannedFolders.erase(f);
    ReplayPending(m, f);
  }
  g.Advance();
}

// The gates of a commit's folders, held exclusively while its files are applied: their numbers
// go odd before the first file is applied and back to even when the hold ends, however the
// commit ends. Folders are taken in name order, the order of every writer, so that two writers
// never wait for each other; a writer takes them before any storage write lock, and nobody waits
// for a gate while holding one.
class GateHold {
 public:
  explicit GateHold(Manager& m) : m_(m) {}
  ~GateHold() { Release(); }
  GateHold(const GateHold&) = delete;
  GateHold& operator=(const GateHold&) = delete;

  void Take(const std::set<std::string>& folders) {
    for (const std::string& f : folders) {
      CommitGate* g = GateOf(m_, f);
      if (g == nullptr || !g->LockExclusive()) continue;
      if (g->Number() % 2) FinishDeadCommit(m_, *g);
      // When this process had passed the gate's number, its walks need no stop for this commit:
      // the walks on the files it writes stop at their write.
      held_.push_back({g, g->Number() == g->Seen()});
    }
  }

  // Marks the commit as being applied, from just before its first file is.
  void Open(const std::string& logFolder) {
    for (Held& h : held_) {
      h.gate->SetLogFolder(logFolder);
      h.gate->Advance();
    }
    open_ = true;
  }

  void Release() {
    for (Held& h : held_) {
      if (open_) h.gate->Advance();
      if (h.passed) h.gate->SetSeen(h.gate->Number());
      h.gate->Unlock();
    }
    held_.clear();
    open_ = false;
  }

 private:
  struct Held {
    CommitGate* gate;
    bool passed;
  };
  Manager& m_;
  std::vector<Held> held_;
  bool open_ = false;
};

void ReleaseImplicitLocks(Manager& m, Session& s) {
  if (!s.transaction) return;
  // Only a transaction's writes take implicit locks: every one the session holds on its files goes.
  for (auto& [path, w] : s.transaction->files) LocksOf(m, s, *w.file).ReleaseAllImplicit();
}

void EndTransactionState(Manager& m, Session& s) {
  ReleaseImplicitLocks(m, s);
  s.transaction.reset();
  const LockHolder identity = Identity(m, s);
  for (auto& [path, l] : s.locks) l->UpdateIdentity(identity);
}

// A commit of `w` refused with 5: which written record meets another record's unique key, and
// whose, looked for in the file as stored (the storage transaction rolled back), whatever the size
// of the write set. Kept as the last duplicate-key refusal (Stat Extended 3) of every handle the
// session has on the file, so that the caller can name the key and its values.
void NoteDuplicateAtCommit(Session& s, FileWrites& w) {
  RecordFile& f = *w.file;
  const std::vector<KeyDef>& keys = f.Spec().keys;
  struct Met {
    uint32_t holder;
    int key;
  };
  std::vector<Met> met;
  f.ReleaseSnapshot();  // read as stored now, the other user's record with it
  w.set.ForEach([&](const WriteSet::Write& x) -> int16_t {
    if (x.image == nullptr) return 0;
    const auto* image = reinterpret_cast<const uint8_t*>(x.image->data());
    for (size_t k = 0; k < keys.size(); ++k) {
      if (keys[k].Duplicates() || !keys[k].Indexes(image)) continue;
      uint32_t holder = 0;
      const int key = static_cast<int>(k);
      if (f.EntryHolder(key, f.EntryOf(key, image, x.position), holder) == 0 && holder != x.position)
        met.push_back({holder, key});
    }
    return 0;
  });
  // A stored record the transaction deletes or changes frees its entries at the commit.
  for (const Met& m : met)
    if (!w.set.Has(m.holder)) {
      for (auto& [id, h] : s.handles)
        if (h->file == w.file) h->duplicate = {m.holder, m.key};
      return;
    }
}

// Applies the write set: storage transactions on every written file (in path order), then, when
// more than one file is written, the transaction log is written and synced before the first
// commit, so a crash between the commits is completed at the next start, and the folders' gates
// are held from before the first storage write to after the last commit, so that no reader in
// another process sees some files committed and others not.
int16_t CommitWrites(Manager& m, Session& s) {
  std::vector<FileWrites*> files;
  for (auto& [path, w] : s.transaction->files)
    if (!w.set.Empty()) {
      // A write set its private database failed holds less than the transaction wrote.
      if (int16_t st = w.set.Failure()) return st;
      files.push_back(&w);
    }
  if (files.empty()) return 0;
  // A set in its private database is copied to its file's connection before any storage write.
  for (FileWrites* w : files)
    if (int16_t st = w->set.Publish()) return st;
  GateHold gates(m);
  if (files.size() > 1) {
    std::set<std::string> folders;
    for (FileWrites* w : files) folders.insert(FolderOf(w->file->Path()));
    gates.Take(folders);
  } else if (CommitGate* g = GateOf(m, FolderOf(files.front()->file->Path())); g && !g->Unchanged()) {
    // A single file commits atomically by itself, but not over a commit another writer is
    // applying to it, or left half-applied.
    PassGate(m, *g);
  }
  size_t begun = 0;
  auto rollback = [&](int16_t st) {
    for (size_t i = 0; i < begun; ++i) files[i]->file->RollbackWrite();
    return st;
  };
  const std::string id = files.size() > 1 ? TransactionLog::NewId() : std::string();
  for (FileWrites* w : files) {
    if (int16_t st = w->file->BeginWrite()) return rollback(st);
    ++begun;
    if (int16_t st = w->file->ReturnPositions(w->nextReserved, w->endReserved)) return rollback(st);
    for (const auto& [segment, values] : w->autoIncrementReserved)
      if (int16_t st = w->file->ReturnAutoIncrement(segment.first, segment.second, values.first, values.second))
        return rollback(st);
    const WriteSource each = [w](const WriteVisit& visit) {
      return w->set.ForEach(
          [&visit](const WriteSet::Write& x) { return visit({x.position, x.image, x.created, x.read, x.sameEntries}); });
    };
    int16_t st = 0;
    if (w->set.Spilled()) {
      // A set in its private database is written with set statements inside SQLite.
      st = w->set.ApplySpilled();
    } else if (w->set.CreatedCount() == w->set.Count()) {
      // Only records the transaction made: no stored entry to take out first, so one visit
      // inserts them (the reservation kept their positions free).
      DuplicateInfo dup;
      st = each([&](const FinalWrite& x) { return x.image ? w->file->InsertAt(x.position, *x.image, dup) : int16_t(0); });
    } else {
      st = ApplyWrites(*w->file, each);
    }
    if (st) {
      rollback(st);
      if (st == kStatusDuplicateKey) NoteDuplicateAtCommit(s, *w);
      return st;
    }
    if (!id.empty()) {
      if (int16_t st = w->file->MarkApplied(id)) return rollback(st);
    }
  }
  TransactionLog log;
  const std::string logFolder =
      m.settings.logFolder.empty() ? FolderOf(files.front()->file->Path()) : m.settings.logFolder;
  if (!id.empty()) {
    std::vector<LoggedFile> logged;
    for (FileWrites* w : files) {
      LoggedFile lf;
      lf.path = w->file->Path();
      if (int16_t st = w->set.ForEach([&lf](const WriteSet::Write& x) -> int16_t {
            LoggedWrite lw;
            lw.position = x.position;
            lw.erase = !x.image;
            if (x.image) lw.record = *x.image;
            lf.writes.push_back(std::move(lw));
            return 0;
          }))
        return rollback(st);
      logged.push_back(std::move(lf));
    }
    if (int16_t st = log.Write(logFolder, id, logged)) return rollback(st);
    gates.Open(logFolder);
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (i > 0)
      if (CommitProbe probe = gCommitProbe.load()) probe(i, files.size());
    if (int16_t st = files[i]->file->CommitWrite()) {
      if (i == 0 || id.empty()) {
        for (size_t j = i + 1; j < files.size(); ++j) files[j]->file->RollbackWrite();
        log.Remove();
        return st;
      }
      // Some files have it: the rest comes from the log, now (the log stays for the next start
      // should this fail too).
      for (size_t j = i + 1; j < files.size(); ++j) files[j]->file->RollbackWrite();
      log.Abandon();
      m.scannedFolders.clear();
      ReplayPending(m, logFolder);
      return 0;
    }
  }
  if (!id.empty()) {
    if (CommitProbe probe = gCommitProbe.load()) probe(files.size(), files.size());
    // The files commit without a sync; the log, synced, is what finishes the commit after a
    // machine crash, so it is cleared only once every file has the commit on disk. Should a sync
    // fail, the log stays for the next start, which finds every file marked and lets it go.
    for (FileWrites* w : files)
      if (w->file->SyncCommitted()) {
        log.Abandon();
        return 0;
      }
  }
  log.Remove();
  return 0;
}

}  // namespace

void ReplayPending(Manager& m, const std::string& folder) {
  auto known = m.scannedFolders.find(folder);
  // Only this process writes in a private folder, and it replays a log of its own that it leaves
  // at once: read once, such a folder has no log of another's to find until it is given back.
  if (known != m.scannedFolders.end() && !known->second.pending && InPrivateFolder(m, folder + "/")) return;
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return;
  if (known != m.scannedFolders.end() && !known->second.pending &&
      known->second.changed.tv_sec == st.st_mtim.tv_sec && known->second.changed.tv_nsec == st.st_mtim.tv_nsec)
    return;
  const bool pending =
      ReplayLogs(folder, [&m](const std::string& id, const LoggedFile& f) { return ApplyLogged(m, id, f); });
  // Taken after the replay, whose deletions change the folder.
  if (::stat(folder.c_str(), &st) != 0) return;
  m.scannedFolders[folder] = {st.st_mtim, pending};
}

CommitGate* GateOf(Manager& m, const std::string& folder) {
  auto it = m.gates.find(folder);
  if (it == m.gates.end()) it = m.gates.emplace(folder, CommitGate::Open(folder)).first;
  return it->second.get();
}

void PassGate(Manager& m, CommitGate& g) {
  uint64_t number = g.Number();
  if (number % 2) {
    // The read lock is granted once the writer is done or dead; while it is held the number
    // cannot change, so odd under it means dead.
    if (!g.LockShared()) return;
    number = g.Number();
    g.Unlock();
    if (number % 2) {
      if (!g.LockExclusive()) return;
      if (g.Number() % 2) FinishDeadCommit(m, g);  // unless another reader finished it meanwhile
      number = g.Number();
      g.Unlock();
    }
  }
  // A commit was applied since this process last passed: a live walk may hold a read snapshot
  // from before it, while the other files are read as they are after it.
  StopFolderCursors(m, g.Folder());
  g.SetSeen(number);
}

void SetCommitProbe(CommitProbe probe) { gCommitProbe.store(probe); }

int16_t DoBegin(Manager& m, Session& s) {
  if (s.transaction) return kStatusTransactionIsActive;
  s.transaction = std::make_unique<Transaction>();
  s.transaction->startMs = NowMs();
  const LockHolder identity = Identity(m, s);
  for (auto& [path, l] : s.locks) l->UpdateIdentity(identity);
  return 0;
}

int16_t DoAbort(Manager& m, Session& s) {
  if (!s.transaction) return kStatusTransactionError;
  EndTransactionState(m, s);
  return 0;
}

int16_t DoEnd(Manager& m, Session& s) {
  if (!s.transaction) return kStatusEndTransactionError;
  // The last duplicate-key refusal of a handle tells of the commit from here on.
  for (auto& [id, h] : s.handles) h->duplicate = {};
  const int16_t st = CommitWrites(m, s);
  // A failed End leaves no transaction open: its writes are dropped.
  EndTransactionState(m, s);
  return st;
}

}  // namespace recman
