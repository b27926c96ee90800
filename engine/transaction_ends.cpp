/*
 * Holds work until a client's transaction ends and then tells it whether that committed.
 * WhenTransactionEnds stores the work by client id in one process-wide, locked list;
 * TransactionEnded takes out that client's entries and runs them, last registered first.
 */
#include "engine/transaction_ends.h"

#include <exception>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/client_id.h"
#include "engine/database.h"
#include "engine/db_error.h"
#include "foundation/log_session.h"

namespace zv {

namespace {

struct Waiting {
  TTableClientID ClientId{};
  std::function<void(bool)> Ended;
};

struct WaitingList {
  std::mutex Lock;
  std::vector<Waiting> Entries;
};

WaitingList& List() {
  static WaitingList list;
  return list;
}

}  // namespace

void WhenTransactionEnds(TzvDatabase& database, std::function<void(bool committed)> ended) {
  if (!ended) return;
  const TTableClientID& id = database.ClientID();
  // Without a stack entry the work runs at once as committed, and its errors reach the caller.
  if (!HasClientStackEntry(id)) {
    ended(true);
    return;
  }
  WaitingList& list = List();
  std::lock_guard<std::mutex> lock(list.Lock);
  list.Entries.push_back({id, std::move(ended)});
}

void TransactionEnded(const TTableClientID& clientId, bool committed) noexcept {
  std::vector<std::function<void(bool)>> due;
  {
    WaitingList& list = List();
    std::lock_guard<std::mutex> lock(list.Lock);
    std::vector<Waiting> rest;
    for (Waiting& w : list.Entries) {
      if (IsSameClientId(w.ClientId, clientId)) due.push_back(std::move(w.Ended));
      else rest.push_back(std::move(w));
    }
    list.Entries.swap(rest);
  }
  // Runs after the lock is released, since the work may call WhenTransactionEnds, which takes the
  // same mutex. Errors are logged so that the remaining work still runs.
  for (auto it = due.rbegin(); it != due.rend(); ++it) {
    try {
      (*it)(committed);
    } catch (const std::exception& e) {
      MainLogSession().LogError(RawTextOf(e));
    } catch (...) {
      MainLogSession().LogError("A transaction's end work raised an unknown error");
    }
  }
}

}  // namespace zv
