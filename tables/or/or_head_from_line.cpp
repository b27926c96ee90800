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

}  // namespace zv
