// Registration of the data layer's table classes with the engine's table registry, so that a
// table can be made from its file name or table id (the export, cascades, lookups).
#pragma once

namespace zv {

// Registers every table class of the data layer. Idempotent and thread-safe; the facade calls it
// when a database is made.
void RegisterDataLayerTableClasses();

}  // namespace zv
