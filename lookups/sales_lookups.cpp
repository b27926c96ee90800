#include "lookups/sales_lookups.h"

#include "engine/table_ids.h"
#include "facade/default_database.h"
#include "lookups/lookup_family.h"

namespace zv {

namespace {

constexpr TzvLookupCaption kPaymentMode{"Greiðslutegund", 3031013};

}  // namespace

bool SORUPaymentModeExists(TzvDefaultDatabase& db, int32_t paymentTypeId, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLESORUPAYMENTMODE), 1, paymentTypeId, raiseIfNot, kPaymentMode);
}

}  // namespace zv
