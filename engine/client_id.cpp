// Letter pairs in use, and the stack of open transactions shared by every connection.
#include "engine/client_id.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "foundation/exception.h"
#include "foundation/text_helpers.h"

namespace zv {
namespace {

// The map of pairs has a lock of its own so that connections may come and go on any thread.
struct ClientMap {
  std::mutex Lock;
  // "AA" is the default connection's pair and is taken from the start, so the first new connection
  // gets "AB".
  std::set<std::string> Pairs{"AA"};
};

ClientMap& Clients() {
  // Built on first use, which C++ makes thread-safe, so it can be called before other globals
  // exist.
  static ClientMap map;
  return map;
}

struct TransactionStack {
  std::mutex Lock;
  std::vector<TDefaultDBTransactionInfoRec> Entries;  // the end is the top
};

TransactionStack& Stack() {
  static TransactionStack stack;
  return stack;
}

std::string PairOf(const TTableClientID& id) {
  // Exactly two bytes are taken; the field needs no terminator.
  return std::string(id.ServiceAgentID, 2);
}

// The company id as the stack keeps it: at most 9 characters, never cut inside a character.
std::string StoredCompanyId(std::string_view company) {
  size_t end = 0;
  int chars = 0;
  while (end < company.size() && chars < 9) {
    ++end;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are taken along with it:
    // "ÞÓRSHÖFN12" is cut to "ÞÓRSHÖFN1", nine characters in twelve bytes.
    while (end < company.size() && (static_cast<unsigned char>(company[end]) & 0xC0) == 0x80)
      ++end;
    ++chars;
  }
  std::string stored(company.substr(0, end));
  // The entry's id ends at its first zero byte.
  size_t zero = stored.find('\0');
  if (zero != std::string::npos) stored.resize(zero);
  return stored;
}

bool SameConnection(const TDefaultDBTransactionInfoRec& e, std::string_view companyId,
                    const TTableClientID& clientId) {
  // The id asked for is shortened just as the stored one was, so "COMPANY0001" still finds its
  // entry "COMPANY00".
  return IsSameClientId(e.ClientID, clientId) &&
         StringMin(e.CompanyId, StoredCompanyId(companyId)) == 0;
}

}  // namespace

uint16_t CurrentThreadIdLow16() {
  // Uses the Linux thread id, of which only the low 16 bits fit: thread 70000 gives 4464. The
  // number alone therefore does not identify a thread.
  return static_cast<uint16_t>(static_cast<unsigned long>(syscall(SYS_gettid)) & 0xFFFF);
}

TTableClientID GetNewClientID() {
  ClientMap& map = Clients();
  // Held from the search to the insert, so two threads cannot pick the same pair.
  std::lock_guard<std::mutex> lock(map.Lock);
  for (char first = 'A'; first <= 'Z'; ++first) {
    for (char second = 'A'; second <= 'Z'; ++second) {
      std::string pair{first, second};
      // The lowest free pair wins, so a pair given back by FreeClientID is soon handed out again.
      if (map.Pairs.count(pair) != 0) continue;
      TTableClientID id{};
      id.ServiceAgentID[0] = first;
      id.ServiceAgentID[1] = second;
      // The number belongs to the thread that makes the id. Later calls must pass this same record
      // on, since IsSameClientId compares the number too.
      id.ClientIdentifier = CurrentThreadIdLow16();
      map.Pairs.insert(pair);
      return id;
    }
  }
  // Reached when all 676 pairs, the default one included, are in use.
  throw Exception("All zvdb Sessions are out!");
}

void FreeClientID(const TTableClientID& clientId) {
  ClientMap& map = Clients();
  std::lock_guard<std::mutex> lock(map.Lock);
  // Only the letters matter here, and erasing a pair that is not in the set does nothing.
  map.Pairs.erase(PairOf(clientId));
}

bool IsDefaultClientId(const TTableClientID& clientId) {
  // The thread number is left out, so the default id of any thread qualifies.
  return clientId.ServiceAgentID[0] == 'A' && clientId.ServiceAgentID[1] == 'A';
}

bool IsSameClientId(const TTableClientID& a, const TTableClientID& b) {
  // Default ids made on two threads share the letters but normally differ in the number, which
  // keeps their stack entries apart.
  return a.ServiceAgentID[0] == b.ServiceAgentID[0] && a.ServiceAgentID[1] == b.ServiceAgentID[1] &&
         a.ClientIdentifier == b.ClientIdentifier;
}

void InitClientMap() {
  ClientMap& map = Clients();
  std::lock_guard<std::mutex> lock(map.Lock);
  map.Pairs.insert("AA");
}

void FreeClientMap() {
  ClientMap& map = Clients();
  std::lock_guard<std::mutex> lock(map.Lock);
  // This drops "AA" as well; InitClientMap or GetDefaultClientID reserves it again.
  map.Pairs.clear();
}

TTableClientID GetDefaultClientID() {
  // Takes and releases the map's lock itself, so this must not be called with that lock held: the
  // mutex is not recursive.
  InitClientMap();
  TTableClientID id{};
  id.ServiceAgentID[0] = 'A';
  id.ServiceAgentID[1] = 'A';
  id.ClientIdentifier = CurrentThreadIdLow16();
  return id;
}

void PushTransactionInfoStack(const TDefaultDBTransactionInfoRec& entry) {
  TDefaultDBTransactionInfoRec copy = entry;
  // Stored in the shortened form that SameConnection compares with. The copy is prepared before
  // the lock is taken, to keep the locked part short.
  copy.CompanyId = StoredCompanyId(entry.CompanyId);
  std::memset(copy.ClientID.Filler, 0, sizeof copy.ClientID.Filler);
  TransactionStack& stack = Stack();
  std::lock_guard<std::mutex> lock(stack.Lock);
  // A connection may have several entries; each push adds one and PopTransactionInfoStack takes
  // back one.
  stack.Entries.push_back(std::move(copy));
}

bool HasStackEntry(std::string_view companyId, const TTableClientID& clientId) {
  TransactionStack& stack = Stack();
  std::lock_guard<std::mutex> lock(stack.Lock);
  return std::any_of(stack.Entries.begin(), stack.Entries.end(),
                     [&](const auto& e) { return SameConnection(e, companyId, clientId); });
}

bool HasClientStackEntry(const TTableClientID& clientId) {
  TransactionStack& stack = Stack();
  std::lock_guard<std::mutex> lock(stack.Lock);
  // Matches an entry of the client under any company, unlike HasStackEntry.
  return std::any_of(stack.Entries.begin(), stack.Entries.end(),
                     [&](const auto& e) { return IsSameClientId(e.ClientID, clientId); });
}

bool PopPeekTransactionInfoStack(std::string_view companyId, const TTableClientID& clientId,
                                 TDefaultDBTransactionInfoRec& entry, bool remove) {
  TransactionStack& stack = Stack();
  std::lock_guard<std::mutex> lock(stack.Lock);
  // Searches from the top and passes over other connections' entries. With A1, B, A2 on the stack,
  // popping for A gives A2, then A1, and B stays where it is.
  for (auto it = stack.Entries.rbegin(); it != stack.Entries.rend(); ++it) {
    if (!SameConnection(*it, companyId, clientId)) continue;
    // Copied before the erase destroys the element; when nothing matches, the caller's record is
    // left unchanged.
    entry = *it;
    // The base of a reverse iterator lies one element further on, so it is advanced first to make
    // the erase hit the entry just found.
    if (remove) stack.Entries.erase(std::next(it).base());
    return true;
  }
  return false;
}

bool PeekTransactionInfoStack(std::string_view companyId, const TTableClientID& clientId,
                              TDefaultDBTransactionInfoRec& entry) {
  return PopPeekTransactionInfoStack(companyId, clientId, entry, false);
}

bool PopTransactionInfoStack(std::string_view companyId, const TTableClientID& clientId,
                             TDefaultDBTransactionInfoRec& entry) {
  return PopPeekTransactionInfoStack(companyId, clientId, entry, true);
}

int RemoveTransactionInfoStackEntries(std::string_view companyId, const TTableClientID& clientId) {
  TransactionStack& stack = Stack();
  std::lock_guard<std::mutex> lock(stack.Lock);
  auto before = stack.Entries.size();
  // Removes every entry of the connection, not just the top one, and keeps the order of the rest.
  std::erase_if(stack.Entries, [&](const auto& e) { return SameConnection(e, companyId, clientId); });
  return static_cast<int>(before - stack.Entries.size());
}

bool TransactionInfoStackIsEmpty() {
  TransactionStack& stack = Stack();
  std::lock_guard<std::mutex> lock(stack.Lock);
  return stack.Entries.empty();
}

void FreeTransactionInfoStack() {
  TransactionStack& stack = Stack();
  std::lock_guard<std::mutex> lock(stack.Lock);
  stack.Entries.clear();
}

std::string PrintTransactionInfoStack() {
  TransactionStack& stack = Stack();
  std::lock_guard<std::mutex> lock(stack.Lock);
  if (stack.Entries.empty()) return "[Stack empty]";
  std::string text = "[Stack size = " + std::to_string(stack.Entries.size()) + "]";
  // Listed from the top down, the order in which entries would be popped.
  for (auto it = stack.Entries.rbegin(); it != stack.Entries.rend(); ++it)
    text += "\n[ClientID = " + std::to_string(it->ClientID.ClientIdentifier) +
            ", CompanyID = " + it->CompanyId + "]";
  return text;
}

}  // namespace zv
