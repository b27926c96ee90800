// Begin, End and Abort of client transactions, and the commit of their write sets.
#include "recman/transactions.h"

#include <vector>

#include "recman/operations.h"
#include "recman/record_locks.h"
#include "recman/session_registry.h"
#include "recman/transaction_log.h"

namespace recman {
namespace {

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
  if (f.IsApplied(id)) return 0;
  if (int16_t st = f.BeginWrite()) return st;
  DuplicateInfo dup;
  for (const LoggedWrite& w : logged.writes) {
    std::string stored;
    const bool exists = f.Read(w.position, stored) == 0;
    int16_t st = 0;
    if (w.erase)
      st = exists ? f.RemoveAt(w.position) : 0;
    else
      st = exists ? f.ReplaceAt(w.position, w.record, dup) : f.InsertAt(w.position, w.record, dup);
    if (st) {
      f.RollbackWrite();
      return st;
    }
  }
  if (int16_t st = f.MarkApplied(id)) {
    f.RollbackWrite();
    return st;
  }
  return f.CommitWrite();
}

void ReleaseImplicitLocks(Manager& m, Session& s) {
  if (!s.transaction) return;
  for (auto& [path, w] : s.transaction->files) {
    ClientLocks& l = LocksOf(m, s, *w.file);
    for (auto& [position, image] : w.records)
      if (l.Kind(position) & kLockImplicit) l.Release(position, kLockImplicit);
  }
}

void EndTransactionState(Manager& m, Session& s) {
  ReleaseImplicitLocks(m, s);
  s.transaction.reset();
  for (auto& [path, l] : s.locks) l->UpdateIdentity(Identity(m, s));
}

// Applies the write set: storage transactions on every written file (in path order), then, when
// more than one file is written, the transaction log is written and synced before the first
// commit, so a crash between the commits is completed at the next start.
int16_t CommitWrites(Manager& m, Session& s) {
  std::vector<FileWrites*> files;
  for (auto& [path, w] : s.transaction->files)
    if (!w.records.empty()) files.push_back(&w);
  if (files.empty()) return 0;
  size_t begun = 0;
  auto rollback = [&](int16_t st) {
    for (size_t i = 0; i < begun; ++i) files[i]->file->RollbackWrite();
    return st;
  };
  const std::string id = files.size() > 1 ? TransactionLog::NewId() : std::string();
  for (FileWrites* w : files) {
    if (int16_t st = w->file->BeginWrite()) return rollback(st);
    ++begun;
    DuplicateInfo dup;
    for (auto& [position, image] : w->records) {
      std::string stored;
      const bool exists = !w->created.count(position) && w->file->Read(position, stored) == 0;
      int16_t st = 0;
      if (!image)
        st = exists ? w->file->RemoveAt(position) : 0;
      else
        st = exists ? w->file->ReplaceAt(position, *image, dup) : w->file->InsertAt(position, *image, dup);
      if (st) return rollback(st);
    }
    if (!id.empty()) {
      if (int16_t st = w->file->MarkApplied(id)) return rollback(st);
    }
  }
  TransactionLog log;
  if (!id.empty()) {
    std::vector<LoggedFile> logged;
    for (FileWrites* w : files) {
      LoggedFile lf;
      lf.path = w->file->Path();
      for (auto& [position, image] : w->records) {
        LoggedWrite lw;
        lw.position = position;
        lw.erase = !image;
        if (image) lw.record = *image;
        lf.writes.push_back(std::move(lw));
      }
      logged.push_back(std::move(lf));
    }
    const std::string folder = m.settings.logFolder.empty() ? FolderOf(files.front()->file->Path()) : m.settings.logFolder;
    if (int16_t st = log.Write(folder, id, logged)) return rollback(st);
  }
  for (size_t i = 0; i < files.size(); ++i) {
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
      ReplayPending(m, m.settings.logFolder.empty() ? FolderOf(files.front()->file->Path()) : m.settings.logFolder);
      return 0;
    }
  }
  log.Remove();
  return 0;
}

}  // namespace

void ReplayPending(Manager& m, const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return;
  auto known = m.scannedFolders.find(folder);
  if (known != m.scannedFolders.end() && !known->second.pending &&
      known->second.changed.tv_sec == st.st_mtim.tv_sec && known->second.changed.tv_nsec == st.st_mtim.tv_nsec)
    return;
  const bool pending =
      ReplayLogs(folder, [&m](const std::string& id, const LoggedFile& f) { return ApplyLogged(m, id, f); });
  // Taken after the replay, whose deletions change the folder.
  if (::stat(folder.c_str(), &st) != 0) return;
  m.scannedFolders[folder] = {st.st_mtim, pending};
}

int16_t DoBegin(Manager& m, Session& s) {
  if (s.transaction) return kStatusTransactionIsActive;
  s.transaction = std::make_unique<Transaction>();
  s.transaction->startMs = NowMs();
  for (auto& [path, l] : s.locks) l->UpdateIdentity(Identity(m, s));
  return 0;
}

int16_t DoAbort(Manager& m, Session& s) {
  if (!s.transaction) return kStatusTransactionError;
  EndTransactionState(m, s);
  return 0;
}

int16_t DoEnd(Manager& m, Session& s) {
  if (!s.transaction) return kStatusEndTransactionError;
  const int16_t st = CommitWrites(m, s);
  // A failed End leaves no transaction open: its writes are dropped.
  EndTransactionState(m, s);
  return st;
}

}  // namespace recman
