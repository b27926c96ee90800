// The item module's operations of the database: unit conversions, the item's sales VAT, barcodes,
// the customer item lists and the small item queries the document lines call. Each works on the
// facade's shared tables and leaves them on what it found; a range it sets is cancelled before it
// returns, also when it raises.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// The sales VAT percent of the item (today's percent of its SalesTaxCode; 0 for an item not found
// or a code without a percent). The record-id form seeks index 0; a record id of 0 (or an empty
// code) reads the shared item table's current record.
double GetInItemSaleTaxpercent(TzvDefaultDatabase& db, const std::string& itemCode);
double GetInItemSaleTaxpercent(TzvDefaultDatabase& db, int32_t itemRecordId);

}  // namespace zv
