// The per-client, per-file counts of a client's own writes.
#include "engine/own_writes.h"

#include <map>
#include <mutex>

namespace zv {
namespace {

struct Counts {
  std::mutex Lock;
  std::map<std::string, std::map<std::string, TOwnWriteCount>> ByClient;
};

Counts& All() {
  static Counts counts;
  return counts;
}

// The parts of a client id that tell clients apart (as IsSameClientId compares them).
std::string ClientKey(const TTableClientID& clientId) {
  std::string key(clientId.ServiceAgentID, 2);
  key.append(reinterpret_cast<const char*>(&clientId.ClientIdentifier), sizeof clientId.ClientIdentifier);
  return key;
}

}  // namespace

TOwnWriteCount OwnWriteCountOf(const TTableClientID& clientId, const std::string& path) {
  Counts& all = All();
  std::lock_guard<std::mutex> lock(all.Lock);
  TOwnWriteCount& count = all.ByClient[ClientKey(clientId)][path];
  if (!count) count = std::make_shared<std::atomic<uint64_t>>(0);
  return count;
}

void OwnWritesUndone(const TTableClientID& clientId) noexcept {
  Counts& all = All();
  std::lock_guard<std::mutex> lock(all.Lock);
  auto client = all.ByClient.find(ClientKey(clientId));
  if (client == all.ByClient.end()) return;
  for (auto& [path, count] : client->second) count->fetch_add(1);
}

}  // namespace zv
