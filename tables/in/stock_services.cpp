// Stock on hand per variation (the variation stock rows of an item's warehouse rows, taken back to
// a date through the variation rows of the later stock transactions), and the cascade of a
// document's serial transactions.
#include "tables/in/stock_services.h"

#include <memory>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/variations.h"
#include "dataset/variant.h"
#include "tables/base/record_cascades.h"
#include "tables/in/serial_tables.h"
#include "tables/in/variation_layouts.h"
#include "tables/in/warehouse_stock_layouts.h"

namespace zv {

namespace {

// The key values of an item, with its warehouse when one is given.
std::vector<Variant> ItemKey(const std::string& itemCode, const std::string& warehouse) {
  if (warehouse.empty()) return {Variant(itemCode)};
  return {Variant(itemCode), Variant(warehouse)};
}

// A field of a table opened without a record object; the dataset raises for a missing one.
TzvField& Field(TzvTable& table, const char* name) {
  return static_cast<TzvField&>(*table.FieldByName(name));
}

}  // namespace

std::unique_ptr<TVariationCollection> InVentOnHandVariation(TzvDefaultDatabase& db,
                                                            const std::string& itemCode,
                                                            const std::string& warehouse,
                                                            uint32_t dateTo, int32_t skipHeadId) {
  auto result = std::make_unique<TVariationCollection>();
  std::unique_ptr<TzvTable> itemWarehouse, variationStock;
  std::unique_ptr<TFieldsBaseObject> itemWarehouseObj, variationStockObj;
  CreateOpenTable(&db, itemWarehouse, IDTABLEINITEMWAREHOUSE, itemWarehouseObj,
                  [] { return std::make_unique<InItemWarehouseObject>(); });
  CreateOpenTable(&db, variationStock, IDTABLEINVARIATIONITEMWAREHOUSE, variationStockObj,
                  [] { return std::make_unique<INVariationItemWareHouseObject>(); });
  auto& row = static_cast<InItemWarehouseObject&>(*itemWarehouseObj);
  auto& stock = static_cast<INVariationItemWareHouseObject&>(*variationStockObj);
  // The stock transactions and their variation rows are needed only to go back to a date.
  std::unique_ptr<TzvTable> stockTrans, variationTrans;
  std::unique_ptr<TFieldsBaseObject> variationTransObj;

  itemWarehouse->SetIndexNumber(1);
  itemWarehouse->SetRange(ItemKey(itemCode, warehouse));
  variationStock->SetIndexNumber(1);
  for (itemWarehouse->First(); !itemWarehouse->Eof(); itemWarehouse->Next()) {
    variationStock->SetRange({Variant(row.RecordId->AsInteger())});
    for (variationStock->First(); !variationStock->Eof(); variationStock->Next()) {
      const double onHand = stock.Quantity->AsFloat();
      result->AddVariationItem(stock.SubGroup1->AsString(), stock.SubGroup2->AsString(), onHand,
                               stock.QuantityOnBackOrders->AsFloat(), onHand, false);
    }
    if (dateTo == 0) continue;
    if (!stockTrans) {
      CreateOpenTable(&db, stockTrans, IDTABLEINTRANSACTIONS);
      CreateOpenTable(&db, variationTrans, IDTABLEINVARIATIONITEMTRANS, variationTransObj,
                      [] { return std::make_unique<INVariationTransObject>(); });
      stockTrans->SetIndexNumber(4);
      variationTrans->SetIndexNumber(1);
    }
    auto& trans = static_cast<INVariationTransObject&>(*variationTransObj);
    TzvField& transId = Field(*stockTrans, "RecordId");
    TzvField& transHead = Field(*stockTrans, "HeadId");
    const std::string rowWarehouse = row.Warehouse->AsString();
    // Packed dates order as numbers, so one past the date starts the day after it.
    stockTrans->SetRange(
        {Variant(itemCode), Variant(rowWarehouse), Variant(static_cast<int32_t>(dateTo + 1))},
        {Variant(itemCode), Variant(rowWarehouse)});
    for (stockTrans->First(); !stockTrans->Eof(); stockTrans->Next()) {
      if (transHead.AsInteger() == skipHeadId) continue;
      variationTrans->SetRange({Variant(IDTABLEINTRANSACTIONS), Variant(transId.AsInteger())});
      for (variationTrans->First(); !variationTrans->Eof(); variationTrans->Next()) {
        const double quantity = trans.Quantity->AsFloat();
        result->AddVariationItem(trans.SubGroup1->AsString(), trans.SubGroup2->AsString(),
                                 -quantity, 0, quantity, true);
      }
    }
  }
  return result;
}

void DeleteInSerialTrans(TzvDefaultDatabase& db, int32_t linkToTable, int32_t linkToRecordId,
                         int32_t linkToLineId) {
  TableDeleteTransactions(db, &k_TTableInSerialTransActionClass, 5,
                          {Variant(linkToTable), Variant(linkToRecordId), Variant(linkToLineId)});
}

bool ItemExistsInWarehouse(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& warehouse) {
  std::unique_ptr<TzvTable> rows;
  CreateOpenTable(&db, rows, IDTABLEINITEMWAREHOUSE);
  rows->SetIndexNumber(1);
  rows->SetRange({Variant(itemCode), Variant(warehouse)});
  rows->First();
  return !rows->Eof();
}

}  // namespace zv
