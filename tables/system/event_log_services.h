// The facade's records of the system's own running, on the company's shared tables: the event
// log, the registry of processed-text digests, the applied data versions, the last modification
// time per table, and the installation-wide list of processes marked for termination. Each
// operation works on the database's shared table objects on the calling thread.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// The last event-log row (index 0, last record): its text and write time; '' and 0 when the log
// is empty.
struct TzvLastLogMessage {
  std::string Text;
  double Created = 0;
};
TzvLastLogMessage GetLastLogMessage(TzvDefaultDatabase& db);

// Writes an event-log entry. The same text as the last row's, written less than 5000 ms after it
// (or with a write time in the future), adds one to that row's TextCount instead; an error there
// is raised. Otherwise the message goes in pieces of 200 characters, one row each (an empty
// message one empty row), TextCount 1; an error writing them is dropped. module and messageType
// are values of the enumerations zvLogModule and zvLogMessageType.
void Log(TzvDefaultDatabase& db, const std::string& message, int32_t module, int32_t messageType,
         int32_t linkId, const std::string& linkToId, double runId);
// The same with LinkId 0 and no LinkToId.
void Log(TzvDefaultDatabase& db, const std::string& message, int32_t module, int32_t messageType,
         double runId);
// The same for the general module.
void Log(TzvDefaultDatabase& db, const std::string& message, int32_t messageType, double runId);

// The last modification time of the table in the company; 0 when none is recorded.
double GetTableLastModified(TzvDefaultDatabase& db, const std::string& tableName,
                            const std::string& company);
// Records it, adding the row of the pair when missing. Raises the engine's errors.
void UpdateTableLastModified(TzvDefaultDatabase& db, const std::string& tableName,
                             const std::string& company, double lastModified);

// Whether that version with that date is recorded (index 3); InsertVersion records it once.
bool VersionExists(TzvDefaultDatabase& db, const std::string& versionNumber, double versionDate);
void InsertVersion(TzvDefaultDatabase& db, const std::string& versionNumber, double versionDate);

// The digest registry keeps the MD5 digest of a text, never the text. MD5HashExists: whether the
// digest of the text is registered with that type (index 3); MD5CreatedDate: when (0 when not).
bool MD5HashExists(TzvDefaultDatabase& db, const std::string& text, int32_t md5Type);
double MD5CreatedDate(TzvDefaultDatabase& db, const std::string& text, int32_t md5Type);
// Registers the digest of the text (again, when already there) and answers the row's RecordId.
int32_t InsertMD5Hash(TzvDefaultDatabase& db, const std::string& text, int32_t md5Type,
                      const std::string& description);
// Deletes the row of that RecordId when there is one.
void DeleteMD5Hash(TzvDefaultDatabase& db, int32_t recordId);

// The termination list: "[" id "]" entries in the installation-wide string TEMINATEZV, at most
// 255 characters. Each call reads and rewrites the whole value; no lock guards it between
// processes (a semaphore of the record locks would serialise two writers). Add appends an id not
// yet there and leaves the list as it was when it would grow past 255 characters.
void AddTerminateUser(TzvDefaultDatabase& db, int32_t processId);
// Removes the first entry of the id.
void RemoveTerminateUser(TzvDefaultDatabase& db, int32_t processId);
// Whether the id is listed; false while a transaction is open in the process.
bool InTerminateUser(TzvDefaultDatabase& db, int32_t processId);
bool NoTerminateUser(TzvDefaultDatabase& db);
void ZeroTerminateUser(TzvDefaultDatabase& db);

}  // namespace zv
