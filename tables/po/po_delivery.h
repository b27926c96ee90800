// The delivery of part or all of a purchase-order line: the delivered portion goes to the posted
// order that collects the deliveries of the order (one posted head per order number and vendor,
// one posted line per delivery), with the order's and the line's texts.
#pragma once

#include <cstdint>

namespace zv {

class PurchaseOrderLineObject;
class TVariationCollection;
class TzvDefaultDatabase;

// Records the delivery of the stored line named by poLineObj's HeadId and SequenceNumber, of
// poLineObj's QuantityDelivered and PUnitQuantityDelivered, with its arrival dates
// (requestedArrivalDate, then today, when the line has none). The variations' quantities become
// their delivered quantities (also in the caller's collection). All or nothing: one transaction
// on the database, rolled back and raised again on any error. Raises 3021361 "Finn ekki
// innkaupalínu með auðkenni %s og línuauðkenni %s" for a missing line and 3021362 "Finn ekki
// innkaupahaus með auðkenni %s" for a missing head. Uses the database's shared purchase-order
// tables and leaves them unlinked.
void CreateDeliveryPoLine(TzvDefaultDatabase& db, PurchaseOrderLineObject& poLineObj, TVariationCollection* variation,
                          uint32_t requestedArrivalDate);

}  // namespace zv
