/*
 * Keeps the noted writes of each client id in one process-wide list under one mutex. NoteWrite
 * files a write under its client, making the entry on first use, and Add splits off the question
 * that concerns the whole table. TakeNotedWrites hands everything over and removes the entry, so
 * the client's next transaction starts empty.
 */
#include "engine/noted_writes.h"

#include <mutex>
#include <utility>

#include "engine/client_id.h"

namespace zv {
namespace {

// A screen's record or a few: a wider transaction that writes many rows keeps its latest; a
// duplicate met by an older one is named by its table's AskCommitsKey.
constexpr size_t kMaxNotesPerClient = 32;

struct ClientNotes {
  std::vector<TzvNotedWrite> Writes;
  std::vector<TzvNotedWrite> Tables;  // AskCommitsKey of each table that wrote, once
};

struct NotedWrites {
  std::mutex Lock;
  std::vector<std::pair<TTableClientID, ClientNotes>> ByClient;
};

// Compares owners rather than objects, so it still tells tables apart once they are freed: same
// when neither orders before the other.
bool SameTable(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

void Add(ClientNotes& notes, TzvNotedWrite write) {
  if (write.AskCommitsKey) {
    bool known = false;
    for (const TzvNotedWrite& t : notes.Tables) known = known || SameTable(t.Alive, write.Alive);
    if (!known) notes.Tables.push_back({write.Alive, {}, {}, std::move(write.AskCommitsKey)});
    // The question now stays in Tables alone, so it is put once per table and outlasts the
    // trimming below.
    write.AskCommitsKey = nullptr;
  }
  // At 32 notes the oldest goes first: the 33rd write leaves numbers 2 to 33.
  if (notes.Writes.size() >= kMaxNotesPerClient) notes.Writes.erase(notes.Writes.begin());
  notes.Writes.push_back(std::move(write));
}

NotedWrites& AllNotedWrites() {
  static NotedWrites notes;
  return notes;
}

}  // namespace

void NoteWrite(const TTableClientID& clientId, TzvNotedWrite write) {
  NotedWrites& all = AllNotedWrites();
  std::lock_guard<std::mutex> lock(all.Lock);
  for (auto& [id, notes] : all.ByClient)
    if (IsSameClientId(id, clientId)) {
      Add(notes, std::move(write));
      return;
    }
  all.ByClient.emplace_back(clientId, ClientNotes{});
  Add(all.ByClient.back().second, std::move(write));
}

std::vector<TzvNotedWrite> TakeNotedWrites(const TTableClientID& clientId) noexcept {
  NotedWrites& all = AllNotedWrites();
  std::lock_guard<std::mutex> lock(all.Lock);
  for (auto it = all.ByClient.begin(); it != all.ByClient.end(); ++it)
    if (IsSameClientId(it->first, clientId)) {
      std::vector<TzvNotedWrite> writes = std::move(it->second.Writes);
      // Added after the writes, so a caller going in order reaches single records before whole
      // tables.
      for (TzvNotedWrite& t : it->second.Tables) writes.push_back(std::move(t));
      all.ByClient.erase(it);
      return writes;
    }
  return {};
}

}  // namespace zv
