/*
 * Stores three pairs of salesperson and warehouse inside one transaction, validating each row
 * before it is posted.
 */
#include "tools/install/demo/so/salesperson_warehouses.h"

#include <utility>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/base/base_transaction.h"
#include "tables/so/so_salesperson_warehouses.h"
#include "tools/install/demo_steps.h"

namespace zv {

void FillSalesPersonWarehousesCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  _TTableSOSalesPersonWarehouse t(&db);
  t.Open();
  RunInTransaction(&db, [&] {
    // Naming std::pair in the first element fixes the list's element type; the plain braces after
    // it rely on that.
    for (const auto& [salesPerson, warehouse] : {std::pair{"S1", "BG1"}, {"S1", "BG2"}, {"S2", "BG1"}}) {
      t.Insert();
      t.Obj().SalesPerson->SetAsString(salesPerson);
      t.Obj().Warehouse->SetAsString(warehouse);
      t.Validate(nullptr);
      t.Post();
    }
  });
}

}  // namespace zv
