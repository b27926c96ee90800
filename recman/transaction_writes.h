// A client transaction's private write set as its handles use it: reads that merge the set with
// the stored data in key order, and the inserts, updates and deletes that go into the set instead
// of the file until End.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recman/record_file.h"
#include "recman/session.h"

namespace recman {

struct Manager;

// The session's transaction writes to the handle's file, or null when there are none.
FileWrites* WritesOf(Handle& h);

// The session's transaction writes to the handle's file, made when there are none. The session
// must be in a transaction.
FileWrites& EnsureWrites(Handle& h);

// A row found in the merged view, with its entry on the walked key. The data lies in the stored
// walk's current row or in the write set: valid until the handle's walk moves or the client
// writes again.
struct Found {
  uint32_t position = 0;
  const uint8_t* data = nullptr;
  size_t size = 0;
  std::string entry;
};

// Seeks key `key` from `from` in the client's merged view: stored rows the transaction rewrote
// are skipped, the transaction's own entries take their place. Answers 0, 9 or a storage status.
// The stored walk stays live, so that MergedStep goes on from the row found.
int16_t MergedSeek(Handle& h, FileWrites& w, int key, Seek seek, std::string_view from, Found& out);

// The row after (or before) `from` on key `key` in the merged view. When `from` is the row the
// handle's merged walk delivered last, the stored walk moves on by one row instead of seeking
// again; otherwise it starts afresh. Same answers as MergedSeek.
int16_t MergedStep(Handle& h, FileWrites& w, int key, bool forward, std::string_view from, Found& out);

// The record at `position` as the client sees it now (through w when given): 0, or 43 when it is
// gone.
int16_t CurrentImage(Handle& h, FileWrites* w, uint32_t position, std::string& image);

// Writes inside the handle's session's transaction. Insert fills zero auto-increment values into
// record and answers the position reserved for it; update and delete act on the handle's current
// record. Each answers 0, 5 (duplicate, h.duplicate filled), 10, 80 when the record changed since
// it was read, 84 when another client holds it, or a storage status. Insert also gives the
// record's entry on key 0 (entries[0]; the others are moved into the write set, or empty).
int16_t TransactionInsert(Handle& h, std::string& record, uint32_t& position, std::vector<std::string>& entries);
int16_t TransactionUpdate(Manager& m, Handle& h, const std::string& record);
int16_t TransactionDelete(Manager& m, Handle& h);

}  // namespace recman
