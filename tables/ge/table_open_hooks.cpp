/*
 * Gives each of a table's three dimension fields its lookup view, or hides it, as the company's
 * settings say, and puts a label of its own on DIM3.
 */
#include "tables/ge/table_open_hooks.h"

#include <iterator>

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
  };
  static constexpr Dimension kDimensions[] = {{"DIM3", &Dim3Visible}, {"DIM2", &Dim2Visible}, {"DIM1", &Dim1Visible}};
  // The lookup views of the dimensions, in the same order.
  static constexpr int32_t kDimensionViews[] = {IDTABLEGEDIMENSION3, IDTABLEGEDIMENSION2, IDTABLEGEDIMENSION1};
  // The two arrays are paired by position, so index 0 must stay DIM3 in both: it picks the view
  // and also decides which field gets the funds label. Reorder them only together.
  for (size_t i = 0; i < std::size(kDimensions); ++i) {
    const Dimension& d = kDimensions[i];
    TzvField* field = table.FieldByNameZv(d.Name);
    if (field == nullptr) continue;
    // The third dimension holds the funds.
    if (i == 0) field->SetDisplayLabel(zvFormatString("Sjóður", {}, 3024163));
    if (!d.Visible(db))
      field->SetSystemState(field->SystemState() | sfsNOTVisible);
    else
      field->Viewid = kDimensionViews[i];
  }
}

}  // namespace zv
