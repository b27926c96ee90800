// Locks on a value of a register's key, held whether or not a record holds the value: two users
// working on one member who is not in the customer register (a number the rows name without a
// record) lock the same number and take turns, as they do on a member whose record they can lock.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDatabase;
class TzvTable;

// Locks `value` of the register whose file `records` (of a facade database, open) names, for the
// connection of the table's database, waiting while another connection holds it; a connection
// that holds it already takes it again at no cost. Held until the transaction open on the
// database ends (its outermost commit or rollback), or, with none open, until the returned
// TKeyValueHold goes. Across processes a word of a table in a file beside the register's
// ("STEM.DAT-keys", laid out as a record file's lock file) names the holder, believed only while
// the holder's slot there is held, which the kernel frees when the process dies. A wait is bounded
// and ends in the refusal that another user is posting the record (status 84), as does a wait for
// a holder on this thread, which could never end. Raises zv::Exception when the lock file cannot be made.
// Safe from any thread; a connection is used on one thread at a time.
class TKeyValueHold {
public:
  TKeyValueHold(TzvTable& records, const std::string& value);
  ~TKeyValueHold();
  TKeyValueHold(const TKeyValueHold&) = delete;
  TKeyValueHold& operator=(const TKeyValueHold&) = delete;

private:
  std::string fFile;  // the lock file
  uint32_t fPlace = 0;  // the value's place in its table
  TzvDatabase* fDatabase = nullptr;
};

}  // namespace zv
