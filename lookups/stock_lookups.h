// Lookups of the stock registers: warehouses. Each seeks through the facade's shared table object
// (found by table id), reads fields by name and leaves the object on the row found.
#pragma once

#include <string>

namespace zv {

class TzvDefaultDatabase;

// Whether the warehouse exists (index 1). A miss raises 'Birgðageymsla "<number>" er ekki til.'
// when raiseIfNot is set.
bool WarehouseExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// The same search with the caption "Vörugeymsla".
bool InWarehouseExists(TzvDefaultDatabase& db, const std::string& warehouse, bool raiseIfNot);
// The warehouse's Name; '' when there is none.
std::string WarehouseName(TzvDefaultDatabase& db, const std::string& number);

}  // namespace zv
