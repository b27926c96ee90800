#include "tables/ge/table_open_hooks.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "tables/ge/feature_switches.h"

namespace zv {

void LabelDimensionFields(TzvDefaultDatabase& db, TzvTable& table) {
  if (db.GetCompany().empty()) return;
  struct Dimension {
    const char* Name;
    bool (*Visible)(TzvDefaultDatabase&);
    int32_t Viewid;
  };
  const Dimension dimensions[] = {
      {"DIM3", &Dim3Visible, IDTABLEGEDIMENSION3},
      {"DIM2", &Dim2Visible, IDTABLEGEDIMENSION2},
      {"DIM1", &Dim1Visible, IDTABLEGEDIMENSION1},
  };
  for (const Dimension& d : dimensions) {
    TzvField* field = table.FieldByNameZv(d.Name);
    if (field == nullptr) continue;
    if (d.Viewid == IDTABLEGEDIMENSION3) field->SetDisplayLabel(zvFormatString("Sjóður", {}, 3024163));
    if (!d.Visible(db))
      field->SetSystemState(field->SystemState() | sfsNOTVisible);
    else
      field->Viewid = d.Viewid;
  }
}

}  // namespace zv
