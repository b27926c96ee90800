// The warehouses each salesperson sells from ("SOSPERWH").
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_SOSPERWH_FIELDS(F)         \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(SalesPerson, idtZString, 13)      \
  F(Warehouse, idtZString, 5)         \
  F(DoNotUseEndField, idtByte, 50)

extern const TzvTableLayout kSOSalesPersonWarehouseLayout;  // SOSPERWH, table id 9004

ZV_LAYOUT_OBJECT(SOSalesPersonWarehouseObject, kSOSalesPersonWarehouseLayout, ZV_SOSPERWH_FIELDS)

extern const TzvTableClassInfo k_TTableSOSalesPersonWarehouseClass;

// Index 1 is (SalesPerson, Warehouse), one row each. Both must name an existing salesperson and
// warehouse; SalesPersonName and WarehouseName show their names.
class _TTableSOSalesPersonWarehouse : public TzvRecordTable<SOSalesPersonWarehouseObject> {
public:
  static constexpr int kBySalesPerson = 1;
  explicit _TTableSOSalesPersonWarehouse(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
};

}  // namespace zv
