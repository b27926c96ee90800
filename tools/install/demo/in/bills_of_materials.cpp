// Bills of materials of the demo, written through their tables so that their rules hold.
#include "tools/install/demo/in/bills_of_materials.h"

#include <string>

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/in/bom_head.h"
#include "tables/in/bom_line.h"
#include "tables/in/in_items.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_warehouse.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

// Adds an item and its BG1 stock row. If the item exists already, the method ends at once and
// leaves its stock row as it is. Class 4 also sets the bill-of-material flag.
void AddItem(TzvDefaultDatabase& db, const char* code, const char* description, int32_t itemClass, double cost,
             double price) {
  _TTableINItems items(&db);
  items.Open();
  items.SetIndexNumber(1);
  if (items.Findkey({Variant(code)})) return;
  items.Insert();
  InItemObject& o = items.Obj();
  o.ItemCode->SetAsString(code);
  o.Description->SetAsString(description);
  o.UnitCode->SetAsString("stk");
  o.ItemClass->SetAsInteger(itemClass);
  o.CostPrice->SetAsFloat(cost);
  o.UnitPrice1->SetAsFloat(price);
  if (itemClass == 4) o.BillOfMaterial->SetAsBoolean(true);
  items.Post();
  _TTableInItemWarehouse rows(&db);
  rows.Open();
  rows.SetIndexNumber(1);
  if (rows.Findkey({Variant(code), Variant("BG1")})) return;
  rows.Insert();
  rows.Obj().ItemCode->SetAsString(code);
  rows.Obj().Warehouse->SetAsString("BG1");
  rows.Post();
}

// Puts a quantity on hand through a stock row. All receipts here share one origin and head id, so
// the caller must give each its own seq.
void BillsOfMaterialsReceive(TzvDefaultDatabase& db, const char* item, int32_t seq, double quantity, double cost) {
  _TTableINTrans t(&db);
  t.Open();
  t.Insert();
  InTransObject& o = t.Obj();
  o.Origin->SetAsInteger(5);
  o.HeadId->SetAsInteger(5300);
  o.SequenceNumber->SetAsInteger(seq);
  o.ItemCode->SetAsString(item);
  o.Warehouse->SetAsString("BG1");
  o.JournalDate->SetAsDate(MachineDate());
  o.Quantity->SetAsFloat(quantity);
  o.CostPrice->SetAsFloat(cost);
  t.Post();
}

struct Component {
  const char* Item;
  double Quantity;
  const char* Warehouse;
};

// Writes one bill, type 0 for produced ahead and 1 for produced at sale; a number already present
// is left untouched. For one UPP-A the components cost 1 * 50 + 2 * 20 = 90, for one UPP-B 2 * 50
// + 3 * 20 = 160.
void AddBill(TzvDefaultDatabase& db, const char* number, const char* item, int32_t type, const char* warehouse,
             std::initializer_list<Component> components) {
  _TTableInBOMHead head(&db);
  _TTableInBOMLine lines(&db);
  head.Open();
  head.SetIndexNumber(1);
  if (head.Findkey({Variant(number)})) return;
  lines.Open();
  // The lines set no bill number themselves; they rely on this link to the head.
  head.ActiveDetail(&lines);
  head.Insert();
  head.Obj().Number->SetAsString(number);
  head.Obj().Description->SetAsString(type == 0 ? "Samsett á lager" : "Framleitt við sölu");
  head.Obj().ItemCode->SetAsString(item);
  head.Obj().BOMType->SetAsInteger(type);
  head.Obj().AmountProduced->SetAsFloat(1);
  head.Obj().Warehouse->SetAsString(warehouse);
  // The head is posted before its lines, so that they have a bill to belong to.
  head.ValidatePost();
  for (const Component& c : components) {
    lines.Insert();
    lines.Obj().ItemCode->SetAsString(c.Item);
    lines.Obj().Quantity->SetAsFloat(c.Quantity);
    lines.Obj().Warehouse->SetAsString(c.Warehouse);
    lines.ValidatePost();
  }
  // lines is declared after head and is destroyed first, so the link is dropped before head could
  // be left pointing at it. The totals come last, when all components are posted.
  head.ActiveDetail(nullptr);
  head.UpdateTotals(number);
}

}  // namespace

// Items come before the receipts and bills that name them. The kits get cost 0, as their cost lies
// in their components. An empty component warehouse leaves the choice to the sale.
void FillBillsCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  AddItem(db, kDemoBillComponent1, "Viðarplata", 0, 50, 120);
  AddItem(db, kDemoBillComponent2, "Festing", 0, 20, 40);
  AddItem(db, kDemoBillAheadItem, "Hillusamstæða", 4, 0, 300);
  AddItem(db, kDemoBillAtSaleItem, "Gjafakassi", 4, 0, 500);
  BillsOfMaterialsReceive(db, kDemoBillComponent1, 1, 100, 50);
  BillsOfMaterialsReceive(db, kDemoBillComponent2, 2, 200, 20);
  AddBill(db, kDemoBillAhead, kDemoBillAheadItem, 0, "BG1", {{kDemoBillComponent1, 1, "BG1"}, {kDemoBillComponent2, 2, "BG1"}});
  AddBill(db, kDemoBillAtSale, kDemoBillAtSaleItem, 1, "BG1", {{kDemoBillComponent1, 2, ""}, {kDemoBillComponent2, 3, ""}});
}

}  // namespace zv
