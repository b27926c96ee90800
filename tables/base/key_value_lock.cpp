// Key-value locks: a byte of a file beside the register's, at a place the value gives, locked by
// an open file description of the connection's own, so that connections of one process conflict
// as those of two do; within the process one table says who holds what, so that a connection
// takes its own lock again and a wait that could never end is refused at once.
#include "tables/base/key_value_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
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

namespace zv {

namespace {

// As long as a user may work on one member under his lock; past it the other is told to try again.
constexpr auto kWaitBound = std::chrono::seconds(60);

using TPlace = std::pair<std::string, uint64_t>;  // the lock file, the byte

struct THolder {
  std::string Client;  // the connection's client id, whose joined connections share its locks
  std::thread::id Thread;
  int Count = 0;
};

// A connection's open description of one lock file, shared by the bytes it holds there: a
// connection may hold thousands at once (a group add in one transaction), far more than it could
// hold descriptions.
struct TLockFile {
  int Fd = -1;
  int Bytes = 0;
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

// The byte of a value: its 64-bit FNV-1a hash, kept within a file offset's range. Two values on
// one byte only make their users take turns.
uint64_t PlaceOf(const std::string& value) {
  uint64_t hash = 14695981039346656037ull;
  for (const unsigned char c : value) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash & 0x3fffffffffffffffull;
}

[[noreturn]] void RefuseHeld() {
  RaisePostedByAnotherUser(EzvDatabaseError("the key value is locked by another user", rmstatus::RecordInUse));
}

bool SetByte(int fd, uint64_t place, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(place);
  lock.l_len = 1;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Gives back the client's description of the file when it holds no byte there any more.
void DropFile(const std::pair<std::string, std::string>& key) {
  auto& files = Files();
  const auto at = files.find(key);
  if (at == files.end() || at->second.Bytes > 0) return;
  ::close(at->second.Fd);
  files.erase(at);
}

// A process made by fork inherits the table and the descriptions of the one that made it, whose
// locks are not its own (and whose clients may have its clients' ids): it starts empty, leaving
// the descriptions, and so the locks, to the other. Called under HeldMutex.
void ForgetWhatAParentHeld() {
  static pid_t owner = ::getpid();
  if (owner == ::getpid()) return;
  owner = ::getpid();
  for (const auto& [key, file] : Files()) ::close(file.Fd);
  Files().clear();
  Held().clear();
}

// Takes the byte for the client, or answers false while another holds it. Called under HeldMutex.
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
  if (file.Fd < 0) {
    file.Fd = ::open(place.first.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (file.Fd < 0) {
      const int error = errno;
      Files().erase(fileKey);
      throw Exception("Cannot open the key lock file " + place.first + ": " + std::strerror(error));
    }
  }
  if (!SetByte(file.Fd, place.second, F_WRLCK)) {
    const int error = errno;
    DropFile(fileKey);
    if (error == EAGAIN || error == EACCES) return false;
    throw Exception("Cannot lock the key lock file " + place.first + ": " + std::strerror(error));
  }
  ++file.Bytes;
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
  SetByte(file->second.Fd, place.second, F_UNLCK);  // a failure: the byte goes with the description
  --file->second.Bytes;
  DropFile(fileKey);
}

}  // namespace

TKeyValueHold::TKeyValueHold(TzvTable& records, const std::string& value) : fDatabase(records.Database()) {
  if (fDatabase == nullptr) throw Exception("No database for the key lock");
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
