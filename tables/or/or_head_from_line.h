#pragma once

// A head kept in step with its lines: a line's change puts the head into edit state (or notes
// that it was already being edited) and the line's post posts it, then puts a head that was being
// edited back into edit state. Both do nothing while the head itself is busy posting or deleting.

namespace zv {

class TzvTable;
class TzvTableState;

void EditHeadFromLine(TzvTable& head, bool busy, bool& wasInEdit);
// inLinePost is set for the length of the head's post.
void PostHeadFromLine(TzvTable& head, bool busy, bool& inLinePost, bool& wasInEdit);
// Before a line changes its head, inside the line's transaction: the head's row under its waiting
// lock, read as stored, since another station's line may have changed it after this head was
// read. Nothing for a busy head, one being edited or inserted, an empty one or one already locked.
// The lock goes when `locked` ends (the head's own write holds the row from then on).
void LockHeadRowFromLine(TzvTable& head, bool busy, TzvTableState& locked);

}  // namespace zv
