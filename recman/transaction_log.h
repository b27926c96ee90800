// The transaction log that makes a commit spanning several record files atomic across a crash:
// the final state of every written record is logged and synced before any file is touched, and a
// log whose writer is gone is replayed (each file at most once) at the next start.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace recman {

struct LoggedWrite {
  uint32_t position = 0;
  bool erase = false;
  std::string record;
};

struct LoggedFile {
  std::string path;
  std::vector<LoggedWrite> writes;
};

// One written log, locked by its writer until it is removed. Not copyable.
class TransactionLog {
 public:
  TransactionLog() = default;
  ~TransactionLog();
  TransactionLog(const TransactionLog&) = delete;
  TransactionLog& operator=(const TransactionLog&) = delete;

  // A new id for a transaction of this process, unique among processes. Ids sort by the time
  // they were made (to the nanosecond, as the clock tells it).
  static std::string NewId();
  // What every id made less than `seconds` ago sorts after (by the clock now).
  static std::string IdBefore(int64_t seconds);
  // Writes, syncs and publishes the log of transaction `id` in `folder`. Answers 0 or 2.
  int16_t Write(const std::string& folder, const std::string& id, const std::vector<LoggedFile>& files);
  // Deletes the published log (all files committed); this process's reusable log file is cleared
  // instead and kept for the next commit.
  void Remove();
  // Gives the log up without deleting it: the next start replays it.
  void Abandon();

 private:
  int fd_ = -1;
  std::string path_;
  std::string folder_;  // set when the log is this process's reusable file of that folder
};

// A test's hook into the making of a log file: runs with its path as soon as the file is made,
// before this process locks it, so that a test can put another process's replay in between.
// None is set by default and the programs never set one.
using LogMadeProbe = void (*)(const std::string& path);
void SetLogMadeProbe(LogMadeProbe probe);

// Replays every complete log in `folder` whose writer is gone: apply is called for each file of
// the log with the transaction's id and answers 0 when the file has it (applied now or before);
// a log all of whose files answered 0 is deleted. Logs of live writers are left alone. Answers
// whether a log is left in the folder (a live writer's or one not yet applied in full).
bool ReplayLogs(const std::string& folder,
                const std::function<int16_t(const std::string& id, const LoggedFile& file)>& apply);

}  // namespace recman
