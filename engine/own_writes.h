// What a client wrote itself: per client and record file, a count of the writes the client's own
// tables made there (and of its transactions undone), so that a table that finds its record stored
// otherwise than it read it can tell the client's own work (another of its tables wrote it, or a
// rollback took a write back) from another user's. Counts live for the process and only grow.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/record_manager_call.h"

namespace zv {

using TOwnWriteCount = std::shared_ptr<std::atomic<uint64_t>>;

// The count of `clientId` for the record file at `path` (as the record manager was given it),
// made at zero on first use. Safe from any thread; the count is shared by every table of the
// client on that file.
TOwnWriteCount OwnWriteCountOf(const TTableClientID& clientId, const std::string& path);

// Counts a change of every file of `clientId` that its own tables did not write: its transaction
// ended without a commit, so records it wrote are stored as before again.
void OwnWritesUndone(const TTableClientID& clientId) noexcept;

}  // namespace zv
