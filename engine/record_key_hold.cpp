// Shared and exclusive holds of a record's key: the kernel's open-file-description byte-range
// locks of a file beside the register's, at a byte the key gives. A connection has one
// description a file (two connections of one process conflict as two processes do), and its holds
// all go at once as its transaction ends: the description is unlocked whole and closed. Within the
// process one table says what each connection holds, so that a key held again costs nothing and a
// wait for a holder on this thread is refused at once.
#include "engine/record_key_hold.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "engine/client_id.h"
#include "engine/database.h"
#include "engine/db_error.h"
#include "engine/other_user_refusals.h"
#include "engine/record_manager_call.h"
#include "engine/transaction_ends.h"
#include "engine/zv_table.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "recman/operations.h"

namespace zv {

namespace {

using TDescriptionKey = std::pair<std::string, std::string>;  // the connection's client id, the file

// A connection's description of one holds file and what it holds there.
struct TDescription {
  int Fd = -1;
  std::thread::id Thread;  // where the connection took its last hold
  std::map<int64_t, TzvKeyHold> Held;
};

std::mutex& HoldsMutex() {
  static std::mutex m;
  return m;
}
std::map<TDescriptionKey, TDescription>& Descriptions() {
  static std::map<TDescriptionKey, TDescription> descriptions;
  return descriptions;
}

// A process made by fork inherits the descriptions of the one that made it, and with them its
// locks: it starts empty, closing its copies without unlocking them (the locks stay the other's
// until that one unlocks them at its transaction's end). Called under HoldsMutex.
void ForgetTheParentsDescriptions() {
  static pid_t owner = ::getpid();
  if (owner == ::getpid()) return;
  owner = ::getpid();
  for (auto& [key, description] : Descriptions())
    if (description.Fd >= 0) ::close(description.Fd);
  Descriptions().clear();
}

// One segment of the key as the register's key finds it: a text whatever its case or blanks
// around it, a number by its value whatever its type.
std::string SegmentText(const Variant& value) {
  if (value.IsIntegerKind()) return std::to_string(value.ToInt64());
  if (value.IsFloatKind()) {
    const double d = value.ToDouble();
    if (std::floor(d) == d && std::fabs(d) < 9e18) return std::to_string(static_cast<int64_t>(d));
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", d);
    return text;
  }
  return UppercaseString(_BOff_(value.ToString(), ' '));
}

// The byte of a key: its 64-bit FNV-1a hash folded below 2^62 (never 0), so that no file size is
// needed. Two keys on one byte only make a delete wait for rows naming the other.
int64_t PlaceOf(const std::vector<Variant>& key) {
  uint64_t hash = 14695981039346656037ull;
  for (const Variant& segment : key) {
    for (const unsigned char c : SegmentText(segment) + '\x1f') {
      hash ^= c;
      hash *= 1099511628211ull;
    }
  }
  constexpr uint64_t kPlaces = (uint64_t(1) << 62) - 1;
  return static_cast<int64_t>(1 + hash % kPlaces);
}

bool Covers(TzvKeyHold held, TzvKeyHold asked) { return held == TzvKeyHold::Exclusive || asked == TzvKeyHold::Shared; }

[[noreturn]] void RefuseHeldKey() {
  RaisePostedByAnotherUser(EzvDatabaseError("the record's key is held by another user", rmstatus::RecordInUse));
}

// Takes the byte for the connection, or answers false while another description holds it the
// other way. Called under HoldsMutex.
bool TryTake(const TDescriptionKey& at, int64_t place, TzvKeyHold mode) {
  auto& descriptions = Descriptions();
  TDescription& own = descriptions.at(at);
  // Another connection of this thread in the way would wait for this one, which waits for it.
  for (const auto& [key, other] : descriptions) {
    if (key == at || key.second != at.second || other.Thread != std::this_thread::get_id()) continue;
    const auto held = other.Held.find(place);
    if (held != other.Held.end() && (held->second == TzvKeyHold::Exclusive || mode == TzvKeyHold::Exclusive))
      RefuseHeldKey();
  }
  struct flock lock {};
  lock.l_type = mode == TzvKeyHold::Shared ? F_RDLCK : F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = place;
  lock.l_len = 1;
  if (::fcntl(own.Fd, F_OFD_SETLK, &lock) != 0) {
    if (errno == EAGAIN || errno == EACCES || errno == EINTR) return false;
    throw Exception("Ekki tókst að taka frá færslu í fráteknaskránni \"" + at.second + "\": " + std::strerror(errno));
  }
  own.Held[place] = mode;
  own.Thread = std::this_thread::get_id();
  return true;
}

// The connection's holds of the file all go at once: the description unlocked whole, then closed.
void ReleaseAll(const TDescriptionKey& at) noexcept {
  std::lock_guard<std::mutex> guard(HoldsMutex());
  ForgetTheParentsDescriptions();
  auto& descriptions = Descriptions();
  const auto found = descriptions.find(at);
  if (found == descriptions.end()) return;
  if (found->second.Fd >= 0) {
    struct flock lock {};
    lock.l_type = F_UNLCK;
    lock.l_whence = SEEK_SET;
    (void)::fcntl(found->second.Fd, F_OFD_SETLK, &lock);
    ::close(found->second.Fd);
  }
  descriptions.erase(found);
}

}  // namespace

bool HoldRecordKey(TzvTable& records, const std::vector<Variant>& key, TzvKeyHold mode,
                   const std::function<void()>& beforeWait) {
  TzvDatabase* database = records.Database();
  if (database == nullptr) throw Exception("Enginn gagnagrunnur er gefinn fyrir frátekningu færslunnar.");
  const TTableClientID& id = database->ClientID();
  // Held to the transaction's end: none open, none to hold it to.
  if (!HasClientStackEntry(id)) return false;
  const TDescriptionKey at{std::string(reinterpret_cast<const char*>(&id), sizeof id), records.FullFileName() + "-holds"};
  const int64_t place = PlaceOf(key);
  bool opened = false;
  {
    std::lock_guard<std::mutex> guard(HoldsMutex());
    ForgetTheParentsDescriptions();
    TDescription& own = Descriptions()[at];
    if (const auto held = own.Held.find(place); held != own.Held.end() && Covers(held->second, mode)) return false;
    if (own.Fd < 0) {
      own.Fd = ::open(at.second.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
      if (own.Fd < 0) {
        const std::string why = std::strerror(errno);
        Descriptions().erase(at);
        throw Exception("Ekki tókst að opna fráteknaskrána \"" + at.second + "\": " + why);
      }
      own.Thread = std::this_thread::get_id();
      opened = true;
    }
  }
  if (opened) WhenTransactionEnds(*database, [at](bool) { ReleaseAll(at); });
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(recman::CurrentRecordManagerSettings().lockWaitMilliseconds);
  auto pause = std::chrono::milliseconds(1);
  bool waited = false;
  for (;;) {
    {
      std::lock_guard<std::mutex> guard(HoldsMutex());
      ForgetTheParentsDescriptions();
      if (Descriptions().contains(at) && TryTake(at, place, mode)) return waited;
    }
    if (!waited && beforeWait) beforeWait();
    waited = true;
    if (std::chrono::steady_clock::now() >= deadline) RefuseHeldKey();
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(20));
  }
}

}  // namespace zv
