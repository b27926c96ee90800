// What the files that make up RecordFile share: its helpers for statements, its stored entries
// and the rows of its tables. Only those files include it.
#pragma once

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "recman/file_spec.h"
#include "recman/operations.h"
#include "recman/record_file.h"

namespace recman {

// Positions run from 1 to here.
inline constexpr uint32_t kMaxPosition = 0x7FFFFFFF;
// The positions a process takes at once for its inserts (RecordFile::Insert): one write of the
// description row per 64 inserts instead of one per insert, and at most 63 positions left unused
// when the process closes the file (2^31 positions last for 33 million such closes).
inline constexpr uint32_t kPositionBlock = 64;

// The stored form of a key entry: the key number byte, then the entry.
inline void StoredEntry(int key, std::string_view entry, std::string& out) {
  out.clear();
  out.push_back(static_cast<char>(key));
  out.append(entry);
}

// The primary entry a record without a key-0 entry is stored under starts with this byte, above
// every key number, so such rows lie outside every key's range.
inline constexpr char kUnkeyedByte = '\xFF';

// Whether a primary entry is a key-0 entry, which another record may hold (a duplicate key).
inline bool Keyed(const std::string& primary) { return !primary.empty() && primary[0] != kUnkeyedByte; }

// Every byte value, for binding a key number byte without a copy.
inline constexpr std::array<uint8_t, 256> kKeyBytes = [] {
  std::array<uint8_t, 256> a{};
  for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<uint8_t>(i);
  return a;
}();

// Binds the one-byte bound of a key's range (its own number, or the next one; key numbers stay
// below 255) to parameter `index`.
inline void BindKeyByte(sqlite3_stmt* s, int index, int keyByte) {
  sqlite3_bind_blob(s, index, kKeyBytes.data() + (keyByte & 0xFF), 1, SQLITE_STATIC);
}

// Runs a statement to completion and resets it. Answers the SQLite result code.
inline int Run(sqlite3_stmt* s) {
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
  }
  sqlite3_reset(s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

inline int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// The file's collating sequences as they are stored: back to back in one blob.
inline std::string JoinedSequences(const std::vector<Acs>& acs) {
  std::string out;
  for (const Acs& a : acs) out.append(reinterpret_cast<const char*>(a.data()), a.size());
  return out;
}

// One row of key_segments per segment; the continuation flag is implied by the next row.
inline const char* const kInsertSegmentSql =
    "INSERT INTO key_segments(key_number, segment, position, length, flags, key_type, null_value, acs_number) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";

inline int InsertSegment(sqlite3_stmt* s, int key, int segment, const Segment& g) {
  sqlite3_bind_int(s, 1, key);
  sqlite3_bind_int(s, 2, segment);
  sqlite3_bind_int(s, 3, g.position);
  sqlite3_bind_int(s, 4, g.length);
  sqlite3_bind_int(s, 5, g.flags & ~kKeySegmented);
  sqlite3_bind_int(s, 6, g.type);
  sqlite3_bind_int(s, 7, g.nullValue);
  sqlite3_bind_int(s, 8, g.acsNumber);
  return Run(s);
}

// Resets a statement and clears its bindings when it goes out of scope.
struct ResetGuard {
  sqlite3_stmt* s;
  ~ResetGuard() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
};

// Stores a record's row under `primary`. 5 when another record holds the primary entry (key 0's
// duplicate); a position already stored is damage (2).
int16_t StoreRow(sqlite3_stmt* s, const std::string& primary, uint32_t position, const std::string& record,
                 bool keyed);

}  // namespace recman
