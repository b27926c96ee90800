// The lock display of the company-wide transaction lock: a host that can show a waiting user who
// blocks the company sets it; nothing in the data layer does.
#pragma once

#include <functional>
#include <string>

namespace zv {

class TzvDatabase;

// Called while a transaction start waits for the company-wide lock, with the waiting database
// and a text beginning "Blocking user is ", and once with no sender and an empty text when the
// wait ends (taken, or failed). When set, the start retries without waiting instead of blocking;
// the display may raise to give up the wait. Process-wide, unlocked: set it once, before
// transactions start.
extern std::function<void(TzvDatabase* sender, const std::string& text)> TransactionLockShower;

}  // namespace zv
