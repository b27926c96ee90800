// Stored default records: fixed-size blocks of bytes kept per kind, item, user, sequence and head
// in the default-record tables (default_records.h). A block of a kind other than 0 larger than
// 2000 bytes is kept as numbered pieces of 2000 bytes, written in one transaction and read back
// only when the pieces add up to the whole block; a table's own defaults (kind 0) are one row.
// The services work on the company's tables, or on the installation's while the database's
// zvDefault is set (the head services say which by their argument), through the shared table
// objects on the calling thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

class TzvDefaultDatabase;
class TzvTable;

// The kinds with rules of their own.
constexpr int32_t kDefaultRecTableDefaults = 0;  // a table's new-record values
constexpr int32_t kDefaultRecViewLayout = 2;     // users' grid layouts
constexpr int32_t kDefaultRecMemStringSize = 13;  // sizes kept by InsertUpdateMemStringSize
// The largest piece of a block kept in pieces.
constexpr int32_t kDefaultRecPieceSize = 2000;

// The first (isHigh false) or last (true) sequence number of the pieces of a sequence:
// (sequence + 1) * 1000, plus 999 for the last.
int32_t SequenceNumberMap(int32_t sequenceNumber, bool isHigh);

// Stores the block of recordSize bytes. Pieces replace the old pieces of that sequence and head
// in one transaction (rows of other heads stay); a smaller block is one row, edited or inserted.
// A kind-0 block larger than the content field is refused with zv::Exception, never cut. When
// storing an existing row fails, the edit is cancelled; on a lock or conflict status the row
// stays and the error is raised, on any other failure the row is deleted first. Answers true.
bool InsertUpdateDefaultRec(TzvDefaultDatabase& db, int32_t recordType, int32_t itemId,
                            int32_t recordSize, const std::string& userId, const void* rec,
                            int32_t sequenceNumber, int32_t defHeadId);

// Reads a block into rec (recordSize bytes). Kind 2: the user's company row, or for the
// administrator or an empty user the installation's row for everyone, each only when exactly
// recordSize bytes long (rec zeroed and false otherwise). Pieces: true only when every piece of
// the head says recordSize and together they are exactly recordSize bytes (rec zeroed first).
// Other kinds: the exact row; a row of another size is deleted and false answered, except that
// a kind-0 row shorter than recordSize reads into a zeroed rec (the record has grown since).
// A missing row answers false and leaves rec as it was.
bool GetDefaultRec(TzvDefaultDatabase& db, int32_t recordType, int32_t itemId, int32_t recordSize,
                   const std::string& userId, void* rec, int32_t sequenceNumber, int32_t defHeadId);

// A table's stored new-record values for everyone (kind 0, sequence 0, no head).
bool InitRecord(TzvDefaultDatabase& db, int32_t itemId, int32_t recordSize, void* rec);

// Whether the exact row, or the first piece of a block of that sequence, is stored.
bool HasDefaultRec(TzvDefaultDatabase& db, int32_t recordType, int32_t itemId,
                   const std::string& userId, int32_t sequenceNumber, int32_t defHeadId);

// Deletes the rows with exactly that key (the pieces of a block, under other sequence numbers,
// stay). Answers true.
bool DeleteDefaultRec(TzvDefaultDatabase& db, int32_t recordType, int32_t itemId,
                      const std::string& userId, int32_t sequenceNumber, int32_t defHeadId);

// A table's own default record, from and against its current record buffer: action 0 stores it,
// 1 removes it, 2 compares (result 2 when one is stored, 1 when its first eight bytes, the record
// id and the filler's start, equal the current record's; nothing else is compared). Result 0
// otherwise and for a table without default records or table id.
void DefaultRecord(TzvDefaultDatabase& db, TzvTable& table, int32_t action, int32_t& result);

// Stores the block under the named head of the company (found by item, kind and description,
// trimmed and without regard to case, among the heads of everyone and of the user; made when
// missing), numbered by sequence as InsertUpdateDefaultRec does. Answers true.
bool InsertUpdateDefaultRecHead(TzvDefaultDatabase& db, int32_t recordType, int32_t itemId,
                                int32_t recordSize, const std::string& userId,
                                const std::string& description, const void* rec,
                                int32_t sequenceNumber);
// The rows of the head joined in order into rec, sized by the first row's RecordSize; false
// when the head has no row. zvDef chooses the installation's tables.
bool GetDefaultRecFromHead(TzvDefaultDatabase& db, std::vector<uint8_t>& rec, int32_t headId,
                           bool zvDef);
std::string GetDefaultRecHeadDescription(TzvDefaultDatabase& db, int32_t recordId, bool zvDef);
// The RecordSize of the head's first row; 0 without one.
int32_t GetDefaultRecSize(TzvDefaultDatabase& db, int32_t recordId, bool zvDef);
// Deletes the head and its rows (the rows in one transaction); false when there is no head.
bool DeleteDefaultRecHead(TzvDefaultDatabase& db, int32_t recordId, bool zvDef);

// Kind 13: the size kept in the exact row (0 for other kinds or without one), and storing it.
int32_t GetMemStringSize(TzvDefaultDatabase& db, int32_t recordType, int32_t itemId,
                         const std::string& userId, int32_t sequenceNumber, int32_t defHeadId);
bool InsertUpdateMemStringSize(TzvDefaultDatabase& db, int32_t recordType, int32_t itemId,
                               int32_t recordSize, const std::string& userId,
                               int32_t sequenceNumber, int32_t defHeadId);

}  // namespace zv
