// What the general module does after any table of a company opens: the dimension fields get
// their label and lookup target, or are hidden when the company does not use the dimension;
// then the logged-on user's field rights apply (the system module's rights services).
#pragma once

namespace zv {

class TzvDefaultDatabase;
class TzvTable;

// The dimension step: for "DIM3", "DIM2" and "DIM1" when the table has them and the database a
// company. Raises what reading the company's settings raises.
void LabelDimensionFields(TzvDefaultDatabase& db, TzvTable& table);

}  // namespace zv
