/*
 * Copies view ids from lists of rows onto fields, found by name or by pointer.
 */
#include "tables/base/field_views.h"

#include "engine/zv_field.h"
#include "engine/zv_table.h"

namespace zv {

void SetFieldViews(TzvTable& table, std::span<const TzvFieldView> views) {
  for (const TzvFieldView& v : views)
    if (TzvField* f = table.FieldByNameZv(v.Field)) f->Viewid = v.Viewid;
}

void SetFieldViews(std::span<const TzvFieldLink> views) {
  // Each row's pointer must be set: it is dereferenced without a check.
  for (const TzvFieldLink& v : views) v.Field->Viewid = v.Viewid;
}

}  // namespace zv
