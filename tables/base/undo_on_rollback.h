// Marks a table keeps in memory of its own post (an entry written, a text no longer changed) hold
// only if the transaction around the post commits in the end.
#pragma once

#include <functional>
#include <memory>

namespace zv {

class TzvDatabase;

// A post nested in a caller's transaction (a line's post writing its head) hands the undoing of
// its marks to Add, which runs it if that transaction is rolled back after all; committed, or
// posted outside any transaction, nothing runs. The undoing of a table gone by then is dropped:
// the table keeps this object as a member.
class TzvUndoOnRollback {
public:
  void Add(TzvDatabase* database, std::function<void()> undo);

private:
  std::shared_ptr<char> fAlive = std::make_shared<char>(0);
};

}  // namespace zv
