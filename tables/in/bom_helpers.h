// The database's helpers around production: the numbering of fabrication batches, reason codes
// that keep lines out of goods-receipt journals, and the next free fixed line number of a
// document. They work on the facade's shared tables unless stated otherwise.
#pragma once

#include <cstdint>
#include <string>

#include "engine/table_class.h"
#include "foundation/date_time.h"

namespace zv {

class TzvDefaultDatabase;

// The next fabrication batch text and the stored one advanced past it. The text is the prefix
// (company string 24667, a date-time format in which "vv" stands for the week number) for now,
// followed by the counter (string 24668); when the prefix's date part has moved on since the
// stored batch (string 24669) was made, the counter restarts at zeros. Drawn in one transaction
// under a waiting lock on the stored batch's row, so two processes never get the same text; the
// engine's errors roll back and pass on.
std::string ReturnNextFabricationBatch(TzvDefaultDatabase& db);
// The same at a given moment (the clock the batch text is formatted with).
std::string ReturnNextFabricationBatch(TzvDefaultDatabase& db, TDateTime now);
// Whether the reason code (general group type 28) is marked to keep lines out of goods-receipt
// journals; false for an empty or unknown code.
bool InReasonCodeNotMoveToPoJournal(TzvDefaultDatabase& db, const std::string& code);
// One more than the largest fixed line number stored in the lines of the head (1 for a head
// without lines); 0 for a line class without a fixed filler. The shared table's index and range
// are put back.
int32_t MaxLineFixedSeqNumber(TzvDefaultDatabase& db, int32_t headId, TzvTableClass tableClass);

// The first component of the item's bill of materials that exists and is of the item class:
// itemCode and bomQuantity get its code and the line's Quantity. False when the item has no bill
// or no such component. The shared line table is left ranged on that bill.
bool InGetFirstBOMLineItemCode(TzvDefaultDatabase& db, const std::string& bomItemCode, int32_t itemClass,
                               std::string& itemCode, double& bomQuantity);
// A component of the bill of the item produced at sale: its only line's item, else the first line
// whose item code begins (first four characters, trimmed, without regard to case) like the item's
// own; '' when there is no such bill or line. Reads through tables of its own on the database it
// is called on, freed again.
std::string GetBomLineItemCodeFromSOLineItemCode(TzvDefaultDatabase& db, const std::string& itemCode);

}  // namespace zv
