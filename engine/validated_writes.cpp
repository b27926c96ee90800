#include "engine/validated_writes.h"

#include <mutex>
#include <utility>

#include "engine/client_id.h"

namespace zv {
namespace {

// A screen's record or a few: a wider transaction that writes many validated rows keeps its
// latest; a duplicate met by an older one keeps the record manager's text.
constexpr size_t kMaxNotesPerClient = 32;

struct ValidatedNotes {
  std::mutex Lock;
  std::vector<std::pair<TTableClientID, std::vector<TzvValidatedWrite>>> ByClient;
};

ValidatedNotes& AllValidatedNotes() {
  static ValidatedNotes notes;
  return notes;
}

}  // namespace

void NoteValidatedWrite(const TTableClientID& clientId, TzvValidatedWrite write) {
  ValidatedNotes& all = AllValidatedNotes();
  std::lock_guard<std::mutex> lock(all.Lock);
  for (auto& [id, writes] : all.ByClient)
    if (IsSameClientId(id, clientId)) {
      if (writes.size() >= kMaxNotesPerClient) writes.erase(writes.begin());
      writes.push_back(std::move(write));
      return;
    }
  all.ByClient.emplace_back(clientId, std::vector<TzvValidatedWrite>{});
  all.ByClient.back().second.push_back(std::move(write));
}

std::vector<TzvValidatedWrite> TakeValidatedWrites(const TTableClientID& clientId) noexcept {
  ValidatedNotes& all = AllValidatedNotes();
  std::lock_guard<std::mutex> lock(all.Lock);
  for (auto it = all.ByClient.begin(); it != all.ByClient.end(); ++it)
    if (IsSameClientId(it->first, clientId)) {
      std::vector<TzvValidatedWrite> writes = std::move(it->second);
      all.ByClient.erase(it);
      return writes;
    }
  return {};
}

}  // namespace zv
