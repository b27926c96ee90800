// The one entry point of the embedded record manager. The engine's call layer is its only caller.
#pragma once

#include <cstdint>

namespace recman {

// Size of the position block the record manager uses; the caller's block must be at least this
// long and zero-filled before a file is opened.
constexpr int kPositionBlockSize = 128;

// Where in the position block every call that finds its handle leaves, at its end, the position of
// the handle's current record (4 bytes, little-endian; 0: on no record), what Get Position would
// answer: a reader that wants each record's position with the record reads it there instead of
// making a second call a record. Only calls on the handle move its record, so the word stays
// right until the next one.
constexpr int kBlockCurrencyOffset = 12;

// Carries out one record-manager operation for the client named by the 16-byte client id
// (12 zero bytes, two upper-case letters, 16-bit thread id) in the calling process and answers
// the record manager's status (0 is success). dataLength is the data buffer's length on the way
// in and the length of what was returned on the way out. Never throws: damaged files, bad buffers
// and oversized requests answer with a status; a failure inside the record manager answers 2
// (I/O error) when the system refused a read or write, 101 when memory ran out, and 79
// (kStatusProgrammingError) for a fault of its own logic, after which the client's next call
// runs normally. A get (keyed, step, by position, by percentage, extended; not a key-only one)
// that meets a stored record of a length no record of the file may have answers 2 with that
// record named in place of a record: its position in the data buffer's bytes 0-3 and its stored
// length in bytes 4-7 (little-endian), dataLength 8, when the buffer holds 8 bytes. Every other
// answer of 2 leaves dataLength as it came (or, a get with a lock bias that read its record and
// failed after, at the record's length). Safe to call from any thread.
int16_t BTRCALLID(uint16_t operation, void* positionBlock, void* dataBuffer, uint32_t* dataLength,
                  void* keyBuffer, uint8_t keyLength, int8_t keyNumber, const void* clientId);

// True when the file at `path` is a record file of an older format than this record manager reads:
// Open answers it 30, like a file that is no record file, and callers say which it was.
bool OlderRecordFileFormat(const char* path);
// True when the file at `path` is a record file of a newer format than this record manager reads
// (Open answers it 30 too).
bool NewerRecordFileFormat(const char* path);

// Puts the closed record file `from` in the place of `to`, replacing it; both are paths of this
// system. Answers 0, 12 when `from` does not exist, 85 while this process has either file open or
// another process uses `to`, 2 when the system refuses the move. Never throws.
int16_t ReplaceRecordFile(const char* from, const char* to);

}  // namespace recman
