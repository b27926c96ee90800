// Written through the tables: the lines' post writes their stock rows and quantities out for
// processing, so the demo's figures are the system's own.
#include "tools/install/demo/in/out_processing.h"

#include <string>

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/ap/ap_vendor.h"
#include "tables/in/in_items.h"
#include "tables/in/item_warehouse.h"
#include "tables/in/plating_journal_head.h"
#include "tables/in/plating_journal_line.h"
#include "tables/in/warehouses.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

// The first entry, BG1, is also the warehouse the journal head sends from and receives into. BG2
// gets a warehouse record and stock rows, but this journal does not use it.
constexpr const char* kWarehouses[] = {"BG1", "BG2"};

// Looks the vendor up by number on index 1 first, so a vendor already there keeps its name and
// address.
void FillVendor(TzvDefaultDatabase& db) {
  _TTableAPVendor t(&db);
  t.Open();
  t.SetIndexNumber(1);
  if (t.Findkey({Variant(kDemoPlatingVendor)})) return;
  t.Insert();
  t.Obj().Number->SetAsString(kDemoPlatingVendor);
  t.Obj().Name->SetAsString("Húðun og glerjun ehf.");
  t.Obj().Address1->SetAsString("Smiðjuvegi 44");
  t.Obj().ZipCode->SetAsString("200");
  t.Post();
}

void OutProcessingFillWarehouses(TzvDefaultDatabase& db) {
  _TTableInWarehouse t(&db);
  t.Open();
  t.SetIndexNumber(1);
  for (const char* code : kWarehouses) {
    if (t.Findkey({Variant(code)})) continue;
    t.Insert();
    t.Obj().Code->SetAsString(code);
    t.Obj().Name->SetAsString(std::string("Lager ") + code);
    t.Post();
  }
}

// Two stock items sent out for plating, kept in both warehouses.
void OutProcessingFillItems(TzvDefaultDatabase& db) {
  const struct {
    const char* Description;
    double NetWeight;
    double CostPrice;
  } items[] = {{"Festingar, óhúðaðar", 2.5, 320}, {"Lamir, óhúðaðar", 0.8, 145}};
  // The texts and prices above run parallel to kDemoPlatingItems: HUD-10 takes 2.5 and 320, HUD-20
  // takes 0.8 and 145. The loop is bounded by the codes alone, so a new code in the header needs a
  // row here too.
  _TTableINItems t(&db);
  t.Open();
  t.SetIndexNumber(1);
  for (size_t i = 0; i < std::size(kDemoPlatingItems); ++i) {
    if (t.Findkey({Variant(kDemoPlatingItems[i])})) continue;
    t.Insert();
    t.Obj().ItemCode->SetAsString(kDemoPlatingItems[i]);
    t.Obj().Description->SetAsString(items[i].Description);
    t.Obj().ItemClass->SetAsInteger(0);
    t.Obj().NetWeight->SetAsFloat(items[i].NetWeight);
    t.Obj().CostPrice->SetAsFloat(items[i].CostPrice);
    t.Post();
  }
  _TTableInItemWarehouse rows(&db);
  rows.Open();
  rows.SetIndexNumber(1);
  for (const char* item : kDemoPlatingItems)
    for (const char* warehouse : kWarehouses) {
      // The key has six parts. The last four are blank here, so a row for the same item and
      // warehouse with any of them filled does not count as found, and the plain row is still
      // added.
      if (rows.Findkey({Variant(item), Variant(warehouse), Variant(""), Variant(""), Variant(""), Variant("")}))
        continue;
      rows.Insert();
      rows.Obj().ItemCode->SetAsString(item);
      rows.Obj().Warehouse->SetAsString(warehouse);
      rows.Post();
    }
}

}  // namespace

// The vendor, warehouses and items come first because the journal names them by code. Those fills
// skip what they find, while the head and its lines are inserted on each call.
void FillOutProcessingCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  FillVendor(db);
  OutProcessingFillWarehouses(db);
  OutProcessingFillItems(db);

  _TTableInPlatingJournalHead head(&db);
  head.Open();
  head.Insert();
  head.Obj().Vendor->SetAsString(kDemoPlatingVendor);
  head.Obj().Description->SetAsString("Sinkhúðun");
  head.Obj().WarehouseOut->SetAsString(kWarehouses[0]);
  head.Obj().WarehouseIn->SetAsString(kWarehouses[0]);
  head.Post();

  _TTableInPlatingJournalLine line(&db);
  line.Open();
  // The lines set no head field themselves. They hang on the record the head table stands on, so
  // the head has to be posted before this and must not move while the lines are written.
  line.ActiveMaster(&head);
  // A packed date cannot be counted back directly, so it goes to a day number, back seven days and
  // into packed form again: 5 March 2024 gives 27 February 2024.
  const uint32_t dateOut = DateToPervasiveDate(PervasiveDateToDate(MachineDate()) - 7);
  for (size_t i = 0; i < std::size(kDemoPlatingItems); ++i) {
    line.Insert();
    INPlatingLineObject& o = line.Obj();
    o.DateOut->SetAsDate(dateOut);
    o.ItemCodeOut->SetAsString(kDemoPlatingItems[i]);
    o.QuantityOut->SetAsFloat(kDemoPlatingQuantities[i]);
    o.ItemCodeIn->SetAsString(kDemoPlatingItems[i]);
    o.Comment->SetAsString("Sinkhúðun");
    line.ValidatePost();
  }
  line.ActiveMaster(nullptr);
}

}  // namespace zv
