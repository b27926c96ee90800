// Client transactions: Begin, End and Abort, the commit of a write set into its files (made
// atomic over several files by the transaction log) and the replay of logs a crashed writer left.
#pragma once

#include <cstdint>
#include <string>

#include "recman/session.h"

namespace recman {

struct Manager;

// Begin (19 or 1019): 0, or 37 when the session is in a transaction already.
int16_t DoBegin(Manager& m, Session& s);

// Abort: drops the write set and the implicit locks. 0, or 36 when there is no transaction.
int16_t DoAbort(Manager& m, Session& s);

// End: commits the write set. 0, 39 when there is no transaction, or the status of a failed
// commit; either way the session is out of its transaction afterwards.
int16_t DoEnd(Manager& m, Session& s);

// Finishes the commits that the transaction logs in `folder` hold and that their writers, now
// gone, left unfinished. Folders read before are read again only when they changed or held a log.
void ReplayPending(Manager& m, const std::string& folder);

}  // namespace recman
