#include "engine/noted_writes.h"

#include <mutex>
#include <utility>

#include "engine/client_id.h"

namespace zv {
namespace {

// A screen's record or a few: a wider transaction that writes many rows keeps its
// latest; a duplicate met by an older one is said without its register and key.
constexpr size_t kMaxNotesPerClient = 32;

struct NotedWrites {
  std::mutex Lock;
  std::vector<std::pair<TTableClientID, std::vector<TzvNotedWrite>>> ByClient;
};

NotedWrites& AllNotedWrites() {
  static NotedWrites notes;
  return notes;
}

}  // namespace

void NoteWrite(const TTableClientID& clientId, TzvNotedWrite write) {
  NotedWrites& all = AllNotedWrites();
  std::lock_guard<std::mutex> lock(all.Lock);
  for (auto& [id, writes] : all.ByClient)
    if (IsSameClientId(id, clientId)) {
      if (writes.size() >= kMaxNotesPerClient) writes.erase(writes.begin());
      writes.push_back(std::move(write));
      return;
    }
  all.ByClient.emplace_back(clientId, std::vector<TzvNotedWrite>{});
  all.ByClient.back().second.push_back(std::move(write));
}

std::vector<TzvNotedWrite> TakeNotedWrites(const TTableClientID& clientId) noexcept {
  NotedWrites& all = AllNotedWrites();
  std::lock_guard<std::mutex> lock(all.Lock);
  for (auto it = all.ByClient.begin(); it != all.ByClient.end(); ++it)
    if (IsSameClientId(it->first, clientId)) {
      std::vector<TzvNotedWrite> writes = std::move(it->second);
      all.ByClient.erase(it);
      return writes;
    }
  return {};
}

}  // namespace zv
