/*
 * Three steps around a line's change: lock the head's row, put the head into edit state, post it.
 * The caller keeps wasInEdit, which carries the head's earlier state from the edit to the post.
 */
#include "tables/or/or_head_from_line.h"

#include "engine/table_state.h"
#include "engine/zv_table.h"

namespace zv {

void EditHeadFromLine(TzvTable& head, bool busy, bool& wasInEdit) {
  if (busy) return;
  if (head.State() == dsEdit || head.State() == dsInsert)
    wasInEdit = true;
  else
    head.Edit();
}

void PostHeadFromLine(TzvTable& head, bool busy, bool& inLinePost, bool& wasInEdit) {
  if (busy) return;
  {
    TzvTableState state;
    state.Switch(inLinePost, true);
    head.Post();
  }
  if (wasInEdit) {
    wasInEdit = false;
    head.Edit();
  }
}

void LockHeadRowFromLine(TzvTable& head, bool busy, TzvTableState& locked) {
  if (busy || head.State() != dsBrowse || head.IsEmpty() || head.IsLocked()) return;
  // The record pointer is kept from the lock, so the unlock names this row even if the head has
  // moved.
  const int32_t bookmark = head.Lock(lmS_WAIT_LOCK).RecPtr;
  locked.OnExit([&head, bookmark] { head.UnLock(bookmark); });
}

}  // namespace zv
