// The operations on files as a whole: Open, Close, Create, Stat, Stat Extended, Set Owner and the
// supplemental indexes. Each answers the record manager's status (0 is success).
#pragma once

#include <cstdint>
#include <string>

#include "recman/call.h"
#include "recman/session.h"

namespace recman {

struct Manager;

// Opens the record file named in the key buffer through the call's position block, in the mode
// the key number selects. Finishes pending logged commits in the file's folder first. Answers 11
// for a bad name, 12 when the file does not exist (it never creates one), 30 for a foreign file,
// 85 when another client holds it exclusively, 51 for a wrong owner name.
int16_t DoOpen(Manager& m, const Call& c);

// Closes the handle: its explicit locks go, and the position block is cleared.
int16_t DoClose(Manager& m, Handle* h, const Call& c);

// Creates the file named in the key buffer from the description in the data buffer; key number
// -1 refuses to replace an existing file (59). 85 while this process has the file open.
int16_t DoCreate(Manager& m, const Call& c);

// Puts the closed record file `from` in the place of `to` (made when missing), the log of `from`
// going with it and the old file's side files removed. 12 when `from` does not exist; 85 while a
// handle of this process has either file open or another process uses `to`; 2 when the system
// refuses the move. The caller holds the manager's lock.
int16_t DoReplace(Manager& m, const std::string& from, const std::string& to);

// Stat: the file's description and record count (as the client's transaction sees it). A data
// buffer of exactly 2,186 bytes gets the fixed description (collating sequence at offset 1920);
// any other gets the variable one: file spec, the segments, each with its key's count of
// distinct stored values, then the file's collating sequences. 22 when it does not fit.
int16_t DoStat(Handle& h, const Call& c);

// Stat Extended: sub-function 3 (last duplicate refusal), 4 (file information), 6 (holder of the
// lock met last).
int16_t DoStatExtended(Manager& m, Handle& h, const Call& c);

// Set Owner: owner name in data and key buffer, mode 0-3 in the key number.
int16_t DoSetOwner(Handle& h, const Call& c);

// Supplemental indexes: create one at the end, or drop key `keyNumber` (handles on later keys
// follow the renumbering).
int16_t DoCreateIndex(Manager& m, Handle& h, const Call& c);
int16_t DoDropIndex(Manager& m, Handle& h, const Call& c);

}  // namespace recman
