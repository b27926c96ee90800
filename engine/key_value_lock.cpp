// Key-value locks: a word of a table shared through a file beside the register's, at a place the
// value gives, taken through a lock-file client of the connection's own (recman::ClientLocks), so
// that connections of one process conflict as those of two do; within the process one table says
// who holds what, so that a connection takes its own lock again and a wait that could never end is
// refused at once.
#include "engine/key_value_lock.h"

#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/database.h"
#include "engine/db_error.h"
#include "engine/other_user_refusals.h"
#include "engine/record_manager_call.h"
#include "engine/transaction_ends.h"
#include "engine/zv_table.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "recman/lock_table.h"

namespace zv {

namespace {

// As long as a user may work on one member under his lock; past it the other is told to try again.
constexpr auto kWaitBound = std::chrono::seconds(60);

// Places of the lock file's table a value may fall on: 16 MiB of words, made by the chunk as
// values are locked there.
constexpr uint32_t kPlaces = uint32_t(1) << 22;

using TPlace = std::pair<std::string, uint32_t>;  // the lock file, the value's place

struct THolder {
  std::string Client;  // the connection's client id, whose joined connections share its locks
  std::thread::id Thread;
  int Count = 0;
};

// A connection's client of one lock file, shared by the values it holds there: a slot of the file
// and a description of it, kept while it holds a value there (a group add in one transaction holds
// thousands).
struct TLockFile {
  std::unique_ptr<recman::ClientLocks> Locks;
  int Values = 0;
  pid_t Owner = ::getpid();
  TLockFile() = default;
  TLockFile(const TLockFile&) = delete;
  TLockFile& operator=(const TLockFile&) = delete;
  // A process made by fork that ends (its static objects go) must not free the words of the one
  // that made it.
  ~TLockFile() {
    if (Locks && Owner != ::getpid()) Locks->Abandon();
  }
};

std::mutex& HeldMutex() {
  static std::mutex m;
  return m;
}
std::map<TPlace, THolder>& Held() {
  static std::map<TPlace, THolder> held;
  return held;
}
std::map<std::pair<std::string, std::string>, TLockFile>& Files() {  // (client, lock file)
  static std::map<std::pair<std::string, std::string>, TLockFile> files;
  return files;
}

// The place of a value: its 64-bit FNV-1a hash folded onto the table (never 0). Two values on one
// place only make their users take turns.
uint32_t PlaceOf(const std::string& value) {
  uint64_t hash = 14695981039346656037ull;
  for (const unsigned char c : value) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return 1 + static_cast<uint32_t>(hash % (kPlaces - 1));
}

[[noreturn]] void RefuseHeld() {
  RaisePostedByAnotherUser(EzvDatabaseError("the key value is locked by another user", rmstatus::RecordInUse));
}

// Gives back the client's lock file when it holds no value there any more: its slot, and the
// kernel's locks with it.
void DropFile(const std::pair<std::string, std::string>& key) {
  auto& files = Files();
  const auto at = files.find(key);
  if (at == files.end() || at->second.Values > 0) return;
  files.erase(at);
}

// A process made by fork inherits the table and the lock-file clients of the one that made it,
// whose locks are not its own (and whose clients may have its clients' ids): it starts empty,
// leaving the words and the descriptions, and so the locks, to the other. Called under HeldMutex.
void ForgetWhatAParentHeld() {
  static pid_t owner = ::getpid();
  if (owner == ::getpid()) return;
  owner = ::getpid();
  Files().clear();  // each abandons its parent's client (~TLockFile)
  Held().clear();
}

// Takes the value's place for the client, or answers false while another holds it (also a
// process of the lock file's older format, until it lets go). Called under HeldMutex.
bool TryTake(const TPlace& place, const std::string& client) {
  ForgetWhatAParentHeld();
  auto& held = Held();
  if (const auto at = held.find(place); at != held.end()) {
    if (at->second.Client == client) {
      ++at->second.Count;
      return true;
    }
    if (at->second.Thread == std::this_thread::get_id()) RefuseHeld();
    return false;
  }
  const auto fileKey = std::make_pair(client, place.first);
  TLockFile& file = Files()[fileKey];
  if (!file.Locks) {
    recman::LockHolder identity;
    std::memcpy(identity.client, client.data(), std::min(client.size(), sizeof identity.client));
    identity.pid = ::getpid();
    file.Locks = std::make_unique<recman::ClientLocks>(place.first, identity, recman::LockFileKind::kKeyValues);
  }
  recman::LockHolder holder;
  const int16_t status = file.Locks->TryLock(place.second, recman::kLockExplicit, holder);
  if (status != 0) {
    const bool keptOut = file.Locks->KeptOut();
    DropFile(fileKey);
    if (status == rmstatus::RecordInUse || keptOut) return false;
    throw EzvDatabaseError("Ekki tókst að taka frá lykil í lyklalásaskránni \"" + place.first + "\".", status,
                           nullptr, "Cannot lock the key lock file " + place.first + ": status " + std::to_string(status));
  }
  ++file.Values;
  held.emplace(place, THolder{client, std::this_thread::get_id(), 1});
  return true;
}

void Release(const TPlace& place) noexcept {
  std::lock_guard<std::mutex> guard(HeldMutex());
  ForgetWhatAParentHeld();
  auto& held = Held();
  const auto at = held.find(place);
  if (at == held.end() || --at->second.Count > 0) return;
  const auto fileKey = std::make_pair(at->second.Client, place.first);
  held.erase(at);
  auto& files = Files();
  const auto file = files.find(fileKey);
  if (file == files.end()) return;
  file->second.Locks->Release(place.second, recman::kLockExplicit);
  --file->second.Values;
  DropFile(fileKey);
}

}  // namespace

TKeyValueHold::TKeyValueHold(TzvTable& records, const std::string& value) : fDatabase(records.Database()) {
  if (fDatabase == nullptr) throw Exception("Enginn gagnagrunnur er gefinn fyrir lyklalásinn.");
  const TTableClientID& id = fDatabase->ClientID();
  const std::string client(reinterpret_cast<const char*>(&id), sizeof id);
  // A value is the same number whatever its case or blanks around it, as the register's key finds it.
  const TPlace place{records.FullFileName() + "-keys", PlaceOf(UppercaseString(_BOff_(value, ' ')))};
  const auto deadline = std::chrono::steady_clock::now() + kWaitBound;
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    {
      std::lock_guard<std::mutex> guard(HeldMutex());
      if (TryTake(place, client)) break;
    }
    if (std::chrono::steady_clock::now() >= deadline) RefuseHeld();
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(20));
  }
  fFile = place.first;
  fPlace = place.second;
}

// Inside a transaction the lock stays until it ends: what was written under it is not committed
// before then, and the next holder must read it.
TKeyValueHold::~TKeyValueHold() {
  TPlace place{std::move(fFile), fPlace};
  try {
    WhenTransactionEnds(*fDatabase, [place](bool) { Release(place); });
  } catch (...) {
    Release(place);
  }
}

}  // namespace zv
