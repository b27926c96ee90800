#include "tables/ge/memo_pages.h"

#include "engine/zv_field.h"
#include "tables/ge/memo_tables.h"

namespace zv {

int32_t LastMemoPageId(_TBaseTableGEMemo& memo, int32_t tableId, int32_t tableRecordId,
                       int32_t miscId) {
  memo.SetIndexNumber(1);
  const std::vector<Variant> owner{Variant(tableId), Variant(tableRecordId), Variant(miscId)};
  memo.SetRange(owner, owner);
  int32_t last = 0;
  try {
    memo.Last();
    if (!memo.IsEmpty()) last = memo.Obj().PageId->AsInteger();
  } catch (...) {
    memo.CancelRange();
    throw;
  }
  memo.CancelRange();
  return last;
}

}  // namespace zv
