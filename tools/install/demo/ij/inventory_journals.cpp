// Inventory journals of the demo, written through their tables; the posted journals' stock rows
// are written as the posting run must write them.
#include "tools/install/demo/ij/inventory_journals.h"

#include <string>

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/ij/in_journal_head.h"
#include "tables/ij/in_journal_line.h"
#include "tables/in/in_items.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_warehouse.h"
#include "tables/in/unit_tables.h"
#include "tables/in/warehouses.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr const char* kWarehouses[] = {"BG1", "BG2"};

void AddItem(TzvDefaultDatabase& db) {
  _TTableInWarehouse w(&db);
  w.Open();
  w.SetIndexNumber(1);
  for (const char* code : kWarehouses) {
    if (w.Findkey({Variant(code)})) continue;
    w.Insert();
    w.Obj().Code->SetAsString(code);
    w.Post();
  }
  _TTableINItems items(&db);
  items.Open();
  items.SetIndexNumber(1);
  if (!items.Findkey({Variant(kDemoJournalItem)})) {
    items.Insert();
    items.SetInFieldChange(true);
    InItemObject& i = items.Obj();
    i.ItemCode->SetAsString(kDemoJournalItem);
    i.Description->SetAsString("Hilluberi");
    i.ItemClass->SetAsInteger(0);
    i.CostMethod->SetAsInteger(1);  // average
    i.CostPrice->SetAsFloat(100);
    i.PurchasePrice->SetAsFloat(100);
    i.UnitPrice1->SetAsFloat(150);
    i.UnitCode->SetAsString("stk");
    i.NegativeInventory->SetAsBoolean(false);
    items.SetInFieldChange(false);
    items.Post();
  }
  _TTableInItemWarehouse rows(&db);
  rows.Open();
  rows.SetIndexNumber(1);
  for (const char* wh : kWarehouses) {
    if (rows.Findkey({Variant(kDemoJournalItem), Variant(wh)})) continue;
    rows.Insert();
    rows.Obj().ItemCode->SetAsString(kDemoJournalItem);
    rows.Obj().Warehouse->SetAsString(wh);
    rows.Post();
  }
  // Sold in boxes of five where the company uses unit codes.
  _TTableInItemUnitCodeLink links(&db);
  links.Open();
  links.SetIndexNumber(1);
  if (!links.Findkey({Variant(kDemoJournalItem), Variant("ks")})) {
    links.Insert();
    links.Obj().ItemCode->SetAsString(kDemoJournalItem);
    links.Obj().UnitCode->SetAsString("ks");
    links.Obj().UnitQuantity->SetAsFloat(5);
    links.Post();
  }
}

struct Journal {
  int32_t Kind;
  const char* Warehouse;
  const char* ToWarehouse;
  // A count line's counted quantity; otherwise the quantity.
  double Quantity;
};

void AddHead(_TTableInJournalHead& head, const Journal& j, bool posted) {
  head.Insert();
  InJournalHeadObject& h = head.Obj();
  h.InventoryCode->SetAsInteger(j.Kind);
  h.Description->SetAsString(std::string(kDemoJournalPrefix) + (posted ? " uppfærð " : " opin ") +
                             std::to_string(j.Kind));
  h.Warehouse->SetAsString(j.Warehouse);
  h.ToWareHouse->SetAsString(j.ToWarehouse);
  if (posted) h.Posted->SetAsBoolean(true);
  head.Post();
}

// A line typed as a user types it: date, item (its defaults and a count's stock on hand), then the
// quantity or the counted quantity.
void AddLine(_TTableInJournalLine& lines, const Journal& j) {
  lines.Insert();
  InJournalLineObject& l = lines.Obj();
  l.JournalDate->SetAsDate(MachineDate());
  l.ItemCode->SetAsString(kDemoJournalItem);
  if (j.Kind == kInJournalCount)
    l.CountedPackages->SetAsFloat(j.Quantity);  // counted as the count screen takes it
  else
    l.Qantity->SetAsFloat(j.Quantity);
  l.Text->SetAsString("Sýnilína");
  lines.Post();
}

// The stock rows of the current posted line: one row, or for a transfer the row out of its
// warehouse at its sequence number and the row into the receiving one at the next.
void WriteStockRows(TzvDefaultDatabase& db, _TTableInJournalLine& line, bool transfer) {
  _TTableINTrans t(&db);
  t.Open();
  t.Insert();
  line.AssignTo(t);
  const double quantity = line.Obj().Qantity->AsFloat();
  if (transfer) t.Obj().Quantity->SetAsFloat(-quantity);
  t.Post();
  if (!transfer) return;
  t.Insert();
  line.AssignTo(t);
  t.Obj().SequenceNumber->SetAsInteger(line.Obj().SequenceNumber->AsInteger() + 1);
  t.Obj().Warehouse->SetAsString(line.Obj().ToWarehouse->AsString());
  t.Post();
}

}  // namespace

void FillInventoryJournalsCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  AddItem(db);
  // In order: 15 received into BG1, 5 moved to BG2, 2 made in BG2, BG2 counted at 8.
  const Journal posted[] = {
      {kInJournalInventory, "BG1", "", 15},
      {kInJournalTransfer, "BG1", "BG2", 5},
      {kInJournalBillOfMaterial, "BG2", "", 2},
      {kInJournalCount, "BG2", "", 8},
  };
  {
    _TTableInPostedJournalHead head(&db);
    _TTableInPostedJournalLine lines(&db);
    head.Open();
    lines.Open();
    lines.ActiveMaster(&head);
    for (const Journal& j : posted) {
      AddHead(head, j, true);
      AddLine(lines, j);
      WriteStockRows(db, lines, j.Kind == kInJournalTransfer);
    }
  }
  const Journal open[] = {
      {kInJournalInventory, "BG1", "", 3},
      {kInJournalTransfer, "BG1", "BG2", 2},
      {kInJournalBillOfMaterial, "BG1", "", 1},
      {kInJournalCount, "BG1", "", 9},
  };
  _TTableInJournalHead head(&db);
  _TTableInJournalLine lines(&db);
  head.Open();
  lines.Open();
  lines.ActiveMaster(&head);
  for (const Journal& j : open) {
    AddHead(head, j, false);
    AddLine(lines, j);
  }
}

}  // namespace zv
