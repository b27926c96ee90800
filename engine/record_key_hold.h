// Holds of a record's key that rows naming the record share: a row's post naming a warehouse and
// another user's post naming the same warehouse do not wait for each other, while the record's
// delete, or the change of its key, holds the key alone and so waits until every row naming it is
// committed, and rows posted meanwhile wait until the delete ends.
#pragma once

#include <functional>
#include <vector>

#include "dataset/variant.h"

namespace zv {

class TzvTable;

enum class TzvKeyHold {
  Shared,     // a row naming the record
  Exclusive,  // the record's delete or key change
};

// Holds `key` (the values of the register's key a record is named by) in the register whose file
// `records` names, for the connection of the table's database, until the transaction open on that
// database ends (its outermost commit or rollback); with none open it holds nothing. A connection
// that holds the key already takes it again at no cost, and its shared hold made exclusive turns
// into one. Waits while another connection holds the key the other way (exclusive against anything),
// at most the record manager's lock bound, then refuses that another user is posting the record
// (status 84), as it does at once for a holder on this thread, whose hold could never end.
// `beforeWait` runs once before the first wait, so that the caller can see what was there.
// Answers whether it waited. Across processes the holds are the kernel's byte-range locks of a
// file beside the register's ("STEM.DAT-holds"), one open description a connection and file, so
// that connections of one process conflict as those of two do; a dead process's locks are freed
// by the kernel. Raises zv::Exception when the file cannot be made. Safe from any thread; a
// connection is used on one thread at a time.
bool HoldRecordKey(TzvTable& records, const std::vector<Variant>& key, TzvKeyHold mode,
                   const std::function<void()>& beforeWait = {});

}  // namespace zv
