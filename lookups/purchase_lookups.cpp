#include "lookups/purchase_lookups.h"

#include <vector>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "facade/default_database.h"
#include "lookups/lookup_family.h"
#include "lookups/view_id_registry.h"

namespace zv {

namespace {

constexpr TzvLookupCaption kPurchaseOrder{"Innkaupapöntun", 3021398};
constexpr TzvLookupCaption kCostType{"Tegund vörumóttökulínu", 3018888};

TzvTable& CostTypes(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEPOJTYPES); }

std::string DescribeCostType(const TzvViewIdRequest& r) { return POjTypesName(r.Db, r.Value); }

constexpr TzvViewIdLookup kRows[] = {
    {IDTABLEPOJTYPES, DescribeCostType},
};

}  // namespace

extern const TzvViewIdLookupList kPurchaseViewIdLookups{"PO", kRows};

bool PoPurchaseOrderExist(TzvDefaultDatabase& db, const std::string& vendor, int32_t purchaseOrderNumber, bool posted,
                          bool raiseIfNot) {
  const int32_t tableId = posted ? IDTABLEPOPHEAD : IDTABLEPOHEAD;
  const std::string shown = std::to_string(purchaseOrderNumber);
  if (GetzvTableClassFromId(tableId) == nullptr) return MissingKey(kPurchaseOrder, shown, raiseIfNot);
  return LookupExists(db.SharedTable(tableId), 1, {Variant(vendor), Variant(purchaseOrderNumber)}, raiseIfNot,
                      kPurchaseOrder, shown);
}

bool POjTypesExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(CostTypes(db), 1, number, raiseIfNot, kCostType);
}

std::string POjTypesName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(POjTypesExists(db, number, false), CostTypes(db), "GLText");
}

}  // namespace zv
