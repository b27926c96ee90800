// What the company's goods receipts answer as a whole: the next receipt number, whether a receipt
// may be deleted, and whether any receipt is still open.
#pragma once

#include <cstdint>

namespace zv {

class TzvDefaultDatabase;

// The company's next receipt number, counted on control number 24628 ("POJOURNALFIXEDNUMBER")
// under a waiting lock on its row; the first one makes the row (a second first receipt that lost
// the race counts on the row the first made). Never given back. Raises the engine's errors.
int32_t PojGetPOJournalFixedNumber(TzvDefaultDatabase& db);
// Returns when the open receipt of that record id may be deleted; raises "Vörumóttaka með
// auðkenni "%s" inniheldur línur skráðar inn á lager. Ekki má fella hana." (3019346) with its
// number when one of its lines is booked to stock.
void PojCanDelete(TzvDefaultDatabase& db, int32_t recordId);
// Whether an open receipt exists, or one dated (InvoiceDate) before beforeDate when not 0.
bool HasOpenPoJournals(TzvDefaultDatabase& db, uint32_t beforeDate);
// The receipt number a receipt record keeps no more: 0 for every record id, as the system defines
// it (the number lives in the receipt's POJournalFixedNumber). Reads nothing.
int32_t PojPoJournalFixedNumber(TzvDefaultDatabase& db, int32_t recordId);

}  // namespace zv
