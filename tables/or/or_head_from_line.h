#pragma once

// A head kept in step with its lines: a line's change puts the head into edit state (or notes
// that it was already being edited) and the line's post posts it, then puts a head that was being
// edited back into edit state. Both do nothing while the head itself is busy posting or deleting.

namespace zv {

class TzvTable;

void EditHeadFromLine(TzvTable& head, bool busy, bool& wasInEdit);
// inLinePost is set for the length of the head's post.
void PostHeadFromLine(TzvTable& head, bool busy, bool& inLinePost, bool& wasInEdit);

}  // namespace zv
