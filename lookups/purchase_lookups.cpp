#include "lookups/purchase_lookups.h"

#include <vector>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "facade/default_database.h"
#include "lookups/lookup_family.h"

namespace zv {

namespace {

constexpr TzvLookupCaption kPurchaseOrder{"Innkaupapöntun", 3021398};

}  // namespace

bool PoPurchaseOrderExist(TzvDefaultDatabase& db, const std::string& vendor, int32_t purchaseOrderNumber, bool posted,
                          bool raiseIfNot) {
  const int32_t tableId = posted ? IDTABLEPOPHEAD : IDTABLEPOHEAD;
  const std::string shown = std::to_string(purchaseOrderNumber);
  if (GetzvTableClassFromId(tableId) == nullptr) return MissingKey(kPurchaseOrder, shown, raiseIfNot);
  return LookupExists(db.SharedTable(tableId), 1, {Variant(vendor), Variant(purchaseOrderNumber)}, raiseIfNot,
                      kPurchaseOrder, shown);
}

}  // namespace zv
